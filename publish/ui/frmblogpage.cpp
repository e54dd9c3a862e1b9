/*
 * Asks which period to make a blog page for: the current period passed in, when there is one, or a
 * year and month that the m_monthPeriod callback turns into a period. Editing either spin box
 * selects the month option and refreshes its unit and dates; OK stores the choice in m_chosen and
 * closes only when it holds a period.
 */
#include "publish/ui/frmblogpage.h"

#include "platform/ui/fonts.h"
#include "settings/ui/placedcontrol.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

frmBlogPage::frmBlogPage(const std::optional<BlogPeriod>& current, QDate firstMonth, MonthPeriod monthPeriod,
                         QWidget* owner)
    : PlainDialog(owner, QSize(Fonts::px(6600), Fonts::px(2580))), m_current(current),
      m_monthPeriod(std::move(monthPeriod))
{
    setObjectName(u"frmBlogPage"_s);
    setWindowTitle(u"たぬけい帳 for WEB - ブログ用ページを出力"_s);
    setFont(Fonts::msPGothic());
    buildControls(firstMonth);
    // Runs once after building so the dates label is filled before any edit.
    showMonth();
}

void frmBlogPage::buildControls(QDate firstMonth)
{
    lblHeading =
        placedCaption(this, u"lblHeading"_s, u"ページにする期間を選んでください。"_s, 120, 120, 6360, 255);
    optCurrent = placedControl<QRadioButton>(this, u"optCurrent"_s, 360, 480, 6120, 255);
    // Without a current period its option is shown but disabled, and the month option starts
    // checked.
    optCurrent->setText(m_current ? u"現在の期間 (%1)"_s.arg(m_current->dates())
                                  : u"現在の期間 (日付として読めません)"_s);
    optCurrent->setEnabled(m_current.has_value());
    optMonth = placedControl<QRadioButton>(this, u"optMonth"_s, 360, 900, 1335, 255);
    optMonth->setText(u"月を指定"_s);
    spnYear = placedControl<QSpinBox>(this, u"spnYear"_s, 1800, 870, 900, 300);
    spnYear->setRange(1900, 2100);
    spnYear->setValue(firstMonth.year());
    lblYear = placedCaption(this, u"lblYear"_s, u"年"_s, 2760, 900, 300, 255);
    spnMonth = placedControl<QSpinBox>(this, u"spnMonth"_s, 3120, 870, 660, 300);
    spnMonth->setRange(1, 12);
    // Wrapping lets month 12 step on to 1; the year does not follow.
    spnMonth->setWrapping(true);
    spnMonth->setValue(firstMonth.month());
    lblMonth = placedCaption(this, u"lblMonth"_s, u"月"_s, 3840, 900, 600, 255);
    lblDates = placedCaption(this, u"lblDates"_s, QString(), 1800, 1320, 4680, 255);
    cmdOk = placedButton(this, u"cmdOk"_s, u"出力"_s, 4080, 2040, 1095, 375);
    cmdCancel = placedButton(this, u"cmdCancel"_s, u"キャンセル"_s, 5280, 2040, 1095, 375);
    (m_current ? optCurrent : optMonth)->setChecked(true);

    setTabOrder(optCurrent, optMonth);
    setTabOrder(optMonth, spnYear);
    setTabOrder(spnYear, spnMonth);
    setTabOrder(spnMonth, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
    cmdOk->setFocus();

    // Changing the month chooses it.
    const auto monthChanged = [this] {
        optMonth->setChecked(true);
        showMonth();
    };
    // An edit of year or month moves the choice to the month option, even away from the current
    // period.
    connect(spnYear, &QSpinBox::valueChanged, this, monthChanged);
    connect(spnMonth, &QSpinBox::valueChanged, this, monthChanged);
    connect(cmdOk, &QPushButton::clicked, this, &frmBlogPage::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBlogPage::showMonth()
{
    const BlogPeriod month = m_monthPeriod(spnYear->value(), spnMonth->value());
    // "月度" when the month closes on a day: its name says so, and its days show beside it.
    lblMonth->setText(month.name.endsWith(u"月度"_s) ? u"月度"_s : u"月"_s);
    lblDates->setText(month.dates());
}

void frmBlogPage::cmdOk_Click()
{
    // The month branch always yields a period, so only an empty current period leaves m_chosen
    // empty and the dialog open.
    m_chosen = optCurrent->isChecked() ? m_current : m_monthPeriod(spnYear->value(), spnMonth->value());
    if (m_chosen)
        accept();
}
