#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A table as the benchmark prints it, in Markdown: the first row is the header, the first column
// is left-aligned and the others right-aligned, padded for a terminal (CJK characters take two
// columns).
namespace TextTable {

QString render(const QList<QStringList>& rows);

} // namespace TextTable
