#pragma once

#include <QString>

// The texts the ledger's windows show.
namespace LedgerMessages {
using namespace Qt::StringLiterals;

inline QString dateRequired()
{
    return u"日付を入力して下さい"_s;
}
inline QString categoryRequired()
{
    return u"カテゴリを設定して下さい"_s;
}
inline QString amountRequired()
{
    return u"金額を入力して下さい。"_s;
}
inline QString amountInvalid()
{
    return u"不正な値が入力されました"_s;
}
inline QString entryRefused()
{
    return u"不正な値が入力されています、入力内容を確認して下さい。"_s;
}
inline QString rowLoadFailed()
{
    return u"不正な処理が行われました。"_s;
}
inline QString periodInvalid()
{
    return u"不正な値が入力されています。"_s;
}
inline QString deleteQuestion(int visibleRow)
{
    return QString::number(visibleRow) + u"行目のデータをクリアしますか？"_s;
}

// Where the ledger file itself fails (locked by another program, damaged, disk full), the user is
// told so instead of being asked to check what was typed.
inline QString notesTooLong()
{
    return u"備考が長すぎます。備考は200万文字までです。"_s;
}
inline QString notesTooLongToLoad()
{
    return u"この行の備考は長すぎるため(200万文字を超えています)、入力欄に読み込めません。"_s;
}
inline QString writeFailed(const QString& detail)
{
    return u"家計簿に書き込めませんでした。入力内容はそのまま残っています。\n"
           u"ほかのプログラムが家計簿を使っていないか、ディスクに空きがあるか確かめてください。\n(%1)"_s.arg(
               detail);
}
inline QString readFailed(const QString& detail)
{
    return u"家計簿を読み込めませんでした。ファイルが壊れているか、ほかのプログラムが使用中の可能性があります。\n(%1)"_s
        .arg(detail);
}
inline QString noCurrentRow()
{
    return u"行が選択されていません。一覧から行をクリックしてください。"_s;
}
inline QString deleteFailed(const QString& detail)
{
    return u"行を削除できませんでした。家計簿は変更されていません。\n(%1)"_s.arg(detail);
}

// The ledger file at its path is no longer the one the program opened: nothing more is read from
// or written to it in this run.
enum class FileLoss
{
    Removed,
    Replaced,
    Shrunk
};
inline QString ledgerFileLost(FileLoss loss, const QString& path)
{
    const QString what =
        loss == FileLoss::Removed
            ? u"家計簿のファイルが見つかりません。プログラムの実行中に移動されたか削除されました。"_s
        : loss == FileLoss::Replaced
            ? u"家計簿のファイルが、プログラムの実行中に別のファイルに置き換えられました。"_s
            : u"家計簿のファイルが、プログラムの実行中に短く切り詰められました。"_s;
    return what + u"\n"_s + path +
           u"\nこのファイルにはもう読み書きしません。入力内容はそのまま残っています。\n"
           u"ファイルを元に戻してから、プログラムを起動し直してください。"_s;
}

// Another copy of the program (or another PC on a shared drive) changed or deleted the row after
// this window read it: the write would undo that change.
inline QString rowChangedElsewhere()
{
    return u"この行は、一覧に読み込んだ後にほかの場所で変更されています。家計簿は変更していません。\n"
           u"一覧を読み込み直しますので、行をクリックし直してから、もう一度操作してください。"_s;
}
inline QString rowDeletedElsewhere()
{
    return u"この行は、一覧に読み込んだ後にほかの場所で削除されています。家計簿は変更していません。\n"
           u"一覧を読み込み直します。"_s;
}

// 更新 writes over the row whose values were loaded into the panel, and no other row: these say
// why nothing was written and which row the panel holds.
inline QString panelHoldsNoRow()
{
    return u"入力欄には一覧の行が読み込まれていません。家計簿は変更していません。\n"
           u"更新する行を一覧でクリックして読み込んでから、もう一度「更新」を押してください。"_s;
}
inline QString panelRowGone(const QString& row)
{
    return u"入力欄に読み込んだ行「%1」は、もう家計簿にありません。家計簿は変更していません。\n"
           u"更新する行を一覧でクリックして読み込み直してください。"_s.arg(row);
}
inline QString panelRowNotMarked(const QString& row)
{
    return u"入力欄に読み込まれている行「%1」は、一覧で選択されていません。家計簿は変更していません。\n"
           u"更新する行を一覧でクリックして読み込んでください。"_s.arg(row);
}
inline QString panelRowOtherMarked(const QString& row, const QString& marked)
{
    return u"入力欄に読み込まれているのは行「%1」ですが、一覧で選択されているのは行「%2」です。"
           u"家計簿は変更していません。\n"
           u"選択されている行を入力欄に読み込みますか？（入力中の内容は置き換わります）"_s.arg(row, marked);
}
inline QString panelRowChanged(const QString& row)
{
    return u"入力欄に読み込んだ後に、行「%1」の内容が変わりました（元に戻す、やり直し、復元など）。"
           u"家計簿は変更していません。\n"
           u"今の内容を入力欄に読み込み直しますか？（入力中の内容は置き換わります）"_s.arg(row);
}
} // namespace LedgerMessages
