#pragma once

#include <QPlainTextEdit>

// The multi-line notes box. Its text, as the rest of the program sees it, has CR LF between
// lines whatever the widget keeps inside, and its selection is counted in that text.
class NotesBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

    QString text() const;
    void setText(const QString& text);

    QString selectedText() const;
    // Puts text in place of the selection (at the cursor when nothing is selected).
    void replaceSelection(const QString& text);
    // Selects length characters from start, both counted in the CR LF text.
    void select(int start, int length);

    static QString toCrLf(const QString& text);
    static QString fromCrLf(const QString& text);
};
