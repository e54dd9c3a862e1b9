#pragma once

#include "platform/result.h"

#include <QString>

class IniFile;

// What the published pages say about their advertising: whether they carry the associates
// programme's disclosure with an advertisement label, and the two texts. Kept in the section
// [PUBLISH] of tanukei.ini as DISCLOSURE (ON or OFF), DISCLOSURE_TEXT and AD_LABEL.
struct PublishOptions
{
    bool disclosure = false;
    QString disclosureText = defaultDisclosureText();
    QString adLabel = defaultAdLabel();

    static QString defaultDisclosureText();
    static QString defaultAdLabel();

    friend bool operator==(const PublishOptions&, const PublishOptions&) = default;
};

namespace PublishOptionsStore {

// The options kept, read afresh through the settings file's reader (so its byte limit and its
// report of a file that cannot be read hold here too). The disclosure is on only for the exact
// text "ON"; a text or a label that is missing or empty is its default.
PublishOptions read(IniFile& ini);

// Writes the three keys through the settings file's writer, which keeps every other line of the
// file and the file's own encoding. Stops at the first key that cannot be written and says why.
Result<void> write(IniFile& ini, const PublishOptions& options);

} // namespace PublishOptionsStore
