/*
 * Runs the blog page command inside the modal-window gate. It opens the period window, writes the
 * chosen period's page with BlogPublisher and shows it in the page browser. Month periods follow
 * the closing-day rule from the settings, both for the grid's current period and for each month
 * the window asks for. activationDue is emitted at the end whether the user cancelled, the write
 * failed or the browser closed.
 */
#include "publish/ui/blogpagetools.h"

#include "ledger/datacontrol.h"
#include "ledger/period.h"
#include "platform/clock.h"
#include "platform/messageboxes.h"
#include "platform/ui/dialogrunner.h"
#include "platform/ui/modalwindowgate.h"
#include "publish/blogperiod.h"
#include "publish/blogpublisher.h"
#include "publish/ui/frmblogpage.h"
#include "publish/ui/frmbrowser.h"
#include "settings/inifile.h"
#include "totals/monthrule.h"

#include <QAction>

using namespace Qt::StringLiterals;

BlogPageTools::BlogPageTools(QAction* mBlogPage, const BlogPageCollaborators& with, QObject* parent)
    : QObject(parent), m_with(with)
{
    connect(mBlogPage, &QAction::triggered, this, &BlogPageTools::mBlogPage_Click);
}

void BlogPageTools::mBlogPage_Click()
{
    m_with.modalWindows.run([this] { chooseAndWrite(); });
}

void BlogPageTools::chooseAndWrite()
{
    // Months close on the settings' closing day, as in the totals window.
    const MonthRule rule = MonthRule::fromSetting(m_with.ini.ProFileRead(u"OUTPUT"_s, u"SIME"_s));
    const std::optional<BlogPeriod> current =
        BlogPeriods::fromTexts(m_with.period.PeriodStart, m_with.period.PeriodEnd, rule);
    // The month the window offers first: the one the grid's period starts in.
    const LedgerMonth firstMonth = rule.monthOf(current ? current->first : m_with.clock.today());
    const auto monthPeriod = [rule](int year, int month) {
        return BlogPeriods::ofMonth(LedgerMonth{year, month}, rule);
    };
    std::optional<BlogPeriod> chosen;
    {
        frmBlogPage window(current, QDate(firstMonth.year, firstMonth.month, 1), monthPeriod, m_with.owner);
        m_with.dialogs.runModal(window);
        // Any result other than Accepted, such as closing the window, leaves nothing chosen.
        chosen = window.result() == QDialog::Accepted ? window.chosen() : std::nullopt;
    }
    if (chosen) {
        if (const std::optional<QString> path = writePage(*chosen)) {
            frmBrowser browser(m_with.folder, m_with.webViews, m_with.boxes, m_with.owner);
            browser.showPage(*path);
            m_with.dialogs.runModal(browser);
        }
    }
    emit activationDue();
}

std::optional<QString> BlogPageTools::writePage(const BlogPeriod& period)
{
    const Result<QSqlDatabase> db = m_with.data.database();
    if (!db) {
        m_with.boxes.show(db.message(), MsgStyle::Critical);
        return std::nullopt;
    }
    BlogPublisher publisher(m_with.folder, m_with.ini);
    const Result<BlogPublisher::Written> written = publisher.write(*db, period);
    if (!written) {
        m_with.boxes.show(written.message(), MsgStyle::Critical);
        return std::nullopt;
    }
    // A warning is shown, but the path is still returned, so the browser opens on the page.
    if (!written->warning.isEmpty())
        m_with.boxes.show(written->warning, MsgStyle::Critical);
    return written->path;
}
