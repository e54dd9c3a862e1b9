#pragma once

#include <QDateTime>
#include <QString>

// The texts of the automatic backups and of the restore.
namespace BackupMessages {
using namespace Qt::StringLiterals;

inline QString backupFailed(const QString& detail)
{
    return u"家計簿のバックアップを作成できませんでした。これまでのバックアップはそのまま残っています。\n"
           u"ディスクに空きがあるか、家計簿と同じフォルダにある「backup」がフォルダになっているか確かめてください。\n(%1)"_s
               .arg(detail);
}
inline QString backupRunning()
{
    return u"家計簿のバックアップを作成しています..."_s;
}

// A backup named as the restore window and the history name it.
inline QString madeAt(const QDateTime& at)
{
    return at.toString(u"yyyy/MM/dd HH:mm:ss"_s);
}
// A backup named after the time it is now, as the restore window lists it, and the window's line
// when it lists one.
inline QString madeAtAhead(const QString& madeAt)
{
    return u"※"_s + madeAt;
}
inline QString chooseWithAheadListed()
{
    return u"戻したいバックアップを選んで「復元」を押してください(※は未来の日付)。"_s;
}
inline QString datedAheadExplained()
{
    return u"今より後の日時の名前が付いたバックアップです。時計が進んでいたときに作られたか、ほかから置かれた"
           u"ファイルです。古いバックアップを消すときの数には入らず、自動では消しません。"_s;
}
inline QString restoreStep(const QString& madeAt)
{
    return u"復元 %1 のバックアップ"_s.arg(madeAt);
}
inline QString restored(const QString& madeAt)
{
    return u"%1 のバックアップの内容に戻しました。\n戻す前の家計簿は、「編集」の「元に戻す」で戻せます。"_s
        .arg(madeAt);
}
inline QString restoreUnchanged(const QString& madeAt)
{
    return u"%1 のバックアップは今の家計簿と同じ内容です。家計簿は変更していません。"_s.arg(madeAt);
}
inline QString restoreNeedsBackup(const QString& detail)
{
    return u"復元の前に今の家計簿のバックアップを作成できなかったため、復元しませんでした。家計簿は変更してい"
           u"ません。\n"
           u"ディスクに空きがあるか、家計簿と同じフォルダにある「backup」がフォルダになっているか確かめてください。\n(%1)"_s
               .arg(detail);
}
inline QString restoreFailed(const QString& detail)
{
    return u"バックアップから復元できませんでした。家計簿は変更されていません。\n(%1)"_s.arg(detail);
}

// The ledger found damaged by the check after the start.
inline QString ledgerDamaged(const QString& ledger, const QString& madeAt, const QString& copy)
{
    return u"家計簿のデータベースファイルが壊れています。\n%1\n"
           u"記録がこれ以上失われないよう、家計簿への書き込み(登録・更新・削除・取り込みなど)を止めました。"
           u"家計簿を見ることはできます。\n"
           u"%2 のバックアップで元に戻せます。このプログラムを終了してから、次のファイルを家計簿のファイル"
           u"(tanukei.mdb)に上書きコピーしてください。\n%3"_s.arg(ledger, madeAt, copy);
}
inline QString ledgerDamagedWithoutBackup(const QString& ledger)
{
    return u"家計簿のデータベースファイルが壊れています。\n%1\n"
           u"記録がこれ以上失われないよう、家計簿への書き込み(登録・更新・削除・取り込みなど)を止めました。"
           u"家計簿を見ることはできます。\n"
           u"戻せるバックアップはありません。"_s.arg(ledger);
}
inline QString writesStopped()
{
    return u"家計簿のデータベースファイルが壊れているため、書き込みを止めています。"
           u"バックアップから元に戻してから、もう一度起動してください。"_s;
}

} // namespace BackupMessages
