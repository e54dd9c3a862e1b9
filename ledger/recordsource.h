#pragma once

#include <QString>
#include <optional>

// What the data control's query selects: every row of 家計簿, or the rows of a period given as
// the two texts of the period (read as dates only when the query runs).
struct RecordSelection
{
    bool allRows = true;
    QString start;
    QString end;

    static RecordSelection everyRow() { return {}; }
    static RecordSelection period(const QString& start, const QString& end) { return {false, start, end}; }
    bool operator==(const RecordSelection&) const = default;
};

// The order of the query's rows by 日付.
enum class RecordOrdering
{
    NewestFirst, // the grid's order
    OldestFirst  // publishing's order
};

// The data control's query as the program composes it. A half that was never given is missing.
struct RecordSource
{
    std::optional<RecordSelection> selection;
    std::optional<RecordOrdering> ordering;

    // The query text the halves stand for, as the ledger's queries are written down
    // ("select * from 家計簿 where 日付 between #2008/03/01# AND #2008/03/31# order by 日付 desc").
    QString text() const;
};

// The two remembered halves of the data control's query.
class RecordSourceComposer
{
public:
    // A given selection or ordering replaces the remembered one; a missing one keeps it. The
    // result is the two remembered halves.
    RecordSource ComposeRecordSource(const std::optional<RecordSelection>& selection,
                                     const std::optional<RecordOrdering>& ordering);

    std::optional<RecordSelection> SelectionPart;
    std::optional<RecordOrdering> OrderingPart;
};

// A record source in the form the ledger runs: the optional period as stored dates, the earlier
// first, and the direction. The period texts are read as dates and are bound, never pasted into SQL.
struct LedgerQuery
{
    bool hasPeriod = false;
    QString startStored; // yyyy-MM-dd
    QString endStored;
    bool descending = true;

    bool operator==(const LedgerQuery&) const = default;
};

// Nothing when a period text does not read as a date (or a half was never given): the query is
// refused.
std::optional<LedgerQuery> translateRecordSource(const RecordSource& source);
