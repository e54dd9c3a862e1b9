/*
 * Runs the dialog in Qt's own modal loop until it closes.
 */
#include "platform/ui/dialogrunner.h"

#include <QDialog>

void QtDialogRunner::runModal(QDialog& dialog)
{
    dialog.exec();
}
