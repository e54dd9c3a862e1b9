#pragma once

#include <QIODevice>
#include <QString>

// The page that shows the notes of the entry panel as a reader of the published page would see
// them, framed by the same associates blocks. Code page 932, every line ended by CR LF.
namespace PreviewPage {

// Writes the whole page. The notes are written unchanged (their CR LF line breaks included); empty
// notes give a short message in their place. The body starts with the store's quick-link widget
// unless quickLinkWidget is false. False when the device refuses a write.
bool write(QIODevice& out, const QString& notes, const QString& associateId, bool quickLinkWidget = true);

} // namespace PreviewPage
