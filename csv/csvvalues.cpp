/*
 * Turns the date and amount texts of CSV fields into a QDate or a whole-yen amount, and tells
 * blank fields and lines of sums apart. readDate and readAmount each try a quick path on the raw
 * view first. Only then do they fold full-width characters to ASCII and strip what statements add,
 * such as a time of day, yen marks, 円 or △. Dates left after that go to DateText::read and amounts
 * to DecimalNumber::read, with MaxAmount as the ceiling on both paths. isTotalsLine judges each
 * field with isBlank and readAmount.
 */
#include "csv/csvvalues.h"

#include "csv/csvmessages.h"
#include "ledger/entryvalues.h"
#include "text/datetext.h"
#include "text/numbertext.h"
#include "text/widthfold.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CsvValues {

namespace {

// Reads exactly `digits` ASCII digits at pos; -1 when they are not there.
int fixedDigits(const QString& s, qsizetype pos, int digits)
{
    if (pos + digits > s.size())
        return -1;
    int value = 0;
    for (qsizetype i = pos; i < pos + digits; ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return -1;
        value = value * 10 + (s[i].unicode() - u'0');
    }
    return value;
}

std::optional<QDate> validDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // QDate accepts negative years, so year < 1 keeps them out, and an impossible day such as
    // 2023-02-29 fails isValid.
    if (year < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

// A time of day after the date ("2024/01/05 10:30"), as some statements write it: the date counts.
QString withoutTimeOfDay(QString s)
{
    const qsizetype blank = s.indexOf(u' ');
    if (blank < 0)
        return s;
    // Everything after the first blank must be two or three colon-separated groups of one or two
    // digits, as in "10:30" or "9:05:00"; anything else returns the text whole.
    const QStringList parts = s.sliced(blank + 1).trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return s;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 2 || fixedDigits(part, 0, int(part.size())) < 0)
            return s;
    }
    return s.first(blank);
}

// Commas only between groups of three digits ("1,200", "12,345,678"): "1,2,3" is no amount.
bool groupedByThousands(const QString& s)
{
    if (!s.contains(u','))
        return true;
    const QStringList groups = s.section(u'.', 0, 0).split(u',');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const qsizetype size = groups[i].size();
        // The leading group may hold one to three characters, every later group exactly three:
        // "1,2,3" fails on its second group.
        if (i == 0 ? size < 1 || size > 3 : size != 3)
            return false;
    }
    return true;
}

} // namespace

bool isBlank(QStringView text)
{
    return WidthFold::toAscii(text).trimmed().isEmpty();
}

bool isTotalsLine(const QStringList& fields, int dateColumn)
{
    if (dateColumn < 0 || !isBlank(fields.value(dateColumn)))
        return false;
    bool amount = false;
    for (const QString& field : fields) {
        if (isBlank(field))
            continue;
        if (readAmount(field).ok()) {
            amount = true;
            continue;
        }
        // Any field that is neither blank nor an amount must hold a word of a sum; 計 covers 合計 and
        // 小計, and lowercasing lets "Total" match.
        const QString text = WidthFold::toAscii(field).toLower();
        if (!text.contains(u'計') && !text.contains(u"請求"_s) && !text.contains(u"総額"_s) &&
            !text.contains(u'件') && !text.contains(u"total"_s))
            return false;
    }
    return amount;
}

std::optional<QDate> readDate(QStringView text)
{
    // The usual form, yyyy-MM-dd or yyyy/MM/dd, read without a copy.
    if (text.size() == 10 && (text[4] == u'-' || text[4] == u'/') && text[7] == text[4]) {
        int digits[8];
        int n = 0;
        for (const qsizetype i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = text[i].unicode();
            digits[n++] = c >= u'0' && c <= u'9' ? c - u'0' : -1;
        }
        // A non-digit in any of the eight places abandons the quick path rather than failing, so
        // full-width digits still reach the general path below.
        if (std::all_of(digits, digits + 8, [](int d) { return d >= 0; }))
            return validDate(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3],
                             digits[4] * 10 + digits[5], digits[6] * 10 + digits[7]);
    }
    QString s = withoutTimeOfDay(WidthFold::toAscii(text).trimmed());
    // Eight bare digits read as yyyyMMdd: "20240105" gives 2024, 1, 5.
    if (s.size() == 8 && fixedDigits(s, 0, 8) >= 0)
        return validDate(fixedDigits(s, 0, 4), fixedDigits(s, 4, 2), fixedDigits(s, 6, 2));
    // 2024年1月5日 and 2024.1.5 read as 2024/1/5.
    if (s.endsWith(u'日') && s.count(u'年') == 1 && s.count(u'月') == 1) {
        s.chop(1);
        s.replace(u'年', u'/').replace(u'月', u'/');
        // A blank still inside after the rewrite, as in "2024年 1月5日", rejects the text.
        if (s.contains(u' '))
            return std::nullopt;
    } else if (s.count(u'.') == 2) {
        s.replace(u'.', u'/');
    }
    return DateText::read(s);
}

Result<qint64> readAmount(QStringView text)
{
    // The usual form, plain digits with an optional minus, read without a copy.
    if (!text.isEmpty() && text.size() <= 13) {
        const bool minus = text.front() == u'-';
        qint64 value = 0;
        qsizetype i = minus ? 1 : 0;
        const qsizetype first = i;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            value = value * 10 + (text[i].unicode() - u'0');
        // Taken only when every character after an optional minus was a digit and there was at
        // least one; "-", "1,200" and "１２００" fall through.
        if (i == text.size() && i > first && value <= MaxAmount)
            return minus ? -value : value;
    }
    QString s = WidthFold::toAscii(text).trimmed();
    if (s.isEmpty())
        return Failure{CsvMessages::amountEmpty()};
    const QString original = text.trimmed().toString();
    if (s.endsWith(u'円'))
        s = s.chopped(1).trimmed();
    // A sign and a yen mark, in either order, before the number.
    bool negative = false;
    int signs = 0;
    while (!s.isEmpty()) {
        const QChar c = s.front();
        // Each sign sets negative afresh and is counted, so "-△5" fails below; yen marks may stand
        // before or after the sign.
        if (c == u'△' || c == u'▲' || c == u'-' || c == u'+') {
            negative = c != u'+';
            ++signs;
        } else if (c != u'¥' && c != u'￥' && c != u'\\') {
            break;
        }
        s = s.sliced(1).trimmed();
    }
    const auto number = signs <= 1 && groupedByThousands(s) ? DecimalNumber::read(s) : std::nullopt;
    if (!number)
        return Failure{CsvMessages::amountUnreadable(original)};
    if (!number->isWhole())
        return Failure{CsvMessages::amountFraction(original)};
    const auto value = number->wholeValue(MaxAmount);
    if (!value)
        return Failure{CsvMessages::amountTooLarge(original)};
    return negative ? -*value : *value;
}

} // namespace CsvValues
