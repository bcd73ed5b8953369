#pragma once
// The thread that makes the timeline follow the recorder, "TimeDraw". It
// runs the scroll clock, whose period follows the zoom and the scrolling
// level, with the multimedia timer it owns; at every tick it extrapolates
// the play position, scrolls the ruler and the lanes to it, redraws the
// lanes when the transport stops or regions and overviews arrive, and
// adapts the scrolling level to what the machine keeps up with. (The clock
// once had a thread of its own, which did nothing but wait: Wine keeps
// about 1 MB for every thread.)
//
// While the transport stands nothing ticks: the clock parks, and the thread
// is woken only for what there is to show (a position the poll found
// moved, regions and overviews arriving, the lanes with a new picture or a
// redraw asked for). The first change of speed ends the park.

#include "event.h"
#include "scroll_clock.h"
#include "scroll_timing.h"
#include "thread.h"

#include <atomic>
#include <cstdint>

class AEngine;
class ATimeLine;
class ATrackListDraw;

class ATimeScroller {
public:
    ATimeScroller(AEngine& engine, ATimeLine& timeline, ATrackListDraw& lanes);
    ~ATimeScroller();  // stops the thread
    ATimeScroller(const ATimeScroller&) = delete;
    ATimeScroller& operator=(const ATimeScroller&) = delete;

    // "TimeDraw".
    bool Start();
    void Stop();
    // Makes the clock take up a new zoom or level now.
    void Retune() { retune_.Set(); }
    // From the 40 ms status poll: a position that moved while the
    // transport stands (a locate) is shown.
    void Poll();

    // One tick of "TimeDraw", for the thread and the benchmark.
    void Tick();

private:
    AScrollSetting Setting();
    // Where the play position stands now, from the last status, and the
    // speed it moves at; a status gone stale (when asked) stops the
    // extrapolation.
    int64_t PlayPosition(bool stopStale, double& speed);
    // A wake-up outside the clock's ticks.
    void Woken();
    static int TimeDrawMain(AThread& thread, void* scroller);

    AEngine& engine_;
    ATimeLine& timeline_;
    ATrackListDraw& lanes_;
    AEvent retune_;
    AEvent tick_;
    // Wakes "TimeDraw" outside the ticks: the lanes' own, which they set
    // when they have something new to show.
    AHandle wake_;
    AThread timeDraw_;
    AAdaptiveLevel adaptive_;
    double previousSpeed_ = 0;
    std::atomic<uint32_t> polledPosition_{0};
};
