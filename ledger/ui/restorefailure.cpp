/*
 * Turns a failed restore's stage and its English error detail into the Japanese text of a message
 * box, and writes the detail to the log through qWarning. The advice is the first keyword group
 * found in the detail, compared without regard to case, so the order of the checks decides it.
 */
#include "ledger/ui/restorefailure.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace {

bool mentions(const QString& detail, std::initializer_list<const char*> words)
{
    for (const char* word : words) {
        if (detail.contains(QLatin1StringView(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// What the user can do about the reason given.
QString advice(RestoreFailure::Stage stage, const QString& detail)
{
    // The lock, space and permission checks come first and apply to both stages. The backup
    // stage's own advice is reached only when none of them match, and the corruption and history
    // checks are reached only for the Restore stage.
    if (mentions(detail, {"locked", "busy"}))
        return u"ほかのプログラムが家計簿を使っています。そのプログラムを終えてから、もう一度試してください。"_s;
    if (mentions(detail, {"full", "no space", "quota"}))
        return u"ディスクに空きがありません。空きを作ってから、もう一度試してください。"_s;
    if (mentions(detail, {"readonly", "read-only", "permission denied"}))
        return u"家計簿のフォルダに書き込めません。書き込みの権限があるか確かめてください。"_s;
    if (stage == RestoreFailure::Stage::BackupBefore)
        return u"ディスクに空きがあるか、家計簿と同じフォルダにある「backup」がフォルダになっているか確かめてください。"_s;
    if (mentions(detail, {"not a database", "malformed", "corrupt", "no such table", "no such column",
                          "unable to open", "attach"}))
        return u"選んだバックアップのファイルが壊れているか、家計簿のバックアップではありません。"
               u"ほかのバックアップを選んでください。"_s;
    if (mentions(detail, {"history"}))
        return u"この家計簿には変更の記録がないため、復元できません。"_s;
    // This is the fallback when nothing matches, for example an empty detail in the Restore stage.
    return u"ディスクに空きがあるか、ほかのプログラムが家計簿を使っていないか確かめてください。"_s;
}

} // namespace

namespace RestoreFailure {

QString message(Stage stage, const QString& detail)
{
    qWarning().noquote() << (stage == Stage::Restore ? "restore failed:" : "backup before a restore failed:")
                         << detail;
    const QString what =
        stage == Stage::Restore
            ? u"バックアップから復元できませんでした。家計簿は変更されていません。"_s
            : u"復元の前に今の家計簿のバックアップを作成できなかったため、復元しませんでした。"
              u"家計簿は変更していません。"_s;
    return what + u'\n' + advice(stage, detail);
}

} // namespace RestoreFailure
