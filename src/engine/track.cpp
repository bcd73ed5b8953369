/*
 * Keeps each track's regions sorted by start and spreads the overview fetch over them.
 * ATrackTable::RequestWave goes round the tracks, ATrack::RequestWave walks one track's regions,
 * and ARegion::EnsureWave sends the requests. The id set, the longest length and the search hints
 * shorten those walks, so code that changes the region list must keep them in step with it.
 * EnsureCaches should run over the whole table early, because requests wait until the region and
 * cache counts agree.
 */
#include "track.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr size_t kRegionGrowth = 16;
}

void ATrack::SetNumber(uint8_t number)
{
    ALockGuard guard(lock_);
    number_ = number;
    // Number 7 gives "TRACK  7" and 12 gives "TRACK 12". A later change of number leaves the name
    // as it is.
    if (name_.empty()) {
        char name[16];
        std::snprintf(name, sizeof name, "TRACK %2u", static_cast<unsigned>(number));
        name_ = name;
    }
}

uint8_t ATrack::Number()
{
    return LockedCopy(lock_, number_);
}

std::string ATrack::Name()
{
    return LockedCopy(lock_, name_);
}

void ATrack::SetName(const std::string& name)
{
    ALockGuard guard(lock_);
    name_ = name;
}

void ATrack::StartRecording(uint32_t position)
{
    ALockGuard guard(lock_);
    span_.start = position;
    // Nothing moves the end while recording runs: the span stays empty until StopRecording sets
    // it.
    span_.end = position;
    span_.recording = true;
}

void ATrack::StopRecording(uint32_t position)
{
    ALockGuard guard(lock_);
    span_.end = position;
    span_.recording = false;
}

ARecordingSpan ATrack::RecordingSpan()
{
    return LockedCopy(lock_, span_);
}

// Relies on ids_ naming exactly the regions held: an id missing there would let AddRegion take a
// duplicate.
int32_t ATrack::IndexOf(uint32_t id)
{
    // A big project's regions arrive by the thousand: a new id is told at
    // once, not by a walk over every region the track holds.
    if (ids_.count(id) == 0)
        return -1;
    for (size_t i = 0; i < regions_.size(); ++i)
        if (regions_[i]->Id() == id)
            return static_cast<int32_t>(i);
    return -1;
}

bool ATrack::AddRegion(const ARegionTemplate& from)
{
    ALockGuard guard(lock_);
    if (IndexOf(from.id) >= 0)
        return false;
    size_t at = regions_.size();
    // Walks back from the end, so regions arriving in order cost one comparison. With starts 0,
    // 100, 100, 300, a new 100 goes to index 3, behind its equals.
    while (at > 0 && regions_[at - 1]->Start() > from.start)
        --at;
    if (regions_.size() == regions_.capacity())
        regions_.reserve(regions_.size() + kRegionGrowth);
    regions_.insert(regions_.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<ARegion>(from, overviews_));
    ids_.insert(from.id);
    longest_ = std::max(longest_, from.length);
    ForgetSearches();
    return true;
}

bool ATrack::RemoveRegion(const ARegionTemplate& from)
{
    ALockGuard guard(lock_);
    const int32_t index = IndexOf(from.id);
    if (index < 0)
        return false;
    regions_.erase(regions_.begin() + index);
    // longest_ is left alone: too large a value only makes FirstToAsk begin earlier, while too
    // small a one would skip regions that still reach the point.
    ids_.erase(from.id);
    ForgetSearches();
    return true;
}

bool ATrack::UpdateRegion(const ARegionTemplate& from)
{
    ALockGuard guard(lock_);
    const int32_t index = IndexOf(from.id);
    if (index < 0)
        return AddRegion(from);
    ARegion& region = *regions_[static_cast<size_t>(index)];
    // With the same start the sort order holds, so the region object can stay and only its
    // contents change.
    if (region.Start() == from.start) {
        region.Update(from);
        longest_ = std::max(longest_, from.length);
        ForgetSearches();
        return true;
    }
    // The region keeps its shade when it moves.
    ARegionTemplate moved = from;
    moved.shade = region.Shade();
    // The old entry and its id must go first, or AddRegion would refuse the id as a duplicate.
    // This destroys the region, which is why its shade was copied before; the moved one is a new
    // object.
    regions_.erase(regions_.begin() + index);
    ids_.erase(from.id);
    return AddRegion(moved);
}

void ATrack::RemoveAllRegions()
{
    ALockGuard guard(lock_);
    regions_.clear();
    ids_.clear();
    longest_ = 0;
    ForgetSearches();
}

void ATrack::SetShade(uint8_t shade)
{
    ALockGuard guard(lock_);
    for (auto& region : regions_)
        region->SetShade(shade);
}

void ATrack::DropWaveCaches()
{
    ALockGuard guard(lock_);
    for (auto& region : regions_)
        region->DropCache();
    // The hints vouch for complete overviews, which are gone now; a kept hint would make the next
    // search skip these regions.
    ForgetSearches();
}

void ATrack::ForgetSearches()
{
    for (ASearchHint& hint : hints_)
        hint.valid = false;
}

size_t ATrack::FirstToAsk(uint32_t point, uint32_t resolution)
{
    // With point 1000 and a longest region of 300, reach is 700: a region starting at 699 ends by
    // 999 and can be skipped. The binary search depends on the sort by start.
    const uint64_t reach = point > longest_ ? point - longest_ : 0;
    const auto first = std::partition_point(regions_.begin(), regions_.end(),
                                            [&](const std::unique_ptr<ARegion>& r) { return r->Start() < reach; });
    size_t index = static_cast<size_t>(first - regions_.begin());
    for (const ASearchHint& hint : hints_)
        if (hint.valid && hint.point == point && hint.resolution == resolution && hint.index > index)
            index = hint.index;
    return index;
}

int32_t ATrack::FindRegionAt(uint32_t position)
{
    ALockGuard guard(lock_);
    if (regions_.empty())
        return -1;
    // The last sample of a region, in 64 bits: a start and length from the
    // recorder may pass the end of the 32-bit range, and an empty region
    // ends before it starts.
    auto last = [](ARegion& r) { return int64_t(r.Start()) + r.Length() - 1; };
    const int64_t at = position;
    size_t i = 0;
    // Stops at the first region whose last sample reaches the position, or at the last region. If
    // that one starts after the position, so do those behind it, and -1 is right. Start 100 and
    // length 50 cover 100 to 149.
    while (i + 1 < regions_.size() && last(*regions_[i]) < at)
        ++i;
    ARegion& region = *regions_[i];
    return region.Start() <= position && at <= last(region) ? static_cast<int32_t>(i) : -1;
}

uint32_t ATrack::RegionCount()
{
    ALockGuard guard(lock_);
    return static_cast<uint32_t>(regions_.size());
}

ARegion* ATrack::Region(uint32_t index)
{
    ALockGuard guard(lock_);
    return index < regions_.size() ? regions_[index].get() : nullptr;
}

bool ATrack::RequestWave(uint32_t point, uint32_t resolution, ADeviceLink* link, uint64_t limit)
{
    ALockGuard guard(lock_);
    // A big project's regions are walked from where the work is, not from
    // the first, whose overviews are long complete, every time.
    const size_t begin = FirstToAsk(point, resolution);
    // A search with a limit leaves no hint, since it does not test its regions for completeness.
    bool leadingComplete = limit == kWaveNoLimit;
    size_t completeUpTo = begin;
    bool found = false;
    for (size_t i = begin; i < regions_.size(); ++i) {
        ARegion& region = *regions_[i];
        // Sorted by start: the rest lie beyond the span too.
        if (limit != kWaveNoLimit && region.Start() >= limit)
            break;
        // Only an unbroken run of complete regions may go into the hint. Beginning at 4 with 4 and
        // 5 complete and 6 not, completeUpTo becomes 6, and the next search from this point begins
        // there.
        if (leadingComplete && region.WaveComplete(resolution)) {
            completeUpTo = i + 1;
            continue;
        }
        leadingComplete = false;
        if (region.EnsureWave(point, number_, resolution, link, limit)) {
            found = true;
            break;
        }
    }
    if (completeUpTo > begin) {
        ASearchHint* hint = nullptr;
        for (ASearchHint& h : hints_)
            if (h.valid && h.point == point && h.resolution == resolution)
                hint = &h;
        // A hint for the same point and resolution is overwritten, and its index only grows
        // because the walk began at or past it. Otherwise the slots are reused in turn.
        if (hint == nullptr) {
            hint = &hints_[nextHint_];
            nextHint_ = (nextHint_ + 1) % kSearchHints;
        }
        *hint = {true, point, resolution, completeUpTo};
    }
    return found;
}

void ATrack::EnsureCaches(uint32_t resolution)
{
    ALockGuard guard(lock_);
    // ARegion::EnsureCache expects this lock to be held; it is taken after the track's, as in
    // RequestWave.
    ALockGuard overviewGuard(overviews_.lock);
    for (auto& region : regions_)
        region->EnsureCache(number_, resolution);
}

bool ATrackTable::Create(uint32_t n)
{
    if (count_ != 0 || n == 0)
        return false;
    tracks_.clear();
    for (uint32_t i = 0; i < n; ++i) {
        tracks_.push_back(std::make_unique<ATrack>(overviews_));
        tracks_.back()->SetNumber(static_cast<uint8_t>(i));
    }
    count_ = n;
    cursor_ = 0;
    return true;
}

void ATrackTable::DestroyAll()
{
    // Regions and caches count themselves out of overviews_ as they go, so it has to outlive the
    // tracks.
    tracks_.clear();
    count_ = 0;
}

void ATrackTable::RemoveAllRegions()
{
    for (uint32_t i = 0; i < count_; ++i)
        tracks_[i]->RemoveAllRegions();
}

void ATrackTable::DropWaveCaches()
{
    for (uint32_t i = 0; i < count_; ++i)
        tracks_[i]->DropWaveCaches();
}

bool ATrackTable::RequestWave(uint32_t point, uint32_t resolution, ADeviceLink* link, uint64_t limit)
{
    for (uint32_t asked = 0; asked < count_; ++asked) {
        ATrack& track = *tracks_[cursor_ % count_];
        // The cursor moves on before the track is asked, so a track that sent requests comes last
        // next time. With 24 tracks, 23 is followed by 0; with none the loop never runs and
        // nothing is divided by zero.
        cursor_ = (cursor_ + 1) % count_;
        if (track.RequestWave(point, resolution, link, limit))
            return true;
    }
    return false;
}

void ATrackTable::EnsureCaches(uint32_t resolution)
{
    // The overview lock is taken anew for each track, so the fetch can get in between two of them.
    for (uint32_t i = 0; i < count_; ++i)
        tracks_[i]->EnsureCaches(resolution);
}
