#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Date texts as the user types them and as the program shows them. Dates are read year first:
// 2008/3/5, 2008/03/05 and 2008-03-05 are all 5 March 2008; full-width digits and separators
// read as their ASCII forms; surrounding blanks are ignored; a day that does not exist does not
// read. The program's short date form is yyyy/MM/dd whatever the machine's locale.
namespace DateText {

std::optional<QDate> read(QStringView text);

// yyyy/MM/dd
QString shortForm(QDate date);

// The text in the short form when it reads as a date, otherwise the text unchanged.
QString reformatIfDate(const QString& text);

// The form the ledger stores: yyyy-MM-dd, so that text order is date order.
QString storedForm(QDate date);
// A stored value shown as the short form; a value that is not a stored date stays as it is.
QString displayFromStored(const QString& stored);

} // namespace DateText
