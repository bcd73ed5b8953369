/*
 * Converts between absolute positions, display samples and text; the functions taking absolute
 * positions or text build on those working in display samples.
 */
#include "shown_time.h"

#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include <algorithm>

std::string ShownTimeOfDisplay(int64_t shown)
{
    ATimePosition time;
    time.SetSamples(shown);
    return FormatForDisplay(time, false);
}

std::string ShownTime(int64_t position)
{
    return ShownTimeOfDisplay(ToDisplayPosition(position));
}

int64_t ParseShownTime(std::string_view text)
{
    ATimePosition time;
    // Gives the time a defined value before the text is read into it.
    time.SetSamples(0);
    ParseForDisplay(time, text);
    return time.SampleCount();
}

uint32_t PositionOfDisplay(int64_t shown)
{
    // Clamped while still 64 bits wide: cast directly, -1 would become 4294967295.
    return static_cast<uint32_t>(std::clamp<int64_t>(FromDisplayPosition(shown), 0, UINT32_MAX));
}

uint32_t PositionOfShown(std::string_view text)
{
    return PositionOfDisplay(ParseShownTime(text));
}
