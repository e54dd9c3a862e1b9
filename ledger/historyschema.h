#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The ledger's history of changes, kept in the ledger file itself so that it is written in the
// same transaction as each change and survives a restart or a crash with the rows it describes.
//
// 家計簿_履歴 holds one row per step (a 登録, 更新 or Delete, a restore, an import): its number,
// kind, label and whether it is done (0) or undone (1). 家計簿_履歴_行 holds, for every ledger row
// a step changed, the row before and after the step: a flag saying whether the row was there and
// its five values. Those columns have no declared type, so they keep each value exactly as the
// ledger stored it (an amount stored as text stays text, Null stays Null).
namespace HistorySchema {

QString stepTable();
QString rowTable();

// How many steps are kept; the oldest go first.
constexpr int KeptSteps = 1000;

// The ledger's columns a step records, in this order.
const QStringList& columns();

// The statements that make the history tables when they are missing.
QStringList statements();

// True when both tables are there.
bool isPresent(const QSqlDatabase& db);

} // namespace HistorySchema
