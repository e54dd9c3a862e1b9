#include "settings/profiletext.h"

namespace {

bool isBlankUnit(char16_t unit)
{
    return unit == u' ' || unit == u'\t';
}

bool isLineBreak(char16_t unit)
{
    return unit == u'\r' || unit == u'\n';
}

// A line's bytes as code units of the file's encoding.
class Units
{
public:
    Units(const ProfileCodec& codec, QByteArrayView bytes)
        : m_codec(codec), m_bytes(bytes), m_size(codec.unitCount(bytes))
    {
    }
    qsizetype size() const { return m_size; }
    char16_t operator[](qsizetype unit) const { return m_codec.unitAt(m_bytes, unit); }
    QByteArrayView sliced(qsizetype from, qsizetype count) const
    {
        return m_bytes.sliced(m_codec.byteOffset(from), m_codec.byteOffset(count));
    }
    const ProfileCodec& codec() const { return m_codec; }

private:
    const ProfileCodec& m_codec;
    QByteArrayView m_bytes;
    qsizetype m_size;
};

struct Shape
{
    enum class Kind
    {
        Other,
        Section,
        Comment,
        Key
    };
    Kind kind = Kind::Other;
    QString name;
    qsizetype valueStart = 0; // in units: after "=" and the blanks that follow it
    qsizetype valueEnd = 0;   // in units: before the blanks that end the line
};

// The first "]" that is a character of its own, not the second byte of a double-byte character.
qsizetype findClosingBracket(const Units& units, qsizetype from)
{
    for (qsizetype i = from; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (units.codec().isLeadUnit(unit) && i + 1 < units.size())
            ++i;
        else if (unit == u']')
            return i;
    }
    return units.size();
}

QString nameOf(const Units& units, qsizetype from, qsizetype count)
{
    return units.codec().decode(units.sliced(from, count)).trimmed();
}

Shape shapeOf(const ProfileCodec& codec, const QByteArray& content)
{
    const Units units(codec, content);
    Shape shape;
    qsizetype start = 0;
    while (start < units.size() && isBlankUnit(units[start]))
        ++start;
    if (start == units.size())
        return shape;
    if (units[start] == u'[') {
        const qsizetype close = findClosingBracket(units, start + 1);
        shape.kind = Shape::Kind::Section;
        shape.name = nameOf(units, start + 1, close - start - 1);
        return shape;
    }
    if (units[start] == u';') {
        shape.kind = Shape::Kind::Comment;
        return shape;
    }
    // "=" lies below the range of second bytes, so the first one is always a character.
    qsizetype equals = start;
    while (equals < units.size() && units[equals] != u'=')
        ++equals;
    if (equals == units.size())
        return shape;
    shape.name = nameOf(units, start, equals - start);
    if (shape.name.isEmpty())
        return shape;
    shape.kind = Shape::Kind::Key;
    shape.valueStart = equals + 1;
    while (shape.valueStart < units.size() && isBlankUnit(units[shape.valueStart]))
        ++shape.valueStart;
    shape.valueEnd = units.size();
    while (shape.valueEnd > shape.valueStart && isBlankUnit(units[shape.valueEnd - 1]))
        --shape.valueEnd;
    return shape;
}

bool isBlankLine(const ProfileCodec& codec, const QByteArray& content)
{
    const Units units(codec, content);
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!isBlankUnit(units[i]))
            return false;
    }
    return true;
}

bool sameName(const QString& inFile, const QString& wanted)
{
    return inFile.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The name as the file holds it: trimmed, and through the encoding and back, so that a character
// the encoding lacks matches the "?" it was stored as.
QString storedName(const ProfileCodec& codec, const QString& name)
{
    return codec.decode(codec.encode(name.trimmed()));
}

// Blanks and double quotes are single units in every encoding, and no character the encoding
// cannot hold turns into one, so the text shows what the stored value starts and ends with.
bool isQuoted(QStringView value)
{
    return value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
}

QByteArray storedValue(const ProfileCodec& codec, const QString& value)
{
    const bool blankAtEnds =
        !value.isEmpty() && (isBlankUnit(value.front().unicode()) || isBlankUnit(value.back().unicode()));
    if (blankAtEnds || isQuoted(value))
        return codec.encode(u'"' + value + u'"');
    return codec.encode(value);
}

} // namespace

ProfileText::ProfileText(const QByteArray& bytes) : m_codec(ProfileCodec::of(bytes))
{
    QByteArray body = bytes.sliced(m_codec.mark().size());
    if (m_codec.byteOffset(m_codec.unitCount(body)) < body.size()) {
        m_halfUnit = body.right(1);
        body.chop(1);
    }
    const Units units(m_codec, body);
    qsizetype start = 0;
    for (qsizetype i = 0; i < units.size(); ++i) {
        if (!isLineBreak(units[i]))
            continue;
        const qsizetype endingSize =
            (units[i] == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ? 2 : 1;
        m_lines.append(
            {units.sliced(start, i - start).toByteArray(), units.sliced(i, endingSize).toByteArray()});
        i += endingSize - 1;
        start = i + 1;
    }
    if (start < units.size())
        m_lines.append({units.sliced(start, units.size() - start).toByteArray(), QByteArray()});
}

QByteArray ProfileText::bytes() const
{
    QByteArray out = m_codec.mark();
    for (const Line& line : m_lines) {
        out += line.content;
        out += line.ending;
    }
    return out + m_halfUnit;
}

bool ProfileText::canHold(const QString& section, const QString& key, const QString& value)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    const auto hasBreak = [](const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); };
    if (s.isEmpty() || k.isEmpty() || hasBreak(s) || hasBreak(k) || hasBreak(value))
        return false;
    if (s.contains(u']') || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
        return false;
    return true;
}

ProfileText::Location ProfileText::locate(const QString& section, const QString& key) const
{
    const QString wantedSection = storedName(m_codec, section);
    const QString wantedKey = storedName(m_codec, key);
    Location at;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Shape shape = shapeOf(m_codec, m_lines[i].content);
        if (shape.kind == Shape::Kind::Section) {
            if (at.section >= 0)
                break; // only the first section of the name counts
            if (!wantedSection.isEmpty() && sameName(shape.name, wantedSection)) {
                at.section = i;
                at.lastContent = i;
            }
            continue;
        }
        if (at.section < 0 || shape.kind == Shape::Kind::Comment || isBlankLine(m_codec, m_lines[i].content))
            continue;
        at.lastContent = i;
        if (shape.kind == Shape::Kind::Key && at.key < 0 && !wantedKey.isEmpty() &&
            sameName(shape.name, wantedKey))
            at.key = i;
    }
    return at;
}

std::optional<QByteArray> ProfileText::value(const QString& section, const QString& key) const
{
    const Location at = locate(section, key);
    if (at.key < 0)
        return std::nullopt;
    const QByteArray& content = m_lines[at.key].content;
    const Shape shape = shapeOf(m_codec, content);
    const Units units(m_codec, content);
    qsizetype start = shape.valueStart;
    qsizetype end = shape.valueEnd;
    if (end - start >= 2 && units[start] == u'"' && units[end - 1] == u'"') {
        ++start;
        --end;
    }
    return units.sliced(start, end - start).toByteArray();
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& text)
{
    const QByteArray value = storedValue(m_codec, text);
    const Location at = locate(section, key);
    if (at.key >= 0) {
        // Keep the key as the file spells it, with its "=" and the blanks after it.
        Line& line = m_lines[at.key];
        line.content =
            line.content.left(m_codec.byteOffset(shapeOf(m_codec, line.content).valueStart)) + value;
        return;
    }
    const QByteArray keyLine = m_codec.encode(key.trimmed()) + m_codec.encode(u"=") + value;
    if (at.section >= 0) {
        insertLine(at.lastContent + 1, keyLine);
        return;
    }
    insertLine(m_lines.size(), m_codec.encode(u'[' + section.trimmed() + u']'));
    insertLine(m_lines.size(), keyLine);
}

void ProfileText::insertLine(qsizetype index, const QByteArray& content)
{
    const QByteArray crLf = m_codec.encode(u"\r\n");
    // The line before may be the file's last one, without a line ending of its own.
    if (index > 0 && m_lines[index - 1].ending.isEmpty())
        m_lines[index - 1].ending = crLf;
    m_lines.insert(index, {content, crLf});
}
