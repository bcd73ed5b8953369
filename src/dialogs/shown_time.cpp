#include "shown_time.h"

#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"
#include "frame_rates.h"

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

namespace {

// The first shown value a timecode label cannot show: the labels start
// again from zero after 24 hours, so a time typed past them would be shown
// as another one. Bar.beat.clock has no such end.
int64_t ShownLimit()
{
    TimecodeRules rules;
    if (ReadTimeSetting(&ATimeSettings::BarsDisplay) ||
        !TimecodeRulesOf(ReadTimeSetting(&ATimeSettings::FrameRateCode),
                         ReadTimeSetting(&ATimeSettings::SampleRateIndex), rules))
        return INT64_MAX;
    return rules.wrapLength;
}

}  // namespace

bool TypedPosition(std::string_view text, uint32_t& position)
{
    const int64_t shown = ParseShownTime(text);
    if (shown < 0 || shown >= ShownLimit())
        return false;
    const int64_t absolute = FromDisplayPosition(shown);
    if (absolute < 0 || absolute > UINT32_MAX)
        return false;
    position = static_cast<uint32_t>(absolute);
    return true;
}

std::string OutOfRangeText(std::string_view typed)
{
    const int64_t first = std::max<int64_t>(ToDisplayPosition(0), 0);
    const int64_t last = std::min<int64_t>(ToDisplayPosition(UINT32_MAX), ShownLimit() - 1);
    return std::string(typed) + " is out of range.\n\nPositions run from " + ShownTimeOfDisplay(first) + " to " +
           ShownTimeOfDisplay(last) + ".";
}
