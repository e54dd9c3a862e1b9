/*
 * Turns the two halves of the data control's query into two forms. text() writes the query text,
 * with each period text pasted between # marks. translateRecordSource reads both texts as dates
 * and gives a LedgerQuery whose dates are bound. ComposeRecordSource merges a call's halves into
 * the remembered ones, so a later call that gives one half keeps the other.
 */
#include "ledger/recordsource.h"

#include "text/datetext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString selectionText(const RecordSelection& selection)
{
    if (selection.allRows)
        return u"select * from 家計簿"_s;
    return u"select * from 家計簿 where 日付 between #"_s + selection.start + u"# AND #"_s + selection.end +
           u"#"_s;
}

QString orderingText(RecordOrdering ordering)
{
    return ordering == RecordOrdering::NewestFirst ? u"order by 日付 desc"_s : u"order by 日付"_s;
}

} // namespace

QString RecordSource::text() const
{
    // A missing half leaves its side empty, but the joining space is always written.
    return (selection ? selectionText(*selection) : QString()) + u" "_s +
           (ordering ? orderingText(*ordering) : QString());
}

RecordSource RecordSourceComposer::ComposeRecordSource(const std::optional<RecordSelection>& selection,
                                                       const std::optional<RecordOrdering>& ordering)
{
    // Example: after (period, NewestFirst), a call with (everyRow, nothing) returns (everyRow,
    // NewestFirst).
    if (selection)
        SelectionPart = selection;
    if (ordering)
        OrderingPart = ordering;
    return {SelectionPart, OrderingPart};
}

std::optional<LedgerQuery> translateRecordSource(const RecordSource& source)
{
    // A query missing either half is refused rather than given a default.
    if (!source.selection || !source.ordering)
        return std::nullopt;
    LedgerQuery query;
    query.descending = *source.ordering == RecordOrdering::NewestFirst;
    // Every row needs no dates read: hasPeriod stays false.
    if (source.selection->allRows)
        return query;
    const auto start = DateText::read(source.selection->start);
    const auto end = DateText::read(source.selection->end);
    // One unreadable period text refuses the whole query.
    if (!start || !end)
        return std::nullopt;
    // "between" takes its two days in either order: a period typed backwards lists the same rows.
    const auto [first, last] = std::minmax(*start, *end);
    query.hasPeriod = true;
    query.startStored = DateText::storedForm(first);
    query.endStored = DateText::storedForm(last);
    return query;
}
