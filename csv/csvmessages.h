/*
 * Builds the Japanese texts that the CSV export and import show the user. Each is an inline
 * function that fills numbers, paths and reasons into a fixed template with QString::arg. Messages
 * that stop a reading take the line number the reader reports. The limit messages write their
 * limit in the largest unit that divides it evenly.
 */
#pragma once

#include <QString>

// The texts the CSV export and import show.
namespace CsvMessages {
using namespace Qt::StringLiterals;

inline QString exportFailed(const QString& path, const QString& reason)
{
    return u"CSVファイルを書き出せませんでした。\n%1\n(%2)"_s.arg(path, reason);
}
inline QString ledgerUnreadable(const QString& detail)
{
    return u"家計簿を読み込めませんでした: "_s + detail;
}
inline QString exported(qint64 rows, const QString& path)
{
    return u"%1 件を書き出しました。\n%2"_s.arg(QString::number(rows), path);
}
// Code page 932 holds fewer characters than the ledger may: each one it lacks became "?".
inline QString unmappableReplaced(qint64 characters)
{
    return u"Shift_JIS で表せない文字が %1 文字ありました。これらは「?」に置き換えて書き出しました。"
           u"すべての文字を残すには UTF-8 で書き出してください。"_s.arg(characters);
}

// Reading another program's file. Each message that stops the reading names the line (counted
// as a text editor counts them) where the trouble begins.
inline QString fileUnreadable(const QString& reason)
{
    return u"ファイルを読み込めませんでした。(%1)"_s.arg(reason);
}
inline QString fileNotOpened(const QString& path, const QString& reason)
{
    return u"ファイルを開けませんでした。\n%1\n(%2)"_s.arg(path, reason);
}
inline QString quoteNotClosed(qint64 line)
{
    // The line is where the quoted field opened, which may lie far before the end of the file,
    // where the failure is noticed.
    return u"%1行目で始まる引用符(\")が閉じられていません。"
           u"そこからファイルの終わりまでが一つの項目になってしまうため、読み込めません。"_s.arg(line);
}
inline QString recordTooLong(qint64 line)
{
    // The 1 MB in the text matches CsvReader::MaxRecordBytes, 1 << 20 bytes.
    return u"%1行目から始まる行が長すぎます(1 MB を超えています)。"
           u"引用符(\")が閉じられていないか、CSVファイルではない可能性があります。"_s.arg(line);
}
inline QString tooManyFields(qint64 line, qsizetype most)
{
    // arg() with two texts fills both places at once, so the numbers are turned into text first.
    return u"%1行目の項目が多すぎます(%2 を超えています)。区切り文字が正しいか確かめてください。"_s.arg(
        QString::number(line), QString::number(most));
}
inline QString nulByte(qint64 line)
{
    return u"%1行目に文字ではないデータがあります。CSVファイルではないようです。"_s.arg(line);
}
inline QString notText(qint64 line)
{
    return u"%1行目に、どの文字コードでも文字として読めないデータがあります。CSVファイルではないようです。"_s
        .arg(line);
}
inline QString fileEmpty()
{
    return u"ファイルが空です。取り込む行がありません。"_s;
}
inline QString mixedLineEnds(qint64 line)
{
    // The line is the first whose record ended with a different line end than the first record
    // did.
    return u"改行の種類が混ざっています(%1行目から)。どちらの改行も行の終わりとして読みました。"_s.arg(line);
}

// Why a row cannot be read, shown after its line number.
inline QString amountEmpty()
{
    return u"金額が空です。"_s;
}
inline QString amountUnreadable(const QString& text)
{
    return u"金額「%1」を数として読めません。"_s.arg(text);
}
inline QString amountFraction(const QString& text)
{
    return u"金額「%1」に1円未満の端数があります。"_s.arg(text);
}
inline QString amountTooLarge(const QString& text)
{
    return u"金額「%1」が大きすぎます(一兆円未満まで)。"_s.arg(text);
}
inline QString dateEmpty()
{
    return u"日付が空です。"_s;
}
inline QString dateUnreadable(const QString& text)
{
    return u"日付「%1」を日付として読めません。"_s.arg(text);
}
// A line break counts as two characters, as the notes box stores it.
inline QString notesTooLong()
{
    return u"備考が長すぎます。備考は改行を2文字と数えて200万文字までです。"_s;
}
inline QString notInEncoding(const QString& encoding)
{
    return u"%1 として読めない文字があります。文字コードを選び直してください。"_s.arg(encoding);
}

inline QString columnsMissing()
{
    return u"日付の列と金額の列(または支出・収入の列)を選んでください。"_s;
}
inline QString amountAndPair()
{
    return u"金額の列と、支出・収入の列の両方が選ばれています。どちらか一方だけを選んでください。"_s;
}
inline QString tooManyRows(qint64 line, qint64 most)
{
    // A limit in whole units of 10,000 is written with 万: 2,000,000 becomes 200万, while 1,500,001
    // is written in full.
    const QString limit = most % 10000 == 0 ? u"%1万"_s.arg(most / 10000) : QString::number(most);
    return u"%1行目で、一度に取り込める行数(%2行)を超えました。ファイルを分けて取り込んでください。"_s.arg(
        QString::number(line), limit);
}
inline QString tooMuchMemory(qint64 line, qint64 bytes)
{
    // 1 << 30 bytes gives 1 GB, 512 << 20 gives 512 MB, and any other count is given in bytes.
    const QString limit = bytes % (1LL << 30) == 0   ? u"%1 GB"_s.arg(bytes >> 30)
                          : bytes % (1LL << 20) == 0 ? u"%1 MB"_s.arg(bytes >> 20)
                                                     : u"%1 バイト"_s.arg(bytes);
    return u"%1行目までで、一度に取り込める量を超えました(読み込んだ行がメモリを %2 より多く使います)。"
           u"ファイルを分けて取り込んでください。"_s.arg(QString::number(line), limit);
}
// Lines of sums at the end of a statement are no rows.
inline QString totalsLeftOut(qint64 lines)
{
    return u"日付のない合計の行 %1 行は、取り込む行に含めていません。"_s.arg(lines);
}
// Why the sign of the amounts was guessed so.
inline QString signFromHeading()
{
    return u"見出しがカードの明細のものなので、プラスを支出としました。"_s;
}
inline QString signFromCardStatement()
{
    return u"金額がすべてプラスで、カードの明細のようなので、プラスを支出としました。"_s;
}

// The import window.
inline QString reading()
{
    return u"ファイルを読み込んでいます..."_s;
}
inline QString readingStopped()
{
    return u"読み込みを中止しました。取り込むには、設定を変えるか、ファイルを開き直してください。"_s;
}
inline QString importSummary(qint64 rows, qint64 duplicates, bool duplicatesIncluded, qint64 unreadable)
{
    // The remark after the duplicate count appears only when there are duplicates, and says
    // whether they will be imported.
    return u"取り込む行: %1 件　　家計簿にすでにある行: %2 件%3　　読めない行: %4 件"_s.arg(
        QString::number(rows), QString::number(duplicates),
        duplicates == 0      ? QString()
        : duplicatesIncluded ? u"(取り込みます)"_s
                             : u"(取り込みません)"_s,
        QString::number(unreadable));
}
inline QString moreProblems(qint64 rows)
{
    return u"ほか %1 行"_s.arg(rows);
}
// After the import.
inline QString importStep(qint64 rows, const QString& fileName)
{
    return u"%1件 %2"_s.arg(QString::number(rows), fileName);
}
inline QString imported(qint64 rows, qint64 duplicatesLeftOut, qint64 unreadable, qint64 totalsLeftOut = 0)
{
    // Each later sentence is added only for a count above zero, so an import with nothing left out
    // is one line.
    QString text = u"%1 件を取り込みました。"_s.arg(rows);
    if (duplicatesLeftOut > 0)
        text += u"\n家計簿にすでにある %1 件は取り込みませんでした。"_s.arg(duplicatesLeftOut);
    if (unreadable > 0)
        text += u"\n読めない %1 行は取り込みませんでした。"_s.arg(unreadable);
    if (totalsLeftOut > 0)
        text += u"\n日付のない合計の行 %1 行は取り込みませんでした。"_s.arg(totalsLeftOut);
    return text;
}
inline QString writingRows(qint64 rows)
{
    return u"%1 件を家計簿に書き込んでいます..."_s.arg(rows);
}
inline QString importFailed(const QString& detail)
{
    return u"取り込めませんでした。家計簿は変更されていません。\n"
           u"ほかのプログラムが家計簿を使っていないか、ディスクに空きがあるか確かめてください。\n(%1)"_s.arg(
               detail);
}

} // namespace CsvMessages
