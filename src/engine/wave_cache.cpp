#include "wave_cache.h"

#include "debug_print.h"
#include "region.h"
#include "stopwatch.h"

#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace {

constexpr uint32_t kRunLength = 4;  // blocks asked for at a time
constexpr uint32_t kAnswerRestMs = 5;
constexpr uint32_t kTwentyBlocks = 20;
// "Not ready" replies in a row (about 100 ms of a drain's asking) before a
// request old enough is given up.
constexpr uint32_t kVoidRepliesToGiveUp = 20;
constexpr uint32_t kGiveUpSettleFactor = 4;

}  // namespace

bool WaveRequestRing::Push(ARegion* region, uint32_t block, std::chrono::steady_clock::time_point sent)
{
    // One slot stays free so that equal indexes can mean empty: with read_ at 0, write_ stops at
    // 6.
    if (Full())
        return false;
    slots_[write_] = {region, block, sent};
    write_ = (write_ + 1) % kWaveRingSlots;
    return true;
}

bool WaveRequestRing::Pop(WaveRequestSlot& slot)
{
    if (Empty())
        return false;
    slot = slots_[read_];
    slots_[read_] = {};
    read_ = (read_ + 1) % kWaveRingSlots;
    return true;
}

bool WaveRequestRing::Holds(const ARegion* region, uint32_t block) const
{
    for (uint32_t i = read_; i != write_; i = (i + 1) % kWaveRingSlots)
        if (slots_[i].region == region && slots_[i].block == block)
            return true;
    return false;
}

// Entries keep their place and lose only their region: taking one out would pair its answer with
// the next request.
void WaveRequestRing::Forget(const ARegion* region)
{
    for (uint32_t i = read_; i != write_; i = (i + 1) % kWaveRingSlots)
        if (slots_[i].region == region)
            slots_[i].region = nullptr;
}

uint32_t WaveRequestRing::ForgetAll(ARegion* (&regions)[kWaveRingSlots])
{
    uint32_t n = 0;
    for (uint32_t i = read_; i != write_; i = (i + 1) % kWaveRingSlots) {
        regions[n++] = slots_[i].region;
        slots_[i].region = nullptr;
    }
    return n;
}

uint32_t AWaveCache::BlockCount(uint32_t length, uint32_t resolution)
{
    if (resolution == 0)
        return 0;
    // Both divisions round up, in 64 bits so the sums can't wrap. A length of 100000 at resolution
    // 256 gives 391 points and so 2 blocks.
    const uint64_t points = (uint64_t(length) + resolution - 1) / resolution;
    const uint64_t blocks = (points + kWavePointsPerBlock - 1) / kWavePointsPerBlock;
    return blocks < kMaxWaveBlocks ? uint32_t(blocks) : kMaxWaveBlocks;
}

bool AWaveCache::Fits(const AOverviewState& overviews, uint32_t length, uint32_t resolution)
{
    return uint64_t(overviews.blocksWanted.load()) + BlockCount(length, resolution) <= kMaxTotalWaveBlocks;
}

AWaveCache::AWaveCache(AOverviewState& overviews, ARegion& region, uint32_t start, uint32_t length,
                       uint32_t track, uint32_t resolution, bool withBlocks)
    : overviews_(overviews),
      region_(region),
      start_(start),
      length_(length),
      blockCount_(0),
      resolution_(resolution),
      track_(track)
{
    if (withBlocks && Fits(overviews, length, resolution)) {
        blockCount_ = BlockCount(length, resolution);
    } else if (withBlocks) {
        overBound_ = true;
        if (!overviews.boundTold) {
            overviews.boundTold = true;
            DebugPrint("Overviews: %lu blocks wanted already, no room for %lu more; regions past the bound of %lu "
                       "blocks are drawn without overviews\n",
                       static_cast<unsigned long>(overviews.blocksWanted.load()),
                       static_cast<unsigned long>(BlockCount(length, resolution)),
                       static_cast<unsigned long>(kMaxTotalWaveBlocks));
        }
    }
    overviews.blocksWanted.fetch_add(blockCount_);
    overviews.cacheCount.fetch_add(1);
}

AWaveCache::~AWaveCache()
{
    AOverviewState& overviews = overviews_;
    overviews.ring.Forget(&region_);
    if (overviews.cacheCount.fetch_sub(1) == 1)
        overviews.boundTold = false;
    overviews.blocksWanted.fetch_sub(blockCount_);
    overviews.blocksReceived.fetch_sub(received_);
}

const WaveBlock* AWaveCache::Block(uint32_t index) const
{
    return blocks_ && index < blockCount_ ? &blocks_[index] : nullptr;
}

bool AWaveCache::Allocate()
{
    // Allocated on the first request; a failure leaves blocks_ null, so the next call tries again.
    if (!blocks_)
        blocks_.reset(new (std::nothrow) WaveBlock[blockCount_]());
    return blocks_ != nullptr;
}

bool AWaveCache::UpdateWaveform(uint32_t point, ADeviceLink* link, uint64_t limit)
{
    if (!Allocate())
        return false;
    if (received_ + inFlight_ >= blockCount_)
        return false;
    const uint64_t pointsPerBlock = uint64_t(resolution_) * kWavePointsPerBlock;
    uint64_t i = point <= start_ ? 0 : (point - start_) / pointsPerBlock;
    if (i >= blockCount_)
        return false;

    const WaveRequestRing& ring = overviews_.ring;
    if (limit != kWaveNoLimit)
        return RequestSpan(uint32_t(i), limit, link);
    uint32_t pass = 0;
    auto skip = [&](uint32_t b) {
        const uint16_t header = blocks_[b].header;
        return ring.Holds(&region_, b) || (header & kWaveBlockCountMask) == kWavePointsPerBlock ||
               (pass < 2 && (header & kWaveBlockAnswered) != 0);
    };
    // The first two passes pass over every block with an answer; the third
    // asks again for those whose answer was short.
    while (skip(uint32_t(i))) {
        if (i == blockCount_ - 1) {
            if (pass == 2) {
                DebugPrint("Problem: Cache<%08lx> has missing blocks! (%lu/%lu/%lu)\n",
                           static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)),
                           static_cast<unsigned long>(received_), static_cast<unsigned long>(inFlight_),
                           static_cast<unsigned long>(blockCount_));
                return false;
            }
            ++pass;
            i = 0;
        } else {
            ++i;
        }
    }
    for (uint32_t k = 0; k < kRunLength && i + k < blockCount_; ++k)
        RequestBlock(uint32_t(i + k), link);  // a full ring drops the rest
    return true;
}

bool AWaveCache::RequestSpan(uint32_t from, uint64_t limit, ADeviceLink* link)
{
    const uint64_t pointsPerBlock = uint64_t(resolution_) * kWavePointsPerBlock;
    const uint64_t first = uint64_t(start_ / resolution_) * resolution_;
    const uint64_t reach = limit <= first ? 0 : (limit - first + pointsPerBlock - 1) / pointsPerBlock;
    const uint32_t end = reach < blockCount_ ? uint32_t(reach) : blockCount_;
    const WaveRequestRing& ring = overviews_.ring;
    auto wanted = [&](uint32_t b) {
        return (blocks_[b].header & kWaveBlockAnswered) == 0 && !ring.Holds(&region_, b);
    };
    uint32_t b = from;
    while (b < end && !wanted(b))
        ++b;
    if (b >= end)
        return false;
    for (uint32_t k = 0; k < kRunLength && b + k < end && wanted(b + k); ++k)
        if (!RequestBlock(b + k, link))
            break;
    return true;
}

bool AWaveCache::RequestBlock(uint32_t block, ADeviceLink* link)
{
    WaveRequestRing& ring = overviews_.ring;
    // While requests are set aside an answer could not be told from theirs.
    if (ring.Full() || !overviews_.MayAsk())
        return false;
    const uint32_t sample = resolution_ * (start_ / resolution_ + block * kWavePointsPerBlock);
    bool answered = false;
    if (RequestWaveform(static_cast<uint8_t>(track_), sample, resolution_, kWavePointsPerBlock, link, &answered) ==
        0) {
        // The recorder may have taken the request into a reply that was
        // lost: an answer may come for it.
        if (!answered)
            overviews_.NoteUnansweredRequest();
        return false;
    }
    ring.Push(&region_, block);
    ++inFlight_;
    return true;
}

bool AWaveCache::StoreBlock(uint32_t block, const uint8_t* points, uint32_t pointCount)
{
    if (inFlight_ == 0)
        return true;
    --inFlight_;
    // A count beyond a block voids the answer; the block is asked again.
    if (!blocks_ || block >= blockCount_ || pointCount > kWavePointsPerBlock)
        return false;
    WaveBlock& target = blocks_[block];
    // A run of requests may name a block that is already whole: its second
    // answer neither counts again nor replaces the first.
    if ((target.header & kWaveBlockCountMask) == kWavePointsPerBlock)
        return true;
    std::memcpy(target.points, points, sizeof target.points);
    target.header = static_cast<uint16_t>(pointCount | kWaveBlockAnswered);
    if (pointCount == kWavePointsPerBlock) {
        ++received_;
        overviews_.blocksReceived.fetch_add(1);
    }
    return true;
}

void AWaveCache::AbandonRequest()
{
    if (inFlight_ != 0)
        --inFlight_;
}

bool AWaveCache::ReadWave(uint32_t position, uint32_t count, WavePoint* out) const
{
    std::memset(static_cast<void*>(out), 0, sizeof(WavePoint) * count);
    if (!blocks_ || resolution_ == 0)
        return false;
    uint32_t done = 0;
    uint64_t at = position;
    if (at < start_) {
        // Points before the region are skipped and stay zero. With start_ 1000, resolution 256 and
        // position 500, two are skipped and reading begins at 1012. If `count` runs out first,
        // `at` may still lie before start_; the wrapped p is then unused because the loop doesn't
        // run.
        const uint64_t before = (start_ - at + resolution_ - 1) / resolution_;
        done = before < count ? uint32_t(before) : count;
        at += uint64_t(done) * resolution_;
    }
    const uint64_t p = (at - start_) / resolution_;
    uint64_t b = p / kWavePointsPerBlock;
    uint32_t o = uint32_t(p % kWavePointsPerBlock);
    while (done < count && b < blockCount_) {
        const WaveBlock& block = blocks_[b];
        const uint32_t received = block.header & kWaveBlockCountMask;
        for (; o < kWavePointsPerBlock && done < count; ++o, ++done) {
            // A block without an answer has header 0, so all its points come out as not valid.
            out[done].valid = o < received ? 1 : 0;
            out[done].second = block.points[o * 2 + 1];
            out[done].first = block.points[o * 2];
        }
        // Only the first block can be entered partway.
        o = 0;
        ++b;
    }
    // Skipped leading points and points of unanswered blocks count as done, so true doesn't mean
    // that data was there; `valid` tells that for each point.
    return done == count;
}

void AOverviewState::NoteUnansweredRequest()
{
    ALockGuard guard(lock);
    // The slot stands for the answer that may come; it is free (the
    // request went out only with room in the ring).
    ring.Push(nullptr, 0);
    asideDue_ = true;
}

void AOverviewState::PutAside(AWaveSetAside why)
{
    asideDue_ = false;
    ARegion* regions[kWaveRingSlots] = {};
    const uint32_t n = ring.ForgetAll(regions);
    for (uint32_t i = 0; i < n; ++i)
        if (regions[i] != nullptr)
            regions[i]->AbandonRequest();
    // A give-up while the session's requests are still aside keeps the
    // stronger reason: those answers may come, and are no sign of slowness.
    if (setAside_ == AWaveSetAside::None || why == AWaveSetAside::SessionEnded)
        setAside_ = n != 0 ? why : AWaveSetAside::None;
    asideSince_ = std::chrono::steady_clock::now();
    voidReplies = 0;
}

bool AOverviewState::FetchAnswer(ADeviceLink* link)
{
    ALockGuard guard(lock);
    if (asideDue_)
        PutAside(AWaveSetAside::SessionEnded);
    if (ring.Empty())
        return false;
    AWaveAnswer answer;
    bool answered = false;
    if (GetWaveformAnswer(answer, link, &answered) == 0) {
        if (!answered) {
            // Whether the recorder handed the oldest answer over into this
            // reply is not known: what is outstanding is set aside.
            PutAside(AWaveSetAside::SessionEnded);
            return false;
        }
        if (voidReplies < kVoidRepliesToGiveUp)
            ++voidReplies;
        return false;
    }
    voidReplies = 0;
    WaveRequestSlot slot;
    ring.Pop(slot);
    ++answers;
    if (setAside_ != AWaveSetAside::None) {
        // An answer given up on came after all: this recorder is slower
        // than the give-up time.
        if (setAside_ == AWaveSetAside::GaveUp) {
            const uint32_t doubled = 2 * GiveUpMs(giveUpMs);
            learnedGiveUpMs_ = doubled < kWaveAnswerGiveUpMaxMs ? doubled : kWaveAnswerGiveUpMaxMs;
        }
        asideSince_ = std::chrono::steady_clock::now();
        if (ring.Empty())
            setAside_ = AWaveSetAside::None;
    }
    if (slot.region != nullptr)
        slot.region->StoreBlock(slot.block, answer.points, answer.validPoints);
    return true;
}

bool AOverviewState::AbandonStale(uint32_t giveUpMs)
{
    ALockGuard guard(lock);
    const WaveRequestSlot* oldest = ring.Oldest();
    // A void reply or two after a long pause of the fetch (whose requests
    // are all old by then) gives nothing up: the recorder must have been
    // asked again and again in vain.
    if (oldest == nullptr || voidReplies < kVoidRepliesToGiveUp)
        return false;
    const auto waited = std::chrono::milliseconds(GiveUpMs(giveUpMs));
    const auto now = std::chrono::steady_clock::now();
    if (setAside_ == AWaveSetAside::None) {
        if (now - oldest->sent < waited)
            return false;
        PutAside(AWaveSetAside::GaveUp);
        return true;
    }
    // What is aside has waited long enough since the recorder last handed
    // anything over: it holds none of it. After a give-up that is several
    // times the give-up itself, so that a recorder merely slower than that
    // answers what was given up here, where its answers are dropped, rather
    // than onto the requests that follow.
    const auto settle = setAside_ == AWaveSetAside::GaveUp ? kGiveUpSettleFactor * waited : waited;
    if (now - asideSince_ < settle)
        return false;
    ring.Clear();
    setAside_ = AWaveSetAside::None;
    voidReplies = 0;
    return true;
}

bool AOverviewState::Drain(uint32_t milliseconds, ADeviceLink* link, uint32_t giveUpMs)
{
    ALockGuard guard(lock);
    const AStopwatch watch;
    while (!ring.Empty()) {
        // Answers come only in the order asked: a dead request at the head
        // would hold back every later one for good.
        if (!FetchAnswer(link) && !AbandonStale(giveUpMs)) {
            // A session that ended answers nothing more.
            if (link == nullptr || !link->IsOpen())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerRestMs));
        }
        if (watch.Elapsed() * 1000.0 >= milliseconds)
            break;
    }
    return ring.Empty();
}

uint32_t AOverviewState::Outstanding()
{
    ALockGuard guard(lock);
    return ring.Outstanding();
}

uint32_t AOverviewState::Progress()
{
    ALockGuard guard(lock);
    const uint64_t wanted = blocksWanted.load();
    if (wanted == 0)
        return 1000;
    return static_cast<uint32_t>(uint64_t(blocksReceived.load()) * 1000 / wanted);
}

bool AOverviewState::TakeTwentyBlocks()
{
    ALockGuard guard(lock);
    if (answers < kTwentyBlocks)
        return false;
    answers = 0;
    return true;
}

bool AOverviewState::Complete()
{
    ALockGuard guard(lock);
    return regionCount.load() == cacheCount.load() && blocksReceived.load() == blocksWanted.load();
}

void AOverviewState::EndSession()
{
    ALockGuard guard(lock);
    PutAside(AWaveSetAside::SessionEnded);
    answers = 0;
}
