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
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn && gotFocus)
                gotFocus();
            else if (event->type() == QEvent::FocusOut && lostFocus)
                lostFocus();
        }
    }
    return QObject::eventFilter(watched, event);
}
