/*
 * Edits the [OUTPUT] section of the settings file: the title, whether the output date shows, the
 * closing day and the associate ID. LoadSettings fills the controls from the file when the dialog
 * opens. ApplySettings writes the four keys in turn and reports either success or the first
 * failure in a message box. Apply writes and leaves the dialog open, OK closes only when every
 * write succeeded, and Cancel closes without writing, though values applied earlier stay in the
 * file.
 */
#include "settings/ui/frmsetting.h"

#include "platform/ui/fonts.h"
#include "settings/closingday.h"
#include "settings/ui/placedcontrol.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

// The same section name serves every read in LoadSettings and every write in ApplySettings.
const QString Section = u"OUTPUT"_s;

} // namespace

frmSetting::frmSetting(IniFile& ini, MessageBoxes& boxes, QWidget* owner)
    : PlainDialog(owner, QSize(Fonts::px(6420), Fonts::px(3780))), m_ini(ini), m_boxes(boxes)
{
    setObjectName(u"frmSetting"_s);
    setWindowTitle(u"たぬけい帳 for WEB - 設定"_s);
    setFont(Fonts::msPGothic());
    buildControls();
    LoadSettings();
}

void frmSetting::buildControls()
{
    Label6 = placedCaption(this, u"Label6"_s, u"HTML出力設定"_s, 120, 120, 6135, 255, true);
    Label2 = placedCaption(this, u"Label2"_s, u"タイトル"_s, 360, 480, 1335, 255, true);
    txtTitle = placedControl<QLineEdit>(this, u"txtTitle"_s, 1800, 480, 2415, 270);
    Label1 = placedCaption(this, u"Label1"_s, u"出力日時表示"_s, 360, 960, 1335, 255, true);
    Frame1 = placedControl<QGroupBox>(this, u"Frame1"_s, 1920, 840, 2175, 375);
    optON = placedControl<QRadioButton>(Frame1, u"optON"_s, 0, 120, 855, 255);
    optON->setText(u"する"_s);
    optOff = placedControl<QRadioButton>(Frame1, u"optOff"_s, 1080, 120, 855, 255);
    optOff->setText(u"しない"_s);
    Label4 = placedCaption(this, u"Label4"_s, u"締め日"_s, 360, 1440, 1335, 255, true);
    cmbSime = placedControl<QComboBox>(this, u"cmbSime"_s, 1800, 1440, 975, 300);
    // The user may type into the box, but typed text is never added to the list;
    // closingDayPosition decides which list position the text stands for.
    cmbSime->setEditable(true);
    cmbSime->setInsertPolicy(QComboBox::NoInsert);
    Label5 =
        placedCaption(this, u"Label5"_s, u"この日を基準に集計を行います"_s, 2880, 1440, 2535, 255, false);
    Label3 = placedCaption(this, u"Label3"_s, u"デザイン設定"_s, 360, 1920, 1335, 255, true);
    Label7 = placedCaption(this, u"Label7"_s, u"amazon アソシエイトID"_s, 360, 2400, 1815, 255, true);
    txtAmzID = placedControl<QLineEdit>(this, u"txtAmzID"_s, 2280, 2400, 1935, 270);
    cmdTekiyo = placedButton(this, u"cmdTekiyo"_s, u"適用"_s, 3480, 3240, 855, 375);
    cmdOk = placedButton(this, u"cmdOk"_s, u"OK"_s, 4440, 3240, 855, 375);
    cmdCancel = placedButton(this, u"cmdCancel"_s, u"CANCEL"_s, 5400, 3240, 855, 375);

    setTabOrder(txtTitle, cmdTekiyo);
    setTabOrder(cmdTekiyo, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    setTabOrder(cmdCancel, cmbSime);
    setTabOrder(cmbSime, optOff);
    setTabOrder(optOff, optON);
    setTabOrder(optON, txtAmzID);
    txtTitle->setFocus();

    connect(cmdTekiyo, &QPushButton::clicked, this, &frmSetting::cmdTekiyo_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSetting::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSetting::cmdCancel_Click);
}

void frmSetting::FillClosingDays()
{
    cmbSime->clear();
    // The list position is what gets stored: position 0 is stored as OFF and any other position as
    // its number, so 月末 at position 7 is stored as 7.
    cmbSime->addItems({u"OFF"_s, u"月初"_s, u"5日"_s, u"10日"_s, u"15日"_s, u"20日"_s, u"25日"_s, u"月末"_s});
}

void frmSetting::LoadSettings()
{
    FillClosingDays();
    // A closing day that names no list position shows as "OFF", so applying stores "OFF".
    cmbSime->setCurrentIndex(
        ClosingDay::positionFromStored(m_ini.ProFileRead(Section, u"SIME"_s)).value_or(0));
    txtTitle->setText(m_ini.ProFileRead(Section, u"TITLE"_s));
    txtAmzID->setText(m_ini.ProFileRead(Section, u"AMAZON"_s));
    // Only the exact text OFF selects しない; a missing, empty or any other value shows as する.
    if (m_ini.ProFileRead(Section, u"DATE"_s) == u"OFF")
        optOff->setChecked(true);
    else
        optON->setChecked(true);
}

int frmSetting::closingDayPosition() const
{
    // Typed text counts as a choice only when it is exactly an item of the list.
    const QString text = cmbSime->currentText();
    // When the text equals the current item, that position wins. Otherwise the text is looked up
    // exactly, so typing 5日 gives position 2, while typing 5 gives -1.
    if (cmbSime->currentIndex() >= 0 && cmbSime->itemText(cmbSime->currentIndex()) == text)
        return cmbSime->currentIndex();
    return cmbSime->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

bool frmSetting::ApplySettings()
{
    const int closingDay = closingDayPosition();
    const std::pair<QString, QString> settings[] = {
        {u"TITLE"_s, txtTitle->text()},
        {u"DATE"_s, optOff->isChecked() ? u"OFF"_s : u"ON"_s},
        {u"SIME"_s, closingDay == 0 ? u"OFF"_s : QString::number(closingDay)},
        {u"AMAZON"_s, txtAmzID->text()},
    };
    // Writing stops at the first failure. Keys written before it stay in the file, so a failure
    // can leave the section partly applied.
    for (const auto& [key, value] : settings) {
        if (const Result<void> written = m_ini.ProFileWrite(Section, key, value); !written) {
            m_boxes.show(written.message() + u"\n設定内容の適用は完了していません。"_s, MsgStyle::Critical);
            return false;
        }
    }
    // Both Apply and OK show this confirmation when every key was written.
    m_boxes.show(u"設定内容を適用しました。"_s, MsgStyle::OkOnly);
    return true;
}

void frmSetting::cmdTekiyo_Click()
{
    ApplySettings();
}

void frmSetting::cmdOk_Click()
{
    // When a write fails, the dialog stays open with the user's values, so the user can try again.
    if (ApplySettings())
        accept();
}

void frmSetting::cmdCancel_Click()
{
    // Closes without writing anything; whatever Apply wrote earlier is kept.
    reject();
}
