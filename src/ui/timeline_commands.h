#pragma once
// What the main window's commands ask of the timeline and the track lanes.
// The window cannot know them (they sit above it); the view layer
// implements this and the assembly hands it to the main view.

#include <cstdint>

class ATimelineCommands {
public:
    virtual ~ATimelineCommands() = default;
    // Samples one timeline pixel covers at the current zoom.
    virtual double SamplesPerPixel() = 0;
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    // Shows or hides the track names on the lanes and redraws them.
    virtual void ToggleTrackNames() = 0;
    // The lanes' waveform scale (1 .. 256) and setting it.
    virtual uint32_t WaveformScale() = 0;
    virtual void SetWaveformScale(uint32_t scale) = 0;
};
