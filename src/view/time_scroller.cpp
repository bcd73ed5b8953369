#include "time_scroller.h"

#include "change_table.h"
#include "debug_print.h"
#include "engine.h"
#include "periodic_timer.h"
#include "recorder_state.h"
#include "time_line.h"
#include "track_list_draw.h"

#include <windows.h>

namespace {
constexpr uint32_t kRetunePeriodMs = 40;
}  // namespace

ATimeScroller::ATimeScroller(AEngine& engine, ATimeLine& timeline, ATrackListDraw& lanes)
    : engine_(engine), timeline_(timeline), lanes_(lanes)
{
    retune_.Create(false, false);
    tick_.Create(false, false);
}

ATimeScroller::~ATimeScroller()
{
    Stop();
}

bool ATimeScroller::Start()
{
    if (timeScroll_.IsRunning())
        return true;
    return timeScroll_.Start({"TimeScroll", &ATimeScroller::TimeScrollMain, this, 1, 0});
}

void ATimeScroller::Stop()
{
    timeScroll_.Stop(true);
}

int ATimeScroller::TimeScrollMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATimeScroller*>(argument);
    self->timeDraw_.Start({"TimeDraw", &ATimeScroller::TimeDrawMain, self, 1, 0});
    const uint32_t rate = self->engine_.State().SampleRate();
    int32_t level = self->timeline_.ScrollLevel();
    int32_t zoom = self->timeline_.ZoomLevel();
    int32_t period = ScrollingPeriodMs(level, self->timeline_.PixelsPerSample(), rate);
    APeriodicTimer timer;
    int result = 0;
    if (!timer.Begin(static_cast<uint32_t>(period), self->tick_.Handle())) {
        result = 255;  // the timeline no longer scrolls by itself
    } else {
        DebugPrint("SCROLLING AT %d ms\n", period);
        AHandle handles[2] = {thread.StopEvent(), self->retune_.Handle()};
        const AWaitList wait(handles, 2);
        // A zoom is taken up at the latest a retune period after it, even
        // when nobody asks.
        while (wait.Wait(kRetunePeriodMs) != 0) {
            if (self->timeline_.ZoomLevel() == zoom && self->timeline_.ScrollLevel() == level)
                continue;
            timer.End();
            zoom = self->timeline_.ZoomLevel();
            level = self->timeline_.ScrollLevel();
            period = ScrollingPeriodMs(level, self->timeline_.PixelsPerSample(), self->engine_.State().SampleRate());
            DebugPrint("SCROLLING AT %d ms\n", period);
            if (!timer.Begin(static_cast<uint32_t>(period), self->tick_.Handle())) {
                result = 255;
                break;
            }
            self->tick_.Set();
        }
        timer.End();
    }
    if (result != 0)
        DebugPrint("SCROLLING STOPPED: no periodic timer\n");
    // While the timer is refused the drawing thread waits for ticks that
    // never come; it goes with this one all the same.
    AHandle stop = thread.StopEvent();
    if (result != 0)
        AWaitList(&stop, 1).Wait(kInfinite);
    self->timeDraw_.Stop(true);
    self->engine_.Unsubscribe();
    return result;
}

int ATimeScroller::TimeDrawMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATimeScroller*>(argument);
    AHandle handles[2] = {thread.StopEvent(), self->tick_.Handle()};
    const AWaitList wait(handles, 2);
    while (wait.Wait(kInfinite) == 1)
        self->Tick();
    self->engine_.Unsubscribe();
    return 0;
}

void ATimeScroller::Tick()
{
    const DWORD t0 = GetTickCount();
    ARecorderState& state = engine_.State();
    int64_t p;
    {
        ALockGuard guard(state.Lock());
        const double since = state.Stopwatch().Elapsed() - state.PositionTime();
        if (since > kStalePositionSeconds)
            state.StopSpeedQuietly();
        p = ExtrapolatedPosition(state.Position(), since, state.DeviceRate(), state.Speed());
    }
    timeline_.ScrollTo(p);

    const double speed = state.Speed();
    if (speed == 0 && previousSpeed_ != 0) {
        DebugPrint("Transport just stopped...\n");
        lanes_.RequestRedraw();
        timeline_.ForceLanes();
    }
    previousSpeed_ = speed;

    const bool regions = engine_.TestChange(ChangeRegions, true);
    const bool complete = engine_.TestChange(ChangeWavesComplete, true);
    if (regions || complete || (speed == 0 && engine_.TestChange(ChangeWaveData, true))) {
        if (engine_.TestChange(ChangeRegionsCleared, true))
            lanes_.ClearDrawingState();
        timeline_.ForceLanes();
    }

    if (!timeline_.ScrollingEnabled() || speed == 0)
        return;
    const int32_t level = timeline_.ScrollLevel();
    const int32_t period = ScrollingPeriodMs(level, timeline_.PixelsPerSample(), state.SampleRate());
    const int32_t next = adaptive_.Tick(level, GetTickCount() - t0, period);
    if (next != level) {
        timeline_.SetScrollLevel(next);
        retune_.Set();
    }
}
