#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// How a control placed at a fixed position follows its window when the window grows beyond its
// design size: each edge moves by its share (0 to 1) of the growth, the left and right edges by
// a share of the growth across, the top and bottom edges by a share of the growth down. A control
// whose edges all have share 0 stays where it was designed; one whose right and bottom edges have
// share 1 grows with the window. Two edges given the same share of the same growth move together,
// so controls that meet at the design size still meet, and never overlap, when the window grows.
struct Anchor
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The control's rectangle once its window has grown by growth beyond the design size; a growth
// of nothing (or less, which the window's minimum size rules out) gives the design rectangle.
QRect anchoredRect(const QRect& design, const Anchor& anchor, const QSize& growth);

// Places the anchored controls of a container each time the container's size changes. The
// controls' geometries when they are added are their design geometries, for the container's
// design size.
class AnchoredControls : public QObject
{
    Q_OBJECT

public:
    AnchoredControls(QWidget* container, QSize designSize);

    void add(QWidget* control, const Anchor& anchor);

    // Places every control for the container's present size.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchored
    {
        QPointer<QWidget> control;
        QRect design;
        Anchor anchor;
    };

    QWidget* m_container;
    QSize m_designSize;
    QList<Anchored> m_controls;
};
