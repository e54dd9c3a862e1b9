/*
 * Turns the window's size at load and its size now into control sizes in twips.
 */
#include "publish/ui/browsergeometry.h"

#include <cmath>
#include <limits>

namespace BrowserGeometry {

qint16 windowStartHeight(double outerHeightTwips)
{
    // NaN compares false with both limits, so it is caught first and kept as 0.
    if (std::isnan(outerHeightTwips))
        return 0;
    constexpr double low = std::numeric_limits<qint16>::min();
    constexpr double high = std::numeric_limits<qint16>::max();
    if (outerHeightTwips <= low)
        return std::numeric_limits<qint16>::min();
    if (outerHeightTwips >= high)
        return std::numeric_limits<qint16>::max();
    // To the nearest whole twip, a half to the even neighbour.
    const double whole = std::floor(outerHeightTwips);
    const double fraction = outerHeightTwips - whole;
    auto rounded = static_cast<int>(whole);
    // 7.5 becomes 8 and 6.5 stays 6; for -2.5, floor gives -3 with fraction 0.5, and -3 is odd, so
    // it becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0))
        ++rounded;
    return static_cast<qint16>(std::min<int>(rounded, std::numeric_limits<qint16>::max()));
}

int growth(int nowTwips, int startTwips)
{
    return nowTwips > startTwips ? nowTwips - startTwips : 0;
}

int webViewHeight(int outerHeightTwips, qint16 windowStartHeight)
{
    // A window at 9000 after loading at 8500 gives 8115 + 500 = 8615.
    return WebViewDesignHeight + growth(outerHeightTwips, windowStartHeight);
}

} // namespace BrowserGeometry
