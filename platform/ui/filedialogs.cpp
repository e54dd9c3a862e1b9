/*
 * Shows Qt's file dialogs for saving and for opening. Either one returns nothing when the user
 * cancels or when no file comes back. The save side builds its own dialog object so that it can
 * report the chosen filter as an index into the list it was given.
 */
#include "platform/ui/filedialogs.h"

#include <QFileDialog>
#include <QFileInfo>

std::optional<FileDialogs::SaveChoice> QtFileDialogs::askSavePath(QWidget* owner, const QString& caption,
                                                                  const QString& suggestedPath,
                                                                  const QStringList& filters)
{
    QFileDialog dialog(owner, caption);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    // With an empty filter list nothing is preselected, and the choice's filter then comes out 0.
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.first());
    // A name typed without its ending gets the one of the suggested file.
    dialog.setDefaultSuffix(QFileInfo(suggestedPath).suffix());
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // A chosen filter that is not in the list makes indexOf give -1, which is reported as 0, the
    // first filter.
    return SaveChoice{dialog.selectedFiles().first(),
                      static_cast<int>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())))};
}

std::optional<QString> QtFileDialogs::askOpenPath(QWidget* owner, const QString& caption,
                                                  const QString& folder, const QStringList& filters)
{
    // Qt takes all the filters as one string joined by ";;", and gives back an empty path when the
    // user cancels.
    const QString path = QFileDialog::getOpenFileName(owner, caption, folder, filters.join(u";;"));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
