#include "ledger/storedrows.h"

#include "ledger/sqlconnection.h"

#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace StoredRows {

namespace {

struct CloseConnection
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

QString messageOf(sqlite3* db)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : u"out of memory"_s;
}

StoredValue valueAt(sqlite3_stmt* statement, int column)
{
    StoredValue value;
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        value.kind = StoredValue::Integer;
        value.integer = sqlite3_column_int64(statement, column);
        break;
    case SQLITE_FLOAT:
        value.kind = StoredValue::Real;
        value.real = sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT: {
        value.kind = StoredValue::Text;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        const QByteArrayView bytes(text, sqlite3_column_bytes(statement, column));
        if (StoredValue::isWellFormedUtf8(bytes)) {
            value.utf8 = bytes;
        } else {
            // Read the way the SQL module reads every text, so both give the same characters.
            const auto* wide = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
            value.utf16 = QStringView(wide ? wide : u"", sqlite3_column_bytes16(statement, column) / 2);
        }
        break;
    }
    case SQLITE_BLOB:
        value.kind = StoredValue::Blob;
        value.utf8 = QByteArrayView(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                    sqlite3_column_bytes(statement, column));
        break;
    default:
        break;
    }
    return value;
}

} // namespace

bool read(const QString& databaseName, const QString& sql, const QStringList& bindings,
          const std::function<bool(const StoredValue*, int)>& visit, QString* error)
{
    const auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // The connection is used by this call only, so it needs no mutex of its own. It opens the file
    // the way the program's connections do: read-write (the URI may say so) and never created.
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(databaseName.toUtf8().constData(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, CloseConnection> db(raw);
    if (opened != SQLITE_OK)
        return fail(messageOf(raw));
    sqlite3_busy_timeout(raw, SqlConnection::BusyTimeoutMs);

    sqlite3_stmt* prepared = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), static_cast<int>(text.size()), &prepared, nullptr) !=
        SQLITE_OK)
        return fail(messageOf(raw));
    const std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    for (int i = 0; i < bindings.size(); ++i) {
        const QByteArray value = bindings[i].toUtf8();
        // SQLite counts parameters from 1.
        if (sqlite3_bind_text(prepared, i + 1, value.constData(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            return fail(messageOf(raw));
    }

    const int columns = sqlite3_column_count(prepared);
    std::vector<StoredValue> values(static_cast<size_t>(columns));
    while (true) {
        const int step = sqlite3_step(prepared);
        if (step == SQLITE_DONE)
            return true;
        if (step != SQLITE_ROW)
            return fail(messageOf(raw));
        for (int c = 0; c < columns; ++c)
            values[static_cast<size_t>(c)] = valueAt(prepared, c);
        if (!visit(values.data(), columns))
            return true;
    }
}

} // namespace StoredRows
