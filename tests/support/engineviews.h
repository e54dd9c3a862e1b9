#pragma once

#include "publish/ui/enginewebview.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

// The real web engine in the tests and the benchmark: the module this build made, and the engine's
// own view behind one of the program's views.
inline QString builtEngineModule()
{
    return QStringLiteral(TANUKEI_ENGINE_MODULE);
}

inline QWebEngineView* engineViewOf(EngineWebView* view)
{
    return qobject_cast<QWebEngineView*>(view->engineWidget());
}

// What a script gives back in the page of the view, as text; "(no answer)" after thirty seconds.
// It runs beside the page's scripts, as the program's own do: it sees the document, and it runs
// also in the views of the program's pages, where the page's scripts are turned off.
inline QString evaluateIn(QWebEngineView* view, const QString& script)
{
    QString result;
    bool answered = false;
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value.toString();
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 30000))
        return QStringLiteral("(no answer)");
    return result;
}
