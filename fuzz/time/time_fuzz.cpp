// Any text and any pattern through Parse, any word through FromPackedDecimal,
// under any time settings and any tempo map the recorder could send: nothing
// may crash, read outside a table or the segments, or divide by zero. And any
// position's timecode label goes back to exactly that position, while the
// label without its remainder goes to the first sample that shows it.

#include "tempo_map.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include "frame_rates.h"

#include "support/fuzz_input.h"
#include "time/time_settings_fake.h"
#include "time/timecode_label.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// A label made from a position goes back to that position (wrapped or clamped
// as the value says, sign kept); without its remainder it goes to the first
// sample of its hundredth, which shows the same label with no remainder.
void CheckRoundTrip(int64_t samples, bool wrap, uint8_t code, uint8_t index)
{
    if (code < kFirstFrameRateCode || code > kLastFrameRateCode || index >= kSampleRateCount)
        return;
    ATimePosition p;
    p.SetSamples(samples);
    p.SetWrapAt24Hours(wrap);
    const TimecodeLabel label = LabelOf(p);

    const uint64_t magnitude = samples < 0 ? 0 - static_cast<uint64_t>(samples) : static_cast<uint64_t>(samples);
    const uint64_t m = wrap ? magnitude % kWrapLengths[code - 1][index]
                            : (magnitude < 0xFFFFFFFFu ? magnitude : 0xFFFFFFFFu);
    const int64_t expected = samples < 0 ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
    if (FromLabel(label).SampleCount() != expected)
        __builtin_trap();

    TimecodeLabel typed = label;
    typed.remainder = 0;
    typed.negative = false;
    const int64_t first = FromLabel(typed).SampleCount();
    if (first < 0 || static_cast<uint64_t>(first) + static_cast<uint64_t>(label.remainder) != m)
        __builtin_trap();
    ATimePosition shown;
    shown.SetSamples(first);
    shown.SetWrapAt24Hours(wrap);
    if (!(LabelOf(shown) == typed))
        __builtin_trap();
}

// Every field of a value, so each view is converted and printed.
constexpr std::string_view kEverything = "%t %n%N%H:%M:%S:%F.%f+%s %v%V%B.%b.%c+%k %x%%";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ATestTimeSettings settings;
    AFuzzInput in(data, size);

    const uint8_t flags = in.Take<uint8_t>();
    settings.frameRateCode = in.Take<uint8_t>();
    settings.sampleRateIndex = in.Take<uint8_t>();
    settings.barsDisplay = (flags & 1) != 0;
    settings.relativeDisplay = (flags & 2) != 0;
    settings.absoluteOrigin = in.Take<int64_t>();
    settings.relativeOffset = in.Take<int64_t>();

    // The map as the recorder's replies would fill it, segment bytes included;
    // most inputs keep a small count so the segments they carry are used.
    ATempoMap& map = settings.tempoMap;
    map = ATempoMap{};
    map.firstBeat = in.Take<uint32_t>();
    map.sampleRate = in.Take<uint32_t>();
    map.count = (flags & 4) != 0 ? in.Take<uint16_t>() : in.Take<uint8_t>() % 4;
    map.searchHint = in.Take<uint16_t>();
    const std::size_t segments = in.Take<uint8_t>() % 5;
    for (std::size_t i = 0; i < segments; ++i)
        map.segments[i] = in.Take<TempoSegment>();

    const int64_t samples = in.Take<int64_t>();
    const uint64_t word = in.Take<uint64_t>();
    const uint32_t clocks = in.Take<uint32_t>();
    const std::string_view separators = in.Text(in.Take<uint8_t>() % 4);
    const std::string_view pattern = in.Text(in.Take<uint8_t>());
    const std::string_view text = in.Rest();

    // The round trip at a frame rate and sample rate taken from the input's
    // bytes, so that every input checks one; the rest runs with the input's
    // own, valid or not.
    const uint8_t code = settings.frameRateCode;
    const uint8_t index = settings.sampleRateIndex;
    settings.frameRateCode = static_cast<uint8_t>(1 + code % kFrameRateCount);
    settings.sampleRateIndex = static_cast<uint8_t>(index % kSampleRateCount);
    CheckRoundTrip(samples, (flags & 8) != 0, settings.frameRateCode, settings.sampleRateIndex);
    settings.frameRateCode = code;
    settings.sampleRateIndex = index;

    ATimePosition p;
    p.SetSamples(samples);
    p.SetWrapAt24Hours((flags & 8) != 0);
    Parse(p, text, pattern, separators);
    Format(p, pattern);
    Format(p, kEverything);
    p.ToPackedDecimal();

    ATimePosition q;
    q.FromPackedDecimal(word);
    Format(q, kEverything);
    q.Ensure(TimeKind::Samples);
    q.SetSamples(ToDisplayPosition(q.SampleCount()));
    FromDisplayPosition(q.SampleCount());
    FormatForDisplay(q, true);

    ATimePosition r;
    ParseForDisplay(r, text);
    FormatForDisplay(r, false);
    char buffer[8];
    FormatTo(r, pattern, buffer, sizeof(buffer));

    BarBeatClock where;
    map.BarBeatClockOf(clocks, where);
    map.ClocksOf(static_cast<uint16_t>(clocks), static_cast<uint8_t>(clocks >> 16), static_cast<uint8_t>(clocks >> 24));
    map.SamplesAt(clocks, static_cast<RoundingMode>(flags >> 6 < 3 ? flags >> 6 : 2));
    map.ClocksAt(clocks, RoundingMode::Up);
    map.NextChangeBar(static_cast<uint16_t>(clocks));
    RemainingTimeText(word, flags, static_cast<uint32_t>(samples));
    return 0;
}
