/*
 * A dialog that shows the publish options kept in the settings file and writes them back on OK.
 * The constructor sizes the window and builds the controls, then LoadOptions fills them from
 * PublishOptionsStore::read. OK refuses an empty label or text, builds fresh options from the
 * controls, and closes with accept only when PublishOptionsStore::write succeeds. On a failure the
 * dialog stays open with the message, so the user can try again or cancel. Cancel closes without
 * writing.
 */
#include "settings/ui/frmpublishoptions.h"

#include "platform/ui/fonts.h"
#include "settings/publishoptions.h"
#include "settings/ui/placedcontrol.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

frmPublishOptions::frmPublishOptions(IniFile& ini, MessageBoxes& boxes, QWidget* owner)
    : PlainDialog(owner, QSize(Fonts::px(8400), Fonts::px(3540))), m_ini(ini), m_boxes(boxes)
{
    setObjectName(u"frmPublishOptions"_s);
    setWindowTitle(u"たぬけい帳 for WEB - 出力オプション"_s);
    setFont(Fonts::msPGothic());
    // This order is required, because LoadOptions uses the control pointers that buildControls
    // sets.
    buildControls();
    LoadOptions();
}

void frmPublishOptions::buildControls()
{
    lblHeading = placedCaption(this, u"lblHeading"_s, u"広告表記と開示文"_s, 120, 120, 8160, 255, true);
    chkDisclosure = placedControl<QCheckBox>(this, u"chkDisclosure"_s, 360, 480, 7800, 255);
    chkDisclosure->setText(u"HTML出力とブログ用ページに広告表記と開示文を載せる"_s);
    lblAdLabel = placedCaption(this, u"lblAdLabel"_s, u"広告表記"_s, 360, 960, 1335, 255, true);
    txtAdLabel = placedControl<QLineEdit>(this, u"txtAdLabel"_s, 1800, 960, 1455, 270);
    lblDisclosureText = placedCaption(this, u"lblDisclosureText"_s, u"開示文"_s, 360, 1440, 1335, 255, true);
    txtDisclosureText = placedControl<QLineEdit>(this, u"txtDisclosureText"_s, 1800, 1440, 6360, 270);
    lblNote = placedCaption(
        this, u"lblNote"_s,
        u"HTML出力では見出しのすぐ下に、ブログ用ページでは冒頭に、広告表記と開示文を1段落で載せます。"_s, 360,
        1920, 7800, 255, false);
    chkQuickLinkWidget = placedControl<QCheckBox>(this, u"chkQuickLinkWidget"_s, 360, 2400, 7800, 255);
    chkQuickLinkWidget->setText(u"HTML出力と備考プレビューに商品リンクのウィジェット用スクリプトを入れる"_s);
    chkQuickLinkWidget->setToolTip(
        u"ストアのクイックリンク ウィジェットのスクリプトを http で読み込みます。"
        u"スクリプトに付くトラッキングIDは、あなたのアソシエイトIDではありません。"_s);
    // Below the options, the buttons keep their place at the window's foot.
    cmdOk = placedButton(this, u"cmdOk"_s, u"OK"_s, 5880, 3000, 1095, 375);
    cmdCancel = placedButton(this, u"cmdCancel"_s, u"キャンセル"_s, 7080, 3000, 1095, 375);

    // Tab moves through the options in reading order and then to OK and Cancel.
    setTabOrder(chkDisclosure, txtAdLabel);
    setTabOrder(txtAdLabel, txtDisclosureText);
    setTabOrder(txtDisclosureText, chkQuickLinkWidget);
    setTabOrder(chkQuickLinkWidget, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    // Focus starts on the first option.
    chkDisclosure->setFocus();

    connect(cmdOk, &QPushButton::clicked, this, &frmPublishOptions::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPublishOptions::cmdCancel_Click);
}

void frmPublishOptions::LoadOptions()
{
    // The values are read afresh each time the dialog is built, so they show the file as it is
    // now.
    const PublishOptions options = PublishOptionsStore::read(m_ini);
    chkDisclosure->setChecked(options.disclosure);
    txtAdLabel->setText(options.adLabel);
    txtDisclosureText->setText(options.disclosureText);
    chkQuickLinkWidget->setChecked(options.quickLinkWidget);
}

void frmPublishOptions::cmdOk_Click()
{
    // An empty text would be stored empty and read back as its default: say so rather than
    // let the page show something other than what the box showed.
    if (txtAdLabel->text().trimmed().isEmpty() || txtDisclosureText->text().trimmed().isEmpty()) {
        m_boxes.show(u"広告表記と開示文を入力してください。"_s, MsgStyle::Critical);
        (txtAdLabel->text().trimmed().isEmpty() ? txtAdLabel : txtDisclosureText)->setFocus();
        return;
    }
    PublishOptions options;
    options.disclosure = chkDisclosure->isChecked();
    // The texts are stored as typed, blanks included; trimming served only to reject input that is
    // all blanks.
    options.adLabel = txtAdLabel->text();
    options.disclosureText = txtDisclosureText->text();
    options.quickLinkWidget = chkQuickLinkWidget->isChecked();
    // write stops at the first key that fails, and its message comes before the note that the save
    // did not complete.
    if (const Result<void> written = PublishOptionsStore::write(m_ini, options); !written) {
        m_boxes.show(written.message() + u"\n出力オプションの保存は完了していません。"_s, MsgStyle::Critical);
        return;
    }
    // The dialog closes with accept only after every key has been written.
    accept();
}

void frmPublishOptions::cmdCancel_Click()
{
    // Nothing is written; the file stays as LoadOptions read it.
    reject();
}
