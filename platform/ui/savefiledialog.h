#pragma once

#include <QString>
#include <optional>

class QWidget;

// Asks the user where to save a file. Tests put in a fake that answers from their script.
class SaveFileDialog
{
public:
    virtual ~SaveFileDialog() = default;
    // The path chosen, or nothing when the user cancelled. The filter is a file dialog's filter,
    // for example "CSV (*.csv)".
    virtual std::optional<QString> askSavePath(QWidget* owner, const QString& caption,
                                               const QString& suggestedPath, const QString& filter) = 0;
};

class QtSaveFileDialog final : public SaveFileDialog
{
public:
    std::optional<QString> askSavePath(QWidget* owner, const QString& caption, const QString& suggestedPath,
                                       const QString& filter) override;
};
