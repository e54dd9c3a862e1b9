/*
 * Asks Qt's save dialog for a path; the empty path it returns on cancel becomes nothing.
 */
#include "platform/ui/savefiledialog.h"

#include <QFileDialog>

std::optional<QString> QtSaveFileDialog::askSavePath(QWidget* owner, const QString& caption,
                                                     const QString& suggestedPath, const QString& filter)
{
    const QString path = QFileDialog::getSaveFileName(owner, caption, suggestedPath, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
