#include "project_data.h"

#include "sim_state.h"

#include <algorithm>
#include <cmath>

namespace sim {

void ReportRegionChange(AState& state, const ARegionData& region, uint8_t kind)
{
    state.data.changes.push_back({region, kind});
    state.updateFlags |= kFlagRegions;
}

void AnnounceProject(AState& state)
{
    AProjectData& data = state.data;
    // Changes still queued are superseded by the full list. The clear (kind 4) has to come first,
    // or it would wipe the regions added after it: two regions queue 4, 1, 1.
    data.changes.clear();
    ReportRegionChange(state, ARegionData{}, 4);
    for (const ARegionData& r : data.regions)
        ReportRegionChange(state, r, 1);
    state.updateFlags |= kFlagLocatePoints | kFlagTrackNames | kFlagTempoMap;
}

uint32_t ProjectEnd(const AState& state)
{
    uint32_t end = 0;
    for (const ARegionData& r : state.data.regions)
        end = std::max(end, r.End());
    return end;
}

void ClearSpan(AState& state, uint8_t track, uint32_t from, uint32_t to)
{
    std::vector<ARegionData>& regions = state.data.regions;
    // New tails wait here because a push_back into regions during the walk could invalidate the
    // iterator and r.
    std::vector<ARegionData> added;
    for (auto it = regions.begin(); it != regions.end();) {
        ARegionData& r = *it;
        if (r.track != track || r.End() <= from || r.start >= to) {
            ++it;
            continue;
        }
        if (r.start >= from && r.End() <= to) {
            // Reported before the erase, while r still refers to this region.
            ReportRegionChange(state, r, 2);
            it = regions.erase(it);
            continue;
        }
        // Clearing [40, 60) from a region at 0 of length 100 and offset 0 leaves a head of length
        // 40 and a tail at 60 with length 40 and offset 60. The tail is worked out first, as it
        // needs the region's old end.
        if (r.start < from && r.End() > to) {
            // Split: the head stays in place, the tail becomes a new region.
            ARegionData tail = r;
            tail.id = state.data.nextRegionId++;
            tail.start = to;
            tail.length = r.End() - to;
            tail.offset = r.offset + (to - r.start);
            added.push_back(tail);
            r.length = from - r.start;
        } else if (r.start < from) {
            r.length = from - r.start;
        } else {
            const uint32_t cut = to - r.start;
            r.start = to;
            r.length -= cut;
            // The offset moves with the start, so the remaining audio keeps its place in time.
            r.offset += cut;
        }
        ReportRegionChange(state, r, 3);
        ++it;
    }
    for (const ARegionData& r : added) {
        regions.push_back(r);
        ReportRegionChange(state, r, 1);
    }
}

// Compares the new letter with the state still held in the transport, so it must be called before
// that state is overwritten and with the position up to date.
void NoteMotion(AState& state, char letter)
{
    const bool wasRecording = state.transport.state == 'R';
    const bool recording = letter == 'R';
    AProjectData& data = state.data;
    if (recording && !wasRecording) {
        data.takeStart = state.transport.position;
        // The tracks are fixed when the take begins, so arming changes during it have no effect;
        // the mask keeps the 24 track bits.
        data.takeTracks = state.project.armed & 0x00FFFFFF;
        return;
    }
    if (!wasRecording || recording)
        return;
    const uint32_t from = data.takeStart, to = state.transport.position;
    // A take that ends at or before its start leaves no region and clears nothing.
    if (to <= from)
        return;
    for (uint8_t t = 0; t < kTrackCount; ++t) {
        if ((data.takeTracks >> t & 1) == 0)
            continue;
        // The span is cleared before the take is added, or the take itself would be removed.
        ClearSpan(state, t, from, to);
        ARegionData take;
        take.track = t;
        take.start = from;
        take.length = to - from;
        take.offset = 0;
        take.id = data.nextRegionId++;
        data.regions.push_back(take);
        ReportRegionChange(state, take, 1);
    }
}

namespace {

// The point of region `r` (on `track`, which holds `sample`).
void RegionPoint(const AState& state, const ARegionData& r, uint8_t track, uint64_t sample, uint32_t step,
                 uint8_t& upper, uint8_t& lower)
{
    // Notes of about half a second that decay, under a slow swell; each
    // region's audio depends on its source position, so a trimmed region
    // still shows the same audio where it was.
    const double rate = state.project.sampleRate != 0 ? state.project.sampleRate : 48000;
    const double t = double(r.offset + (sample - r.start)) / rate;
    const double note = std::fmod(t * (1.6 + 0.15 * (track % 5)) + 0.37 * (r.id % 7), 1.0);
    const double swell = 0.55 + 0.45 * std::sin(t * 0.9 + track);
    const double level = std::min(1.0, (0.1 + 0.9 * std::exp(-4.0 * note)) * swell * (step >= 64 ? 1.0 : 0.9));
    upper = uint8_t(128 + std::lround(level * 127));
    lower = uint8_t(128 - std::lround(level * 127));
}

// The first region of `regions` on `track` that holds `sample`, or null.
template <typename Regions>
const ARegionData* RegionAt(const Regions& regions, uint8_t track, uint64_t sample)
{
    for (const ARegionData& r : regions)
        if (r.track == track && sample >= r.start && sample < r.End())
            return &r;
    return nullptr;
}

} // namespace

void OverviewPoint(const AState& state, uint8_t track, uint64_t sample, uint32_t step, uint8_t& upper,
                   uint8_t& lower)
{
    upper = lower = 128;
    if (const ARegionData* r = RegionAt(state.data.regions, track, sample))
        RegionPoint(state, *r, track, sample, step, upper, lower);
}

void OverviewPoints(const AState& state, uint8_t track, uint64_t position, uint32_t step, uint32_t count,
                    uint8_t* pairs)
{
    // The regions the block can meet, in their project order, so that the
    // first holding a point is the one OverviewPoint finds: a big project
    // is not searched whole for every point.
    const uint64_t end = position + uint64_t(count) * step;
    std::vector<ARegionData> near;
    for (const ARegionData& r : state.data.regions)
        if (r.track == track && r.start < end && r.End() > position)
            near.push_back(r);
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t sample = position + uint64_t(i) * step;
        pairs[2 * i] = pairs[2 * i + 1] = 128;
        if (const ARegionData* r = RegionAt(near, track, sample))
            RegionPoint(state, *r, track, sample, step, pairs[2 * i], pairs[2 * i + 1]);
    }
}

} // namespace sim
