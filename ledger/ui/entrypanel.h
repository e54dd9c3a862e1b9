#pragma once

#include "ledger/entryvalues.h"

#include <QObject>

struct MainContext;

// The entry panel of the main window: its lists, the amount's sign kept in step with the kind,
// and the buttons that register a new row, store the panel over the current row and clear it.
class EntryPanel : public QObject
{
    Q_OBJECT

public:
    explicit EntryPanel(MainContext& context);

    // Adds the ledger's categories to cmbCategory (which the caller has emptied). False, after
    // telling the user, when the ledger cannot be read.
    bool FillCategoryList(QString* error = nullptr);
    void FillKindList();
    void FillLinkTypeList();
    void FillStoreCategories();

    void Command1_Click();
    void cmdUpdate_Click();
    void cmdClear_Click();
    void cmbCategory_GotFocus();
    void cmbCategory_LostFocus();
    void cmbSyusi_LostFocus();
    void txtKingaku_LostFocus();

    EntryTexts panelTexts() const;

private:
    void AdjustAmountSign();

    MainContext& m_context;
};
