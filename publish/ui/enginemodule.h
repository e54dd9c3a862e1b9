#pragma once

#include "publish/ui/engineview.h"

#include <QLibrary>
#include <QString>

// The web engine's module, loaded when the first view is needed and kept to the end of the process
// (the engine cannot be unloaded). Until then the process maps none of the engine's libraries.
class EngineModule
{
public:
    explicit EngineModule(QString path);
    EngineModule(const EngineModule&) = delete;
    EngineModule& operator=(const EngineModule&) = delete;

    // A new view inside parent, loading the module first when it is not loaded yet; null when the
    // module cannot be loaded, with the reason in *error.
    EngineView* makeView(QWidget* parent, EngineView::Content content, EngineView::Events events,
                         QString* error);

    // The module's file name (ProgramModules::locate finds it).
    static QString fileName();

private:
    bool load(QString* error);

    QString m_path;
    QLibrary m_library;
    MakeEngineView m_make = nullptr;
    QString m_failure; // why the module could not be loaded, once it was tried
};
