#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Spreadsheet programs take a cell that begins with = + - @, a tab or a carriage return for a
// formula, and a formula can run commands or send the sheet's data away. The files the program
// writes for them put an apostrophe before such a text, which the spreadsheet shows as text and
// this program's import takes away again. A text that is wholly a number ("-1200", "-12.5") is
// left as it is. A text that already begins with apostrophes before one of those characters gets
// one more, so that taking one away always gives back the text that was written.
namespace FormulaGuard {

constexpr char Mark = '\'';

// Whether the text needs the mark before it.
bool needsMark(QStringView text);
// The same for a text held as UTF-8 (or code page 932: the characters that decide are ASCII).
bool needsMark(QByteArrayView text);

// The text with the mark taken away, when it begins with one that was put there.
QString unmarked(const QString& text);

} // namespace FormulaGuard
