#pragma once

#include "platform/messageboxes.h"
#include "settings/inifile.h"
#include "settings/ui/plaindialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The publishing options: whether the published pages carry the associates programme's
// disclosure with an advertisement label, and the two texts; whether the ledger pages and the
// notes preview carry the store's quick-link widget script. It reads [PUBLISH] of the settings
// file when it opens and writes them when the user presses OK.
class frmPublishOptions : public PlainDialog
{
    Q_OBJECT

public:
    frmPublishOptions(IniFile& ini, MessageBoxes& boxes, QWidget* owner);

private:
    void buildControls();
    void LoadOptions();
    void cmdOk_Click();
    void cmdCancel_Click();

    IniFile& m_ini;
    MessageBoxes& m_boxes;

    QLabel* lblHeading = nullptr;
    QCheckBox* chkDisclosure = nullptr;
    QLabel* lblAdLabel = nullptr;
    QLineEdit* txtAdLabel = nullptr;
    QLabel* lblDisclosureText = nullptr;
    QLineEdit* txtDisclosureText = nullptr;
    QLabel* lblNote = nullptr;
    QCheckBox* chkQuickLinkWidget = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
