#pragma once

#include <QString>

// The texts of the 編集 menu and of undo and redo.
namespace HistoryMessages {
using namespace Qt::StringLiterals;

inline QString undoCaption()
{
    return u"元に戻す"_s;
}
inline QString redoCaption()
{
    return u"やり直し"_s;
}
// The item names the step it would undo or redo: "元に戻す: 削除 2026/12/13 食費 ランチ -1200".
inline QString captionNaming(const QString& caption, const QString& stepLabel)
{
    return caption + u": "_s + stepLabel;
}

// Another program changed a row of the step since: undoing or redoing it would lose that change.
inline QString undoRefused(const QString& stepLabel, const QString& row)
{
    return u"「%1」を元に戻せません。この操作の後に、家計簿の行「%2」がほかの場所で変更されています。"
           u"元に戻すとその変更が失われるため、家計簿は変更していません。\n一覧を読み込み直します。"_s.arg(
               stepLabel, row);
}
inline QString redoRefused(const QString& stepLabel, const QString& row)
{
    return u"「%1」をやり直せません。元に戻した後に、家計簿の行「%2」がほかの場所で変更されています。"
           u"やり直すとその変更が失われるため、家計簿は変更していません。\n一覧を読み込み直します。"_s.arg(
               stepLabel, row);
}

// The file refused the move (locked by another program, damaged, disk full).
inline QString undoFailed(const QString& detail)
{
    return u"元に戻せませんでした。家計簿は変更されていません。\n"
           u"ほかのプログラムが家計簿を使っていないか、ディスクに空きがあるか確かめてください。\n(%1)"_s.arg(
               detail);
}
inline QString redoFailed(const QString& detail)
{
    return u"やり直せませんでした。家計簿は変更されていません。\n"
           u"ほかのプログラムが家計簿を使っていないか、ディスクに空きがあるか確かめてください。\n(%1)"_s.arg(
               detail);
}

} // namespace HistoryMessages
