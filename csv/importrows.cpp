/*
 * Builds an ImportRow from one record's column texts as ImportSettings direct, and turns a row
 * back into EntryValues for the ledger. convert reads each field through Texts, which finds the
 * field's column and strips the formula mark. It checks date, amount, category, details and notes
 * in that order, so the first problem met is the one reported. The amount comes from a single
 * column or from income minus expense, through amountOf.
 */
#include "csv/importrows.h"

#include "csv/csvmessages.h"
#include "csv/csvvalues.h"
#include "text/datetext.h"
#include "text/formulaguard.h"

using namespace Qt::StringLiterals;

EntryValues ImportRow::values() const
{
    EntryValues values;
    values.storedDate = DateText::storedForm(date);
    values.category = category;
    values.details = details;
    values.amount = amount;
    values.notes = notes;
    return values;
}

namespace ImportRows {

namespace {

// The program's own line breaks: CR LF, whatever the file used.
QString withCrLf(QString text)
{
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return text;
    // CR LF becomes LF first so it is not doubled, then lone CRs do, then every LF becomes CR LF:
    // "a\rb\r\nc" gives "a\r\nb\r\nc".
    text.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    return text.replace(u'\n', u"\r\n"_s);
}

struct Texts
{
    const FieldText& field;
    const ColumnMapping& mapping;
    const Failure undecodable;

    // The text of the field's column; empty when no column feeds it. False when undecodable.
    bool read(CsvField target, QString& out)
    {
        // out is reset first, so an unmapped column leaves it empty instead of holding an earlier
        // field's text.
        out = QString(u""_s);
        const int column = mapping[target];
        if (column < 0)
            return true;
        const std::optional<QString> text = field(column);
        if (!text)
            return false;
        // The mark this program's export puts before a text a spreadsheet would take for a formula.
        out = text->isNull() ? u""_s : FormulaGuard::unmarked(*text);
        return true;
    }
};

Result<qint64> amountOf(Texts& texts, bool positiveIsExpense)
{
    QString text;
    if (texts.mapping[CsvField::Amount] >= 0) {
        if (!texts.read(CsvField::Amount, text))
            return texts.undecodable;
        const Result<qint64> amount = CsvValues::readAmount(text);
        if (!amount)
            return amount;
        // With positiveIsExpense, a card statement's 1200 is stored as -1200.
        return positiveIsExpense ? -*amount : *amount;
    }
    qint64 total = 0;
    bool any = false;
    for (const CsvField side : {CsvField::Income, CsvField::Expense}) {
        if (!texts.read(side, text))
            return texts.undecodable;
        if (CsvValues::isBlank(text))
            continue;
        const Result<qint64> amount = CsvValues::readAmount(text);
        if (!amount)
            return amount;
        // Income adds and expense subtracts: a blank income with expense "1,200" gives -1200, and
        // income 5000 with expense 1200 gives 3800.
        total += side == CsvField::Income ? *amount : -*amount;
        any = true;
    }
    // Both sides blank reads as an empty amount, not as zero.
    if (!any)
        return Failure{CsvMessages::amountEmpty()};
    return total;
}

} // namespace

Result<ImportRow> convert(const FieldText& field, const ImportSettings& settings)
{
    Texts texts{field, settings.mapping,
                Failure{CsvMessages::notInEncoding(CsvEncodingName::of(settings.encoding))}};
    ImportRow row;
    QString dateText;
    if (!texts.read(CsvField::Date, dateText))
        return texts.undecodable;
    if (CsvValues::isBlank(dateText))
        return Failure{CsvMessages::dateEmpty()};
    const auto date = CsvValues::readDate(dateText);
    if (!date)
        return Failure{CsvMessages::dateUnreadable(dateText.trimmed())};
    row.date = *date;
    const Result<qint64> amount = amountOf(texts, settings.positiveIsExpense);
    if (!amount)
        return Failure{amount.message()};
    row.amount = *amount;
    if (!texts.read(CsvField::Category, row.category) || !texts.read(CsvField::Details, row.details) ||
        !texts.read(CsvField::Notes, row.notes))
        return texts.undecodable;
    // Normalised before the length check, so each LF-only break counts as two characters there.
    row.notes = withCrLf(row.notes);
    // The ledger refuses such notes when the rows are written, and with them the whole import.
    if (row.notes.size() > MaxNotesLength)
        return Failure{CsvMessages::notesTooLong()};
    return row;
}

} // namespace ImportRows
