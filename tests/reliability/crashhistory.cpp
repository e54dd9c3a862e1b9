// The crash check's look at what the history and the backups must keep through a kill.
#include "crashcheck.h"

#include "ledger/backupfolder.h"
#include "ledger/historyschema.h"
#include "ledger/rowasread.h"
#include "ledger/sqlconnection.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace CrashCheck {

namespace {

// A row's state as the history or the ledger holds it: there or not, and its five values.
struct RowState
{
    bool present = false;
    QList<QVariant> values;

    bool operator==(const RowState& other) const
    {
        if (present != other.present)
            return false;
        for (qsizetype i = 0; present && i < values.size(); ++i) {
            if (!RowAsRead::sameValue(values[i], other.values.value(i)))
                return false;
        }
        return true;
    }
};

RowState stateAt(const QSqlQuery& q, int first)
{
    RowState state{q.value(first).toInt() != 0, {}};
    for (int c = 1; c <= 5; ++c)
        state.values.append(q.value(first + c));
    return state;
}

QString columnsOf(const QString& prefix, const QString& table)
{
    QStringList names;
    for (const QString& column : HistorySchema::columns())
        names.append(table + prefix + column);
    return names.join(u", "_s);
}

// The undone steps come after the done ones, and no more are kept than the program keeps.
std::optional<QString> stepsOutOfOrder(const QSqlDatabase& db, QString* error)
{
    QSqlQuery order(db);
    if (!order.exec(
            u"SELECT (SELECT max(番号) FROM 家計簿_履歴 WHERE 状態 = 0) > "
            u"(SELECT min(番号) FROM 家計簿_履歴 WHERE 状態 = 1), (SELECT count(*) FROM 家計簿_履歴)"_s) ||
        !order.next()) {
        *error = order.lastError().text();
        return std::nullopt;
    }
    if (order.value(0).toInt() == 1)
        return u"the history has a done step after an undone one"_s;
    if (order.value(1).toInt() > HistorySchema::KeptSteps)
        return u"the history keeps %1 steps"_s.arg(order.value(1).toInt());
    return std::nullopt;
}

// The step that says what a row holds now, and what it says.
struct Governing
{
    qint64 row = -1;
    qint64 step = 0;
    RowState expected;
    RowState now;
    bool fromDone = false;

    std::optional<QString> mismatch() const
    {
        if (row < 0 || expected == now)
            return std::nullopt;
        return u"row %1 is not as step %2 of the history %3 it"_s.arg(row).arg(step).arg(
            fromDone ? u"left"_s : u"found"_s);
    }
};

} // namespace

std::optional<QString> historyDisagreement(const QSqlDatabase& db, QString* error)
{
    error->clear();
    if (!HistorySchema::isPresent(db))
        return std::nullopt; // a ledger made before the history
    if (const auto outOfOrder = stepsOutOfOrder(db, error); outOfOrder || !error->isEmpty())
        return outOfOrder;

    // Each row's records, oldest step first: the newest done step's "after" is the row now, or,
    // with every step of it undone, the oldest step's "before". Columns: the row, the step, undone,
    // "before" (3 to 8), "after" (9 to 14), the row now (15 to 20).
    QSqlQuery records(db);
    records.setForwardOnly(true);
    if (!records.exec(u"SELECT h.行, h.手順, s.状態, h.前有, "_s + columnsOf(u"前"_s, u"h."_s) +
                      u", h.後有, "_s + columnsOf(u"後"_s, u"h."_s) + u", k.rowid IS NOT NULL, "_s +
                      columnsOf(QString(), u"k."_s) +
                      u" FROM 家計簿_履歴_行 AS h JOIN 家計簿_履歴 AS s ON s.番号 = h.手順 "
                      u"LEFT JOIN 家計簿 AS k ON k.rowid = h.行 ORDER BY h.行, h.手順"_s)) {
        *error = records.lastError().text();
        return std::nullopt;
    }
    Governing current;
    while (records.next()) {
        const qint64 row = records.value(0).toLongLong();
        const bool undone = records.value(2).toInt() != 0;
        if (row != current.row) {
            if (const auto wrong = current.mismatch())
                return wrong;
            current = {row, records.value(1).toLongLong(), stateAt(records, undone ? 3 : 9),
                       stateAt(records, 15), !undone};
        } else if (!undone) {
            current.step = records.value(1).toLongLong();
            current.expected = stateAt(records, 9);
            current.fromDone = true;
        }
    }
    if (records.lastError().isValid()) {
        *error = records.lastError().text();
        return std::nullopt;
    }
    return current.mismatch();
}

std::optional<QString> brokenBackup(const QString& ledgerPath)
{
    for (const BackupFolder::Entry& backup : BackupFolder::list(BackupFolder::folderBeside(ledgerPath))) {
        SqlConnection copy(backup.ledgerCopy, SqlConnection::ReadOnly);
        QSqlQuery check(copy.database());
        QStringList answers;
        if (copy.isOpen() && check.exec(u"PRAGMA quick_check"_s)) {
            while (check.next())
                answers.append(check.value(0).toString());
        }
        if (answers != QStringList{u"ok"_s})
            return u"the backup %1 fails its check: %2"_s.arg(backup.ledgerCopy,
                                                              answers.join(u"; "_s) + copy.errorText());
    }
    return std::nullopt;
}

} // namespace CrashCheck
