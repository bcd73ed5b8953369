#pragma once
// The simulated recorder's project content: the regions of the 24 tracks
// over deterministic synthetic audio, the region changes not yet reported,
// the locate points, the track names and the overview requests waiting to
// be answered.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace sim {

struct AState;

constexpr uint32_t kTrackCount = 24;
constexpr uint32_t kFlagRegions = 0x10;
constexpr uint32_t kFlagTempoMap = 0x40;
constexpr uint32_t kFlagLocatePoints = 0x100;
constexpr uint32_t kFlagWaveAnswers = 0x400;
constexpr uint32_t kFlagTrackNames = 0x2000;

struct ARegionData {
    uint8_t track = 0;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t offset = 0;  // where the region's audio starts in its source
    uint32_t id = 0;
    uint32_t End() const { return start + length; }
};

struct ARegionChangeData {
    ARegionData region;
    uint8_t kind = 0;  // 1 add, 2 remove, 3 update, 4 remove everything
};

// One prepared block of overview points.
struct AWaveAnswerData {
    std::chrono::steady_clock::time_point readyAt;
    uint32_t validPoints = 256;
    uint8_t points[512] = {};
};

struct AProjectBehaviour {
    bool namesUnavailable = false;  // track names answer slot -1
    uint32_t refuseWaves = 0;       // that many overview requests are refused
    uint32_t shortWaves = 0;        // that many answers carry shortPoints points
    uint32_t shortPoints = 200;
    uint32_t waveDelayMs = 3;       // from a request to its answer being ready
};

struct AProjectData {
    std::vector<ARegionData> regions;
    std::deque<ARegionChangeData> changes;
    // Autolocator memories by number (id 256 + n) with their position and name.
    std::map<uint32_t, std::pair<uint32_t, std::string>> memories;
    std::string trackNames[kTrackCount];
    // The name-table slot of track 0; the others follow.
    uint32_t firstNameSlot = 16;
    uint32_t nextRegionId = 1;
    std::deque<AWaveAnswerData> waves;
    AProjectBehaviour behaviour;
    // The edits' clipboard, and the region lists undo and redo go back to.
    std::vector<ARegionData> clipboard;
    uint32_t clipboardStart = 0;
    uint32_t clipboardLength = 0;
    std::vector<std::vector<ARegionData>> undo;
    std::vector<std::vector<ARegionData>> redo;
    // Where the running take began, and on which tracks.
    uint32_t takeStart = 0;
    uint32_t takeTracks = 0;
};

// The demo project's content (demo_project.cpp).
AProjectData DemoProjectData(uint32_t sampleRate);

// Queues a change for the PC and raises the regions flag.
void ReportRegionChange(AState& state, const ARegionData& region, uint8_t kind);
// Tells the PC, from scratch, everything it mirrors of the project: every
// region again after a clear, the locate points, names and tempo map.
void AnnounceProject(AState& state);
// Follows the transport into and out of recording: a take becomes a region
// on each track armed when it began, over what those tracks held.
void NoteMotion(AState& state, char letter);
// Makes room for [from, to) on a track and reports every region it trims,
// splits or removes.
void ClearSpan(AState& state, uint8_t track, uint32_t from, uint32_t to);
// The end of the project: the end of its last region.
uint32_t ProjectEnd(const AState& state);

// The overview point of the synthetic audio at `sample` of a track: its
// upper and lower rows (128 is silence), over `step` samples.
void OverviewPoint(const AState& state, uint8_t track, uint64_t sample, uint32_t step, uint8_t& upper,
                   uint8_t& lower);
// `count` such points from `position` on, `step` apart, as upper and lower
// byte pairs: a block's answer.
void OverviewPoints(const AState& state, uint8_t track, uint64_t position, uint32_t step, uint32_t count,
                    uint8_t* pairs);

} // namespace sim
