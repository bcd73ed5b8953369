#include "time_scroller.h"

#include "change_table.h"
#include "debug_print.h"
#include "engine.h"
#include "periodic_timer.h"
#include "recorder_state.h"
#include "time_line.h"
#include "track_list_draw.h"

#include <windows.h>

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

AScrollSetting ATimeScroller::Setting()
{
    const int32_t level = timeline_.ScrollLevel();
    return AScrollSetting{timeline_.ZoomLevel(), level,
                          ScrollingPeriodMs(level, timeline_.PixelsPerSample(), engine_.State().SampleRate()),
                          timeline_.Behind(PlayPosition(false))};
}

int64_t ATimeScroller::PlayPosition(bool stopStale)
{
    ARecorderState& state = engine_.State();
    ALockGuard guard(state.Lock());
    const double since = state.Stopwatch().Elapsed() - state.PositionTime();
    if (stopStale && since > kStalePositionSeconds)
        state.StopSpeedQuietly();
    return ExtrapolatedPosition(state.Position(), since, state.DeviceRate(), state.Speed());
}

int ATimeScroller::TimeScrollMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATimeScroller*>(argument);
    self->timeDraw_.Start({"TimeDraw", &ATimeScroller::TimeDrawMain, self, 1, 0});
    {
        APeriodicTimer timer;
        AScrollClock clock(timer, [self] { return self->Setting(); }, self->tick_);
        clock.Run(thread.StopEvent(), self->retune_.Handle());
    }
    self->timeDraw_.Stop(true);
    self->engine_.Unsubscribe();
    return 0;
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
    timeline_.ScrollTo(PlayPosition(true));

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
