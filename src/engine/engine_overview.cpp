// The overview part of each "SystemUpdate" cycle: fetching answers and
// asking for blocks around the visible part of the timeline, and the
// progress, data and completeness notifications. Change bits about the
// overviews are raised after the overview lock is released: the engine
// lock may not be held while it is taken.

#include "engine.h"
#include "wave_cache.h"

namespace {
constexpr uint32_t kDrainMs = 40;
constexpr uint32_t kProjectLoaded = 0x1;  // bit of the link's status word
}  // namespace

bool AEngine::FetchOverviews()
{
    // Drained whenever requests are outstanding, not only on the recorder's
    // "answers waiting" flag: a flag that came while the fetch was paused is
    // gone, and with the ring full no request would ever raise it again.
    AOverviewState& overviews = tracks_.Overviews();
    if (overviews.Outstanding() != 0)
        overviews.Drain(kDrainMs, &link_, overviews.giveUpMs);

    // The screen shows `waveHalfSpan` either side of the position: its
    // blocks first, on every track in turn, then runs from its start on,
    // then from the project's start, until the ring is full or nothing is
    // left to ask for. A request the recorder refuses ends the cycle's
    // asking.
    const uint32_t resolution = state_.WaveResolution();
    const int64_t position = int64_t(state_.Position());
    const int64_t halfSpan = state_.WaveHalfSpan();
    const int64_t from = position - halfSpan;
    const uint32_t point = from < 0 ? 0 : from > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(from);
    const int64_t to = position + halfSpan + 1;
    const uint64_t limit = to < 0 ? 0 : uint64_t(to);
    // Requests wait until every region has its cache; made here at once,
    // the screen's blocks need not wait for the fetch to reach the others.
    if (overviews.regionCount.load() != overviews.cacheCount.load() || resolution != cachesResolution_) {
        tracks_.EnsureCaches(resolution);
        cachesResolution_ = resolution;
    }
    bool asked = false;
    // While requests are set aside nothing new goes out: its answer could
    // not be told from theirs.
    while (link_.IsOpen() && overviews.MayAsk()) {
        const uint32_t before = overviews.Outstanding();
        if (before >= kMaxWaveRequests)
            break;
        if (!tracks_.RequestWave(point, resolution, &link_, limit) && !tracks_.RequestWave(point, resolution, &link_) &&
            !tracks_.RequestWave(0, resolution, &link_))
            break;
        asked = true;
        if (overviews.Outstanding() == before)
            break;
    }

    state_.SetWaveProgress(overviews.Progress());
    return asked || overviews.Outstanding() != 0;
}

bool AEngine::OverviewWorkLeft()
{
    AOverviewState& overviews = tracks_.Overviews();
    return overviews.Outstanding() != 0 || !overviews.Complete();
}

void AEngine::FinishUpdateCycle(AUpdateCycleState& cycle)
{
    AOverviewState& overviews = tracks_.Overviews();
    if (overviews.TakeTwentyBlocks()) {
        ALockGuard guard(lock_);
        changes_.NotifyChange(ChangeWaveData, true);
    }

    const bool complete = overviews.Complete();
    if (complete && !cycle.allComplete) {
        ALockGuard guard(lock_);
        changes_.NotifyChange(ChangeWavesComplete, true);
    }
    cycle.allComplete = complete;

    const bool fetchEnabled = waveformFetchEnabled_.load() != 0;
    if (!fetchEnabled && cycle.fetchWasEnabled)
        tracks_.DropWaveCaches();
    cycle.fetchWasEnabled = fetchEnabled;

    const bool loaded = (link_.Status() & kProjectLoaded) != 0;
    if (!loaded && cycle.linkBit)
        tracks_.RemoveAllRegions();
    cycle.linkBit = loaded;
}
