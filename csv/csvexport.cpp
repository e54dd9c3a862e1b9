/*
 * Builds the query that reads the selected ledger rows oldest first, then streams them into a CSV
 * file. Rows are gathered in a buffer that is flushed to a page sink once it passes FlushAt. The
 * file is committed in place of the old one only after every row and the sink have succeeded.
 * write maps positions 0 to 4 of each row in the order queryOf selects them.
 */
#include "csv/csvexport.h"

#include "csv/csvmessages.h"
#include "csv/csvwriter.h"
#include "platform/replacingfile.h"
#include "publish/pagesink.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace CsvExport {

namespace {

// With the reserve's extra quarter (1310720 bytes), the row that crosses this mark fits without
// the buffer growing.
constexpr qsizetype FlushAt = 1 << 20;

} // namespace

std::optional<Query> queryOf(const RecordSelection& selection)
{
    const auto query = translateRecordSource({selection, RecordOrdering::OldestFirst});
    // nullopt when the selection has no query.
    if (!query)
        return std::nullopt;
    Query out;
    out.sql = u"SELECT 日付, カテゴリ, 詳細, 金額, 備考 FROM 家計簿"_s;
    if (query->hasPeriod) {
        out.sql += u" WHERE 日付 BETWEEN ? AND ?"_s;
        // The stored bounds fill the two placeholders in order.
        out.bindings = {query->startStored, query->endStored};
    }
    // The grid's order read the other way: by date, rows of one day in the order they were added.
    out.sql += u" ORDER BY 日付 ASC, rowid ASC"_s;
    return out;
}

Result<Written> write(const QString& path, CsvEncoding encoding, const RowStream& rows)
{
    const auto fail = [&](const QString& reason) { return Failure{CsvMessages::exportFailed(path, reason)}; };
    QSaveFile file(path);
    if (!openForReplacing(file))
        return fail(file.errorString());

    CsvRowWriter writer(encoding);
    PageSink sink(file);
    QByteArray buffer;
    buffer.reserve(FlushAt + (FlushAt >> 2));
    writer.appendStart(buffer);
    Written written;
    bool sinkFailed = false;
    const Result<void> read = rows([&](const StoredValue* values, int count) {
        // A row of fewer than five values gives null for each missing column.
        const auto at = [&](int column) { return column < count ? &values[column] : nullptr; };
        writer.appendRow(buffer, {at(0), at(1), at(2), at(3), at(4)});
        ++written.rows;
        if (buffer.size() >= FlushAt && !sink.write(buffer)) {
            // Remembered so the sink's own error is reported, not the read's.
            sinkFailed = true;
            return false;
        }
        return true;
    });
    if (!read)
        return fail(CsvMessages::ledgerUnreadable(read.message()));
    // This last write sends the remainder below FlushAt.
    if (sinkFailed || !sink.write(buffer) || !sink.finish())
        return fail(sink.errorString());
    QString folderError;
    if (!commitReplacing(file, &folderError))
        return fail(replacingFailure(file, folderError));
    written.unmappable = writer.unmappable();
    return written;
}

} // namespace CsvExport
