/*
 * Reads query results through SQLite's C interface on the same connection the SQL module opened.
 * `handleOf` extracts the sqlite3 pointer from the driver; `read` prepares the query, binds texts,
 * steps through rows and fills one reused buffer of StoredValue per row for the visitor. `valueAt`
 * maps each cell's storage class to a StoredValue that views SQLite's own memory, which is valid
 * only until the next step.
 */
#include "ledger/storedrows.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace StoredRows {

namespace {

// Deleter so the prepared statement is finalized on every return path of `read`.
struct FinalizeStatement
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

QString messageOf(sqlite3* db)
{
    // A null handle gives a fixed message instead of calling into SQLite with it.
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
        // The length comes from SQLite, not from a terminator, so text with embedded zero bytes is
        // kept whole.
        const QByteArrayView bytes(text, sqlite3_column_bytes(statement, column));
        if (StoredValue::isWellFormedUtf8(bytes)) {
            value.utf8 = bytes;
        } else {
            // Read the way the SQL module reads every text, so both give the same characters.
            const auto* wide = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
            // The byte count is halved to give UTF-16 code units; a null pointer becomes an empty
            // view rather than a null one.
            value.utf16 = QStringView(wide ? wide : u"", sqlite3_column_bytes16(statement, column) / 2);
        }
        break;
    }
    case SQLITE_BLOB:
        value.kind = StoredValue::Blob;
        value.utf8 = QByteArrayView(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                                    sqlite3_column_bytes(statement, column));
        break;
    // SQLITE_NULL keeps the default kind Null.
    default:
        break;
    }
    return value;
}

} // namespace

sqlite3* handleOf(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle is accepted only when its type name is exactly "sqlite3*"; any other
    // driver gives null.
    return qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3* const*>(handle.constData())
                                                       : nullptr;
}

Result<void> read(const QSqlDatabase& db, const QString& sql, const QStringList& bindings,
                  const std::function<bool(const StoredValue*, int)>& visit)
{
    // The SQLite connection under the SQL module's: the same file, the same busy timeout, the same
    // thread.
    sqlite3* raw = handleOf(db);
    // Both a handle and an open connection are required before SQLite is called directly.
    if (!raw || !db.isOpen())
        return Failure{u"the ledger is not open"_s};
    const auto fail = [raw] { return Failure{messageOf(raw)}; };

    sqlite3_stmt* prepared = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(raw, text.constData(), static_cast<int>(text.size()), &prepared, nullptr) !=
        SQLITE_OK)
        return fail();
    const std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(prepared);
    for (int i = 0; i < bindings.size(); ++i) {
        const QByteArray value = bindings[i].toUtf8();
        // SQLite counts parameters from 1.
        if (sqlite3_bind_text(prepared, i + 1, value.constData(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK)
            return fail();
    }

    const int columns = sqlite3_column_count(prepared);
    // One buffer is reused for every row, so the visitor must copy anything it keeps.
    std::vector<StoredValue> values(static_cast<size_t>(columns));
    while (true) {
        const int step = sqlite3_step(prepared);
        if (step == SQLITE_DONE)
            return Result<void>::done();
        if (step != SQLITE_ROW)
            return fail();
        for (int c = 0; c < columns; ++c)
            values[static_cast<size_t>(c)] = valueAt(prepared, c);
        // A visitor that stops early still counts as success.
        if (!visit(values.data(), columns))
            return Result<void>::done();
    }
}

} // namespace StoredRows
