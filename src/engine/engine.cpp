#include "engine.h"

#include "debug_print.h"
#include "connection_commands.h"
#include "poll_commands.h"

#include <cstring>

namespace {

constexpr uint32_t kStatusPeriodMs = 40;
constexpr uint32_t kUpdatePeriodMs = 1000;
constexpr uint32_t kFetchPeriodMs = 40;
// The recorder's time-out once the engine runs.
constexpr uint32_t kEngineTimeoutMs = 20000;
// Bits the status poll keeps for itself (meters) or ignores.
constexpr uint32_t kNotForwarded = kUpdateMeters | kUpdateIgnored;
constexpr uint32_t kLastFunction = 33;
constexpr uint32_t kUnusedFunction = 24;
constexpr uint32_t kUndoFunction = 14;
constexpr uint32_t kRedoFunction = 15;
constexpr uint32_t kLocateFunction = 18;
// What a restart reads again: everything the update flags can name.
constexpr uint32_t kFullRefresh =
    kUpdateProject | kUpdateTrackState | kUpdateTempoMap | kUpdateRegions | kUpdateTrackNames;

}  // namespace

AEngine::AEngine(ADeviceLink& link, uint32_t subscriberCount, AHostRootStore& roots)
    : AEngine(link, subscriberCount, &roots)
{
}

// The engine's own store is a member constructed before the host drives, so
// it may be handed to them here (not in a delegating constructor's
// arguments, where no member exists yet).
AEngine::AEngine(ADeviceLink& link, uint32_t subscriberCount) : AEngine(link, subscriberCount, nullptr) {}

AEngine::AEngine(ADeviceLink& link, uint32_t subscriberCount, AHostRootStore* roots)
    : link_(link), changes_(lock_, this, subscriberCount), state_(changes_, tracks_),
      hostDrives_(link_, roots != nullptr ? *roots : ownRoots_)
{
    // The overview fetch pauses while host requests are served.
    hostDrives_.SetBusyHooks([](void* engine) { static_cast<AEngine*>(engine)->EnterBusy(); }, this,
                             [](void* engine) { static_cast<AEngine*>(engine)->LeaveBusy(); }, this);
    tracks_.Create(ATrackTable::kTrackCount);
    updateEvent_.Create(false, false);
    hostRequestEvent_.Create(false, false);
}

AEngine::~AEngine()
{
    Stop();
    // The threads run with this engine as their argument. Each exchange is
    // bounded by the link's own time-outs, so a thread that missed Stop's
    // 5000 ms returns soon; freeing the engine under it would be worse than
    // waiting for it.
    AHandle stopped[3] = {stateThread_.StoppedEvent(), systemUpdate_.StoppedEvent(), slaveCmd_.StoppedEvent()};
    AThread* threads[3] = {&stateThread_, &systemUpdate_, &slaveCmd_};
    for (int i = 0; i < 3; ++i)
        if (threads[i]->IsRunning())
            AWaitList(&stopped[i], 1).Wait(kInfinite);
}

bool AEngine::Start()
{
    if (!link_.Open())
        return false;
    SetTimeout(kEngineTimeoutMs, &link_);
    // "SlaveCmd" starts with the first host request the status brings
    // (StartServing): a session that never uses the host drives leaves
    // its thread, and the memory Wine keeps for each, unmade.
    if (slaveCmd_.IsRunning())
        return false;
    if (!systemUpdate_.Start({"SystemUpdate", &AEngine::SystemUpdateMain, this, 0, 0}))
        return false;
    if (!stateThread_.Start({"StateThread", &AEngine::StateThreadMain, this, 0, 0}))
        return false;

    char version[kRecorderVersionSize + 1];
    GetRecorderVersion(version, &link_);
    ALockGuard guard(lock_);
    recorderInfo_ = version;
    return true;
}

void AEngine::Stop()
{
    // Asked first: a recorder that keeps chaining host requests would keep
    // the serving pass going, and the status poll's leaving cancel waits
    // for the request in hand.
    slaveCmd_.RequestStop();
    stateThread_.Stop(true);
    systemUpdate_.Stop(true);
    slaveCmd_.Stop(true);
    // The threads answered what was queued with failures; the recorder's
    // handles mean nothing on a later connection.
    if (!stateThread_.IsRunning() && !slaveCmd_.IsRunning())
        if (AHostRequestService* service = HostService())
            service->EndSession();
    tracks_.RemoveAllRegions();
    // A recorder may still hand over, on the next connection, what it
    // prepared for this one: those answers are dropped before anything new
    // is asked.
    tracks_.Overviews().EndSession();
    link_.Close();
}

bool AEngine::Restart()
{
    if (shuttingDown_.load())
        return false;
    Stop();
    // The levels went with the session: a recorder that comes back stopped
    // sends no reading that would bring them down.
    SilenceMeters();
    if (!Start()) {
        // Threads that did start would poll a link nobody watches.
        Stop();
        // The recorder is away: its transport shows at rest rather than
        // running on from its last status, at the last position it told.
        StatusRecord atRest;
        atRest.position = state_.Position();
        state_.ApplyStatus(atRest);
        return false;
    }
    // A recorder that did not notice the loss announces nothing new.
    ALockGuard guard(lock_);
    pendingUpdates_ |= kFullRefresh;
    updateEvent_.Set();
    return true;
}

void AEngine::BeginShutdown()
{
    shuttingDown_.store(true);
    link_.ShortenWaits();
}

AHostRequestService* AEngine::HostService()
{
    return LockedCopy(lock_, hostService_);
}

bool AEngine::IsConnected()
{
    return link_.IsOpen();
}

uint32_t AEngine::SetLinkModeFlags(uint32_t flags)
{
    return link_.SetModeFlags(flags);
}

uint32_t AEngine::AddLinkModeFlags(uint32_t bits)
{
    return link_.AddModeFlags(bits);
}

uint32_t AEngine::ClearLinkModeFlags(uint32_t bits)
{
    return link_.ClearModeFlags(bits);
}

void AEngine::AttachHostRequestService(AHostRequestService* service)
{
    ALockGuard guard(lock_);
    hostService_ = service;
}

void AEngine::ReadMeters(int32_t levels[kMeterCount], int32_t peaks[kMeterCount])
{
    ALockGuard guard(lock_);
    meters_.Read(levels, peaks);
}

std::string AEngine::RecorderInfo()
{
    return LockedCopy(lock_, recorderInfo_);
}

uint8_t AEngine::SendControl(uint32_t function, uint32_t value)
{
    if (function > kLastFunction || function == kUnusedFunction)
        return kRefusedFunction;
    AFunctionRecord record;
    record.code = static_cast<uint16_t>(function + 1);
    record.argument = value;
    return RemoteFunction(record, &link_);
}

uint8_t AEngine::LocateTo(uint32_t position)
{
    return SendControl(kLocateFunction, position);
}

uint8_t AEngine::StartEdit(uint8_t operation, AEditRecord& record, bool flag)
{
    uint32_t handle = 0;
    const uint8_t status = EditStart(operation, record, flag, handle, &link_);
    DebugPrint("Edit %s operation returned %u\n", EditOperationName(operation), static_cast<unsigned>(status));
    ALockGuard guard(lock_);
    if (status == kLongOperationDone)
        editHandle_ = 0;
    else if (status == kLongOperationRunning)
        editHandle_ = handle;
    return status;
}

uint8_t AEngine::PollEdit()
{
    uint32_t handle = EditHandle();
    const uint8_t progress = EditQuery(handle, &link_);
    ALockGuard guard(lock_);
    editHandle_ = handle;
    return progress;
}

uint8_t AEngine::StartUndoRedo(uint32_t function, uint32_t value)
{
    if (function != kUndoFunction && function != kRedoFunction)
        return kRefusedFunction;
    AFunctionRecord record;
    record.code = static_cast<uint16_t>(function + 1);
    record.argument = value;
    uint32_t handle = 0;
    const uint8_t status = StartFunction(record, handle, &link_);
    ALockGuard guard(lock_);
    if (status == kLongOperationDone)
        undoHandle_ = 0;
    else if (status == kLongOperationRunning)
        undoHandle_ = handle;
    return status;
}

uint8_t AEngine::PollUndoRedo()
{
    uint32_t handle = UndoHandle();
    const uint8_t status = PollFunction(handle, &link_);
    ALockGuard guard(lock_);
    undoHandle_ = handle;
    return status;
}

uint32_t AEngine::EditHandle()
{
    return LockedCopy(lock_, editHandle_);
}

uint32_t AEngine::UndoHandle()
{
    return LockedCopy(lock_, undoHandle_);
}

bool AEngine::PollStatus(uint32_t& updateFlags)
{
    StatusRecord record;
    updateFlags = 0;
    // Taken first: the engine's lock is never held while the link's is
    // waited for.
    AHostRequestService* service = HostService();
    {
        // A request this reply carries is queued before a completion's
        // reply on the serving thread can queue the one after it.
        ALockGuard replyOrder(link_.Lock());
        if (PollState(record, &link_) != 0)
            return false;
        // A reply that could not be read has ended the session (the link
        // is closed). Its zeros are no status of the recorder's: applied,
        // they would show the project's start and end a take's progress
        // for the moment a reconnect takes. The model keeps what it had
        // until the session is back or given up (Restart).
        if (!link_.IsOpen())
            return false;
        // Only a reply that carries a request wakes the serving thread: a
        // pass after every reply serves an empty queue 25 times a second
        // and keeps two threads waking while nothing happens. Requests a
        // completion chains on are served by the pass that completed it.
        if (service != nullptr && record.hostRequest.code != 0 && service->QueueRequest(record.hostRequest)) {
            hostRequestEvent_.Set();
            requestsWaiting_ = true;
        }
    }

    state_.ApplyStatus(record);

    ALockGuard guard(lock_);
    pendingUpdates_ |= record.updateFlags & ~kNotForwarded;
    ++statusPolls_;
    // A cycle waiting for a poll after the last region changes (to end the
    // fetch's pause) comes with this one, not at its time-out.
    if (pendingUpdates_ != 0 || regionsAwaitPoll_)
        updateEvent_.Set();
    updateFlags = record.updateFlags;
    return true;
}

void AEngine::SilenceMeters()
{
    ALockGuard guard(lock_);
    changes_.NotifyChange(ChangeMeters, meters_.Silence());
}

void AEngine::PollMeters()
{
    AMeterRecord record;
    // Zeros that are no reading would drop every meter for a frame.
    if (!GetMeters(record, &link_))
        return;
    ALockGuard guard(lock_);
    changes_.NotifyChange(ChangeMeters, meters_.Apply(record.levels, record.peaks));
}

uint32_t AEngine::RunUpdateCycle(AUpdateCycleState& cycle)
{
    uint32_t flags;
    uint32_t polls;
    {
        ALockGuard guard(lock_);
        flags = pendingUpdates_;
        pendingUpdates_ = 0;
        polls = statusPolls_;
    }

    // The count stays raised from a cycle with region changes until a cycle
    // without them that has seen a status poll made after they were read
    // (a later batch would have been named there). A read that finds no
    // change (the recorder flags the rest of a batch it has meanwhile
    // handed over) is no change arriving.
    bool more = false;
    const bool changed = (flags & kUpdateRegions) != 0 && ReadRegionChanges(&more);
    if (changed || more) {
        if (!cycle.regionsBusy) {
            EnterBusy();
            cycle.regionsBusy = true;
        }
        ALockGuard guard(lock_);
        cycle.regionsReadAtPoll = statusPolls_;
        regionsAwaitPoll_ = true;
        // The rest at once, not with the next poll.
        if (more) {
            pendingUpdates_ |= kUpdateRegions;
            updateEvent_.Set();
        }
    } else if (cycle.regionsBusy && polls != cycle.regionsReadAtPoll) {
        LeaveBusy();
        cycle.regionsBusy = false;
        ALockGuard guard(lock_);
        regionsAwaitPoll_ = false;
    }

    if ((flags & kUpdateAckEvent) != 0)
        AckEvent(1, &link_);

    // A read whose reply did not answer is asked for again with the next
    // cycle (its zeros were not applied). The next usable status poll
    // wakes that cycle, so a recorder that keeps answering wrongly is asked
    // no faster than it is polled.
    uint32_t again = 0;
    if ((flags & kUpdateProject) != 0)
        flags |= kUpdateSettings;
    if ((flags & kUpdateSettings) != 0) {
        if (!state_.ReadSettings(&link_)) {
            again |= kUpdateSettings;
        } else {
            FollowInOut();
            settingsReads_.fetch_add(1);
        }
        flags |= kUpdateDiskSpace;
    }

    if ((flags & kUpdateBusy) != 0) {
        if (!cycle.recorderBusy) {
            EnterBusy();
            cycle.recorderBusy = true;
        }
    } else if (cycle.recorderBusy) {
        LeaveBusy();
        cycle.recorderBusy = false;
    }

    if ((flags & kUpdateDiskSpace) != 0 && !state_.ReadDiskSpace(&link_))
        again |= kUpdateDiskSpace;
    if ((flags & kUpdateTrackState) != 0 && !state_.ReadTrackState(&link_))
        again |= kUpdateTrackState;
    if ((flags & kUpdateTempoMap) != 0 && !state_.ReadTempoMap(&link_))
        again |= kUpdateTempoMap;
    if ((flags & kUpdateProject) != 0 && !ReadLocatePoints())
        again |= kUpdateProject;
    if ((flags & kUpdateTrackNames) != 0 && !ReadTrackNames())
        again |= kUpdateTrackNames;
    if (again != 0) {
        ALockGuard guard(lock_);
        pendingUpdates_ |= again;
    }

    // The fetch starts one poll period after the last batch of region
    // changes, not at the next 1000 ms time-out.
    uint32_t nextWait = cycle.regionsBusy ? kStatusPeriodMs : kUpdatePeriodMs;
    const uint8_t transport = state_.TransportState();
    if (waveformFetchEnabled_.load() != 0 && state_.WaveResolution() != 0 &&
        (transport == 'F' || transport == 'W' || transport == 'X')) {
        // A pause for the busy count (host requests, the recorder's busy
        // bit, region changes) is short: while work is left the cycle comes
        // back at the fetch's pace rather than a second later.
        const bool workLeft = BusyCount() == 0 ? FetchOverviews() : OverviewWorkLeft();
        if (workLeft)
            nextWait = kFetchPeriodMs;
    }
    FinishUpdateCycle(cycle);
    return nextWait;
}

int AEngine::StateThreadMain(AThread& thread, void* argument)
{
    auto* engine = static_cast<AEngine*>(argument);
    AHandle stop = thread.StopEvent();
    AWaitList list(&stop, 1);
    SetPriorityLevel(2);
    while (list.Wait(kStatusPeriodMs) != 0) {
        uint32_t flags = 0;
        if (engine->PollStatus(flags) && (flags & kUpdateMeters) != 0 && engine->meterPollEnabled_.load() != 0)
            engine->PollMeters();
        // A serving thread that could not start is tried again with every
        // poll while its requests wait; their event stays set for it.
        if (engine->requestsWaiting_ && engine->StartServing())
            engine->requestsWaiting_ = false;
    }
    if (AHostRequestService* service = engine->HostService())
        service->CancelRequests();
    engine->Unsubscribe();
    return 0;
}

int AEngine::SystemUpdateMain(AThread& thread, void* argument)
{
    auto* engine = static_cast<AEngine*>(argument);
    AHandle handles[2] = {thread.StopEvent(), engine->updateEvent_.Handle()};
    AWaitList list(handles, 2);
    SetPriorityLevel(-1);
    AUpdateCycleState cycle;
    uint32_t wait = kUpdatePeriodMs;
    while (list.Wait(wait) != 0)
        wait = engine->RunUpdateCycle(cycle);
    {
        ALockGuard guard(engine->lock_);
        engine->regionsAwaitPoll_ = false;
    }
    // The counts this thread holds go with it: a later start would otherwise
    // find the overview fetch paused for good.
    if (cycle.regionsBusy)
        engine->LeaveBusy();
    if (cycle.recorderBusy)
        engine->LeaveBusy();
    engine->Unsubscribe();
    return 0;
}

bool AEngine::StartServing()
{
    // Only the status poll starts it, and Stop stops that thread first: no
    // serving thread starts behind Stop.
    return slaveCmd_.IsRunning() || slaveCmd_.Start({"SlaveCmd", &AEngine::SlaveCmdMain, this, 0, 0});
}

int AEngine::SlaveCmdMain(AThread& thread, void* argument)
{
    auto* engine = static_cast<AEngine*>(argument);
    const AHandle stop = thread.StopEvent();
    AHandle handles[2] = {stop, engine->hostRequestEvent_.Handle()};
    AWaitList list(handles, 2);
    SetPriorityLevel(0);
    while (list.Wait(kInfinite) != 0) {
        if (AHostRequestService* s = engine->HostService())
            s->ServeRequests(stop);
    }
    if (AHostRequestService* s = engine->HostService())
        s->CancelRequests();
    engine->Unsubscribe();
    return 0;
}
