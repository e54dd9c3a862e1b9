#pragma once

#include "platform/messageboxes.h"

class QWidget;

// Message boxes on the screen, owned by the given window (or the active one when none is given).
class QtMessageBoxes final : public MessageBoxes
{
public:
    explicit QtMessageBoxes(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    int show(const QString& text, int style, const std::optional<QString>& title = std::nullopt) override;

private:
    QWidget* m_owner;
};
