/*
 * Makes sure the program folder's HTML entry is a folder, creating it when absent.
 */
#include "publish/pagesfolder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace PagesFolder {

Result<QString> prepare(const ProgramFolder& programFolder)
{
    const QString folder = programFolder.file(u"HTML"_s);
    const QFileInfo entry(folder);
    // A dangling symbolic link counts as present, so it reaches the isDir test and gets its
    // message.
    if (!entry.exists() && !entry.isSymLink()) {
        if (!QDir().mkdir(folder))
            return Failure{u"ページを保存するフォルダを作れませんでした。\n%1"_s.arg(folder)};
    } else if (!entry.isDir()) {
        return Failure{
            u"ページを保存するフォルダの場所に、同じ名前「HTML」のファイルがあります。"
            u"このファイルの名前を変えるか移してから、もう一度出力してください。\n%1"_s.arg(folder)};
    }
    return folder;
}

} // namespace PagesFolder
