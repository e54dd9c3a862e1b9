#pragma once

#include "ledger/backupfolder.h"
#include "ledger/backupsummaries.h"
#include "settings/ui/plaindialog.h"

#include <optional>

class QLabel;
class QPushButton;
class QTableWidget;

// The restore window: the backups, newest first, each with the date and time it was made, its
// number of entries and the date of its newest entry, read from the copy off the window's thread
// (a row can be chosen once its copy has been read). "復元" closes it with
// the chosen backup; "閉じる" and the close box choose none.
class frmRestore : public PlainDialog
{
    Q_OBJECT

public:
    frmRestore(const QList<BackupFolder::Entry>& backups, QWidget* owner);

    std::optional<BackupFolder::Entry> chosenBackup() const { return m_chosen; }

private:
    void buildControls();
    void fillList();
    void showSummary(int row, const Result<BackupFolder::Summary>& summary);
    void cmdRestore_Click();

    QList<BackupFolder::Entry> m_backups;
    std::optional<BackupFolder::Entry> m_chosen;
    BackupSummaries m_summaries;

    QLabel* Label1 = nullptr;
    QTableWidget* lstBackups = nullptr;
    QPushButton* cmdRestore = nullptr;
    QPushButton* cmdClose = nullptr;
};
