#include "settings/profiletext.h"

#include "text/cp932.h"

#include <algorithm>

namespace {

bool isBlankByte(char c)
{
    return c == ' ' || c == '\t';
}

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
    qsizetype valueStart = 0; // after "=" and the blanks that follow it
    qsizetype valueEnd = 0;   // before the blanks that end the line
};

// The first "]" that is a character of its own, not the second byte of a double-byte character.
qsizetype findClosingBracket(const QByteArray& content, qsizetype from)
{
    for (qsizetype i = from; i < content.size(); ++i) {
        const auto byte = static_cast<unsigned char>(content[i]);
        if (Cp932::isLeadByte(byte) && i + 1 < content.size())
            ++i;
        else if (byte == ']')
            return i;
    }
    return content.size();
}

QString nameOf(QByteArrayView bytes)
{
    return Cp932::decode(bytes).trimmed();
}

Shape shapeOf(const QByteArray& content)
{
    Shape shape;
    qsizetype start = 0;
    while (start < content.size() && isBlankByte(content[start]))
        ++start;
    if (start == content.size())
        return shape;
    if (content[start] == '[') {
        const qsizetype close = findClosingBracket(content, start + 1);
        shape.kind = Shape::Kind::Section;
        shape.name = nameOf(QByteArrayView(content).sliced(start + 1, close - start - 1));
        return shape;
    }
    if (content[start] == ';') {
        shape.kind = Shape::Kind::Comment;
        return shape;
    }
    // "=" lies below the range of second bytes, so the first one is always a character.
    const qsizetype equals = content.indexOf('=', start);
    if (equals < 0)
        return shape;
    shape.name = nameOf(QByteArrayView(content).sliced(start, equals - start));
    if (shape.name.isEmpty())
        return shape;
    shape.kind = Shape::Kind::Key;
    shape.valueStart = equals + 1;
    while (shape.valueStart < content.size() && isBlankByte(content[shape.valueStart]))
        ++shape.valueStart;
    shape.valueEnd = content.size();
    while (shape.valueEnd > shape.valueStart && isBlankByte(content[shape.valueEnd - 1]))
        --shape.valueEnd;
    return shape;
}

bool isBlankLine(const QByteArray& content)
{
    return std::all_of(content.begin(), content.end(), isBlankByte);
}

bool sameName(const QString& inFile, const QString& wanted)
{
    return inFile.compare(wanted, Qt::CaseInsensitive) == 0;
}

// The name as the file holds it: trimmed, and through the code page and back, so that a
// character the code page lacks matches the "?" it was stored as.
QString storedName(const QString& name)
{
    return Cp932::decode(Cp932::encode(name.trimmed()));
}

bool isQuoted(QByteArrayView value)
{
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

QByteArray storedValue(const QString& value)
{
    QByteArray bytes = Cp932::encode(value);
    const bool blankAtEnds = !bytes.isEmpty() && (isBlankByte(bytes.front()) || isBlankByte(bytes.back()));
    if (blankAtEnds || isQuoted(bytes))
        bytes = '"' + bytes + '"';
    return bytes;
}

const QByteArray CrLf("\r\n");

} // namespace

ProfileText::ProfileText(const QByteArray& bytes)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        const qsizetype endingSize =
            (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        m_lines.append({bytes.sliced(start, i - start), bytes.sliced(i, endingSize)});
        i += endingSize - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        m_lines.append({bytes.sliced(start), QByteArray()});
}

QByteArray ProfileText::bytes() const
{
    QByteArray out;
    for (const Line& line : m_lines) {
        out += line.content;
        out += line.ending;
    }
    return out;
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
    const QString wantedSection = storedName(section);
    const QString wantedKey = storedName(key);
    Location at;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Shape shape = shapeOf(m_lines[i].content);
        if (shape.kind == Shape::Kind::Section) {
            if (at.section >= 0)
                break; // only the first section of the name counts
            if (!wantedSection.isEmpty() && sameName(shape.name, wantedSection)) {
                at.section = i;
                at.lastContent = i;
            }
            continue;
        }
        if (at.section < 0 || shape.kind == Shape::Kind::Comment || isBlankLine(m_lines[i].content))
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
    const Shape shape = shapeOf(content);
    QByteArray value = content.sliced(shape.valueStart, shape.valueEnd - shape.valueStart);
    if (isQuoted(value))
        value = value.sliced(1, value.size() - 2);
    return value;
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& text)
{
    const QByteArray value = storedValue(text);
    const Location at = locate(section, key);
    if (at.key >= 0) {
        // Keep the key as the file spells it, with its "=" and the blanks after it.
        Line& line = m_lines[at.key];
        line.content = line.content.left(shapeOf(line.content).valueStart) + value;
        return;
    }
    const QByteArray keyLine = Cp932::encode(key.trimmed()) + '=' + value;
    if (at.section >= 0) {
        insertLine(at.lastContent + 1, keyLine);
        return;
    }
    insertLine(m_lines.size(), '[' + Cp932::encode(section.trimmed()) + ']');
    insertLine(m_lines.size(), keyLine);
}

void ProfileText::insertLine(qsizetype index, const QByteArray& content)
{
    // The line before may be the file's last one, without a line ending of its own.
    if (index > 0 && m_lines[index - 1].ending.isEmpty())
        m_lines[index - 1].ending = CrLf;
    m_lines.insert(index, {content, CrLf});
}
