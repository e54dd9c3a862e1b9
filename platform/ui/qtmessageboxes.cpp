/*
 * Shows a modal QMessageBox for a style code and turns the button pressed back into the program's
 * answer codes. The box is owned by the modal window in front if there is one, otherwise by the
 * given owner, otherwise by the active window.
 */
#include "platform/ui/qtmessageboxes.h"

#include <QApplication>
#include <QMessageBox>

int QtMessageBoxes::show(const QString& text, int style, const std::optional<QString>& title)
{
    // A box raised while a modal dialog is up belongs to that dialog, so it appears above it
    // rather than behind it.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = m_owner ? m_owner : QApplication::activeWindow();
    QMessageBox box(owner);
    box.setWindowTitle(title ? *title : applicationTitle());
    // VB-style text: a lone carriage return breaks the line as well.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    box.setText(shown);
    box.setIcon((style & MsgStyle::Critical) ? QMessageBox::Critical : QMessageBox::NoIcon);
    // The low three bits of style choose the button set. Any value other than OkCancel or YesNo
    // gets a lone OK button.
    switch (style & 7) {
    case MsgStyle::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MsgStyle::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // When a button is clicked, exec returns that standard button's value.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    default:
        // Closed by its close box: the dismissing answer of the button set.
        return (style & 7) == MsgStyle::OkCancel ? MsgAnswer::Cancel
               : (style & 7) == MsgStyle::YesNo  ? MsgAnswer::No
                                                 : MsgAnswer::Ok;
    }
}
