#include "text/formulaguard.h"

namespace FormulaGuard {

namespace {

char16_t unit(QChar c)
{
    return c.unicode();
}
char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

bool startsAFormula(char16_t c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A sign, digits (grouped by three with commas, or not), decimals and an exponent: a number a
// spreadsheet reads as a number, never as a formula.
template <typename Text>
bool isNumber(Text text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto at = [&](qsizetype p) { return p < n ? unit(text[p]) : char16_t(0); };
    const auto digits = [&] {
        const qsizetype from = i;
        while (isDigit(at(i)))
            ++i;
        return i - from;
    };
    if (at(i) == u'+' || at(i) == u'-')
        ++i;
    const qsizetype lead = digits();
    if (lead == 0)
        return false;
    if (at(i) == u',' && lead <= 3) {
        while (at(i) == u',') {
            ++i;
            if (digits() != 3)
                return false;
        }
    }
    if (at(i) == u'.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (at(i) == u'e' || at(i) == u'E') {
        ++i;
        if (at(i) == u'+' || at(i) == u'-')
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

template <typename Text>
bool needsMarkOf(Text text)
{
    qsizetype marks = 0;
    while (marks < text.size() && unit(text[marks]) == u'\'')
        ++marks;
    if (marks == text.size() || !startsAFormula(unit(text[marks])))
        return false;
    return marks > 0 || !isNumber(text);
}

} // namespace

bool needsMark(QStringView text)
{
    return needsMarkOf(text);
}

bool needsMark(QByteArrayView text)
{
    return needsMarkOf(text);
}

QString unmarked(const QString& text)
{
    // A mark was put before apostrophes and one of the characters, never before anything else.
    qsizetype marks = 0;
    while (marks < text.size() && text[marks] == u'\'')
        ++marks;
    if (marks == 0 || marks == text.size() || !startsAFormula(text[marks].unicode()))
        return text;
    return text.sliced(1);
}

} // namespace FormulaGuard
