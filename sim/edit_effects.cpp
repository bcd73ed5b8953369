/*
 * Applies a finished edit, undo or redo to the project's regions and reports the changes. Progress
 * calls FinishOperation once an operation's time has run out. Edits are built from copying parts,
 * clearing spans, shifting later regions and placing copies; undo and redo swap whole region lists
 * between two stacks. Ranges are half-open, so a region that ends at in or starts at out lies
 * outside.
 */
#include "edit_effects.h"

#include <algorithm>

namespace sim {

namespace {
constexpr uint8_t kUndoCode = 15;
constexpr uint8_t kRedoCode = 16;

bool OnTrack(uint32_t tracks, uint8_t track)
{
    return track < kTrackCount && (tracks >> track & 1) != 0;
}

// The parts of the regions inside [from, to) on the tracks.
std::vector<ARegionData> Clip(const AState& s, uint32_t tracks, uint32_t from, uint32_t to)
{
    std::vector<ARegionData> parts;
    for (const ARegionData& r : s.data.regions) {
        if (!OnTrack(tracks, r.track) || r.End() <= from || r.start >= to)
            continue;
        ARegionData part = r;
        part.start = std::max(r.start, from);
        part.length = std::min(r.End(), to) - part.start;
        // The offset grows by what is cut from the front: a region at 100 with offset 10, clipped
        // from 120, becomes a part at 120 with offset 30.
        part.offset = r.offset + (part.start - r.start);
        parts.push_back(part);
    }
    return parts;
}

// Places the parts with their starts moved from `from` to `to`, over what
// the tracks hold there.
void Place(AState& s, const std::vector<ARegionData>& parts, uint32_t from, uint32_t to, uint32_t length)
{
    for (uint8_t t = 0; t < kTrackCount; ++t)
        for (const ARegionData& p : parts)
            if (p.track == t) {
                // Each target track is cleared once, before any part goes in; clearing per part
                // could wipe a part placed just before. Tracks without a part keep what they hold.
                ClearSpan(s, t, to, to + length);
                break;
            }
    for (ARegionData p : parts) {
        p.start = p.start - from + to;
        // A fresh id, because the original region may still exist and repeats lay the same part
        // down again.
        p.id = s.data.nextRegionId++;
        s.data.regions.push_back(p);
        ReportRegionChange(s, p, 1);
    }
}

// Moves every region of the tracks that starts at or after `at` by delta
// samples; a region across `at` is split there first.
void Shift(AState& s, uint32_t tracks, uint32_t at, int64_t delta)
{
    // Clearing an empty span splits the region across it.
    for (uint8_t t = 0; t < kTrackCount; ++t)
        if (OnTrack(tracks, t))
            ClearSpan(s, t, at, at);
    for (ARegionData& r : s.data.regions)
        if (OnTrack(tracks, r.track) && r.start >= at) {
            const int64_t moved = int64_t(r.start) + delta;
            // Signed 64-bit arithmetic lets a move to the left go below zero before the clamp; the
            // upper bound keeps start plus length within 32 bits.
            r.start = uint32_t(std::clamp<int64_t>(moved, 0, 0xFFFFFFFFll - r.length));
            ReportRegionChange(s, r, 3);
        }
}

// The clipboard's parts on the tracks.
std::vector<ARegionData> ClipboardOn(const AState& s, uint32_t tracks)
{
    std::vector<ARegionData> parts;
    for (const ARegionData& p : s.data.clipboard)
        if (OnTrack(tracks, p.track))
            parts.push_back(p);
    return parts;
}

// How many times an insert or a paste lays the clipboard down.
uint32_t Repeats(const ALongOperation& op)
{
    return std::clamp<uint32_t>(op.count, 1, 99);
}

void ReportAll(AState& s)
{
    ReportRegionChange(s, ARegionData{}, 4);
    for (const ARegionData& r : s.data.regions)
        ReportRegionChange(s, r, 1);
}
} // namespace

void FinishOperation(AState& s, const ALongOperation& op)
{
    AProjectData& data = s.data;
    if (!op.edit) {
        auto& from = op.action == kUndoCode ? data.undo : data.redo;
        auto& to = op.action == kUndoCode ? data.redo : data.undo;
        if (from.empty() || (op.action != kUndoCode && op.action != kRedoCode))
            return;
        to.push_back(data.regions);
        data.regions = from.back();
        from.pop_back();
        ReportAll(s);
        return;
    }
    const uint32_t tracks = op.tracks & 0x00FFFFFF;
    if (op.in >= op.out || tracks == 0)
        return;
    const uint32_t length = op.out - op.in;
    // Taken before anything changes but pushed only after the switch: a copy or an unknown action
    // returns early and leaves undo and redo as they were.
    const std::vector<ARegionData> before = data.regions;
    switch (op.action) {
    case 0:
        data.clipboard = Clip(s, tracks, op.in, op.out);
        data.clipboardStart = op.in;
        data.clipboardLength = length;
        return;
    case 1:
    case 2:
        data.clipboard = Clip(s, tracks, op.in, op.out);
        data.clipboardStart = op.in;
        data.clipboardLength = length;
        for (uint8_t t = 0; t < kTrackCount; ++t)
            if (OnTrack(tracks, t))
                ClearSpan(s, t, op.in, op.out);
        // The range is already empty here, so later regions can slide into it: with in 100 and out
        // 150, a region at 160 lands at 110.
        if (op.action == 1)
            Shift(s, tracks, op.out, -int64_t(length));
        break;
    case 3:
    case 4: {
        const std::vector<ARegionData> parts = ClipboardOn(s, tracks);
        if (op.action == 3)
            Shift(s, tracks, op.position, int64_t(Repeats(op)) * data.clipboardLength);
        for (uint32_t n = 0; n < Repeats(op); ++n)
            Place(s, parts, data.clipboardStart, op.position + n * data.clipboardLength, data.clipboardLength);
        break;
    }
    case 5:
    case 6: {
        // Copied before the source is cleared, and cleared before placing, so source and target
        // may overlap. The clipboard keeps its contents.
        const std::vector<ARegionData> parts = Clip(s, tracks, op.in, op.out);
        for (uint8_t t = 0; t < kTrackCount; ++t)
            if (OnTrack(tracks, t))
                ClearSpan(s, t, op.in, op.out);
        // For 5 the out point lands at the position: length 50 and position 200 give 150, while
        // position 30 gives 0.
        const uint32_t to = op.action == 6 ? op.position : (op.position >= length ? op.position - length : 0);
        Place(s, parts, op.in, to, length);
        break;
    }
    default:
        return;
    }
    data.undo.push_back(before);
    data.redo.clear();
}

} // namespace sim
