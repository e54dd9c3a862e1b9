#include "platform/ui/focusevents.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

FocusEvents* FocusEvents::watch(QWidget* control)
{
    auto* events = new FocusEvents(control);
    control->installEventFilter(events);
    return events;
}

bool FocusEvents::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A window that is no longer on the screen is closing or being destroyed: the control
        // loses the focus as it goes, and the handler's owner may be gone already.
        const bool windowShown = static_cast<QWidget*>(watched)->window()->isVisible();
        if (windowShown && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn && gotFocus)
                gotFocus();
            else if (event->type() == QEvent::FocusOut && lostFocus)
                lostFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}
