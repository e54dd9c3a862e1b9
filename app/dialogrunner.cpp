/*
 * Shows a dialog modally with exec and drops its result.
 */
#include "app/dialogrunner.h"

#include <QDialog>

void QtDialogRunner::runModal(QDialog& dialog)
{
    dialog.exec();
}
