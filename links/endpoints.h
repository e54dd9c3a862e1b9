#pragma once

#include <QString>

// The outside addresses the generated markup and pages point at, kept in one place.
namespace Endpoints {
using namespace Qt::StringLiterals;

inline QString storeHost() { return u"www.amazon.co.jp"_s; }             // product pages
inline QString imageHost() { return u"images-jp.amazon.com"_s; }         // product images
inline QString recommendationHost() { return u"rcm-jp.amazon.co.jp"_s; } // recommendation frame
inline QString associatesScriptHost() { return u"www.assoc-amazon.jp"_s; }
inline QString associatesWidgetHost() { return u"ws.amazon.co.jp"_s; }
// The Japanese store's own name: the all-store entry of the category list and the widget anchor.
inline QString storeName() { return u"Amazon.co.jp"_s; }

// The program's own pages.
inline QString homePage() { return u"https://tanukeiweb.github.io/"_s; }
inline QString wikiPage() { return u"https://tanukeiweb.github.io/wiki/"_s; }

} // namespace Endpoints
