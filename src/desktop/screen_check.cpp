#include "screen_check.h"

ScreenVerdict CheckScreen(int width, int height)
{
    if ((width == 1024 && height == 768) || (width == 800 && height == 600))
        return ScreenVerdict::HideTaskbar;
    if (width < 800 || height < 600)
        return ScreenVerdict::TooSmall;
    return ScreenVerdict::Accept;
}
