/*
 * Writes a period's blog page over its file. It prepares the pages folder, reads the totals, then
 * streams the page through BlogPage in the order head, totals, entries start, one entry per row,
 * end. The buffer goes to a QSaveFile whenever it reaches FlushAt bytes. Every failure returns one
 * message naming the path.
 */
#include "publish/blogpublisher.h"

#include "ledger/fieldtext.h"
#include "ledger/storedrows.h"
#include "platform/replacingfile.h"
#include "publish/blogpage.h"
#include "publish/blogtotals.h"
#include "publish/pagesfolder.h"
#include "publish/storedamount.h"
#include "settings/inifile.h"
#include "settings/publishoptions.h"
#include "text/datetext.h"

#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// 1 << 20 is 1,048,576 bytes. The buffer is written out once it holds at least this much instead
// of holding the whole page.
constexpr qsizetype FlushAt = 1 << 20;

// The period's rows, oldest first; rows of one day in the order they were entered, as on the
// ledger page.
const QString RowsQuery = u"SELECT 日付, カテゴリ, 詳細, 金額, 備考 FROM 家計簿 WHERE 日付 BETWEEN ? AND ? "
                          u"ORDER BY 日付 ASC, rowid ASC"_s;

BlogPageHead headOf(IniFile& ini, const BlogPeriod& period)
{
    BlogPageHead head;
    head.title = ini.ProFileRead(u"OUTPUT"_s, u"TITLE"_s);
    head.periodName = period.name;
    head.periodDates = period.dates();
    if (const PublishOptions options = PublishOptionsStore::read(ini); options.disclosure)
        head.disclosure = PageDisclosure{options.adLabel, options.disclosureText};
    return head;
}

} // namespace

BlogPublisher::BlogPublisher(ProgramFolder folder, IniFile& ini) : m_folder(std::move(folder)), m_ini(ini) {}

Result<BlogPublisher::Written> BlogPublisher::write(const QSqlDatabase& db, const BlogPeriod& period)
{
    const Result<QString> folder = PagesFolder::prepare(m_folder);
    if (!folder)
        return Failure{folder.message()};
    Written outcome;
    outcome.path = QDir(*folder).filePath(period.fileName());
    const auto fail = [&](const QString& reason) {
        return Failure{u"ブログ用ページを書き出せませんでした。\n%1\n(%2)"_s.arg(outcome.path, reason)};
    };

    const Result<BlogTotals> totals = BlogTotalsReader::read(db, period);
    if (!totals)
        return fail(u"家計簿を読み込めませんでした: "_s + totals.message());
    QSaveFile file(outcome.path);
    if (!openForReplacing(file))
        return fail(file.errorString());

    QByteArray page;
    BlogPage::appendHead(page, headOf(m_ini, period));
    BlogPage::appendTotals(page, *totals);
    BlogPage::appendEntriesStart(page);
    qint64 balance = 0;
    qint64 unreadable = 0;
    QString firstUnreadable;
    bool writeFailed = false;
    bool overflow = false;
    const Result<void> read = StoredRows::read(
        db, RowsQuery, {DateText::storedForm(period.first), DateText::storedForm(period.last)},
        [&](const StoredValue* values, int count) {
            // Returning false stops the read. A row with fewer than the five queried columns stops
            // it at once.
            if (count < 5)
                return false;
            const std::optional<qint64> amount = StoredAmount::wholeYen(values[3]);
            if (amount) {
                // An amount that would overflow the 64-bit balance stops the read. The flag turns
                // this into its own failure after the read returns.
                if (__builtin_add_overflow(balance, *amount, &balance)) {
                    overflow = true;
                    return false;
                }
            } else if (unreadable++ == 0) {
                firstUnreadable = FieldText::display(u"日付"_s, values[0].toVariant());
            }
            BlogPage::appendEntry(page, {&values[0], &values[1], &values[2], &values[3], &values[4]},
                                  amount.has_value(), balance);
            ++outcome.rows;
            if (page.size() >= FlushAt) {
                writeFailed = file.write(page) != page.size();
                page.clear();
            }
            return !writeFailed;
        });
    if (!read)
        return fail(u"家計簿を読み込めませんでした: "_s + read.message());
    if (overflow)
        return fail(u"合計が大きすぎて計算できません。金額を確かめてください。"_s);
    BlogPage::appendEnd(page);
    QString folderError;
    // The rest of the buffer is written and the file committed only after a clean read. An earlier
    // failed flush also ends here.
    if (writeFailed || file.write(page) != page.size() || !commitReplacing(file, &folderError))
        return fail(replacingFailure(file, folderError));
    // Unreadable amounts do not fail the write: the page is kept and the warning goes with the
    // result.
    if (unreadable > 0)
        outcome.warning = u"金額が空欄か数値でない行が %1 行ありました(最初の行の日付: %2)。"
                          u"これらの行は合計に含めずに出力しました。"_s.arg(unreadable)
                              .arg(firstUnreadable);
    return outcome;
}
