/*
 * Gives the dialogs a fixed size and a title bar with only a close button. Esc is swallowed, and
 * Enter clicks only a focused, enabled push button.
 */
#include "settings/ui/plaindialog.h"

#include <QKeyEvent>
#include <QPushButton>

PlainDialog::PlainDialog(QWidget* owner, QSize clientSize) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // QDialog centres itself on its owner when shown, as long as nothing has moved it.
    setFixedSize(clientSize);
}

void PlainDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc is accepted here, so QDialog never sees it and the dialog does not close.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad counts too. With Ctrl, Shift or Alt held, the key goes on to QDialog.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
