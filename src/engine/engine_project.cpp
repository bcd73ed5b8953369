// The engine's copy of the project: region changes, locate points and track
// names, each read when the recorder's update flags name it.

#include "debug_print.h"
#include "engine.h"
#include "project_commands.h"

#include <cstring>

namespace {
// Full batches read in one go (4,096 changes) before the cycle moves on.
constexpr uint32_t kRegionBatchesPerRead = 256;
}  // namespace

uint32_t AEngine::StoreLocatePoint(const ALocatePoint& point)
{
    ALocatePointRecord record;
    record.id = point.id;
    record.position = point.position;
    std::memcpy(record.name, point.name.data(), point.name.size() < kLocateNameLength ? point.name.size()
                                                                                      : kLocateNameLength);
    return SetLocatePoint(point.id, record, &link_);
}

uint32_t AEngine::LocateToPoint(const ALocatePoint& point)
{
    return GotoLocatePoint(point.id, &link_);
}

void AEngine::CopyLocatePoints(std::vector<ALocatePoint>& target)
{
    ALockGuard guard(lock_);
    target = locatePoints_;
}

bool AEngine::ReadRegionChanges(bool* more)
{
    // A reply carries at most sixteen changes, and the recorder flags the
    // rest with its next poll. Waiting for that poll made a big project
    // take 2.5 ms a region: the batches are read back to back while each
    // comes full, up to a bound per cycle, so a recorder that never stops
    // sending leaves the cycle its other reads.
    bool cleared = false;
    uint32_t applied = 0;
    if (more != nullptr)
        *more = false;
    for (uint32_t batch = 0;; ++batch) {
        if (batch == kRegionBatchesPerRead) {
            if (more != nullptr)
                *more = true;
            break;
        }
        const uint32_t count = ApplyRegionBatch(cleared);
        applied += count;
        // A short batch was the last; a reply that did not answer has
        // ended the session.
        if (count < kRegionChangesPerReply || !link_.IsOpen())
            break;
    }
    if (applied == 0 && !cleared)
        return false;
    ALockGuard guard(lock_);
    if (cleared)
        changes_.NotifyChange(ChangeRegionsCleared, true);
    changes_.NotifyChange(ChangeRegions, true);
    changes_.NotifyChange(ChangeWaveData, true);
    changes_.ClearChangeForAll(ChangeWavesComplete);
    return true;
}

uint32_t AEngine::ApplyRegionBatch(bool& cleared)
{
    RegionChange changes[kRegionChangesPerReply];
    const uint32_t count = GetRegionChanges(changes, &link_);
    uint32_t added = 0;  // tracks with new regions
    for (uint32_t i = 0; i < count; ++i) {
        const RegionChange& change = changes[i];
        if (change.kind == kRegionChangeClearAll) {
            tracks_.RemoveAllRegions();
            cleared = true;
            continue;
        }
        ATrack* track = tracks_.Track(change.track);  // null for a track beyond the table
        if (track == nullptr)
            continue;
        ARegionTemplate region;
        region.id = change.id;
        region.start = change.start;
        region.length = change.length;
        region.offset = change.offset;
        switch (change.kind) {
        case kRegionChangeAdd:
            // Shaded after the batch: shading every region of the track at
            // each add made a big project's arrival quadratic.
            track->AddRegion(region);
            added |= 1u << change.track;
            break;
        case kRegionChangeRemove:
            track->RemoveRegion(region);
            break;
        case kRegionChangeUpdate:
            track->UpdateRegion(region);
            break;
        default:
            break;
        }
    }
    for (uint32_t t = 0; t < tracks_.Count(); ++t)
        if ((added & (1u << t)) != 0)
            tracks_.Track(t)->SetShade(state_.IsTrackActive(t) ? kShadeNormal : kShadeDimmed);
    return count;
}

bool AEngine::ReadLocatePoints()
{
    // The list is read without the engine's lock, which the window's
    // threads take for their change bits and copies (a slow reply must not
    // hold them up), and then put in place at once, so that a copy never
    // sees it half rebuilt.
    std::vector<ALocatePoint> points;
    for (uint32_t id = kLocateInId; id < kLocateIdLimit;) {
        ALocatePointRecord record;
        bool answered = false;
        const uint32_t found = GetLocatePoint(id, record, &link_, &answered);
        if (!answered)
            return false;
        // The recorder answers the first point at or after the id asked for;
        // an answer below it would ask the same ids forever.
        if (found == kNoLocatePoint || found == kNoLocatePointFill || found < id)
            break;
        points.emplace_back(found, record.position, record.name, this);
        if (found >= kLocateIdLimit - 1)
            break;
        id = found + 1;
    }
    ALockGuard guard(lock_);
    locatePoints_.swap(points);
    changes_.NotifyChange(ChangeLocatePoints, true);
    return true;
}

void AEngine::FollowInOut()
{
    // A new In or Out comes with the settings, and the recorder does not
    // name its locate points changed for it: the list's two would keep the
    // old times, and a drag of a flag drawn at the new one would find none.
    const uint32_t in = state_.InPoint();
    const uint32_t out = state_.OutPoint();
    ALockGuard guard(lock_);
    bool changed = false;
    for (ALocatePoint& point : locatePoints_) {
        const uint32_t wanted = point.id == kLocateInId ? in : point.id == kLocateOutId ? out : point.position;
        changed = changed || wanted != point.position;
        point.position = wanted;
    }
    changes_.NotifyChange(ChangeLocatePoints, changed);
}

bool AEngine::ReadTrackNames()
{
    // Read first, then put in place: a reply that did not answer leaves
    // the names as they were.
    std::string names[ANameTable::kTracks];
    uint32_t slots[ANameTable::kTracks] = {};
    uint32_t count = 0;
    for (; count < ANameTable::kTracks; ++count) {
        bool answered = false;
        const uint32_t slot = GetTrackName(count, names[count], &link_, &answered);
        if (!answered)
            return false;
        if (slot == kTrackNamesUnavailable) {
            DebugPrint("************* Cannot get Qtrack names - come back later\n");
            break;
        }
        std::string& name = names[count];
        const size_t end = name.find_last_not_of(' ');
        name.erase(end == std::string::npos ? 0 : end + 1);
        slots[count] = slot;
    }
    uint16_t mapping[ANameTable::kTracks] = {};
    for (uint32_t i = 0; i < count; ++i) {
        {
            ALockGuard guard(state_.Lock());
            state_.Names().SetName(slots[i], names[i]);
        }
        if (ATrack* track = tracks_.Track(i))
            track->SetName(names[i]);
        mapping[i] = static_cast<uint16_t>(slots[i] & 0xFFFF);
    }
    {
        ALockGuard guard(state_.Lock());
        state_.Names().SetMapping(mapping);
    }
    if (count > 0) {
        ALockGuard guard(lock_);
        changes_.NotifyChange(ChangeTrackNames, true);
    }
    return true;
}
