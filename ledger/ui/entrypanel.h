#pragma once

#include "ledger/entryvalues.h"
#include "ledger/panelrow.h"
#include "platform/result.h"

#include <QObject>

class LedgerDataControl;
class MessageBoxes;
class NotesBox;
class QComboBox;
class QDate;
class QLineEdit;
class QPushButton;

// The controls of the entry panel.
struct EntryPanelControls
{
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtCategory = nullptr;
    QComboBox* cmbCategory = nullptr;
    QLineEdit* txtSyosai = nullptr;
    QComboBox* cmbSyusi = nullptr;
    QLineEdit* txtKingaku = nullptr;
    NotesBox* txtBiko = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdClear = nullptr;
};

// The entry panel of the main window: its lists, the amount's sign kept in step with the kind,
// the buttons that register a new row, store the panel over the row it holds and clear it, and the
// loading of the row the user chose in the grid. 更新 writes only over the row last loaded into the
// panel, and only while the grid marks that row.
class EntryPanel : public QObject
{
    Q_OBJECT

public:
    EntryPanel(const EntryPanelControls& controls, LedgerDataControl& data, MessageBoxes& boxes,
               QObject* parent = nullptr);

    // The boxes' part of a panel reset: today's date, empty texts and the amount 0; the panel holds
    // no row any more.
    void clearBoxes(const QDate& today);
    // Empties cmbCategory and adds the ledger's categories; the reason when the ledger cannot be read.
    Result<void> refillCategoryList();
    // Adds the ledger's categories to cmbCategory (which the caller has emptied).
    Result<void> FillCategoryList();
    void emptyKindList();
    void FillKindList();

    void Command1_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmbCategory_GotFocus();
    void cmbCategory_LostFocus();
    void cmbSyusi_LostFocus();
    void txtKingaku_LostFocus();
    // The grid's row was chosen: its values go into the boxes.
    void DataGrid1_MouseUp();

    EntryTexts panelTexts() const;

signals:
    // A row was registered, or クリア was pressed: the window resets the panel.
    void resetRequested();
    // 更新 was refused because another copy changed the row: the rows are to be read again.
    void rowsOutdated();
    // 更新 found another row marked than the panel holds, and the user chose to load the marked one.
    void markedRowWanted();

private:
    void AdjustAmountSign();
    bool loadCurrentRow();
    // Whether 更新 may write over the marked row; if not, says why and returns false.
    bool panelRowIsMarked();

    EntryPanelControls m_ui;
    LedgerDataControl& m_data;
    MessageBoxes& m_boxes;
    PanelRow m_loaded;
};
