#pragma once

#include "platform/messageboxes.h"
#include "settings/inifile.h"
#include "settings/ui/plaindialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The settings dialog: the title of published pages, whether they show their period line, the
// closing day of the month and the Amazon associate ID. It reads the settings file when it opens
// and writes all four keys when the user applies.
class frmSetting : public PlainDialog
{
    Q_OBJECT

public:
    frmSetting(IniFile& ini, MessageBoxes& boxes, QWidget* owner);

private:
    void buildControls();
    void FillClosingDays();
    void LoadSettings();
    // True when all four keys were written; otherwise the user has been told why.
    bool ApplySettings();
    void cmdTekiyo_Click();
    void cmdOk_Click();
    void cmdCancel_Click();

    // The list position cmbSime stands for: the chosen item, or -1 for typed text.
    int closingDayPosition() const;

    IniFile& m_ini;
    MessageBoxes& m_boxes;

    QLabel* Label6 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtTitle = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optON = nullptr;
    QRadioButton* optOff = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbSime = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtAmzID = nullptr;
    QPushButton* cmdTekiyo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};
