#include "screen_fit.h"

#include <gtest/gtest.h>

namespace {

struct AScreenCase {
    int width, height;          // the monitor, in pixels
    int workWidth, workHeight;  // less the taskbar
    int dpi;
    ScreenVerdict verdict;
    bool compact;
};

// The full window is 682 x 472 dialog units: 1023 x 767 pixels at 96 DPI,
// 1279 x 959 at 120, 1535 x 1151 at 144, 2046 x 1534 at 192.
TEST(ScreenFit, TheLayoutIsChosenOnTheMonitorInNinetySixDpiUnits)
{
    const AScreenCase cases[] = {
        // At 96 DPI the rules of old: the two screen sizes the window fills.
        {1024, 768, 1024, 728, 96, ScreenVerdict::HideTaskbar, false},
        {800, 600, 800, 560, 96, ScreenVerdict::HideTaskbar, true},
        {1280, 1024, 1280, 984, 96, ScreenVerdict::Accept, false},
        {1024, 600, 1024, 560, 96, ScreenVerdict::Accept, true},
        {1024, 599, 1024, 559, 96, ScreenVerdict::TooSmall, true},
        {799, 768, 799, 728, 96, ScreenVerdict::TooSmall, true},
        // The taskbar takes what the full window needs: compact.
        {1366, 768, 1366, 728, 96, ScreenVerdict::Accept, true},
        {1280, 800, 1280, 760, 96, ScreenVerdict::Accept, true},
        {1280, 800, 1280, 800, 96, ScreenVerdict::Accept, false},  // taskbar hidden by the user
        // Larger scales: the same screens in 96-DPI units.
        {1536, 1152, 1536, 1112, 144, ScreenVerdict::HideTaskbar, false},  // 1024 x 768
        {2048, 1536, 2048, 1496, 192, ScreenVerdict::HideTaskbar, false},
        {1200, 900, 1200, 860, 144, ScreenVerdict::HideTaskbar, true},  // 800 x 600
        {1920, 1080, 1920, 1040, 144, ScreenVerdict::Accept, true},     // 1280 x 720
        {2560, 1440, 2560, 1400, 144, ScreenVerdict::Accept, false},    // 1707 x 960
        {1920, 1200, 1920, 1160, 120, ScreenVerdict::Accept, false},    // 1536 x 960
        {3840, 2160, 3840, 2100, 192, ScreenVerdict::Accept, false},    // 1920 x 1080
        {1280, 800, 1280, 760, 144, ScreenVerdict::TooSmall, true},     // 853 x 533
        {1280, 800, 1280, 760, 192, ScreenVerdict::TooSmall, true},     // 640 x 400
        {1024, 768, 1024, 728, 120, ScreenVerdict::Accept, true},       // 819 x 614
    };
    for (const AScreenCase& c : cases) {
        const AScreenPlan plan = PlanScreen(c.width, c.height, c.workWidth, c.workHeight, c.dpi);
        EXPECT_EQ(plan.verdict, c.verdict) << c.width << " x " << c.height << " at " << c.dpi;
        EXPECT_EQ(plan.compact, c.compact) << c.width << " x " << c.height << " at " << c.dpi;
    }
}

// Wherever the program runs, its window is not larger than the monitor.
TEST(ScreenFit, AnAcceptedMonitorHoldsTheChosenLayoutAtEveryScale)
{
    for (int dpi : {96, 120, 144, 168, 192, 240, 288}) {
        for (int width = 600; width <= 4000; width += 37) {
            for (int height = 400; height <= 2600; height += 29) {
                const AScreenPlan plan = PlanScreen(width, height, width, height - 40, dpi);
                if (plan.verdict == ScreenVerdict::TooSmall)
                    continue;
                const int across = plan.compact ? 532 : kFullLayoutUnitsAcross;
                const int down = plan.compact ? 369 : kFullLayoutUnitsDown;
                // (Pixels of the layout at this scale, as dpi_scale rounds.)
                EXPECT_LE((across * 6 * dpi + 192) / 384, width) << width << " x " << height << " at " << dpi;
                EXPECT_LE((down * 13 * dpi + 384) / 768, height) << width << " x " << height << " at " << dpi;
            }
        }
    }
}

}  // namespace
