#include "publish/ui/browsergeometry.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace BrowserGeometry {

qint16 windowStartHeight(double outerHeightTwips)
{
    if (std::isnan(outerHeightTwips))
        return 0;
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    if (outerHeightTwips <= low)
        return std::numeric_limits<qint16>::min();
    if (outerHeightTwips >= high)
        return std::numeric_limits<qint16>::max();
    // nearbyint rounds in the current mode, which is to nearest with halves to even unless
    // someone changed it; say so rather than rely on it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(outerHeightTwips);
    std::fesetround(saved);
    return static_cast<qint16>(rounded);
}

int webViewHeight(int outerHeightTwips, qint16 windowStartHeight, int lastHeightTwips)
{
    if (outerHeightTwips > windowStartHeight)
        return WebViewDesignHeight + (outerHeightTwips - windowStartHeight);
    return lastHeightTwips;
}

} // namespace BrowserGeometry
