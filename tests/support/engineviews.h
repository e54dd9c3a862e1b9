#pragma once

#include "publish/ui/enginewebview.h"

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
