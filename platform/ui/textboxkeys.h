#pragma once

#include <QObject>

class QWidget;

// Keeps Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z for the text box that has the focus, whatever the
// window's menus bind them to: a single-line box, the notes box and an editable list undo and
// redo their own typing with them. Qt's text boxes take their own undo and redo keys before a
// menu's shortcut, but which keys those are depends on the desktop (Ctrl+Y redoes in a box only
// on some); here all three are the box's on every desktop.
class TextBoxKeys : public QObject
{
    Q_OBJECT

public:
    // Watches every text box the window holds now.
    explicit TextBoxKeys(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
