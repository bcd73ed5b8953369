#pragma once
// One of the recorder's 24 tracks as the engine mirrors it: its name and,
// while it records, the span being recorded. Every field is read and
// written under the track's own lock, which comes after the state model's
// lock and before the engine's.

#include "engine/lock.h"

#include <cstdint>
#include <memory>
#include <string>

struct ARecordingSpan {
    uint32_t start = 0;
    uint32_t end = 0;
    bool recording = false;
};

class ATrack {
public:
    ATrack() = default;
    ATrack(const ATrack&) = delete;
    ATrack& operator=(const ATrack&) = delete;

    ALock& Lock() { return lock_; }

    // Stores the number and, while the track has no name, names it
    // "TRACK %2u" after it.
    void SetNumber(uint8_t number);
    uint8_t Number();
    std::string Name();
    void SetName(const std::string& name);

    // Recording began on this track at `position`.
    void StartRecording(uint32_t position);
    // Recording ended on this track at `position`.
    void StopRecording(uint32_t position);
    ARecordingSpan RecordingSpan();

private:
    ALock lock_;
    std::string name_;
    ARecordingSpan span_;
    uint8_t number_ = 0;
};

class ATrackTable {
public:
    static constexpr uint32_t kTrackCount = 24;

    ATrackTable() = default;
    ATrackTable(const ATrackTable&) = delete;
    ATrackTable& operator=(const ATrackTable&) = delete;

    // Makes n tracks numbered 0 .. n - 1; fails when tracks exist or n is 0.
    bool Create(uint32_t n);
    void DestroyAll();

    uint32_t Count() const { return count_; }
    // Null for an index at or beyond the count.
    ATrack* Track(uint32_t index) { return index < count_ ? &tracks_[index] : nullptr; }

private:
    std::unique_ptr<ATrack[]> tracks_;
    uint32_t count_ = 0;
};
