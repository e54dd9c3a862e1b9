#pragma once

#include "settings/profilecodec.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The bytes of a private-profile (INI) file, as lines that are kept byte for byte. The file is in
// code page 932, or in UTF-8 or UTF-16 LE when it starts with that byte order mark (see
// ProfileCodec); it keeps its encoding and its mark. A line is one of:
//   - a section line: optional blanks, "[", the name, "]" (text after "]" is ignored; a line that
//     lacks the "]" names the section with the rest of the line),
//   - a comment: first non-blank character ";",
//   - a key line: a name, "=", the value (blanks around the name and the value do not count),
//   - anything else (blank lines, text without "="), which is kept and otherwise ignored.
// Lines end in CR LF, a lone CR or a lone LF; the last line may have no ending at all.
// Names are compared without regard to case. Only the first section of a name counts, and in it
// only the first line of a key, for reading and for replacing alike.
// A value that starts and ends with a double quote is read without that one pair of quotes, so
// a value with blanks at either end is written quoted and reads back exactly.
class ProfileText
{
public:
    explicit ProfileText(const QByteArray& bytes = {});

    // The encoding of the file, and of the values read and written.
    const ProfileCodec& codec() const { return m_codec; }

    // The value's bytes in the file's encoding, or nothing when the section or key is missing.
    std::optional<QByteArray> value(const QString& section, const QString& key) const;

    // Replaces the key's value in place, or adds the key at the end of its section, or adds the
    // section with the key at the end of the file. Every other line stays as it was. The value
    // is stored in the file's encoding, "?" for each character it cannot hold.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray bytes() const;

    // False when the names or the value cannot be stored as one line of their kind: an empty
    // name, a line break anywhere, "]" in the section name, "=" in the key name, or a key name
    // that would read as a section or a comment.
    static bool canHold(const QString& section, const QString& key, const QString& value);

private:
    struct Line
    {
        QByteArray content;
        QByteArray ending;
    };
    struct Location
    {
        qsizetype section = -1;     // the section line
        qsizetype key = -1;         // the key line within that section
        qsizetype lastContent = -1; // the section's last line that is neither blank nor a comment
    };

    Location locate(const QString& section, const QString& key) const;
    void insertLine(qsizetype index, const QByteArray& content);

    ProfileCodec m_codec;
    QList<Line> m_lines;
    // The last byte of a UTF-16 file of odd length: half a unit, no character of any line. It stays
    // at the very end of the file.
    QByteArray m_halfUnit;
};
