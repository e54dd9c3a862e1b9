#include "support/uifakes.h"

#include <QDialog>

void ScriptedDialogRunner::runModal(QDialog& dialog)
{
    opened.append(dialog.objectName());
    dialog.setModal(true);
    dialog.show();
    if (script)
        script(dialog);
    dialog.close();
}
