/*
 * Publishes the ledger as one web page. prepareTarget names a file in the pages folder from the
 * clock. writePage streams the head, one row per stored ledger row and the footer into a buffer,
 * which PageSink writes out on its own thread. PageRows keeps the running total, the row count and
 * the unreadable-amount tally across the row callbacks, and its flags decide which failure is
 * reported. The page goes through a QSaveFile that is committed only after the sink has written
 * everything.
 */
#include "publish/ledgerpublisher.h"

#include "ledger/fieldtext.h"
#include "ledger/ledgerrowset.h"
#include "ledger/storedvalue.h"
#include "platform/replacingfile.h"
#include "publish/ledgerpage.h"
#include "publish/pagesfolder.h"
#include "publish/pagesink.h"
#include "publish/storedamount.h"
#include "settings/inifile.h"
#include "settings/publishoptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The flush threshold is 1 MiB (1,048,576 bytes). The buffer goes to the sink once it reaches this
// size, and an earlier page is copied in chunks of this size.
constexpr qsizetype FlushAt = 1 << 20;

} // namespace

LedgerPublisher::LedgerPublisher(ProgramFolder folder, const Clock& clock, IniFile& ini)
    : m_folder(std::move(folder)), m_clock(clock), m_ini(ini)
{
}

Result<LedgerPublisher::Target> LedgerPublisher::prepareTarget()
{
    const Result<QString> prepared = PagesFolder::prepare(m_folder);
    if (!prepared)
        return Failure{prepared.message()};
    const QString& folder = *prepared;
    // Date and time are two readings of the clock, date first.
    const QDate date = m_clock.today();
    const QTime time = m_clock.timeOfDay();
    // The name is eight date digits, six time digits and .html, so two publications in the same
    // second get the same path.
    const QString name = date.toString(u"yyyyMMdd") + time.toString(u"HHmmss") + u".html"_s;
    return Target{folder, QDir(folder).filePath(name)};
}

namespace {

// A page of the same second goes after the one already there: its bytes are copied first. Why
// not, when they cannot be.
Result<void> copyEarlierPage(const QString& path, QSaveFile& file)
{
    // No page at that path means nothing to copy. The path is the target itself, read before the
    // QSaveFile commits, so it still holds the earlier page, whose bytes become the start of the
    // new file.
    if (!QFileInfo::exists(path))
        return Result<void>::done();
    QFile earlier(path);
    if (!earlier.open(QIODevice::ReadOnly))
        return Failure{earlier.errorString()};
    while (!earlier.atEnd()) {
        const QByteArray chunk = earlier.read(FlushAt);
        if (chunk.isEmpty() && earlier.error() != QFileDevice::NoError)
            return Failure{earlier.errorString()};
        if (file.write(chunk) != chunk.size())
            return Failure{file.errorString()};
    }
    return Result<void>::done();
}

// Writes the streamed rows into the page's buffer with their running balance, handing the buffer
// to the sink whenever it has grown.
class PageRows
{
public:
    // Columns are found once by their header names. A missing name gives -1, and every cell of
    // that column then comes out empty.
    PageRows(const QStringList& columns, QByteArray& buffer, PageSink& sink)
        : m_columns(columns), m_buffer(buffer), m_sink(sink), m_date(columns.indexOf(u"日付"_s)),
          m_category(columns.indexOf(u"カテゴリ"_s)), m_details(columns.indexOf(u"詳細"_s)),
          m_amount(columns.indexOf(u"金額"_s)), m_notes(columns.indexOf(u"備考"_s))
    {
    }

    // One row; false to stop (the total overflowed, or the sink failed).
    bool write(const StoredValue* values, int count)
    {
        const auto at = [&](int column) -> const StoredValue* {
            return column >= 0 && column < count ? &values[column] : nullptr;
        };
        const StoredValue* money = at(m_amount);
        if (const auto value = money ? StoredAmount::wholeYen(*money) : std::nullopt) {
            // On overflow the row is not appended and writing stops. For example, a total of
            // 9,223,372,036,854,775,000 plus 1,000 exceeds the qint64 maximum.
            if (__builtin_add_overflow(RunningTotal, *value, &RunningTotal)) {
                overflow = true;
                return false;
            }
        } else if (unreadable++ == 0) {
            const StoredValue* day = at(m_date);
            firstUnreadable = day ? FieldText::display(m_columns[m_date], day->toVariant()) : QString();
        }
        LedgerPage::appendStoredRow(m_buffer, {at(m_date), at(m_category), at(m_details), money, at(m_notes)},
                                    RunningTotal);
        ++rows;
        if (m_buffer.size() >= FlushAt && !m_sink.write(m_buffer)) {
            writeFailed = true;
            return false;
        }
        return true;
    }

    qint64 RunningTotal = 0; // the running balance, as last updated
    qint64 rows = 0;
    qint64 unreadable = 0; // rows whose amount is empty or no whole number
    QString firstUnreadable;
    bool overflow = false;
    bool writeFailed = false;

private:
    const QStringList& m_columns;
    QByteArray& m_buffer;
    PageSink& m_sink;
    const int m_date, m_category, m_details, m_amount, m_notes;
};

} // namespace

Result<LedgerPublisher::Written> LedgerPublisher::writePage(const Target& target, const LedgerRowSet& rows,
                                                            const LedgerPeriod& period,
                                                            const QString& associateId)
{
    const auto fail = [&](const QString& reason) {
        return Failure{u"ページを書き出せませんでした。\n%1\n(%2)"_s.arg(target.path, reason)};
    };
    const QString title = m_ini.ProFileRead(u"OUTPUT"_s, u"TITLE"_s);
    const bool periodLine = m_ini.ProFileRead(u"OUTPUT"_s, u"DATE"_s) == u"ON"_s;
    const PublishOptions options = PublishOptionsStore::read(m_ini);

    // QSaveFile replaces the target only on commit, so every early return below leaves the earlier
    // page as it was.
    QSaveFile file(target.path);
    if (!openForReplacing(file))
        return fail(file.errorString());
    if (const Result<void> copied = copyEarlierPage(target.path, file); !copied)
        return fail(copied.message());

    // The sink is declared after the file, so on an early return it is destroyed first. Its
    // destructor waits for the writer thread, so the thread never outlives the file.
    PageSink sink(file);
    QByteArray buffer;
    // Reserves 1,310,720 bytes, the threshold plus a quarter, as headroom for the row that crosses
    // the threshold.
    buffer.reserve(FlushAt + (FlushAt >> 2));
    LedgerPageHead head{title, period.PeriodStart, period.PeriodEnd, periodLine};
    if (options.disclosure)
        head.disclosure = PageDisclosure{options.adLabel, options.disclosureText};
    head.quickLinkWidget = options.quickLinkWidget;
    LedgerPage::appendHead(buffer, head);
    const QStringList columns = rows.columnNames();
    PageRows page(columns, buffer, sink);
    // The callback's false stops the walk. Whether that came from overflow or a failed write is
    // read from the flags afterwards.
    const Result<void> read = rows.forEachStoredRow(
        [&page](const StoredValue* values, int count) { return page.write(values, count); });
    if (!read)
        return fail(u"家計簿を読み込めませんでした: "_s + read.message());
    if (page.overflow)
        return fail(u"合計が大きすぎて計算できません。金額を確かめてください。"_s);
    if (page.writeFailed)
        return fail(sink.errorString());

    // The footer goes into the last piece, which may be short. finish waits until every queued
    // piece has been written.
    LedgerPage::appendFooter(buffer, associateId);
    if (!sink.write(buffer) || !sink.finish())
        return fail(sink.errorString());
    QString folderError;
    if (!commitReplacing(file, &folderError))
        return fail(replacingFailure(file, folderError));

    Written outcome;
    outcome.rows = page.rows;
    // The page is kept even when some amounts are unreadable. The warning gives their count and
    // the first such row's date.
    if (page.unreadable > 0)
        outcome.warning = u"金額が空欄か数値でない行が %1 行ありました(最初の行の日付: %2)。"
                          u"これらの行は合計に含めずに出力しました。"_s.arg(page.unreadable)
                              .arg(page.firstUnreadable);
    return outcome;
}
