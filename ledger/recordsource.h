#pragma once

#include <QString>
#include <optional>

// The query texts of the data control, kept as the program composes them, and their translation
// into a query the SQLite ledger can run.
namespace RecordSourceText {
QString allRows();                                        // select * from 家計簿
QString period(const QString& start, const QString& end); // ... where 日付 between #start# AND #end#
QString newestFirst();                                    // order by 日付 desc
QString oldestFirst();                                    // order by 日付
QString categoryList();
QString connectionText(const QString& databasePath);
// The database path of a connection text; nothing when the text is not one the program makes.
std::optional<QString> databasePathOf(const QString& connectionText);
} // namespace RecordSourceText

// The two remembered halves of the data control's query.
class RecordSourceComposer
{
public:
    // A non-empty selection or ordering replaces the remembered one; the result is the two
    // halves with one blank between.
    QString ComposeRecordSource(const QString& selection, const QString& ordering);

    QString SelectionPart;
    QString OrderingPart;
};

// A record-source text in the form the ledger runs: the optional period as stored dates, the
// earlier first, and the direction. The period texts are read as dates and are bound, never pasted
// into SQL.
struct LedgerQuery
{
    bool hasPeriod = false;
    QString startStored; // yyyy-MM-dd
    QString endStored;
    bool descending = true;

    bool operator==(const LedgerQuery&) const = default;
};

// Recognises exactly the forms the program composes. A text of another form, or a period text
// that does not read as a date, gives nothing: the query is refused.
std::optional<LedgerQuery> translateRecordSource(const QString& text);
