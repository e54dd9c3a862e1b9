#include "ledger/recordsource.h"

#include "app/datetext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RecordSourceText {

QString allRows()
{
    return u"select * from 家計簿"_s;
}

QString period(const QString& start, const QString& end)
{
    return u"select * from 家計簿 where 日付 between #"_s + start + u"# AND #"_s + end + u"#"_s;
}

QString newestFirst()
{
    return u"order by 日付 desc"_s;
}

QString oldestFirst()
{
    return u"order by 日付"_s;
}

QString categoryList()
{
    return u"select カテゴリ from 家計簿 group by カテゴリ order by カテゴリ desc"_s;
}

QString connectionText(const QString& databasePath)
{
    return u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s + databasePath + u";"_s;
}

std::optional<QString> databasePathOf(const QString& text)
{
    const QString prefix = u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source="_s;
    if (!text.startsWith(prefix) || !text.endsWith(u';'))
        return std::nullopt;
    return text.mid(prefix.size(), text.size() - prefix.size() - 1);
}

} // namespace RecordSourceText

QString RecordSourceComposer::ComposeRecordSource(const QString& selection, const QString& ordering)
{
    if (!selection.isEmpty())
        SelectionPart = selection;
    if (!ordering.isEmpty())
        OrderingPart = ordering;
    return SelectionPart + u" "_s + OrderingPart;
}

std::optional<LedgerQuery> translateRecordSource(const QString& text)
{
    LedgerQuery query;
    QString rest;
    const QString descending = u" "_s + RecordSourceText::newestFirst();
    const QString ascending = u" "_s + RecordSourceText::oldestFirst();
    if (text.endsWith(descending)) {
        query.descending = true;
        rest = text.left(text.size() - descending.size());
    } else if (text.endsWith(ascending)) {
        query.descending = false;
        rest = text.left(text.size() - ascending.size());
    } else {
        return std::nullopt;
    }

    if (rest == RecordSourceText::allRows())
        return query;

    const QString head = RecordSourceText::allRows() + u" where 日付 between #"_s;
    if (!rest.startsWith(head) || !rest.endsWith(u'#'))
        return std::nullopt;
    const QString inner = rest.mid(head.size(), rest.size() - head.size() - 1);

    // The two period texts stand on either side of "# AND #". A date text holds no "#", so the
    // separator can only start at the first "#" and no "#" may follow it. (Trying every "# AND #"
    // of a pasted text costs time in proportion to the square of its length.)
    const QString middle = u"# AND #"_s;
    const qsizetype at = inner.indexOf(u'#');
    if (at < 0 || !QStringView(inner).sliced(at).startsWith(middle) ||
        inner.indexOf(u'#', at + middle.size()) >= 0)
        return std::nullopt;
    const auto start = DateText::read(inner.left(at));
    const auto end = DateText::read(inner.mid(at + middle.size()));
    if (!start || !end)
        return std::nullopt;
    // "between" takes its two days in either order: a period typed backwards lists the same rows.
    const auto [first, last] = std::minmax(*start, *end);
    query.hasPeriod = true;
    query.startStored = DateText::storedForm(first);
    query.endStored = DateText::storedForm(last);
    return query;
}
