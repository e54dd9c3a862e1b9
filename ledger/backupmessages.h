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

} // namespace BackupMessages
