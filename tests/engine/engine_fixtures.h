#pragma once
// What the engine tests share: an engine that runs one update cycle at a
// time without its threads, and the ids of a track's regions in order.

#include "engine.h"

#include <vector>

class ATestEngine : public AEngine {
public:
    using AEngine::AEngine;
    using AEngine::AUpdateCycleState;
    // A cycle that remembers what the earlier ones saw.
    uint32_t RunCycle(AUpdateCycleState& cycle) { return RunUpdateCycle(cycle); }
    void RunOneUpdateCycle()
    {
        AUpdateCycleState cycle;
        RunUpdateCycle(cycle);
    }
};

inline std::vector<uint32_t> RegionIds(ATrack& track)
{
    std::vector<uint32_t> ids;
    ALockGuard guard(track.Lock());
    for (uint32_t i = 0; i < track.RegionCount(); ++i)
        ids.push_back(track.Region(i)->Id());
    return ids;
}
