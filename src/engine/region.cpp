/*
 * Keeps one region's fields and the life of its overview cache. The fetch enters through
 * EnsureWave, which makes a matching cache by way of EnsureCache and lets it send requests;
 * answers come back through StoreBlock, and DropCache ends the cache. Methods call one another
 * with the region's lock held, so ALock must let its holder take it again.
 */
#include "region.h"

#include <cstring>

ARegion::ARegion(const ARegionTemplate& from, AOverviewState& overviews)
    : overviews_(overviews), start_(from.start), length_(from.length), offset_(from.offset), id_(from.id),
      shade_(from.shade)
{
    overviews_.regionCount.fetch_add(1);
}

ARegion::~ARegion()
{
    // Left to the member's own destruction, the cache would go without the overview lock, yet its
    // destructor edits the shared request ring.
    DropCache();
    overviews_.regionCount.fetch_sub(1);
}

uint32_t ARegion::Start()
{
    return LockedCopy(lock_, start_);
}

uint32_t ARegion::Length()
{
    return LockedCopy(lock_, length_);
}

uint32_t ARegion::Offset()
{
    return LockedCopy(lock_, offset_);
}

uint32_t ARegion::Id()
{
    return LockedCopy(lock_, id_);
}

uint8_t ARegion::Shade()
{
    return LockedCopy(lock_, shade_);
}

ARegionTemplate ARegion::Copy()
{
    ALockGuard guard(lock_);
    return ARegionTemplate{start_, length_, offset_, id_, shade_};
}

void ARegion::SetShade(uint8_t shade)
{
    ALockGuard guard(lock_);
    shade_ = shade;
}

void ARegion::Update(const ARegionTemplate& from)
{
    {
        ALockGuard guard(lock_);
        id_ = from.id;
        start_ = from.start;
        length_ = from.length;
        offset_ = from.offset;
    }
    // Runs after the block has released the region's lock, since DropCache takes the overview lock
    // first. HasCacheFor alone would miss a change of only id or offset: start and length would
    // still match.
    DropCache();
}

bool ARegion::HasCacheFor(uint32_t resolution)
{
    ALockGuard guard(lock_);
    return cache_ != nullptr && cache_->Start() == start_ && cache_->Length() == length_ &&
           cache_->Resolution() == resolution;
}

void ARegion::EnsureCache(uint32_t track, uint32_t resolution)
{
    ALockGuard guard(lock_);
    // A cache the total bound left without blocks is made again once there
    // is room (other caches went, or a wider zoom made them smaller).
    const bool wantsOverview = id_ != 0 && length_ != 0;
    const bool roomMade = cache_ != nullptr && cache_->OverBound() && AWaveCache::Fits(overviews_, length_, resolution);
    if (!HasCacheFor(resolution) || roomMade) {
        // A region the recorder gives no overview (id or length 0) still gets
        // a cache, one without blocks: requests start only once every region
        // has a cache, and such a region would otherwise hold back all.
        cache_.reset();
        // The old cache has left blocksWanted by now, so the constructor's room check does not
        // count its blocks against the new one.
        cache_ = std::make_unique<AWaveCache>(overviews_, *this, start_, length_, track, resolution, wantsOverview);
    }
}

bool ARegion::EnsureWave(uint32_t point, uint32_t track, uint32_t resolution, ADeviceLink* link, uint64_t limit)
{
    AOverviewState& overviews = overviews_;
    ALockGuard overviewGuard(overviews.lock);
    ALockGuard guard(lock_);
    EnsureCache(track, resolution);
    // With 10 blocks, 7 received and 3 in flight, nothing is left to ask; a cache without blocks
    // gives 0 + 0 == 0 and is passed over too.
    if (cache_->InFlight() + cache_->Received() != cache_->Blocks() &&
        overviews.regionCount.load() == overviews.cacheCount.load())
        return cache_->UpdateWaveform(point, link, limit);
    return false;
}

bool ARegion::WaveComplete(uint32_t resolution)
{
    ALockGuard guard(lock_);
    return HasCacheFor(resolution) && !cache_->OverBound() && cache_->Complete();
}

void ARegion::DropCache()
{
    // FetchAnswer holds the overview lock when it calls StoreBlock, so taking the region's lock
    // first here could deadlock with it.
    ALockGuard overviewGuard(overviews_.lock);
    ALockGuard guard(lock_);
    cache_.reset();
}

bool ARegion::ReadWave(uint32_t position, uint32_t count, WavePoint* out)
{
    ALockGuard guard(lock_);
    if (cache_ == nullptr) {
        std::memset(static_cast<void*>(out), 0, sizeof(WavePoint) * count);
        return true;
    }
    // False when no blocks are allocated or they end before `count` points; the unfilled rest
    // stays zero.
    return cache_->ReadWave(position, count, out);
}

bool ARegion::StoreBlock(uint32_t block, const uint8_t* points, uint32_t pointCount)
{
    ALockGuard guard(lock_);
    return cache_ == nullptr || cache_->StoreBlock(block, points, pointCount);
}

void ARegion::AbandonRequest()
{
    ALockGuard guard(lock_);
    if (cache_ != nullptr)
        cache_->AbandonRequest();
}

void ARegion::CacheFigures(uint32_t& received, uint32_t& blocks)
{
    ALockGuard guard(lock_);
    received = cache_ ? cache_->Received() : 0;
    blocks = cache_ ? cache_->Blocks() : 0;
}
