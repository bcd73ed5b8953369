#include "redraw_scheduler.h"

#include "connection_watch.h"
#include "engine.h"
#include "meter_bridge.h"
#include "status_panel.h"
#include "timeline_control.h"
#include "window_messages.h"

ARedrawScheduler::ARedrawScheduler(AEngine& engine, HWND mainWindow, const ARedrawTargets& targets)
    : engine_(engine), mainWindow_(mainWindow), targets_(targets)
{
}

ARedrawScheduler::~ARedrawScheduler()
{
    // The threads carry a pointer to this object, so they are stopped before its members go.
    Stop();
}

bool ARedrawScheduler::Start()
{
    running_ = true;
    return engineData_.Start({"EngineData", &ARedrawScheduler::EngineDataMain, this, kRedrawPriority, 0});
}

void ARedrawScheduler::Stop()
{
    running_ = false;
    // Only "EngineData" is addressed here; its thread function stops the workers on its way out.
    engineData_.Stop(true);
}

void ARedrawScheduler::StartWorkers()
{
    // The timeline's "TimeDraw".
    if (targets_.timeline != nullptr)
        targets_.timeline->StartScrolling();
}

void ARedrawScheduler::StopWorkers()
{
    if (targets_.timeline != nullptr)
        targets_.timeline->StopScrolling();
}

bool ARedrawScheduler::ReadMeters()
{
    if (!engine_.TestChange(ChangeMeters, true) || targets_.meters == nullptr)
        return false;
    int32_t levels[kMeterCount];
    int32_t peaks[kMeterCount];
    engine_.ReadMeters(levels, peaks);
    static_assert(kMeterCount == kBridgeMeterCount);
    return targets_.meters->SetValues(levels, peaks);
}

void ARedrawScheduler::WatchConnection()
{
    if (targets_.watch == nullptr)
        return;
    // State and loss count are taken before Check, which can change both.
    const AConnection before = targets_.watch->State();
    const uint32_t losses = targets_.watch->Losses();
    const AWatchReport report = targets_.watch->Check(GetTickCount64());
    // Every loss and its end are drawn: the restarts run beside the rounds,
    // so a round sees the loss and a later one its outcome.
    if (targets_.watch->State() != before || targets_.watch->Losses() != losses)
        PostMessageA(mainWindow_, MsgConnectionChanged, 0, 0);
    if (report == AWatchReport::Lost)
        PostMessageA(mainWindow_, MsgConnectionFailed, 0, 0);
    else if (report == AWatchReport::Restored)
        PostMessageA(mainWindow_, MsgConnectionRestored, 0, 0);
}

void ARedrawScheduler::RunRound(bool& reportedAutoRecord, bool& drawing)
{
    WatchConnection();
    if (!drawing && drawingWanted_.load()) {
        StartWorkers();
        drawing = true;
        // The traffic bars follow from the first show on: what the start
        // moved while the window was hidden has no bar to show it.
        engine_.Link().TakeByteCounts();
    }
    const bool autoRecord = engine_.State().TransportState() == 'r';
    if (autoRecord != reportedAutoRecord) {
        reportedAutoRecord = autoRecord;
        PostMessageA(mainWindow_, MsgAutoRecordBlink, autoRecord ? 1 : 0, 0);
    }
    if (ReadMeters())
        metersChanged_ = true;
    if (!drawing)
        return;
    if (targets_.timeline != nullptr)
        targets_.timeline->PollPosition();
    if (targets_.panel == nullptr)
        return;
    if (trafficSteps_.Due(GetTickCount64())) {
        const AByteCounts counts = engine_.Link().TakeByteCounts();
        targets_.panel->AddTraffic(counts.sent, counts.received);
    }
    targets_.panel->DrawClock();
    // After the clock, which keeps its time; values read before drawing
    // began are drawn by the first round that draws.
    if (metersChanged_) {
        metersChanged_ = false;
        targets_.meters->DrawDirty();
    }
}

int ARedrawScheduler::EngineDataMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ARedrawScheduler*>(argument);
    AHandle stop = thread.StopEvent();
    const AWaitList wait(&stop, 1);
    bool reportedAutoRecord = false;
    bool drawing = false;  // the workers run
    while (wait.Wait(kEngineDataPeriodMs) != 0)
        self->RunRound(reportedAutoRecord, drawing);
    if (drawing)
        self->StopWorkers();
    self->engine_.Unsubscribe();
    return 0;
}
