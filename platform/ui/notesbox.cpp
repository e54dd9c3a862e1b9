/*
 * Translates between the CR LF text the rest of the program uses and the widget's own line breaks.
 * It does this for the whole text, for the selection and for selection positions.
 */
#include "platform/ui/notesbox.h"

#include <QTextBlock>
#include <QTextCursor>

QString NotesBox::toCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 16);
    for (QChar c : text) {
        // This covers the '\n' that toPlainText gives and the paragraph separator that a cursor's
        // selectedText puts between blocks.
        if (c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            out.append(QStringLiteral("\r\n"));
        else
            out.append(c);
    }
    return out;
}

QString NotesBox::fromCrLf(const QString& text)
{
    QString out = text;
    // Only CR LF pairs are collapsed, so a lone CR passes through unchanged.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

QString NotesBox::text() const
{
    return toCrLf(toPlainText());
}

void NotesBox::setText(const QString& text)
{
    setPlainText(fromCrLf(text));
}

QString NotesBox::selectedText() const
{
    return toCrLf(textCursor().selectedText());
}

void NotesBox::replaceSelection(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.insertText(fromCrLf(text));
    setTextCursor(cursor);
}

void NotesBox::select(int start, int length)
{
    // Each CR LF of the outside text is one character inside the widget.
    const QString plain = text();
    auto inner = [&plain](int outer) {
        int position = 0;
        // The CR of each CR LF pair counts as nothing. With "a\r\nb", outer position 4 gives inner
        // 3, and an outer position past the end stops at the text's length.
        for (int i = 0; i < outer && i < plain.size(); ++i) {
            if (plain[i] == u'\r' && i + 1 < plain.size() && plain[i + 1] == u'\n')
                continue;
            ++position;
        }
        return position;
    };
    QTextCursor cursor(document());
    cursor.setPosition(inner(start));
    cursor.setPosition(inner(start + length), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}
