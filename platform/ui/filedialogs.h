#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Asks the user which file to open, or where to save one. Tests put in a fake that answers from
// their script, so that no real dialog waits for a user.
class FileDialogs
{
public:
    virtual ~FileDialogs() = default;

    // Where to save, and which of the offered filters was chosen: a filter can stand for a form of
    // the file ("CSV UTF-8 (*.csv)", "CSV Shift_JIS (*.csv)"). Nothing when the user cancelled.
    struct SaveChoice
    {
        QString path;
        int filter = 0; // index into the filters offered
    };
    virtual std::optional<SaveChoice> askSavePath(QWidget* owner, const QString& caption,
                                                  const QString& suggestedPath,
                                                  const QStringList& filters) = 0;

    // The file to open; nothing when the user cancelled.
    virtual std::optional<QString> askOpenPath(QWidget* owner, const QString& caption, const QString& folder,
                                               const QStringList& filters) = 0;
};

class QtFileDialogs final : public FileDialogs
{
public:
    std::optional<SaveChoice> askSavePath(QWidget* owner, const QString& caption,
                                          const QString& suggestedPath, const QStringList& filters) override;
    std::optional<QString> askOpenPath(QWidget* owner, const QString& caption, const QString& folder,
                                       const QStringList& filters) override;
};
