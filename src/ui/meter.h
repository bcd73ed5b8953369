#pragma once
// One level meter of the bridge. It keeps its fully lit bar (and the
// overload picture beside it) rendered, so a redraw is a fill and a few
// copies, never a gradient; and it composes each frame in a picture of its
// own before one copy onto the bridge.
//
// Threads: "EngineData" writes the values and draws them, and so does the
// window's paint; only the window's thread sets the scroll and visibility.

#include "lock.h"
#include "meter_plan.h"
#include "offscreen.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

inline constexpr int32_t kMeterFloor = -65;

class AMeter {
public:
    // `bridge` is the bridge control; `place` in the columns of the bridge
    // picture drawn for `dpi`, whose rows the meter uses too.
    AMeter(HWND bridge, const AMeterPlace& place, int index, int dpi);
    AMeter(const AMeter&) = delete;
    AMeter& operator=(const AMeter&) = delete;

    void AddColourRange(int32_t lowDb, int32_t highDb, ARgb colour);
    // Stores both; true while the meter waits to be drawn.
    bool SetValues(int32_t level, int32_t peak);
    // Composes the frame and copies it to `target` at its place less the
    // scroll; nothing while the meter is not visible (it stays dirty).
    void Draw(HDC target);
    // The channel number under the meter; a null target means the bridge.
    void DrawLabel(HDC target, HFONT font, uint32_t armedTracks);

    void SetScroll(int scroll) { scroll_.store(scroll); }
    void SetVisible(bool visible) { visible_.store(visible); }
    bool IsVisible() const { return visible_.load(); }
    bool IsDirty() const { return dirty_.load(); }
    int Index() const { return index_; }
    const AMeterPlace& Place() const { return place_; }
    int32_t Level() const { return level_.load(); }
    int32_t Peak() const { return peak_.load(); }

private:
    void RenderBar();

    HWND bridge_;
    AMeterPlace place_;
    int index_;
    int dpi_;
    int top_;
    int height_;
    std::atomic<int32_t> level_{kMeterFloor};
    std::atomic<int32_t> peak_{kMeterFloor};
    std::atomic<bool> dirty_{true};
    std::atomic<bool> visible_{false};
    std::atomic<int> scroll_{0};
    std::vector<AColourRange> ranges_;
    // The frame picture is shared by the two drawing threads.
    ALock drawLock_;
    // The lit bar in the left half, the overload picture in the right.
    AOffscreen bar_;
    AOffscreen frame_;
};
