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

bool AEngine::FetchOverviews(uint32_t cycleFlags)
{
    if ((cycleFlags & kUpdateWaveAnswers) != 0)
        DrainWaveAnswers(kDrainMs, &link_);

    const uint32_t resolution = state_.WaveResolution();
    const int64_t from = int64_t(state_.Position()) - state_.WaveHalfSpan();
    const uint32_t point = from < 0 ? 0 : from > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(from);
    bool asked = tracks_.RequestWave(point, resolution, &link_);
    if (!asked)
        asked = tracks_.RequestWave(0, resolution, &link_);

    state_.SetWaveProgress(WaveProgress());
    return asked;
}

void AEngine::FinishUpdateCycle(AUpdateCycleState& cycle)
{
    if (TakeTwentyBlocks()) {
        ALockGuard guard(lock_);
        changes_.NotifyChange(ChangeWaveData, true);
    }

    const bool complete = WavesComplete();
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
