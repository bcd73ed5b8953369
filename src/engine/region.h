#pragma once
// One audio region on a track, as the recorder reported it, and the
// waveform overview fetched for it. The fields are read and written under
// the region's own lock; the overview cache is made and destroyed under the
// overview lock taken first (see engine/wave_cache.h).

#include "lock.h"
#include "wave_cache.h"

#include <cstdint>
#include <memory>

// Drawing shades.
constexpr uint8_t kShadeNormal = 0;
constexpr uint8_t kShadeDimmed = 2;

// What a region change says about a region: the template the track
// operations take.
struct ARegionTemplate {
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t offset = 0;
    uint32_t id = 0;
    uint8_t shade = kShadeNormal;
};

class ARegion {
public:
    // Counted into the regions of `overviews`, whose lock makes and
    // destroys the region's overview cache.
    ARegion(const ARegionTemplate& from, AOverviewState& overviews);
    ~ARegion();
    ARegion(const ARegion&) = delete;
    ARegion& operator=(const ARegion&) = delete;

    ALock& Lock() { return lock_; }
    uint32_t Start();
    uint32_t Length();
    uint32_t Offset();
    uint32_t Id();
    uint8_t Shade();
    // Start, length, offset, id and shade together, under one taking of the
    // lock (the lanes read them for every region a strip crosses).
    ARegionTemplate Copy();
    void SetShade(uint8_t shade);
    // Takes the template's id, start, length and offset; the overview goes.
    void Update(const ARegionTemplate& from);

    // A cache whose start and length are the region's, at `resolution`.
    bool HasCacheFor(uint32_t resolution);
    // Makes the cache for `resolution` when there is none (the caller holds
    // the overview lock).
    void EnsureCache(uint32_t track, uint32_t resolution);
    // Makes the cache for `resolution` when there is none and asks for the
    // next blocks at or after `point` (only those that begin before `limit`
    // when one is given, see AWaveCache::UpdateWaveform). True when blocks
    // were asked for.
    bool EnsureWave(uint32_t point, uint32_t track, uint32_t resolution, ADeviceLink* link,
                    uint64_t limit = kWaveNoLimit);
    void DropCache();
    // Whether the cache for `resolution` holds every block (one the total
    // bound left without blocks does not count: it may get them yet).
    bool WaveComplete(uint32_t resolution);
    // `count` points from `position`; zeros without a cache (true then).
    bool ReadWave(uint32_t position, uint32_t count, WavePoint* out);
    // An answer for `block`; without a cache it is dropped.
    bool StoreBlock(uint32_t block, const uint8_t* points, uint32_t pointCount);
    // A request for the cache that will never be answered.
    void AbandonRequest();
    // Received and wanted blocks of the cache (0 and 0 without one).
    void CacheFigures(uint32_t& received, uint32_t& blocks);

private:
    AOverviewState& overviews_;
    ALock lock_;
    uint32_t start_;
    uint32_t length_;
    uint32_t offset_;
    uint32_t id_;
    uint8_t shade_;
    std::unique_ptr<AWaveCache> cache_;
};
