#include "csv/csvvalues.h"

#include "csv/csvmessages.h"
#include "ledger/entryvalues.h"
#include "text/datetext.h"
#include "text/numbertext.h"
#include "text/widthfold.h"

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
    const QStringList parts = s.sliced(blank + 1).trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return s;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 2 || fixedDigits(part, 0, int(part.size())) < 0)
            return s;
    }
    return s.first(blank);
}

} // namespace

bool isBlank(QStringView text)
{
    return WidthFold::toAscii(text).trimmed().isEmpty();
}

std::optional<QDate> readDate(QStringView text)
{
    QString s = withoutTimeOfDay(WidthFold::toAscii(text).trimmed());
    if (s.size() == 8 && fixedDigits(s, 0, 8) >= 0)
        return validDate(fixedDigits(s, 0, 4), fixedDigits(s, 4, 2), fixedDigits(s, 6, 2));
    // 2024年1月5日 and 2024.1.5 read as 2024/1/5.
    if (s.endsWith(u'日') && s.count(u'年') == 1 && s.count(u'月') == 1) {
        s.chop(1);
        s.replace(u'年', u'/').replace(u'月', u'/');
        if (s.contains(u' '))
            return std::nullopt;
    } else if (s.count(u'.') == 2) {
        s.replace(u'.', u'/');
    }
    return DateText::read(s);
}

Result<qint64> readAmount(QStringView text)
{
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
        if (c == u'△' || c == u'▲' || c == u'-' || c == u'+') {
            negative = c != u'+';
            ++signs;
        } else if (c != u'¥' && c != u'￥' && c != u'\\') {
            break;
        }
        s = s.sliced(1).trimmed();
    }
    const auto number = signs <= 1 ? DecimalNumber::read(s) : std::nullopt;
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
