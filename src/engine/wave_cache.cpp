/*
 * Fetches overviews block by block and keeps totals over all caches in one shared state.
 * UpdateWaveform picks blocks, RequestBlock sends each request and queues it in the ring, and
 * FetchWaveAnswer pairs the next answer with the oldest entry and passes it through the region to
 * StoreBlock; ReadWave then copies points out. The pairing rests on order alone, so each request
 * sent needs its ring entry, and an entry leaves the ring early only when its answer is given up
 * or the whole ring is reset.
 */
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

}  // namespace

AOverviewState& Overviews()
{
    static AOverviewState state;
    return state;
}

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

bool AWaveCache::Fits(uint32_t length, uint32_t resolution)
{
    return uint64_t(Overviews().blocksWanted.load()) + BlockCount(length, resolution) <= kMaxTotalWaveBlocks;
}

AWaveCache::AWaveCache(ARegion& region, uint32_t start, uint32_t length, uint32_t track, uint32_t resolution,
                       bool withBlocks)
    : region_(region),
      start_(start),
      length_(length),
      blockCount_(0),
      resolution_(resolution),
      track_(track)
{
    AOverviewState& overviews = Overviews();
    if (withBlocks && Fits(length, resolution)) {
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
    // A cache without blocks is counted as well; WavesComplete compares this count with the number
    // of regions.
    overviews.cacheCount.fetch_add(1);
}

AWaveCache::~AWaveCache()
{
    AOverviewState& overviews = Overviews();
    overviews.ring.Forget(&region_);
    if (overviews.cacheCount.fetch_sub(1) == 1)
        overviews.boundTold = false;
    // Takes out just what this cache put in: its block count and its whole blocks, since short
    // answers never entered received_.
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

bool AWaveCache::UpdateWaveform(uint32_t point, ADeviceLink* link)
{
    if (!Allocate())
        return false;
    // Returns for a cache of zero blocks too. A resolution of 0 yields zero blocks, so the
    // division below never divides by zero.
    if (received_ + inFlight_ >= blockCount_)
        return false;
    const uint64_t pointsPerBlock = uint64_t(resolution_) * kWavePointsPerBlock;
    // The block that holds `point`: with start_ 1000 and resolution 256 a block spans 65536
    // samples, so point 140000 falls in block 2.
    uint64_t i = point <= start_ ? 0 : (point - start_) / pointsPerBlock;
    if (i >= blockCount_)
        return false;

    const WaveRequestRing& ring = Overviews().ring;
    uint32_t pass = 0;
    auto skip = [&](uint32_t b) {
        const uint16_t header = blocks_[b].header;
        return ring.Holds(&region_, b) || (header & kWaveBlockCountMask) == kWavePointsPerBlock ||
               (pass < 2 && (header & kWaveBlockAnswered) != 0);
    };
    // The first two passes pass over every block with an answer; the third
    // asks again for those whose answer was short.
    while (skip(uint32_t(i))) {
        // The first pass runs from the wanted block to the end, the later ones from block 0. With
        // 5 blocks and a start at 3 the order is 3, 4, then 0 to 4, then 0 to 4 again with short
        // answers allowed.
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
    // Only the first block of the run went through skip; the up to three after it are asked for
    // whatever their state, so StoreBlock has to cope with repeats.
    for (uint32_t k = 0; k < kRunLength && i + k < blockCount_; ++k)
        RequestBlock(uint32_t(i + k), link);  // a full ring drops the rest
    return true;
}

bool AWaveCache::RequestBlock(uint32_t block, ADeviceLink* link)
{
    WaveRequestRing& ring = Overviews().ring;
    // Checked before sending: a request sent without a ring entry would shift every later answer
    // by one block.
    if (ring.Full())
        return false;
    // The start is rounded down to a multiple of the resolution. With start_ 1000, resolution 256
    // and block 2 this is 256 * (3 + 512) = 131840.
    const uint32_t sample = resolution_ * (start_ / resolution_ + block * kWavePointsPerBlock);
    if (RequestWaveform(static_cast<uint8_t>(track_), sample, resolution_, kWavePointsPerBlock, link) == 0)
        return false;
    ring.Push(&region_, block);
    ++inFlight_;
    return true;
}

bool AWaveCache::StoreBlock(uint32_t block, const uint8_t* points, uint32_t pointCount)
{
    if (inFlight_ == 0)
        return true;
    // Lowered before the checks, so a voided answer also stops counting as in flight and
    // UpdateWaveform can pick the block again.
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
    // 100 points give 0x8064 and a whole block of 256 gives 0x8100. A short block isn't counted as
    // received, which keeps it open for the third pass of UpdateWaveform.
    target.header = static_cast<uint16_t>(pointCount | kWaveBlockAnswered);
    if (pointCount == kWavePointsPerBlock) {
        ++received_;
        Overviews().blocksReceived.fetch_add(1);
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

bool FetchWaveAnswer(ADeviceLink* link)
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    if (overviews.ring.Empty())
        return false;
    AWaveAnswer answer;
    if (GetWaveformAnswer(answer, link) == 0) {
        if (overviews.voidReplies < kVoidRepliesToGiveUp)
            ++overviews.voidReplies;
        return false;
    }
    overviews.voidReplies = 0;
    WaveRequestSlot slot;
    overviews.ring.Pop(slot);
    ++overviews.answers;
    // A forgotten request still uses up its answer and counts towards the twenty; only the storing
    // is left out.
    if (slot.region != nullptr)
        slot.region->StoreBlock(slot.block, answer.points, answer.validPoints);
    return true;
}

bool AbandonStaleWaveRequest(uint32_t giveUpMs)
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    const WaveRequestSlot* oldest = overviews.ring.Oldest();
    // A void reply or two after a long pause of the fetch (whose requests
    // are all old by then) gives nothing up: the recorder must have been
    // asked again and again in vain.
    if (oldest == nullptr || overviews.voidReplies < kVoidRepliesToGiveUp ||
        std::chrono::steady_clock::now() - oldest->sent < std::chrono::milliseconds(giveUpMs))
        return false;
    WaveRequestSlot slot;
    overviews.ring.Pop(slot);
    if (slot.region != nullptr)
        slot.region->AbandonRequest();
    // While requests remain the count stays at its limit, so the next one that is old enough can
    // be given up without twenty more void replies.
    if (overviews.ring.Empty())
        overviews.voidReplies = 0;
    return true;
}

bool DrainWaveAnswers(uint32_t milliseconds, ADeviceLink* link, uint32_t giveUpMs)
{
    AOverviewState& overviews = Overviews();
    // Held for the whole drain, rests included. FetchWaveAnswer and AbandonStaleWaveRequest take
    // it again, so it must be re-entrant.
    ALockGuard guard(overviews.lock);
    const AStopwatch watch;
    while (!overviews.ring.Empty()) {
        // Answers come only in the order asked: a dead request at the head
        // would hold back every later one for good.
        if (!FetchWaveAnswer(link) && !AbandonStaleWaveRequest(giveUpMs))
            std::this_thread::sleep_for(std::chrono::milliseconds(kAnswerRestMs));
        // Tested after the attempt, so a limit of 0 still tries once.
        if (watch.Elapsed() * 1000.0 >= milliseconds)
            break;
    }
    return overviews.ring.Empty();
}

uint32_t OutstandingWaveRequests()
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    return overviews.ring.Outstanding();
}

uint32_t WaveProgress()
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    const uint64_t wanted = overviews.blocksWanted.load();
    if (wanted == 0)
        return 1000;
    // Rounds down, so 767 of 768 blocks read as 998 and 1000 appears only once all have come.
    return static_cast<uint32_t>(uint64_t(overviews.blocksReceived.load()) * 1000 / wanted);
}

bool TakeTwentyBlocks()
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    if (overviews.answers < kTwentyBlocks)
        return false;
    // Answers beyond twenty are dropped from the count: 23 fire once and leave 0, not 3.
    overviews.answers = 0;
    return true;
}

bool WavesComplete()
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    // The totals alone aren't enough: a region that has no cache yet adds nothing to blocksWanted.
    return overviews.regionCount.load() == overviews.cacheCount.load() &&
           overviews.blocksReceived.load() == overviews.blocksWanted.load();
}

void ResetWaveRequests()
{
    AOverviewState& overviews = Overviews();
    ALockGuard guard(overviews.lock);
    overviews.ring.Clear();
    overviews.answers = 0;
    // Void replies counted so far must not help to give up a request sent after the reset.
    overviews.voidReplies = 0;
}
