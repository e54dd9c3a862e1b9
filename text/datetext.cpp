#include "text/datetext.h"

#include "text/widthfold.h"

namespace DateText {

namespace {

// Reads 1 to maxDigits ASCII digits at pos; returns -1 when there is none.
int readDigits(const QString& s, qsizetype& pos, int maxDigits)
{
    int value = 0;
    int count = 0;
    while (pos < s.size() && count < maxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    if (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9')
        return -1; // too many digits
    return count == 0 ? -1 : value;
}

} // namespace

std::optional<QDate> read(QStringView text)
{
    const QString s = WidthFold::toAscii(text).trimmed();
    qsizetype pos = 0;
    const qsizetype yearStart = pos;
    const int year = readDigits(s, pos, 4);
    if (year < 0 || pos - yearStart != 4)
        return std::nullopt;
    if (pos >= s.size() || (s[pos] != u'/' && s[pos] != u'-'))
        return std::nullopt;
    const QChar separator = s[pos++];
    const int month = readDigits(s, pos, 2);
    if (month < 0 || pos >= s.size() || s[pos] != separator)
        return std::nullopt;
    ++pos;
    const int day = readDigits(s, pos, 2);
    if (day < 0 || pos != s.size())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        return std::nullopt;
    return date;
}

QString shortForm(QDate date)
{
    return date.toString(u"yyyy/MM/dd");
}

QString reformatIfDate(const QString& text)
{
    if (const auto date = read(text))
        return shortForm(*date);
    return text;
}

QString storedForm(QDate date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1 || year > 9999)
        return date.toString(u"yyyy-MM-dd");
    // Written digit by digit: an import stores a million dates, and the formatter of QDate takes
    // about a microsecond each.
    const char16_t text[10] = {char16_t(u'0' + year / 1000),
                               char16_t(u'0' + year / 100 % 10),
                               char16_t(u'0' + year / 10 % 10),
                               char16_t(u'0' + year % 10),
                               u'-',
                               char16_t(u'0' + month / 10),
                               char16_t(u'0' + month % 10),
                               u'-',
                               char16_t(u'0' + day / 10),
                               char16_t(u'0' + day % 10)};
    return QString(reinterpret_cast<const QChar*>(text), 10);
}

QString displayFromStored(const QString& stored)
{
    // yyyy-MM-dd: swap the two separators without building a QDate (the grid calls this a lot).
    if (stored.size() == 10 && stored[4] == u'-' && stored[7] == u'-') {
        QString shown = stored;
        shown[4] = u'/';
        shown[7] = u'/';
        return shown;
    }
    return stored;
}

} // namespace DateText
