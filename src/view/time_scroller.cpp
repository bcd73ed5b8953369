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
    if (timeDraw_.IsRunning())
        return true;
    return timeDraw_.Start({"TimeDraw", &ATimeScroller::TimeDrawMain, this, 1, 0});
}

void ATimeScroller::Stop()
{
    timeDraw_.Stop(true);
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

int ATimeScroller::TimeDrawMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATimeScroller*>(argument);
    // What changes while the transport stands wakes this thread; the
    // transport's own changes end the clock's park.
    self->engine_.SetChangeEvent(ChangeMask(ChangeRegions) | ChangeMask(ChangeRegionsCleared) |
                                     ChangeMask(ChangeWaveData) | ChangeMask(ChangeWavesComplete) |
                                     ChangeMask(ChangeSpeed) | ChangeMask(ChangeTransportState),
                                 self->wake_);
    APeriodicTimer timer;
    AScrollClock clock(timer, [self] { return self->Setting(); }, self->tick_);
    // The clock's retune comes before the ticks: a tick due at every wait
    // (a draw that takes the whole period) never holds a new zoom back.
    AHandle handles[4] = {thread.StopEvent(), self->retune_.Handle(), self->tick_.Handle(), self->wake_};
    const AWaitList wait(handles, 4);
    clock.Begin();
    // (A list that could not be built would end every wait at once.)
    while (wait.Count() != 0) {
        const int32_t woken = wait.Wait(clock.Due());
        if (woken == 2)
            self->Tick();
        else if (woken == 3)
            self->Woken();
        else if (woken == 1 || woken < 0)  // the retune, or the look's time
            clock.Look();
        else
            break;
        // Nor does it hold back the clock's looks.
        if ((woken == 2 || woken == 3) && clock.LookDue())
            clock.Look();
    }
    clock.End();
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
