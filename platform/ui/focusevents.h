#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Got-focus and lost-focus handlers for a control. A message box, a list's popup or a switch to
// another application is not a change of focus, so those focus events do not reach the handlers;
// otherwise a box shown by a lost-focus handler would run the handler again. Nor is the control's
// window closing or going.
class FocusEvents : public QObject
{
    Q_OBJECT

public:
    static FocusEvents* watch(QWidget* control);

    std::function<void()> gotFocus;
    std::function<void()> lostFocus;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusEvents(QObject* parent) : QObject(parent) {}
};
