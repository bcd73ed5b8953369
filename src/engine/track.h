#pragma once
// One of the recorder's 24 tracks as the engine mirrors it: its name, its
// regions sorted by start and, while it records, the span being recorded.
// Every field is read and written under the track's own lock, which comes
// after the state model's lock and before the overview lock, a region's and
// the engine's. Readers that walk the regions by index hold the track's
// lock around the walk.

#include "lock.h"
#include "region.h"
#include "device_link.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

struct ARecordingSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    bool recording = false;
};

class ATrack {
public:
    // The regions count into `overviews` and keep their caches under its lock.
    explicit ATrack(AOverviewState& overviews) : overviews_(overviews) {}
    ATrack(const ATrack&) = delete;
    ATrack& operator=(const ATrack&) = delete;

    ALock& Lock() { return lock_; }

    // Stores the number and, while the track has no name, names it
    // "TRACK %2u" after it.
    void SetNumber(uint8_t number);
    uint8_t Number();
    std::string Name();
    void SetName(const std::string& name);

    // Recording began on this track at `position`.
    void StartRecording(uint32_t position);
    // Recording ended on this track at `position`.
    void StopRecording(uint32_t position);
    ARecordingSpan RecordingSpan();

    // False when a region with the template's id exists; otherwise a new
    // region goes after the last one that starts at or before it.
    bool AddRegion(const ARegionTemplate& from);
    // False when no region has the template's id.
    bool RemoveRegion(const ARegionTemplate& from);
    // Adds a region of an unknown id; keeps the place of one whose start
    // stays (its overview goes) and re-sorts one whose start moved.
    bool UpdateRegion(const ARegionTemplate& from);
    void RemoveAllRegions();
    void SetShade(uint8_t shade);
    void DropWaveCaches();
    // The index of the region that covers `position`, or -1.
    int32_t FindRegionAt(uint32_t position);
    uint32_t RegionCount();
    // Null beyond the count. Valid while the caller holds the track's lock.
    ARegion* Region(uint32_t index);
    // Asks the regions in order for overview blocks at or after `point`
    // (and before `limit`); true at the first that asked for some.
    bool RequestWave(uint32_t point, uint32_t resolution, ADeviceLink* link, uint64_t limit = kWaveNoLimit);
    // Gives every region its cache for `resolution`.
    void EnsureCaches(uint32_t resolution);

private:
    // The index of the region with `id`, or -1; under the lock.
    int32_t IndexOf(uint32_t id);
    // Where a search for blocks at or after `point` may begin: past the
    // regions that end before it, and past those an earlier search from
    // the same point found complete. Under the lock.
    size_t FirstToAsk(uint32_t point, uint32_t resolution);
    // The regions changed: every search starts over.
    void ForgetSearches();

    // What a search from `point` at `resolution` found: the regions from
    // where it began up to `index` are complete.
    struct ASearchHint {
        bool valid = false;
        uint32_t point = 0;
        uint32_t resolution = 0;
        size_t index = 0;
    };
    // The fetch searches from two points: the screen's start and 0.
    static constexpr size_t kSearchHints = 2;

    AOverviewState& overviews_;
    ALock lock_;
    std::vector<std::unique_ptr<ARegion>> regions_;
    std::unordered_set<uint32_t> ids_;  // of the regions above
    std::string name_;
    ARecordingSpan span_;
    uint8_t number_ = 0;
    // The longest region ever held since the track was last emptied: no
    // region that starts before `point` - longest reaches `point`.
    uint32_t longest_ = 0;
    ASearchHint hints_[kSearchHints];
    size_t nextHint_ = 0;
};

class ATrackTable {
public:
    static constexpr uint32_t kTrackCount = 24;

    ATrackTable() = default;
    ATrackTable(const ATrackTable&) = delete;
    ATrackTable& operator=(const ATrackTable&) = delete;

    // Makes n tracks numbered 0 .. n - 1; fails when tracks exist or n is 0.
    bool Create(uint32_t n);
    void DestroyAll();

    uint32_t Count() const { return count_; }
    // Null for an index at or beyond the count.
    ATrack* Track(uint32_t index) { return index < count_ ? tracks_[index].get() : nullptr; }
    // The overview fetch's state of these tracks' regions.
    AOverviewState& Overviews() { return overviews_; }

    void RemoveAllRegions();
    void DropWaveCaches();
    // Asks the tracks in turn, from the one after the last asked, for
    // overview blocks at or after `point` (and before `limit`); true at the
    // first that asked for some. Only the overview fetch calls it.
    bool RequestWave(uint32_t point, uint32_t resolution, ADeviceLink* link, uint64_t limit = kWaveNoLimit);
    // Gives every region its cache for `resolution`, so that the requests
    // may begin (they wait for every region's) before the fetch reaches
    // the regions off the screen.
    void EnsureCaches(uint32_t resolution);

private:
    // Made first and destroyed last: every region and cache counts into it.
    AOverviewState overviews_;
    std::vector<std::unique_ptr<ATrack>> tracks_;
    uint32_t count_ = 0;
    uint32_t cursor_ = 0;  // round robin of the overview fetch
};
