#pragma once

#include <QString>

// The markup the two "商品化!!" buttons put in place of the selected words of the notes, and the
// texts of their messages. Nothing is escaped: the selection goes into the markup as it stands.
namespace NotesLinks {

// A text link to the item's product page with the selected words as link text.
QString textLinkMarkup(const QString& asinText, const QString& associateId, const QString& selected);
// A keyword tag for the store's link enhancer, narrowed to a category unless the category is the
// all-store entry.
QString keywordTagMarkup(const QString& category, const QString& selected);

QString rangeError();
QString asinMissingError();
// The initial text of the ASIN box; while the box shows it, no ASIN has been taken yet.
QString asinPrompt();
QString asinEmptyError();
QString captureQuestion();

} // namespace NotesLinks
