/*
 * Shows a restore window over the backup entries it is given and returns the one the user picks.
 * The constructor builds the controls and then calls fillList, which lists each entry at once with
 * only its creation time. All cells start unchoosable, and fillList hands every entry's ledger
 * copy to m_summaries. As each summary arrives, showSummary fills that row's count and newest
 * date, and makes the row choosable if the copy was read. cmdRestore_Click stores the selected
 * entry in m_chosen and accepts; closing any other way leaves m_chosen empty.
 */
#include "ledger/ui/frmrestore.h"

#include "ledger/backupmessages.h"
#include "platform/ui/fonts.h"
#include "settings/ui/placedcontrol.h"
#include "text/datetext.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Builds a read-only cell. With choosable false it gets NoItemFlags, so its row cannot be selected
// until showSummary gives it flags.
QTableWidgetItem* cell(const QString& text, Qt::Alignment alignment, bool choosable)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    item->setFlags(choosable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags);
    return item;
}

} // namespace

// Table row i shows m_backups[i], and cmdRestore_Click maps the selected row back through that
// index. buildControls must run before fillList, which uses the controls it creates.
frmRestore::frmRestore(const QList<BackupFolder::Entry>& backups, QWidget* owner)
    : PlainDialog(owner, QSize(Fonts::px(6720), Fonts::px(4680))), m_backups(backups)
{
    setObjectName(u"frmRestore"_s);
    setWindowTitle(u"たぬけい帳 for WEB - バックアップから復元"_s);
    setFont(Fonts::msGothic());
    buildControls();
    fillList();
}

void frmRestore::buildControls()
{
    Label1 = placedControl<QLabel>(this, u"Label1"_s, 120, 120, 6480, 255);
    lstBackups = placedControl<QTableWidget>(this, u"lstBackups"_s, 120, 480, 6480, 3480);
    lstBackups->setFont(Fonts::msPGothic());
    lstBackups->setColumnCount(3);
    lstBackups->setHorizontalHeaderLabels({u"作成日時"_s, u"件数"_s, u"最新の日付"_s});
    lstBackups->horizontalHeader()->setFont(Fonts::msPGothic());
    // The first two columns keep fixed widths, and the last stretches over the rest of the table.
    lstBackups->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstBackups->setColumnWidth(0, Fonts::px(2400));
    lstBackups->setColumnWidth(1, Fonts::px(1560));
    lstBackups->horizontalHeader()->setStretchLastSection(true);
    lstBackups->verticalHeader()->setVisible(false);
    lstBackups->verticalHeader()->setDefaultSectionSize(18);
    lstBackups->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstBackups->setSelectionMode(QAbstractItemView::SingleSelection);
    lstBackups->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstBackups->setTabKeyNavigation(false);
    cmdRestore = placedControl<QPushButton>(this, u"cmdRestore"_s, 4440, 4140, 975, 375);
    cmdRestore->setText(u"復元"_s);
    cmdRestore->setAutoDefault(false);
    cmdClose = placedControl<QPushButton>(this, u"cmdClose"_s, 5625, 4140, 975, 375);
    cmdClose->setText(u"閉じる"_s);
    cmdClose->setAutoDefault(false);
    setTabOrder(lstBackups, cmdRestore);
    setTabOrder(cmdRestore, cmdClose);

    connect(cmdRestore, &QPushButton::clicked, this, &frmRestore::cmdRestore_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // Restore is enabled exactly while a row is selected. With SingleSelection and SelectRows,
    // that means one whole row.
    connect(lstBackups, &QTableWidget::itemSelectionChanged, this,
            [this] { cmdRestore->setEnabled(!lstBackups->selectedItems().isEmpty()); });
}

void frmRestore::fillList()
{
    // One entry dated ahead of now is enough to switch the label to the message that explains such
    // entries.
    const bool aheadListed = std::any_of(m_backups.begin(), m_backups.end(),
                                         [](const BackupFolder::Entry& backup) { return backup.datedAhead; });
    // Three cases in order: no backups at all, some dated ahead, or the plain instruction.
    Label1->setText(m_backups.isEmpty() ? u"バックアップはまだありません。"_s
                    : aheadListed       ? BackupMessages::chooseWithAheadListed()
                                        : u"戻したいバックアップを選んで「復元」を押してください。"_s);
    lstBackups->setRowCount(static_cast<int>(m_backups.size()));
    QStringList copies;
    for (int row = 0; row < m_backups.size(); ++row) {
        const BackupFolder::Entry& backup = m_backups[row];
        const QString madeAt = BackupMessages::madeAt(backup.madeAt);
        // Listed at once; chosen only once its copy has been read.
        lstBackups->setItem(row, 0,
                            cell(backup.datedAhead ? BackupMessages::madeAtAhead(madeAt) : madeAt, Qt::AlignLeft,
                                 false));
        if (backup.datedAhead)
            lstBackups->item(row, 0)->setToolTip(BackupMessages::datedAheadExplained());
        // The count cell says it is still loading until showSummary replaces its text.
        lstBackups->setItem(row, 1, cell(u"読み込み中"_s, Qt::AlignRight, false));
        lstBackups->setItem(row, 2, cell(QString(), Qt::AlignLeft, false));
        copies.append(backup.ledgerCopy);
    }
    // Nothing can be chosen yet, so Restore starts disabled; selection changes re-enable it.
    cmdRestore->setEnabled(false);
    lstBackups->setFocus();
    // The connection is made before start, so any summary emitted from start on reaches
    // showSummary.
    connect(&m_summaries, &BackupSummaries::summarized, this, &frmRestore::showSummary);
    m_summaries.start(copies);
}

void frmRestore::showSummary(int row, const Result<BackupFolder::Summary>& summary)
{
    // A row number outside the table is ignored.
    if (row < 0 || row >= lstBackups->rowCount())
        return;
    const QLocale numbers(QLocale::Japanese, QLocale::Japan);
    // A copy that cannot be read is listed, and cannot be chosen.
    const Qt::ItemFlags flags = summary.ok() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    lstBackups->item(row, 0)->setFlags(flags);
    // The count is grouped by the Japanese locale, so 1234 shows as "1,234". A failed read shows
    // the unreadable text in its place.
    lstBackups->item(row, 1)->setText(summary ? numbers.toString(summary->entries) : u"読み込めません"_s);
    lstBackups->item(row, 1)->setFlags(flags);
    lstBackups->item(row, 2)->setText(summary ? DateText::displayFromStored(summary->newestDate) : QString());
    lstBackups->item(row, 2)->setFlags(flags);
    // The first copy that can be chosen is marked, unless the user has marked one already.
    if (summary && lstBackups->selectedItems().isEmpty())
        lstBackups->selectRow(row);
}

void frmRestore::cmdRestore_Click()
{
    const QList<QTableWidgetItem*> selected = lstBackups->selectedItems();
    if (selected.isEmpty())
        return;
    // Every selected item shares one row, so the first gives the row to look up in m_backups.
    m_chosen = m_backups.value(selected.first()->row());
    accept();
}
