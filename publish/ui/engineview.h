#pragma once

#include <QString>
#include <QVariant>

#include <functional>

class QUrl;
class QWidget;

// The web engine's view as the program's web views drive it. The engine lives in a module of its
// own (tanukeiWEB-webengine, `publish/ui/enginemoduleview.cpp`) that the program loads when its
// first web view is shown: a start that shows no web page maps neither the engine's libraries nor
// anything of OpenGL. The program and the module share only this header and Qt.
class EngineView
{
public:
    // What the view shows. The program's own pages (the published pages, the notes preview, the
    // page browser) are shown with scripts turned off: their notes carry markup from elsewhere. The
    // store view shows the store's live site, which needs its scripts.
    enum class Content
    {
        ProgramPages,
        StoreSite
    };

    // What the view tells its owner, with the page's address.
    struct Events
    {
        std::function<void(const QString& url)> beforeNavigate;   // every navigation, before it happens
        std::function<void(const QString& url)> documentComplete; // a document loaded
    };

    virtual ~EngineView() = default;

    // The view's widget; it is the view itself, and its parent deletes it.
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    // Runs the program's script in a world of its own beside the page's: it sees the page's document
    // but none of the page's scripts, and it runs also where the page's scripts are turned off.
    virtual void runJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The module's one entry point: a new view inside parent. Found by the name MakeEngineViewSymbol.
using MakeEngineView = EngineView* (*)(QWidget* parent, EngineView::Content content,
                                       EngineView::Events events);
inline constexpr char MakeEngineViewSymbol[] = "tanukeiMakeEngineView";
