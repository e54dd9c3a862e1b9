/*
 * Builds a scriptless HTML index of a local folder: a heading with its path, a parent link unless
 * it is the root, then one table row per entry, subfolders first and by name, hidden and system
 * entries included, until the UTF-8 size budget runs out.
 */
#include "publish/ui/folderlisting.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The engine shows markup given to it directly up to two megabytes once percent-encoded, when each
// byte of UTF-8 may take three: a listing stops short of a third of that.
constexpr qsizetype MostBytes = 600'000;

QString row(const QFileInfo& entry)
{
    const QString name = entry.fileName() + (entry.isDir() ? u"/"_s : QString());
    // The link is the percent-encoded name relative to the folder's address, so names with spaces
    // or "#" still resolve; folders get a trailing slash.
    const QString href =
        QString::fromLatin1(QUrl::toPercentEncoding(entry.fileName())) + (entry.isDir() ? u"/"_s : QString());
    // Folders show no size; files show theirs in SI units with one decimal.
    const QString size = entry.isDir()
                             ? QString()
                             : QLocale::c().formattedDataSize(entry.size(), 1, QLocale::DataSizeSIFormat);
    return u"<tr><td><a href=\"%1\">%2</a></td><td class=\"size\">%3</td><td>%4</td></tr>\n"_s.arg(
        href.toHtmlEscaped(), name.toHtmlEscaped(), size,
        entry.lastModified().toString(u"yyyy/MM/dd HH:mm"_s));
}

} // namespace

namespace FolderListing {

QString html(const QString& folder)
{
    const QDir dir(folder);
    QString shown = QDir::cleanPath(dir.absolutePath());
    if (!shown.endsWith(u'/'))
        shown += u'/';
    QString page = u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 のインデックス</title>\n"
                   u"<style>td { padding: 0 1em 0 0; } td.size { text-align: right; }</style>\n"
                   u"</head><body>\n<h1>%1 のインデックス</h1>\n"_s.arg(shown.toHtmlEscaped());
    if (!dir.isRoot())
        page += u"<p><a href=\"../\">[親ディレクトリ]</a></p>\n"_s;
    page += u"<table>\n<tr><th>名前</th><th>サイズ</th><th>更新日</th></tr>\n"_s;
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst | QDir::Name);
    qsizetype listed = 0;
    // The budget counts the heading too, in UTF-8 bytes.
    qsizetype bytes = page.toUtf8().size();
    for (const QFileInfo& entry : entries) {
        const QByteArray line = row(entry).toUtf8();
        bytes += line.size();
        // The first row that would pass the limit ends the list: with 10 entries of which 7 fit,
        // the note below says 3 are left out.
        if (bytes > MostBytes)
            break;
        page += QString::fromUtf8(line);
        ++listed;
    }
    page += u"</table>\n"_s;
    if (listed < entries.size())
        page += u"<p>ほかに %1 件あります。</p>\n"_s.arg(entries.size() - listed);
    page += u"</body></html>\n"_s;
    return page;
}

} // namespace FolderListing
