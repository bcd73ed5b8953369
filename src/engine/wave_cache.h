#pragma once
// Waveform overviews: per region, the points fetched from the recorder at
// one resolution (samples per point), in blocks of 256. The recorder
// prepares a block when asked and hands it over on a later exchange, in the
// order it was asked, so requests wait in a ring of 7 slots (at most 6
// outstanding) until their answers come back. An answer names no request:
// it is matched only by that order.
//
// The ring, the answers counter and the totals belong to one engine (its
// track table holds them) and are guarded by the overview lock, which comes
// after a track's lock and before a region's. Only "SystemUpdate" asks and
// fetches; caches may also be destroyed from the window thread once the
// engine has stopped.

#include "lock.h"
#include "device_link.h"
#include "project_commands.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

class ARegion;

// Header bit 15: an answer was stored; bits 0 .. 14: the points it carried.
constexpr uint16_t kWaveBlockAnswered = 0x8000;
constexpr uint16_t kWaveBlockCountMask = 0x7FFF;
constexpr uint32_t kWaveRingSlots = 7;
constexpr uint32_t kMaxWaveRequests = kWaveRingSlots - 1;  // outstanding at once
// A cache covers at most this many blocks (33.7 MB): a region length from the
// recorder never sizes more than that.
constexpr uint32_t kMaxWaveBlocks = 0x10000;
// All caches together want at most this many blocks (128.5 MiB), however
// many regions the recorder reports. The largest real project, 24 tracks of
// 24 hours at 96 kHz (8,294,400,000 samples a track, two regions each as a
// region holds at most 2^32 samples), needs 24 x 32 = 768 blocks at the
// widest zoom (1,048,576 samples a point) and 24 x 7,912 = 189,888 at 4,096
// samples a point: the bound holds it whole at every zoom from there out,
// and at the default 256 samples a point 24 tracks of four hours at 48 kHz.
// A region past the bound gets a cache without blocks (it is drawn without
// its overview) until room is made.
constexpr uint32_t kMaxTotalWaveBlocks = 0x40000;
// A request the recorder still has not answered this long after it was
// sent, when it has been asked for it in vain again and again, is taken for
// lost (the recorder dropped what it had prepared). Answers take
// milliseconds. Since they are matched only by their order, giving up on
// one that does come would shift every later answer onto the wrong block:
// so a give-up puts every outstanding request aside (its block is asked
// again) and nothing new is asked until the recorder has answered those or
// kept saying "not ready" for four times as long. A recorder that does
// answer one put aside doubles the time, up to the longest below.
constexpr uint32_t kWaveAnswerGiveUpMs = 5000;
constexpr uint32_t kWaveAnswerGiveUpMaxMs = 160000;
// The end of a span asked for that leaves no block out.
constexpr uint64_t kWaveNoLimit = UINT64_MAX;

struct WaveBlock {
    uint16_t header = 0;
    uint8_t points[kWavePointsPerBlock * kWavePointBytes] = {};
};
static_assert(sizeof(WaveBlock) == 514, "a block is a header and 256 two-byte points");

// One point as the lanes read it: whether the recorder sent it, then the
// point's second byte, then its first.
struct WavePoint {
    uint16_t valid = 0;
    uint8_t second = 0;
    uint8_t first = 0;
};
static_assert(sizeof(WavePoint) == 4, "the lanes read points of 4 bytes");

struct WaveRequestSlot {
    ARegion* region = nullptr;  // cleared when the region's cache goes
    uint32_t block = 0;
    std::chrono::steady_clock::time_point sent;
};

class WaveRequestRing {
public:
    bool Empty() const { return write_ == read_; }
    bool Full() const { return (write_ + 1) % kWaveRingSlots == read_; }
    uint32_t Outstanding() const { return (write_ + kWaveRingSlots - read_) % kWaveRingSlots; }
    // False when full.
    bool Push(ARegion* region, uint32_t block,
              std::chrono::steady_clock::time_point sent = std::chrono::steady_clock::now());
    // False when empty.
    bool Pop(WaveRequestSlot& slot);
    // The oldest outstanding request; null when empty.
    const WaveRequestSlot* Oldest() const { return Empty() ? nullptr : &slots_[read_]; }
    bool Holds(const ARegion* region, uint32_t block) const;
    // The answers to these requests will be fetched and dropped.
    void Forget(const ARegion* region);
    // Forgets every request; the regions they were for go into `regions`
    // (one entry each, nulls included), and their number is returned.
    uint32_t ForgetAll(ARegion* (&regions)[kWaveRingSlots]);
    void Clear() { write_ = read_ = 0; }

private:
    WaveRequestSlot slots_[kWaveRingSlots];
    uint32_t write_ = 0;
    uint32_t read_ = 0;
};

// Why the ring holds requests set aside: answers the recorder may or may
// not still hand over, none of them matched to a block.
enum class AWaveSetAside : uint8_t {
    None,
    // A session ended with requests outstanding, or a waveform reply did
    // not answer: the recorder may keep what it prepared across the loss,
    // or may have handed one over into the reply that was lost.
    SessionEnded,
    // The oldest request went unanswered past the give-up time.
    GaveUp,
};

class AOverviewState {
public:
    ALock lock;
    std::atomic<int32_t> regionCount{0};
    std::atomic<int32_t> cacheCount{0};
    std::atomic<uint32_t> blocksWanted{0};
    std::atomic<uint32_t> blocksReceived{0};
    WaveRequestRing ring;
    uint32_t answers = 0;  // since the last twenty-block notification
    // "Not ready" replies since the last answer (counted up to the number
    // that lets an old request be given up).
    uint32_t voidReplies = 0;
    // The trace has said that the bound left regions without overviews
    // (told again once every cache has gone).
    bool boundTold = false;
    // The give-up time the engine's fetch starts from.
    uint32_t giveUpMs = kWaveAnswerGiveUpMs;

    // Fetches answers for the oldest requests for up to `milliseconds`,
    // resting 5 ms whenever none is ready; a request unanswered `giveUpMs`
    // after it was sent is given up (see kWaveAnswerGiveUpMs). Ends early
    // when the session ends. True when no request is outstanding afterwards.
    bool Drain(uint32_t milliseconds, ADeviceLink* link, uint32_t giveUpMs = kWaveAnswerGiveUpMs);
    // One answer for the oldest request; false when none is outstanding or
    // ready. A reply that does not answer ends the session (the recorder
    // may have handed the answer over into it).
    bool FetchAnswer(ADeviceLink* link);
    // Gives up when the oldest request was sent `giveUpMs` or more ago (for
    // requests set aside: that long since the recorder's last answer, four
    // times that after a give-up) and the recorder's last replies were all
    // "not ready"; true when it did.
    bool AbandonStale(uint32_t giveUpMs);
    // Whether new requests may go out: none is set aside.
    bool MayAsk() const { return setAside_ == AWaveSetAside::None && !asideDue_; }
    // A request was sent and its reply did not answer: the recorder may
    // hold an answer to it. What is outstanding is set aside with the next
    // drain (the caller holds a region's lock, under which no other
    // region's may be taken).
    void NoteUnansweredRequest();

    // Requests sent and not yet answered (or given up), set aside or not.
    uint32_t Outstanding();
    // Thousandths of the wanted blocks received; 1000 when nothing is wanted.
    uint32_t Progress();
    // True, and the counter reset, once 20 or more answers arrived since it
    // last fired.
    bool TakeTwentyBlocks();
    // Every region has a cache and every wanted block was received.
    bool Complete();
    // The session ended: whatever is outstanding is set aside, so answers
    // the recorder still hands over on a later session are fetched and
    // dropped before anything new is asked.
    void EndSession();
    // The give-up time in use: `base`, or longer once the recorder showed
    // itself slower.
    uint32_t GiveUpMs(uint32_t base) const { return learnedGiveUpMs_ > base ? learnedGiveUpMs_ : base; }

private:
    // Puts every outstanding request aside: its region forgets it (the
    // block is asked again) and its answer will be dropped.
    void PutAside(AWaveSetAside why);

    AWaveSetAside setAside_ = AWaveSetAside::None;
    bool asideDue_ = false;
    // The recorder's last sign of handing over what was set aside (or the
    // moment it was set aside).
    std::chrono::steady_clock::time_point asideSince_;
    uint32_t learnedGiveUpMs_ = 0;
};

class AWaveCache {
public:
    // Counts its blocks into the totals; the caller holds the overview lock.
    // Without `withBlocks` the cache wants no blocks at all; when the total
    // bound leaves no room for its blocks it wants none either and says
    // OverBound.
    AWaveCache(AOverviewState& overviews, ARegion& region, uint32_t start, uint32_t length, uint32_t track,
               uint32_t resolution, bool withBlocks);
    // Forgets its ring entries and takes its blocks out of the totals; the
    // caller holds the overview lock.
    ~AWaveCache();
    AWaveCache(const AWaveCache&) = delete;
    AWaveCache& operator=(const AWaveCache&) = delete;

    // The points of a region of `length` samples at `resolution`, in blocks.
    static uint32_t BlockCount(uint32_t length, uint32_t resolution);

    uint32_t Start() const { return start_; }
    uint32_t Length() const { return length_; }
    uint32_t Resolution() const { return resolution_; }
    uint32_t Blocks() const { return blockCount_; }
    uint32_t Received() const { return received_; }
    uint32_t InFlight() const { return inFlight_; }
    bool Complete() const { return received_ == blockCount_; }
    // Made without blocks because the total bound had no room for them.
    bool OverBound() const { return overBound_; }
    // Whether the blocks of a cache for `length` at `resolution` would fit
    // under the total bound now (the caller holds the overview lock).
    static bool Fits(const AOverviewState& overviews, uint32_t length, uint32_t resolution);
    // Null until the first request allocated the blocks.
    const WaveBlock* Block(uint32_t index) const;

    // Asks for the next blocks at or after `point` (holding the overview and
    // region locks). False when there was nothing to ask for. With a
    // `limit`, only blocks that begin before that sample and have no answer
    // yet are asked for, and the search does not go round to the start:
    // the span the screen shows.
    bool UpdateWaveform(uint32_t point, ADeviceLink* link, uint64_t limit = kWaveNoLimit);
    bool RequestBlock(uint32_t block, ADeviceLink* link);
    // An answer to a request for `block` (under the region's lock).
    bool StoreBlock(uint32_t block, const uint8_t* points, uint32_t pointCount);
    // A request that will never be answered: the block is asked again.
    void AbandonRequest();
    // `count` points from `position` on; false when some lay beyond the
    // fetched blocks (they read as zero).
    bool ReadWave(uint32_t position, uint32_t count, WavePoint* out) const;

private:
    bool Allocate();
    // The bounded search of UpdateWaveform from block `from`.
    bool RequestSpan(uint32_t from, uint64_t limit, ADeviceLink* link);

    AOverviewState& overviews_;
    ARegion& region_;
    std::unique_ptr<WaveBlock[]> blocks_;
    uint32_t start_;
    uint32_t length_;
    uint32_t blockCount_;
    uint32_t received_ = 0;
    uint32_t resolution_;
    uint32_t inFlight_ = 0;
    uint32_t track_;
    bool overBound_ = false;
};
