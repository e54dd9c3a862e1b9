#include "publish/ledgerpublisher.h"

#include "ledger/fieldtext.h"
#include "ledger/ledgerrowset.h"
#include "ledger/storedvalue.h"
#include "platform/replacingfile.h"
#include "publish/ledgerpage.h"
#include "publish/pagesink.h"
#include "settings/inifile.h"
#include "text/numbertext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// The amount as whole yen; nothing when the cell is empty or holds no whole number (also a REAL
// that is not finite or lies outside the 64-bit range).
std::optional<qint64> amountOf(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toLongLong();
    case QMetaType::Double:
        return StoredValue::wholeNumber(value.toDouble());
    default:
        if (const auto number = DecimalNumber::read(value.toString()))
            return number->wholeValue(std::numeric_limits<qint64>::max());
        return std::nullopt;
    }
}

std::optional<qint64> amountOf(const StoredValue& value)
{
    switch (value.kind) {
    case StoredValue::Null:
        return std::nullopt;
    case StoredValue::Integer:
        return value.integer;
    case StoredValue::Real:
        return StoredValue::wholeNumber(value.real);
    case StoredValue::Text:
    case StoredValue::Blob:
        break;
    }
    return amountOf(value.toVariant());
}

constexpr qsizetype FlushAt = 1 << 20;

} // namespace

LedgerPublisher::LedgerPublisher(ProgramFolder folder, const Clock& clock, IniFile& ini)
    : m_folder(std::move(folder)), m_clock(clock), m_ini(ini)
{
}

Result<LedgerPublisher::Target> LedgerPublisher::prepareTarget()
{
    const QString folder = m_folder.file(u"HTML"_s);
    const QFileInfo entry(folder);
    if (!entry.exists() && !entry.isSymLink()) {
        if (!QDir().mkdir(folder))
            return Failure{u"ページを保存するフォルダを作れませんでした。\n%1"_s.arg(folder)};
    } else if (!entry.isDir()) {
        return Failure{
            u"ページを保存するフォルダの場所に、同じ名前「HTML」のファイルがあります。"
            u"このファイルの名前を変えるか移してから、もう一度出力してください。\n%1"_s.arg(folder)};
    }
    // Date and time are two readings of the clock, date first.
    const QDate date = m_clock.today();
    const QTime time = m_clock.timeOfDay();
    const QString name = date.toString(u"yyyyMMdd") + time.toString(u"HHmmss") + u".html"_s;
    return Target{folder, QDir(folder).filePath(name)};
}

Result<LedgerPublisher::Written> LedgerPublisher::writePage(const Target& target, const LedgerRowSet& rows,
                                                            const LedgerPeriod& period,
                                                            const QString& associateId)
{
    Written outcome;
    const auto fail = [&](const QString& reason) {
        return Failure{u"ページを書き出せませんでした。\n%1\n(%2)"_s.arg(target.path, reason)};
    };

    const QString title = m_ini.ProFileRead(u"OUTPUT"_s, u"TITLE"_s);
    const bool periodLine = m_ini.ProFileRead(u"OUTPUT"_s, u"DATE"_s) == u"ON"_s;

    QSaveFile file(target.path);
    if (!openForReplacing(file))
        return fail(file.errorString());
    // A page of the same second goes after the one already there.
    if (QFileInfo::exists(target.path)) {
        QFile earlier(target.path);
        if (!earlier.open(QIODevice::ReadOnly))
            return fail(earlier.errorString());
        while (!earlier.atEnd()) {
            const QByteArray chunk = earlier.read(FlushAt);
            if (chunk.isEmpty() && earlier.error() != QFileDevice::NoError)
                return fail(earlier.errorString());
            if (file.write(chunk) != chunk.size())
                return fail(file.errorString());
        }
    }

    PageSink sink(file);
    QByteArray buffer;
    buffer.reserve(FlushAt + (FlushAt >> 2));
    LedgerPage::appendHead(buffer, {title, period.PeriodStart, period.PeriodEnd, periodLine});

    const QStringList columns = rows.columnNames();
    const int date = columns.indexOf(u"日付"_s);
    const int category = columns.indexOf(u"カテゴリ"_s);
    const int details = columns.indexOf(u"詳細"_s);
    const int amount = columns.indexOf(u"金額"_s);
    const int notes = columns.indexOf(u"備考"_s);
    qint64 unreadable = 0;
    QString firstUnreadable;
    bool overflow = false;
    bool writeFailed = false;
    qint64 RunningTotal = 0;

    const auto at = [](const StoredValue* values, int count, int column) -> const StoredValue* {
        return column >= 0 && column < count ? &values[column] : nullptr;
    };
    const Result<void> read = rows.forEachStoredRow([&](const StoredValue* values, int count) {
        const StoredValue* money = at(values, count, amount);
        if (const auto value = money ? amountOf(*money) : std::nullopt) {
            if (__builtin_add_overflow(RunningTotal, *value, &RunningTotal)) {
                overflow = true;
                return false;
            }
        } else {
            if (unreadable++ == 0) {
                const StoredValue* day = at(values, count, date);
                firstUnreadable = day ? FieldText::display(columns[date], day->toVariant()) : QString();
            }
        }
        LedgerPage::appendStoredRow(buffer,
                                    {at(values, count, date), at(values, count, category),
                                     at(values, count, details), money, at(values, count, notes)},
                                    RunningTotal);
        ++outcome.rows;
        if (buffer.size() >= FlushAt && !sink.write(buffer)) {
            writeFailed = true;
            return false;
        }
        return true;
    });
    if (!read)
        return fail(u"家計簿を読み込めませんでした: "_s + read.message());
    if (overflow)
        return fail(u"合計が大きすぎて計算できません。金額を確かめてください。"_s);
    if (writeFailed)
        return fail(sink.errorString());

    LedgerPage::appendFooter(buffer, associateId);
    if (!sink.write(buffer) || !sink.finish())
        return fail(sink.errorString());
    QString folderError;
    if (!commitReplacing(file, &folderError))
        return fail(replacingFailure(file, folderError));

    if (unreadable > 0)
        outcome.warning = u"金額が空欄か数値でない行が %1 行ありました(最初の行の日付: %2)。"
                          u"これらの行は合計に含めずに出力しました。"_s.arg(unreadable)
                              .arg(firstUnreadable);
    return outcome;
}
