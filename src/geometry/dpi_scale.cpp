#include "dpi_scale.h"

#include <cstdint>

namespace {

// value * numerator / denominator, rounded to the nearest, half away from
// zero (as Windows' MulDiv rounds).
int RoundedRatio(int value, int64_t numerator, int64_t denominator)
{
    const int64_t product = static_cast<int64_t>(value) * numerator;
    const int64_t half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

int SaneDpi(int dpi)
{
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int DialogUnitsAcross(int units, int dpi)
{
    return RoundedRatio(units, 6 * static_cast<int64_t>(SaneDpi(dpi)), 4 * kBaseDpi);
}

int DialogUnitsDown(int units, int dpi)
{
    return RoundedRatio(units, 13 * static_cast<int64_t>(SaneDpi(dpi)), 8 * kBaseDpi);
}

APixelRect DialogUnitsToPixels(int x, int y, int width, int height, int dpi)
{
    return {DialogUnitsAcross(x, dpi), DialogUnitsDown(y, dpi), DialogUnitsAcross(width, dpi),
            DialogUnitsDown(height, dpi)};
}

int ScalePixels(int pixels, int dpi)
{
    return RoundedRatio(pixels, SaneDpi(dpi), kBaseDpi);
}

int UnscalePixels(int pixels, int dpi)
{
    return RoundedRatio(pixels, kBaseDpi, SaneDpi(dpi));
}

int PointsToPixels(int points, int dpi)
{
    return RoundedRatio(points, SaneDpi(dpi), 72);
}

int NearestPictureScale(int dpi)
{
    const int percent = RoundedRatio(100, SaneDpi(dpi), kBaseDpi);
    if (percent < 125)
        return 100;
    if (percent < 175)
        return 150;
    return 200;
}
