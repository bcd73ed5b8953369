#pragma once
// What the overview tests against the simulated recorder share: a session
// run until every overview is in (brought back whenever its link was lost,
// as the connection watch would), and the check that every block holds the
// recorder's own points for its place.

#include "engine.h"
#include "project_data.h"
#include "sim_link.h"
#include "sim_recorder.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// Spoils the replies to the `nth` and the following `count - 1` requests
// with `opcode` (counted from the arming) with the recorder's fault.
class ASpoilingSimLink : public ASimLink {
public:
    explicit ASpoilingSimLink(sim::ARecorder& recorder) : ASimLink(recorder), recorder_(recorder) {}

    void SpoilReplyTo(uint16_t opcode, uint32_t nth, sim::AFaultKind kind, uint32_t count = 1)
    {
        opcode_ = opcode;
        seen_ = 0;
        spoiled_ = 0;
        kind_ = kind;
        from_ = nth;
        to_ = nth + count;
    }
    uint32_t Spoiled() const { return spoiled_.load(); }

    bool Write(const uint8_t* bytes, uint32_t length) override
    {
        uint16_t opcode = 0;
        if (length >= 4)
            std::memcpy(&opcode, bytes + 2, 2);
        // Written under the link's lock: the fault meets this request's reply.
        if (opcode_ != 0 && opcode == opcode_) {
            ++seen_;
            if (seen_ >= from_ && seen_ < to_) {
                sim::AFault fault;
                fault.kind = kind_;
                fault.value = sim::DefaultFaultValue(kind_);
                recorder_.InjectFault(fault);
                ++spoiled_;
            }
        }
        return ASimLink::Write(bytes, length);
    }

private:
    sim::ARecorder& recorder_;
    uint16_t opcode_ = 0;
    uint32_t seen_ = 0, from_ = 0, to_ = 0;
    sim::AFaultKind kind_ = sim::AFaultKind::WrongOpcode;
    std::atomic<uint32_t> spoiled_{0};
};

// A project of a few regions on a few tracks, told to the engine anew.
inline void UseSmallProject(sim::ARecorder& recorder, uint32_t firstTrack)
{
    recorder.Change([firstTrack](sim::AState& s) {
        s.data.regions.clear();
        const uint32_t length = 4 * 256 * 256 - 1000;  // four blocks at 256 samples a point
        for (uint32_t i = 0; i < 3; ++i) {
            sim::ARegionData r;
            r.track = uint8_t(firstTrack + i);
            r.start = 48000 * (i + 1) + 77 * i;
            r.length = length;
            r.offset = 1000 * i;
            r.id = 100 + i;
            s.data.regions.push_back(r);
        }
        sim::AnnounceProject(s);
    });
}

// Whether every region's cache is for `resolution`.
inline bool CachesAt(AEngine& engine, uint32_t resolution)
{
    for (uint32_t t = 0; t < engine.Tracks().Count(); ++t) {
        ATrack& track = *engine.Tracks().Track(t);
        ALockGuard guard(track.Lock());
        for (uint32_t i = 0; i < track.RegionCount(); ++i)
            if (!track.Region(i)->HasCacheFor(resolution))
                return false;
    }
    return true;
}

// Runs the engine's threads until every region of the recorder has its
// whole overview at the model's resolution, restarting a lost session;
// false at the deadline.
inline bool FetchUntilComplete(AEngine& engine, sim::ARecorder& recorder,
                               std::chrono::seconds limit = std::chrono::seconds(60))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const int32_t regions = int32_t(recorder.State().data.regions.size());
    while (std::chrono::steady_clock::now() < deadline) {
        if (!engine.IsConnected())
            engine.Restart();
        AOverviewState& overviews = engine.Overviews();
        if (overviews.regionCount.load() == regions && overviews.cacheCount.load() == regions &&
            overviews.Complete() && overviews.Outstanding() == 0 && CachesAt(engine, engine.State().WaveResolution()))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// The blocks that do not hold the recorder's own points for their place
// (or were never filled), and the first of them in `first` ("" when none).
inline uint32_t WrongBlocks(AEngine& engine, const sim::AState& s, uint32_t resolution, std::string* first = nullptr)
{
    uint32_t wrong = 0;
    for (const sim::ARegionData& r : s.data.regions) {
        ATrack& track = *engine.Tracks().Track(r.track);
        ALockGuard guard(track.Lock());
        ARegion* region = nullptr;
        for (uint32_t i = 0; i < track.RegionCount(); ++i)
            if (track.Region(i)->Id() == r.id)
                region = track.Region(i);
        const uint32_t blocks = AWaveCache::BlockCount(r.length, resolution);
        if (region == nullptr) {
            wrong += blocks;
            continue;
        }
        std::vector<WavePoint> points(size_t(blocks) * 256);
        const uint32_t start = r.start / resolution * resolution;
        region->ReadWave(r.start, uint32_t(points.size()), points.data());
        for (uint32_t b = 0; b < blocks; ++b) {
            bool same = true;
            for (uint32_t p = b * 256; p < (b + 1) * 256 && same; ++p) {
                uint8_t upper = 0, lower = 0;
                sim::OverviewPoint(s, r.track, uint64_t(start) + uint64_t(p) * resolution, resolution, upper, lower);
                same = points[p].valid == 1 && points[p].first == upper && points[p].second == lower;
            }
            if (!same && wrong++ == 0 && first != nullptr)
                *first = "region " + std::to_string(r.id) + " block " + std::to_string(b);
        }
    }
    return wrong;
}
