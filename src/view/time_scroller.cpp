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
    : engine_(engine), timeline_(timeline), lanes_(lanes), wake_(lanes.DrawWake())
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
    ARecorderState& state = engine_.State();
    double speed = 0;
    const int64_t position = PlayPosition(false, speed);
    AScrollSetting setting;
    setting.zoom = timeline_.ZoomLevel();
    setting.level = level;
    setting.periodMs = ScrollingPeriodMs(level, timeline_.PixelsPerSample(), state.SampleRate());
    setting.behind = timeline_.Behind(position);
    setting.moving = speed != 0;
    return setting;
}

int64_t ATimeScroller::PlayPosition(bool stopStale, double& speed)
{
    ARecorderState& state = engine_.State();
    ALockGuard guard(state.Lock());
    const double since = state.Stopwatch().Elapsed() - state.PositionTime();
    if (stopStale && since > kStalePositionSeconds)
        state.StopSpeedQuietly();
    speed = state.Speed();
    return ExtrapolatedPosition(state.Position(), since, state.DeviceRate(), speed);
}

void ATimeScroller::Poll()
{
    ARecorderState& state = engine_.State();
    const uint32_t position = state.Position();
    if (polledPosition_.exchange(position) != position && state.Speed() == 0)
        SetEventHandle(wake_);
}

void ATimeScroller::Woken()
{
    // While the transport moves, the clock runs (the tick that first saw
    // the motion started it) and its next tick shows everything.
    if (engine_.State().Speed() != 0 && previousSpeed_ != 0)
        return;
    Tick();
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
    // What changes while the transport stands wakes this thread; the
    // transport's own changes end the clock's park.
    self->engine_.SetChangeEvent(ChangeMask(ChangeRegions) | ChangeMask(ChangeRegionsCleared) |
                                     ChangeMask(ChangeWaveData) | ChangeMask(ChangeWavesComplete) |
                                     ChangeMask(ChangeSpeed) | ChangeMask(ChangeTransportState),
                                 self->wake_);
    AHandle handles[3] = {thread.StopEvent(), self->tick_.Handle(), self->wake_};
    const AWaitList wait(handles, 3);
    for (;;) {
        const int32_t woken = wait.Wait(kInfinite);
        if (woken == 1)
            self->Tick();
        else if (woken == 2)
            self->Woken();
        else
            break;
    }
    self->engine_.Unsubscribe();
    return 0;
}

void ATimeScroller::Tick()
{
    const DWORD t0 = GetTickCount();
    double speed = 0;
    const int64_t p = PlayPosition(true, speed);
    // Standing, the ticks are the few that have something to show: none is
    // held back for the display's next frame.
    timeline_.Follow(p, speed != 0);
    // The transport's changes were seen here; only new ones wake again.
    engine_.FetchChanges(ChangeMask(ChangeSpeed) | ChangeMask(ChangeTransportState));
    // The clock parks at the first tick that sees the transport stand and
    // runs again at the first that sees it move.
    if ((speed == 0) != (previousSpeed_ == 0) || speed == 0)
        retune_.Set();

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
    const int32_t period = ScrollingPeriodMs(level, timeline_.PixelsPerSample(), engine_.State().SampleRate());
    const int32_t next = adaptive_.Tick(level, GetTickCount() - t0, period);
    if (next != level) {
        timeline_.SetScrollLevel(next);
        retune_.Set();
    }
}
