#pragma once

#include "publish/ui/enginewebview.h"

#include <QTest>
#include <QWebEnginePage>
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
inline QString evaluateIn(QWebEngineView* view, const QString& script)
{
    QString result;
    bool answered = false;
    view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value.toString();
        answered = true;
    });
    if (!QTest::qWaitFor([&] { return answered; }, 30000))
        return QStringLiteral("(no answer)");
    return result;
}
