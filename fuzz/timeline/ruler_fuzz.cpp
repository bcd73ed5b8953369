// The ruler's ticks for any frame and any time settings the recorder could
// leave behind: any frame-rate code, sample-rate index and settings rate,
// any display offsets, any tempo map, any span and scale. Nothing may crash
// or trip a sanitizer, every tick shows on the picture, and the ruling and
// its measuring of labels stay within what the picture's width has room for.

#include "ruler_ticks.h"
#include "tempo_map.h"
#include "timeline_scale.h"

#include "support/fuzz_input.h"
#include "time/time_settings_fake.h"
#include "timeline/ruler_check.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Every character as wide as the input says, and a count of the labels
// measured.
class ACountedWidths : public ATextWidth {
public:
    explicit ACountedWidths(int perCharacter) : perCharacter_(perCharacter) {}
    int Width(std::string_view text) override
    {
        ++calls;
        return perCharacter_ * static_cast<int>(text.size());
    }
    std::size_t calls = 0;

private:
    int perCharacter_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ATestTimeSettings settings;
    AFuzzInput in(data, size);

    const uint8_t flags = in.Take<uint8_t>();
    settings.frameRateCode = in.Take<uint8_t>();
    // Mostly a rate and its index together, as the state model keeps them;
    // now and then an index and a rate that disagree.
    const uint32_t rate = in.Take<uint32_t>();
    settings.SetRate(rate);
    if ((flags & 1) != 0)
        settings.sampleRateIndex = in.Take<uint8_t>();
    settings.barsDisplay = (flags & 2) != 0;
    settings.relativeDisplay = (flags & 4) != 0;
    settings.absoluteOrigin = (flags & 8) != 0 ? in.Take<int64_t>() : in.Take<int32_t>();
    settings.relativeOffset = in.Take<int32_t>();

    ATempoMap& map = settings.tempoMap;
    map = ATempoMap{};
    map.firstBeat = in.Take<uint32_t>();
    map.sampleRate = (flags & 16) != 0 ? in.Take<uint32_t>() : rate;
    map.count = in.Take<uint8_t>() % 8;
    map.searchHint = in.Take<uint16_t>();
    for (uint16_t i = 0; i < map.count; ++i)
        map.segments[i] = in.Take<TempoSegment>();

    // A window's scale and span around a centre most of the time, any scale
    // and span the rest.
    ARulerFrame frame;
    frame.pictureWidth = 1 + in.Take<uint16_t>() % 8192;
    frame.sampleRate = (flags & 32) != 0 ? in.Take<uint32_t>() : rate;
    if ((flags & 64) == 0) {
        const int32_t zoom = kZoomClosest + in.Take<uint8_t>() % (kZoomWidest - kZoomClosest + 1);
        frame.pixelsPerSample = PixelsPerSampleAt(zoom);
        const int32_t window = frame.pictureWidth / 3 > 0 ? frame.pictureWidth / 3 : 1;
        const ASpan span = SpanAround(in.Take<uint32_t>() + int64_t{in.Take<uint16_t>()} * 65536, frame.sampleRate,
                                      VisibleSeconds(window, frame.sampleRate, frame.pixelsPerSample));
        frame.spanStart = span.start;
        frame.spanEnd = span.end;
    } else {
        frame.pixelsPerSample = in.Take<double>();
        frame.spanStart = in.Take<int64_t>();
        frame.spanEnd = in.Take<int64_t>();
    }

    ACountedWidths widths(in.Take<uint8_t>() % 16);
    std::vector<ARulerTick> ticks;
    ComputeRulerTicks(frame, widths, ticks);

    const std::size_t bound = RulerTickBound(frame.pictureWidth);
    if (ticks.size() > bound)
        __builtin_trap();
    if (widths.calls > LabelsMeasuredBound(frame.pictureWidth))
        __builtin_trap();
    if (!TicksOffThePicture(ticks, frame.pictureWidth, widths).empty())
        __builtin_trap();
    return 0;
}
