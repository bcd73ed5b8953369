#pragma once
// A timecode label as plain fields, and the two ways the tests move one in and
// out of an ATimePosition.

#include "time_position.h"

#include <cstdint>
#include <ostream>

struct TimecodeLabel {
    uint32_t hours, minutes, seconds, frames;
    int32_t subframes, remainder;
    bool negative;
    friend bool operator==(const TimecodeLabel&, const TimecodeLabel&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const TimecodeLabel& l)
{
    return os << (l.negative ? "-" : "") << l.hours << ":" << l.minutes << ":" << l.seconds << ":" << l.frames << "."
              << l.subframes << " +" << l.remainder;
}

inline TimecodeLabel LabelOf(ATimePosition& p)
{
    return TimecodeLabel{p.Hours(),     p.Minutes(),           p.Seconds(),         p.Frames(),
                         p.Subframes(), p.TimecodeRemainder(), p.TimecodeNegative()};
}

// A fresh value holding only the given timecode fields.
inline ATimePosition FromLabel(const TimecodeLabel& l)
{
    ATimePosition p;
    p.SetKind(TimeKind::Timecode);
    p.WriteHours(l.hours);
    p.WriteMinutes(l.minutes);
    p.WriteSeconds(l.seconds);
    p.WriteFrames(l.frames);
    p.WriteSubframes(l.subframes);
    p.WriteTimecodeRemainder(l.remainder);
    p.WriteTimecodeNegative(l.negative);
    return p;
}
