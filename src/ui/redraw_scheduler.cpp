#include "redraw_scheduler.h"

#include "engine.h"
#include "window_messages.h"

ARedrawScheduler::ARedrawScheduler(AEngine& engine, HWND mainWindow) : engine_(engine), mainWindow_(mainWindow) {}

ARedrawScheduler::~ARedrawScheduler()
{
    Stop();
}

bool ARedrawScheduler::Start()
{
    running_ = true;
    return engineData_.Start({"EngineData", &ARedrawScheduler::EngineDataMain, this, 1, 0});
}

void ARedrawScheduler::Stop()
{
    running_ = false;
    engineData_.Stop(true);
}

bool ARedrawScheduler::RunRound(bool& reportedAutoRecord)
{
    if (!engine_.IsConnected() && !engine_.Start()) {
        PostMessageA(mainWindow_, MsgConnectionFailed, 0, 0);
        return false;
    }
    const bool autoRecord = engine_.State().TransportState() == 'r';
    if (autoRecord != reportedAutoRecord) {
        reportedAutoRecord = autoRecord;
        PostMessageA(mainWindow_, MsgAutoRecordBlink, autoRecord ? 1 : 0, 0);
    }
    return true;
}

int ARedrawScheduler::EngineDataMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ARedrawScheduler*>(argument);
    AHandle stop = thread.StopEvent();
    const AWaitList wait(&stop, 1);
    bool reportedAutoRecord = false;
    while (wait.Wait(kEngineDataPeriodMs) != 0) {
        if (!self->RunRound(reportedAutoRecord))
            break;
    }
    self->engine_.Unsubscribe();
    return 0;
}
