#pragma once
// The meter bridge: the background picture with its titles and scales, the
// 60 meters on it and their channel numbers. The window paints it whole;
// "EngineData" hands it the values and then draws the meters that changed
// straight onto the control.

#include "meter.h"
#include "win32_owners.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class AMeterBridge {
public:
    AMeterBridge() = default;
    AMeterBridge(const AMeterBridge&) = delete;
    AMeterBridge& operator=(const AMeterBridge&) = delete;

    // Creates the 60 meters on the bridge control, each with the three
    // standard colour ranges, over the bridge picture for `dpi`; again at
    // another DPI, with nothing drawing the bridge meanwhile.
    void Attach(HWND control, int dpi);
    HWND Control() const { return control_; }
    int Dpi() const { return dpi_; }

    // Hands each meter its values; true when any waits to be drawn.
    bool SetValues(const int32_t levels[kBridgeMeterCount], const int32_t peaks[kBridgeMeterCount]);
    // Draws every dirty meter onto the control; false when the control's
    // DC could not be had (the meters stay dirty).
    bool DrawDirty();
    // The whole bridge at `scroll` (the window's paint, and each scroll).
    void PaintBridge(int scroll, uint32_t armedTracks);
    // Every channel number, straight onto the control.
    void DrawLabels(uint32_t armedTracks);

    int Count() const { return static_cast<int>(meters_.size()); }
    AMeter* Meter(int index)
    {
        return index >= 0 && index < Count() ? meters_[static_cast<size_t>(index)].get() : nullptr;
    }

private:
    void InvalidateArrows();

    HWND control_ = nullptr;
    int dpi_ = kBaseDpi;
    ABitmap background_;
    int backgroundWidth_ = 0, backgroundHeight_ = 0;
    std::vector<std::unique_ptr<AMeter>> meters_;
    AFont labelFont_;
};
