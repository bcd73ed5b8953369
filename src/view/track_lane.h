#pragma once
// One track's lane: its rows in the lanes' picture, and the drawing of its
// regions with their waveforms into a strip.

#include "lane_layout.h"
#include "wave_cache.h"
#include "wave_columns.h"
#include "win32_owners.h"

#include <atomic>
#include <cstdint>
#include <vector>

class ARegion;
class ATrack;

// What a strip's lanes share.
struct ALaneStripContext {
    HDC dc = nullptr;
    AStripScale strip;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint32_t selectedTracks = 0;
    uint32_t activeTracks = 0;
    bool waveformsOn = true;
    uint32_t samplesPerPixel = 256;
    // The pixels behind `dc`, when the waveform columns may be written
    // straight into them, and the strip's columns they must stay in.
    APixelRows pixels;
    ALaneRect clip;
};

class ATrackLane {
public:
    ATrackLane(int32_t track, ATrack* source, int32_t top, int32_t bottom);

    int32_t Track() const { return track_; }
    int32_t Top() const { return top_; }
    int32_t Bottom() const { return bottom_; }
    ATrack* Source() const { return source_; }
    void SetWaveGain(int32_t gain) { gain_.store(gain); }
    // Forgets the region it found last (the regions were cleared).
    void ClearDrawingState() { cleared_.store(true); }

    void DrawRegions(const ALaneStripContext& context);

private:
    void DrawWave(const ALaneStripContext& context, ARegion& region, const ARegionBox& box, uint8_t shade);
    // A region's block, fill and edges through the DC (a picture without
    // pixels of its own).
    void DrawBlock(HDC dc, const ARegionBox& box);

    int32_t track_;
    ATrack* source_;
    int32_t top_;
    int32_t bottom_;
    // Set from other threads while the build thread draws.
    std::atomic<int32_t> gain_{1};
    std::atomic<bool> cleared_{false};
    uint32_t hint_ = 0;  // the build thread's own
    AWaveRows rows_;
    std::vector<WavePoint> read_;
    // The strip's boxes of this lane, painted together (build thread).
    struct ABoxRegion {
        ARegion* region;
        uint8_t shade;
    };
    std::vector<ARegionBox> boxes_;
    std::vector<ABoxRegion> boxRegions_;
    std::vector<AWaveColumn> columns_;
    std::vector<AWaveLine> lines_;
    std::vector<POINT> points_;
    std::vector<DWORD> counts_;
};
