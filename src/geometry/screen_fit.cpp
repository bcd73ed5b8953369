#include "screen_fit.h"

#include "dpi_scale.h"

ScreenVerdict CheckScreen(int width, int height)
{
    if ((width == 1024 && height == 768) || (width == 800 && height == 600))
        return ScreenVerdict::HideTaskbar;
    if (width < 800 || height < 600)
        return ScreenVerdict::TooSmall;
    return ScreenVerdict::Accept;
}

AScreenPlan PlanScreen(int width, int height, int workWidth, int workHeight, int dpi)
{
    AScreenPlan plan;
    plan.verdict = CheckScreen(UnscalePixels(width, dpi), UnscalePixels(height, dpi));
    const bool wholeScreen = plan.verdict == ScreenVerdict::HideTaskbar;
    const int roomAcross = wholeScreen ? width : workWidth;
    const int roomDown = wholeScreen ? height : workHeight;
    plan.compact = DialogUnitsAcross(kFullLayoutUnitsAcross, dpi) > roomAcross ||
                   DialogUnitsDown(kFullLayoutUnitsDown, dpi) > roomDown;
    return plan;
}
