#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// What a step of the history did, as the history stores it.
enum class StepKind
{
    Register, // 登録
    Update,   // 更新
    Delete,   // Delete in the grid
    Restore,  // a backup put back
    Import,   // rows read in from another file
};

// The words the 編集 menu and the messages use for a step and the rows it changed.
namespace StepLabel {

// 登録, 更新, 削除, 復元 or 取込.
QString kindName(StepKind kind);

// A ledger row as the user knows it: its date, category, details and amount, for example
// "2026/12/13 食費 ランチ -1200". The values come in the history's column order (日付, カテゴリ,
// 詳細, 金額, 備考). A long text is cut short and line breaks become blanks, so that the label
// stays one line of a menu.
QString rowText(const QList<QVariant>& values);

// The kind followed by the row: "削除 2026/12/13 食費 ランチ -1200".
QString of(StepKind kind, const QList<QVariant>& values);

} // namespace StepLabel
