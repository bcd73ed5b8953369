#pragma once
// The owner-drawn parts of the status strip: the dot-matrix clock, the
// transport's name, the four small bars (free disk, overview cache, send
// and receive traffic) and the column icons over the track buttons. What
// each shows comes from the plans; this class only paints it, each part
// composed off-screen and copied to its control in one transfer.
//
// The clock is drawn by "EngineData" every 40 ms and by the window's paint;
// everything else on the window's thread only.

#include "strip_plan.h"
#include "win32_owners.h"

#include <windows.h>

#include <cstdint>

class AConnectionWatch;
class ARecorderState;

class AStatusPanel {
public:
    // The watch tells whether the recorder is there at all (nullptr: it
    // always is).
    explicit AStatusPanel(ARecorderState& state, const AConnectionWatch* watch = nullptr) : state_(state), watch_(watch) {}
    AStatusPanel(const AStatusPanel&) = delete;
    AStatusPanel& operator=(const AStatusPanel&) = delete;

    // Finds the controls on the main window and makes the fonts and the
    // column icons; before any thread draws.
    void AttachPanel(HWND mainWindow);

    // Clock, free disk, transport name, column icons, traffic (with no new
    // bytes) and cache, in this order.
    void DrawAll();
    void DrawClock();
    void DrawDiskBar();
    void DrawTransportName();
    void DrawCacheBar();
    void DrawColumnIcons();
    // The bytes moved since the last call: the averages take them, then
    // both traffic bars are drawn.
    void AddTraffic(uint32_t sentBytes, uint32_t receivedBytes);

    uint32_t SendAverage() const { return sendAverage_; }
    uint32_t ReceiveAverage() const { return receiveAverage_; }

private:
    void DrawSmallBar(HWND control, ASmallBar bar, const AFraction& fraction);

    ARecorderState& state_;
    const AConnectionWatch* watch_;
    HWND window_ = nullptr;
    HWND clock_ = nullptr;
    HWND diskBar_ = nullptr;
    HWND transportName_ = nullptr;
    HWND columnIcons_ = nullptr;
    HWND sendBar_ = nullptr;
    HWND receiveBar_ = nullptr;
    HWND cacheBar_ = nullptr;
    AFont clockFont_;
    AFont nameFont_;
    ABitmap iconPicture_;
    int iconWidth_ = 0, iconHeight_ = 0;
    uint32_t sendAverage_ = 0;
    uint32_t receiveAverage_ = 0;
};
