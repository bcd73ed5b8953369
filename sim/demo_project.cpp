// The demo project loaded at start: a few regions of different lengths on
// every track, some of them with gaps between, memories with names, and
// track names as the recorder stores them (padded with spaces).

#include "project_data.h"

namespace sim {

namespace {
const char* const kNames[kTrackCount] = {
    "Kick", "Snare", "Hat", "Tom 1", "Tom 2", "Overhead L", "Overhead R", "Room", "Bass DI", "Bass Amp", "Guitar 1",
    "Guitar 2", "Keys L", "Keys R", "Organ", "Pad", "Lead Vox", "Vox Double", "Backing 1", "Backing 2", "Perc",
    "Shaker", "FX", "Click"};
} // namespace

AProjectData DemoProjectData(uint32_t rate)
{
    AProjectData data;
    // A small linear congruential sequence: the same project every time.
    uint32_t seed = 0x5EED;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (uint32_t t = 0; t < kTrackCount; ++t) {
        uint32_t at = rate * next(3) + rate / 4 * next(4);
        const uint32_t count = 2 + next(3);
        for (uint32_t k = 0; k < count; ++k) {
            ARegionData r;
            r.track = uint8_t(t);
            r.start = at;
            r.length = rate * (2 + next(7)) + rate / 10 * next(10);
            r.offset = rate * next(20);
            r.id = data.nextRegionId++;
            data.regions.push_back(r);
            // Some regions follow on directly, others after a gap.
            at = r.End() + (next(2) == 0 ? 0 : rate / 2 * (1 + next(6)));
        }
        data.trackNames[t] = std::string(kNames[t]) + std::string(16 - std::string(kNames[t]).size(), ' ');
    }
    data.memories[0] = {rate * 2, "Intro"};
    data.memories[1] = {rate * 8, "Verse 1"};
    data.memories[3] = {rate * 16, "Chorus"};
    data.memories[7] = {rate * 24, "Bridge"};
    data.memories[12] = {rate * 30, ""};
    return data;
}

} // namespace sim
