/*
 * Builds the short one-line labels naming a history step and the row it touched, from the kind and
 * the row's first four column values.
 */
#include "ledger/steplabel.h"

#include "ledger/fieldtext.h"
#include "ledger/historyschema.h"

using namespace Qt::StringLiterals;

namespace StepLabel {

namespace {

// The most characters one column part may take in a label, the ellipsis included.
constexpr int LongestPart = 24;

QString oneLine(QString text)
{
    for (QChar& c : text) {
        // Control characters and Unicode line and paragraph separators become blanks before the
        // text is simplified, so no break survives.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    // Collapses runs of blanks and trims the ends.
    text = text.simplified();
    if (text.size() > LongestPart)
        text = text.left(LongestPart - 1) + u'…';
    return text;
}

} // namespace

QString kindName(StepKind kind)
{
    switch (kind) {
    case StepKind::Register:
        return u"登録"_s;
    case StepKind::Update:
        return u"更新"_s;
    case StepKind::Delete:
        return u"削除"_s;
    case StepKind::Restore:
        return u"復元"_s;
    case StepKind::Import:
        return u"取込"_s;
    }
    return {};
}

QString rowText(const QList<QVariant>& values)
{
    QStringList parts;
    const QStringList& columns = HistorySchema::columns();
    // The notes (the last column) may be long markup: the row is named without them.
    for (int c = 0; c < 4 && c < values.size(); ++c) {
        const QString part = oneLine(FieldText::display(columns[c], values[c]));
        // An empty column leaves no double blank in the label.
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(u' ');
}

QString of(StepKind kind, const QList<QVariant>& values)
{
    const QString row = rowText(values);
    // A row with no displayable values gives the kind word alone.
    return row.isEmpty() ? kindName(kind) : kindName(kind) + u' ' + row;
}

} // namespace StepLabel
