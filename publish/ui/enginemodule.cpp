#include "publish/ui/enginemodule.h"

#include <QOpenGLContext>

using namespace Qt::StringLiterals;

QT_BEGIN_NAMESPACE
// Qt's own setter of the context that OpenGL users in the process share (exported, not declared in
// a public header).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace {

// The engine's library, loaded after the application object exists, wants a shared OpenGL context
// to be there: without one it warns and then fails. The views draw without OpenGL, so the context
// it finds is one that is never created, and nothing of OpenGL is loaded for it.
void offerUncreatedShareContext()
{
    if (!QOpenGLContext::globalShareContext())
        qt_gl_set_global_share_context(new QOpenGLContext); // kept for the life of the process
}

} // namespace

EngineModule::EngineModule(QString path) : m_path(std::move(path)) {}

QString EngineModule::fileName()
{
    return u"tanukeiWEB-webengine.so"_s;
}

bool EngineModule::load(QString* error)
{
    if (m_make)
        return true;
    if (m_failure.isEmpty()) {
        offerUncreatedShareContext();
        m_library.setFileName(m_path);
        m_make = reinterpret_cast<MakeEngineView>(m_library.resolve(MakeEngineViewSymbol));
        if (!m_make)
            m_failure = m_library.errorString();
    }
    *error = m_failure;
    return m_make != nullptr;
}

EngineView* EngineModule::makeView(QWidget* parent, EngineView::Content content, EngineView::Events events,
                                   QString* error)
{
    if (!load(error))
        return nullptr;
    return m_make(parent, content, std::move(events));
}
