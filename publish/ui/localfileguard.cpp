#include "publish/ui/localfileguard.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool isShownAsPartOfAPage(QWebEngineUrlRequestInfo::ResourceType type)
{
    switch (type) {
    case QWebEngineUrlRequestInfo::ResourceTypeStylesheet:
    case QWebEngineUrlRequestInfo::ResourceTypeScript:
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
    case QWebEngineUrlRequestInfo::ResourceTypeFontResource:
    case QWebEngineUrlRequestInfo::ResourceTypeMedia:
    case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

} // namespace

void LocalFileGuard::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile() || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        return;
    // The first party is the address of the page in the window's top frame.
    if (!isShownAsPartOfAPage(info.resourceType()) || !inFolderOfPage(url, info.firstPartyUrl()))
        info.block(true);
}

bool LocalFileGuard::inFolderOfPage(const QUrl& file, const QUrl& page)
{
    if (!page.isLocalFile())
        return false;
    // A page's address ends in its file's name, a folder's listing in a slash: both give the folder.
    const QString folder = QFileInfo(QFileInfo(page.toLocalFile()).absolutePath()).canonicalFilePath();
    const QString path = QFileInfo(file.toLocalFile()).canonicalFilePath();
    if (folder.isEmpty() || path.isEmpty())
        return false;
    return path.startsWith(folder.endsWith(u'/') ? folder : folder + u'/');
}
