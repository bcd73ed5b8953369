// The recorder's side of the project data: region changes in batches of at
// most 16, locate points, the goto command and track names.
//
// Locate ids: 1 In, 2 Out, 5 project start, 6 project end, 256 + n memory n
// (n = 0 .. 99); GotoLocatePoint also takes 100 (next cue: the first memory
// after the position) and 101 (previous cue). Storing a memory with an
// empty name at position 0, or with 0 as the record's id, deletes it.

#include "sim_command.h"
#include "transport.h"

#include <algorithm>

namespace sim {

namespace {
constexpr uint32_t kBatch = 16;
// Memory n is kept in data.memories under plain n: 256 is added when the points are listed and
// taken off when one is stored, so id 259 is key 3.
constexpr uint32_t kMemoryBase = 256;
constexpr uint32_t kMemories = 100;
constexpr uint32_t kNextCue = 100;
constexpr uint32_t kPreviousCue = 101;

// A record is 1 + 4 * 4 + 1 = 18 bytes with nothing between its fields, so a field added, moved or
// widened here shifts all that follows in the reply.
void PutRegion(AWriter& out, const ARegionChangeData& change)
{
    out.U8(change.region.track);
    out.U32(change.region.start);
    out.U32(change.region.length);
    out.U32(change.region.offset);
    out.U32(change.region.id);
    out.U8(change.kind);
}

// The reply keeps one size whatever is queued: a count, then 16 records, the unused ones written
// from a default ARegionChangeData. With 20 changes queued, one call reports 16 and leaves 4; the
// next reports those 4 and 12 blanks. Reporting a change takes it off the queue.
void GetRegionChanges(AState& s, AExchange& x)
{
    std::deque<ARegionChangeData>& queue = s.data.changes;
    const uint32_t count = uint32_t(std::min<size_t>(queue.size(), kBatch));
    x.out.U32(count);
    for (uint32_t i = 0; i < kBatch; ++i) {
        if (i < count) {
            // front() is a reference into the queue, so the record has to be written before it is
            // popped.
            PutRegion(x.out, queue.front());
            queue.pop_front();
        } else {
            PutRegion(x.out, ARegionChangeData{});
        }
    }
    x.Field("count", count);
    if (!queue.empty())
        s.updateFlags |= kFlagRegions;  // the rest with the next polls
}

struct APoint {
    uint32_t id;
    uint32_t position;
    std::string name;
};

// GetLocatePoint takes the first id that is high enough, so the list has to stay in rising order
// of id; a new fixed point belongs at its place by id. The two cues carry position 0 because
// GotoLocatePoint works out their targets itself.
std::vector<APoint> Points(const AState& s)
{
    std::vector<APoint> points = {{1, s.project.inPoint, "In"},
                                  {2, s.project.outPoint, "Out"},
                                  {5, 0, "Start"},
                                  {6, ProjectEnd(s), "End"},
                                  {kNextCue, 0, "Next Cue"},
                                  {kPreviousCue, 0, "Previous Cue"}};
    for (const auto& [n, memory] : s.data.memories)
        points.push_back({kMemoryBase + n, memory.first, memory.second});
    return points;
}

// Answers with the first point whose id is at least the one asked for, so a caller can walk the
// list by asking for the last id plus 1: 3 gives 5 (Start), 7 gives 100 (Next Cue).
void GetLocatePoint(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    x.Field("id", id);
    for (const APoint& p : Points(s)) {
        if (p.id < id)
            continue;
        x.out.U32(p.id);
        x.out.U32(p.position);
        x.out.Text(p.name, 32);
        x.out.U32(p.id);
        return;
    }
    // 40 is id 4 + position 4 + name 32, so the answer past the last point is as long as a full
    // one, with 0 for both ids.
    x.out.Zeros(40);
    x.out.U32(0);
}

// In, Out and the memories can be stored; another id changes nothing and gives result 1. The
// record is echoed either way.
void SetLocatePoint(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    const uint32_t recordId = x.in.U32();
    const uint32_t position = x.in.U32();
    const std::string name = x.in.Text(32);
    x.Field("id", id);
    x.Field("record", recordId);
    x.Field("position", position);
    x.FieldText("name", name);
    uint32_t result = 0;
    if (id == 1) {
        s.project.inPoint = position;
        s.updateFlags |= kFlagSettings;
    } else if (id == 2) {
        s.project.outPoint = position;
        s.updateFlags |= kFlagSettings;
    } else if (id >= kMemoryBase && id < kMemoryBase + kMemories) {
        // An empty name or a position of 0 alone is a valid memory. Id 258 with a record id,
        // position 0 and name "A" stores memory 2; the same without the name erases it, and
        // erasing a missing memory does nothing.
        if (recordId == 0 || (name.empty() && position == 0))
            s.data.memories.erase(id - kMemoryBase);
        else
            s.data.memories[id - kMemoryBase] = {position, name};
    } else {
        result = 1;
    }
    if (result == 0)
        s.updateFlags |= kFlagLocatePoints;
    x.out.U32(recordId);
    x.out.U32(position);
    x.out.Text(name, 32);
    x.out.U32(result);
}

void GotoLocatePoint(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    x.Field("id", id);
    Advance(s);
    const uint32_t now = s.transport.position;
    const std::vector<APoint> points = Points(s);
    bool found = false;
    uint32_t target = 0;
    if (id == kNextCue || id == kPreviousCue) {
        for (const APoint& p : points) {
            if (p.id < kMemoryBase)
                continue;
            // Keeps the nearest cue strictly beyond the position. From 500 with memories at 900,
            // 700 and 500, the next cue is first 900, then 700 as the smaller; 500 itself does not
            // fit, so repeated calls move on.
            const bool fits = id == kNextCue ? p.position > now && (!found || p.position < target)
                                             : p.position < now && (!found || p.position > target);
            if (fits) {
                target = p.position;
                found = true;
            }
        }
    } else {
        for (const APoint& p : points)
            if (p.id == id) {
                target = p.position;
                found = true;
            }
    }
    // An unknown id, or no cue on that side, leaves the transport alone and answers 1.
    if (found)
        Locate(s, target);
    x.out.U32(found ? 0 : 1);
}

void GetTrackName(AState& s, AExchange& x)
{
    const uint32_t track = x.in.U32();
    x.Field("track", track);
    if (s.data.behaviour.namesUnavailable) {
        x.out.Zeros(17);
        x.out.U32(0xFFFFFFFFu);
        return;
    }
    // A track out of range gets an empty name and slot 0, unlike unavailable names, which answer
    // 0xFFFFFFFF. The name field takes 17 bytes in both replies.
    x.out.Text(track < kTrackCount ? s.data.trackNames[track] : std::string(), 17);
    x.out.U32(track < kTrackCount ? s.data.firstNameSlot + track : 0);
}

// The sizes are the sums of what the functions read: 44 is three 4-byte numbers and a 32-byte
// name. ARecorder::Answer compares them before it calls, so the functions read without checking;
// change both together.
const ACommand kCommands[] = {
    {0x50, "GetRegionChanges", 0, GetRegionChanges},
    {0x72, "GetLocatePoint", 4, GetLocatePoint},
    {0x73, "SetLocatePoint", 44, SetLocatePoint},
    {0x75, "GotoLocatePoint", 4, GotoLocatePoint},
    {0x7B, "GetTrackName", 4, GetTrackName},
};
} // namespace

const AFamily kProjectFamily = {"project", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim
