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

} // namespace CsvMessages
