#include "settings/publishoptions.h"

#include "settings/inifile.h"

using namespace Qt::StringLiterals;

namespace {

const QString Section = u"PUBLISH"_s;

} // namespace

QString PublishOptions::defaultDisclosureText()
{
    return u"Amazonのアソシエイトとして、当サイトは適格販売により収入を得ています。"_s;
}

QString PublishOptions::defaultAdLabel()
{
    return u"PR"_s;
}

namespace PublishOptionsStore {

PublishOptions read(IniFile& ini)
{
    PublishOptions options;
    options.disclosure = ini.ProFileRead(Section, u"DISCLOSURE"_s) == u"ON"_s;
    // The reader gives "" for a missing key and for an empty value alike.
    if (const QString text = ini.ProFileRead(Section, u"DISCLOSURE_TEXT"_s); !text.isEmpty())
        options.disclosureText = text;
    if (const QString label = ini.ProFileRead(Section, u"AD_LABEL"_s); !label.isEmpty())
        options.adLabel = label;
    options.quickLinkWidget = ini.ProFileRead(Section, u"QUICKLINK_WIDGET"_s) != u"OFF"_s;
    return options;
}

Result<void> write(IniFile& ini, const PublishOptions& options)
{
    const std::pair<QString, QString> values[] = {
        {u"DISCLOSURE"_s, options.disclosure ? u"ON"_s : u"OFF"_s},
        {u"DISCLOSURE_TEXT"_s, options.disclosureText},
        {u"AD_LABEL"_s, options.adLabel},
    };
    for (const auto& [key, value] : values) {
        if (Result<void> written = ini.ProFileWrite(Section, key, value); !written)
            return written;
    }
    // A file without the widget's key keeps its bytes while the widget stays on, as it always was.
    const QString widgetKey = u"QUICKLINK_WIDGET"_s;
    if (options.quickLinkWidget && ini.ProFileRead(Section, widgetKey).isEmpty())
        return Result<void>::done();
    return ini.ProFileWrite(Section, widgetKey, options.quickLinkWidget ? u"ON"_s : u"OFF"_s);
}

} // namespace PublishOptionsStore
