#include "platform/ui/anchoredcontrols.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace {

// The same share of the same growth is the same number of pixels wherever it is asked for.
int shareOf(int growth, double share)
{
    return static_cast<int>(std::floor(growth * share));
}

} // namespace

QRect anchoredRect(const QRect& design, const Anchor& anchor, const QSize& growth)
{
    const int across = std::max(0, growth.width());
    const int down = std::max(0, growth.height());
    const int left = design.left() + shareOf(across, anchor.left);
    const int top = design.top() + shareOf(down, anchor.top);
    // Right and bottom as exclusive edges, so that shares add up to whole pixels without a gap.
    const int right = design.left() + design.width() + shareOf(across, anchor.right);
    const int bottom = design.top() + design.height() + shareOf(down, anchor.bottom);
    return QRect(left, top, right - left, bottom - top);
}

AnchoredControls::AnchoredControls(QWidget* container, QSize designSize)
    : QObject(container), m_container(container), m_designSize(designSize)
{
    container->installEventFilter(this);
}

void AnchoredControls::add(QWidget* control, const Anchor& anchor)
{
    m_controls.append({control, control->geometry(), anchor});
}

void AnchoredControls::place()
{
    const QSize growth = m_container->size() - m_designSize;
    for (const Anchored& anchored : std::as_const(m_controls)) {
        if (anchored.control)
            anchored.control->setGeometry(anchoredRect(anchored.design, anchored.anchor, growth));
    }
}

bool AnchoredControls::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        place();
    return QObject::eventFilter(watched, event);
}
