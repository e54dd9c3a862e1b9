#pragma once

#include <QWebEngineUrlRequestInterceptor>

// Keeps a page's requests for local files to what the page shows of its own folder. The notes are
// shown in local pages and carry markup from elsewhere (typed, pasted, or brought in by an import
// of another program's file): nothing in them may reach a file of the user. A local file may be
// opened as a page from anywhere; inside a page, a local stylesheet, script, image, font or media
// loads only from the page's own folder or a folder below it; what a script could read
// (XMLHttpRequest, fetch, a frame or object, a worker) is refused on every local file.
class LocalFileGuard final : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    // Whether the local file stands in the folder of the local page, or below it; symbolic links
    // are followed, and a file that does not exist is in no folder.
    static bool inFolderOfPage(const QUrl& file, const QUrl& page);
};
