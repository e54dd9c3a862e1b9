#pragma once

#include <QDialog>

class QKeyEvent;

// A dialog that does only what its buttons say: Esc does not close it, and Enter presses the
// button that has the focus and nothing else (no button is the default). A fixed-size border
// without minimize or maximize buttons; shown centred on its owner.
class PlainDialog : public QDialog
{
    Q_OBJECT

public:
    PlainDialog(QWidget* owner, QSize clientSize);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
