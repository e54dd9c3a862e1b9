/*
 * Makes the undo and redo keys of each text box act on that box, even when a menu binds the same
 * keys. The constructor puts one filter on every line edit, plain or rich text edit and editable
 * combo box the window holds at that moment. The filter claims a matching key at the
 * shortcut-override stage. It then does the undo or redo itself when the key press arrives.
 */
#include "platform/ui/textboxkeys.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

enum class EditKey
{
    None,
    Undo,
    Redo
};

EditKey editKeyOf(const QKeyEvent& key)
{
    const QKeyCombination pressed = key.keyCombination();
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Z))
        return EditKey::Undo;
    if (pressed == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
        pressed == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z))
        return EditKey::Redo;
    return EditKey::None;
}

// Undoes or redoes in the box; false when the object is no text box that can.
bool edit(QObject* box, EditKey key)
{
    // An editable list keeps its typing in its line edit, so the undo or redo is sent there.
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    const bool undo = key == EditKey::Undo;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        // A read-only box answers false, so the key press goes on to the box unhandled.
        if (line->isReadOnly())
            return false;
        undo ? line->undo() : line->redo();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        if (plain->isReadOnly())
            return false;
        undo ? plain->undo() : plain->redo();
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        if (rich->isReadOnly())
            return false;
        undo ? rich->undo() : rich->redo();
    } else {
        return false;
    }
    return true;
}

} // namespace

TextBoxKeys::TextBoxKeys(QWidget* window) : QObject(window)
{
    for (QWidget* box : window->findChildren<QWidget*>()) {
        auto* combo = qobject_cast<QComboBox*>(box);
        if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box) ||
            qobject_cast<QTextEdit*>(box) || (combo && combo->isEditable()))
            box->installEventFilter(this);
    }
}

bool TextBoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Every other event reaches the box untouched.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const EditKey editKey = editKeyOf(*key);
    if (editKey == EditKey::None)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken by the box: no menu's shortcut runs, and the key comes to the box as a key press.
        event->accept();
        return true;
    }
    // The key press is consumed only when the undo or redo was actually done here.
    return edit(watched, editKey);
}
