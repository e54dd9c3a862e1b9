#pragma once

#include "platform/result.h"

#include <QString>

class IniFile;

// What the published pages say about their advertising: whether they carry the associates
// programme's disclosure with an advertisement label, and the two texts; and whether the ledger
// pages and the notes preview carry the store's quick-link widget script. Kept in the section
// [PUBLISH] of tanukei.ini as DISCLOSURE (ON or OFF), DISCLOSURE_TEXT, AD_LABEL and
// QUICKLINK_WIDGET (ON or OFF).
struct PublishOptions
{
    bool disclosure = false;
    QString disclosureText = defaultDisclosureText();
    QString adLabel = defaultAdLabel();
    // The widget loads the store's script over plain http with the widget's own tracking ID, not
    // the user's; the pages have always carried it.
    bool quickLinkWidget = true;

    static QString defaultDisclosureText();
    static QString defaultAdLabel();

    friend bool operator==(const PublishOptions&, const PublishOptions&) = default;
};

namespace PublishOptionsStore {

// The options kept, read afresh through the settings file's reader (so its byte limit and its
// report of a file that cannot be read hold here too). The disclosure is on only for the exact
// text "ON", the widget off only for the exact text "OFF"; a text or a label that is missing or
// empty is its default.
PublishOptions read(IniFile& ini);

// Writes the keys through the settings file's writer, which keeps every other line of the file and
// the file's own encoding; the widget's key only once the widget is off or the file has the key, so
// that a file without it keeps its bytes. Stops at the first key that cannot be written and says why.
Result<void> write(IniFile& ini, const PublishOptions& options);

} // namespace PublishOptionsStore
