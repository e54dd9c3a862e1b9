/*
 * Sets aside three counting triggers for a bulk import and stands in for them. begin saves each
 * trigger's CREATE text and drops it. add inserts a row and sums its figures in memory. finish
 * writes the sums and recreates the triggers from the saved text. fits decides beforehand whether
 * these sums would match what the triggers keep.
 */
#include "ledger/bulkadds.h"

#include "ledger/ledgerschema.h"
#include "ledger/sqlstatement.h"
#include "ledger/totalsschema.h"

using namespace Qt::StringLiterals;

namespace {

QStringList setAsideTriggers()
{
    return {LedgerSchema::rowCountAddTrigger(), LedgerSchema::dayCountAddTrigger(), TotalsSchema::addTrigger()};
}

} // namespace

BulkAdds::BulkAdds(const QSqlDatabase& db) : m_db(db) {}

Result<bool> BulkAdds::fits(const QSqlDatabase& db)
{
    SqlStatement triggers(db, u"SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND "
                              u"tbl_name = '家計簿' AND name IN (?, ?, ?)"_s);
    for (const QString& name : setAsideTriggers())
        triggers.bind(name);
    if (const Result<void> ran = triggers.run(); !ran)
        return Failure{ran.message()};
    if (!triggers.next())
        return Failure{triggers.errorText()};
    // All three triggers must be on 家計簿 under their names; with any missing, the bulk path is
    // declined (false) rather than failed.
    if (triggers.value(0).toLongLong() != setAsideTriggers().size())
        return false;
    // A value is stored as it is bound only where the column's kind keeps it: a text category in
    // a column of numbers could be stored as a number, an amount in a text column as a text.
    const QHash<QString, QString> kinds = {
        {u"日付"_s, u"TEXT"_s}, {u"カテゴリ"_s, u"TEXT"_s}, {u"金額"_s, u"INTEGER"_s}};
    SqlStatement columns(db, u"SELECT name, type FROM pragma_table_info('家計簿')"_s);
    if (const Result<void> ran = columns.run(); !ran)
        return Failure{ran.message()};
    qsizetype matching = 0;
    while (columns.next()) {
        const auto kind = kinds.constFind(columns.value(0).toString());
        if (kind != kinds.cend()) {
            // Compared without regard to case, so a column declared integer matches; a column of
            // another kind declines the bulk path.
            if (columns.value(1).toString().compare(*kind, Qt::CaseInsensitive) != 0)
                return false;
            ++matching;
        }
    }
    // Each of the three columns must be found; a missing one leaves matching short.
    return matching == kinds.size();
}

Result<void> BulkAdds::run(const QString& sql)
{
    SqlStatement statement(m_db, sql);
    return statement.run();
}

Result<void> BulkAdds::begin()
{
    SqlStatement saved(m_db, u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"_s);
    for (const QString& name : setAsideTriggers()) {
        if (const Result<void> ran = saved.bind(name).run(); !ran)
            return ran;
        if (!saved.next())
            return Failure{u"the trigger %1 is missing"_s.arg(name)};
        // The CREATE text is saved before the drop, so finish can make the trigger again exactly
        // as it was.
        m_setAside.append(saved.value(0).toString());
        if (const Result<void> dropped = run(u"DROP TRIGGER main.%1"_s.arg(name)); !dropped)
            return dropped;
    }
    m_insert.emplace(m_db, u"main.家計簿"_s);
    return m_insert->prepared();
}

Result<qint64> BulkAdds::add(const EntryValues& values)
{
    if (const Result<void> ran = m_insert->run(values); !ran)
        return Failure{ran.message()};
    // The figures are summed only after the insert went in, so a refused row never reaches the
    // totals.
    m_figures.add(values);
    return m_insert->addedRowid();
}

Result<void> BulkAdds::finish()
{
    // The insert statement is released before the sums are written and the triggers are made
    // again.
    m_insert.reset();
    if (const Result<void> written = m_figures.addTo(m_db); !written)
        return written;
    for (const QString& trigger : std::as_const(m_setAside)) {
        if (const Result<void> made = run(trigger); !made)
            return made;
    }
    m_setAside.clear();
    m_figures = {};
    return Result<void>::done();
}
