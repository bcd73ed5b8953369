#pragma once
// Change notification: one subscriber record per reading thread. A writer
// raises a numbered bit in every record; each reader collects and clears the
// bits of its own record when it is ready, and redraws only what they name.
//
// Every operation runs under the engine lock, the innermost lock of the
// program: writers raise bits while they may hold the state model's lock,
// so a hook runs under both and must take neither the model's nor a
// track's lock, nor wait for a thread that might.

#include "event.h"
#include "lock.h"

#include <cstdint>
#include <vector>

enum ChangeBit : uint32_t {
    ChangeAutoRecord = 0,
    ChangeBarsDisplay = 1,
    ChangeTempoMap = 2,
    ChangeBitDepth = 3,
    ChangeRegions = 4,
    ChangeRegionsCleared = 5,
    ChangeCycle = 6,
    ChangeDirection = 7,
    ChangeDiskSpace = 8,
    ChangeExtWordClock = 9,
    ChangeExtTimecode = 10,
    ChangeFrameRate = 11,
    ChangeInPoint = 12,
    ChangeLocatePoints = 13,
    ChangeMeters = 14,
    ChangeOutPoint = 15,
    ChangePreroll = 16,
    ChangeProjectName = 17,
    ChangeRecording = 18,
    ChangeRelativeOffset = 19,
    ChangeSampleRate = 20,
    ChangeSpeed = 21,
    ChangeRelativeDisplay = 22,
    ChangeAbsoluteOrigin = 23,
    ChangeTrackMasks = 24,
    ChangeTransportState = 25,
    ChangeVarispeed = 26,
    ChangeTrackNames = 27,
    ChangeWaveProgress = 28,
    ChangeWaveData = 29,
    ChangeWavesComplete = 30,
};

constexpr uint64_t ChangeMask(uint32_t bit)
{
    return bit < 64 ? uint64_t{1} << bit : 0;
}

class AEngine;
using ChangeHook = void (*)(AEngine* engine, uint32_t userValue);

struct ChangeSubscriber {
    uint32_t owner = 0;  // platform id of the owning thread; 0 means free
    uint64_t eventMask = 0;
    AHandle event = nullptr;
    uint64_t hookMask = 0;
    ChangeHook hook = nullptr;
    uint32_t hookUserValue = 0;
    uint64_t pending = 0;
};

class AChangeTable {
public:
    // The table shares the engine's lock; `engine` is what hooks receive.
    AChangeTable(ALock& engineLock, AEngine* engine, uint32_t recordCount);
    ~AChangeTable();
    AChangeTable(const AChangeTable&) = delete;
    AChangeTable& operator=(const AChangeTable&) = delete;

    void NotifyChange(uint32_t bit, bool changed);
    void ClearChangeForAll(uint32_t bit);
    uint64_t FetchChanges(uint64_t mask);
    bool TestChange(uint32_t bit, bool clear);
    bool SetChangeEvent(uint64_t mask, AHandle event);
    bool SetChangeHook(uint64_t mask, ChangeHook hook, uint32_t userValue);
    bool Unsubscribe();

    uint32_t RecordCount() const { return static_cast<uint32_t>(records_.size()); }

private:
    // The first record owned by the calling thread or free (claimed then);
    // null when every record belongs to another thread.
    ChangeSubscriber* RecordOfCaller();

    ALock& lock_;
    AEngine* engine_;
    std::vector<ChangeSubscriber> records_;
};
