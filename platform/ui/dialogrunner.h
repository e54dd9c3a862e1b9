#pragma once

class QDialog;

// Shows a window modal and returns when it has closed. Tests put in a runner that operates the
// window instead of waiting for a user.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;
    virtual void runModal(QDialog& dialog) = 0;
};

class QtDialogRunner final : public DialogRunner
{
public:
    void runModal(QDialog& dialog) override;
};
