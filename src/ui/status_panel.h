#pragma once
// The owner-drawn parts of the status strip: the dot-matrix clock, the
// transport's name, the four small bars (free disk, overview cache, send
// and receive traffic) and the column icons over the track buttons. What
// each shows comes from the plans; this class only paints it, each part
// composed off-screen and copied to its control in one transfer.
//
// The clock and the traffic bars are drawn by "EngineData" (the clock every
// 40 ms, the traffic every 100 ms) and by the window's paint; everything
// else on the window's thread only. The rounds draw only what shows
// something else than before (text, colour, size or filled width): at rest
// nothing is composed at all, and the window's thread is not woken.

#include "lock.h"
#include "strip_plan.h"
#include "win32_owners.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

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
    // column icons at the window's DPI; before any thread draws.
    void AttachPanel(HWND mainWindow);
    // The fonts, the column icons and the drawn edges at `dpi`. The clock
    // may be drawing meanwhile; nothing else of the panel may.
    void ScaleTo(int dpi);

    // Clock, free disk, transport name, column icons, traffic (with no new
    // bytes) and cache, in this order.
    void DrawAll();
    // Only when the clock would show something else than it does.
    void DrawClock() { DrawClockFace(false); }
    void DrawDiskBar();
    void DrawTransportName();
    void DrawCacheBar();
    void DrawColumnIcons();
    // The bytes moved since the last call: the averages take them, then
    // both traffic bars are drawn where they changed.
    void AddTraffic(uint32_t sentBytes, uint32_t receivedBytes);

    uint32_t SendAverage() { return LockedCopy(trafficLock_, sendAverage_); }
    uint32_t ReceiveAverage() { return LockedCopy(trafficLock_, receiveAverage_); }

private:
    // What the clock shows; drawing the same again changes no pixel.
    struct AClockFace {
        std::string text;
        ARgb colour;
        int width = 0, height = 0;
        friend bool operator==(const AClockFace&, const AClockFace&) = default;
    };
    void DrawClockFace(bool always);
    // A bar is drawn when its filled width or its size changed, or always.
    void DrawSmallBar(HWND control, ASmallBar bar, const AFraction& fraction, bool always = true);
    void DrawTraffic(bool always);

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
    // Both drawers of the clock take it, so the face last copied to the
    // screen is the one recorded.
    ALock clockLock_;
    AClockFace shownClock_;
    AFont clockFont_;  // under clockLock_
    AFont nameFont_;
    std::atomic<int> dpi_{kBaseDpi};
    ABitmap iconPicture_;
    int iconWidth_ = 0, iconHeight_ = 0;
    // What each bar was last drawn with: the disk and cache bars' on the
    // window thread only, the traffic bars' under the traffic lock.
    struct ABarFace {
        int width = -1, height = -1, filled = -1;
        friend bool operator==(const ABarFace&, const ABarFace&) = default;
    };
    ABarFace shownBars_[4];
    // Both drawers of the traffic bars take it around the averages and the
    // bars' faces.
    ALock trafficLock_;
    uint32_t sendAverage_ = 0;
    uint32_t receiveAverage_ = 0;
};
