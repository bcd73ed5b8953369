#pragma once
// The live connection to the recorder. Three worker threads do the device
// work by urgency:
//   "StateThread"  (+2) polls the status every 40 ms and the meters when
//                  the status says so;
//   "SystemUpdate" (-1) re-reads what the status's update flags name, on
//                  their wake-up or every 1000 ms, and drives the overview
//                  fetch;
//   "SlaveCmd"     (0)  serves the recorder's host-drive requests; it starts
//                  with the first one a status reply carries.
// The window and the dialogs read the state model and the engine's arrays
// and send commands through the pass-through operations below.
//
// Lock order: state model -> a track -> the overview lock -> a region ->
// the engine lock (innermost, also the change table's). The link's lock is
// taken inside each command.

#include "change_table.h"
#include "event.h"
#include "host_request_service.h"
#include "lock.h"
#include "locate_point.h"
#include "meter_banks.h"
#include "recorder_state.h"
#include "thread.h"
#include "track.h"
#include "host_drives.h"
#include "device_link.h"
#include "function_commands.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Result of a command the engine refuses to send.
constexpr uint8_t kRefusedFunction = 0xBE;

class AEngine : public ALocatePointOwner {
public:
    // The host drives' roots come from roots; the program passes the store
    // over its settings.
    AEngine(ADeviceLink& link, uint32_t subscriberCount, AHostRootStore& roots);
    // Roots kept in memory for this engine's life (tests, tools).
    AEngine(ADeviceLink& link, uint32_t subscriberCount);
    ~AEngine() override;
    AEngine(const AEngine&) = delete;
    AEngine& operator=(const AEngine&) = delete;

    // Command 0x73 with the point's id, position and name.
    uint32_t StoreLocatePoint(const ALocatePoint& point) override;
    // Command 0x75 with the point's id.
    uint32_t LocateToPoint(const ALocatePoint& point) override;

    // Opens the link, sets the recorder's time-out, starts the threads and
    // reads the recorder's version text. False when the link does not open
    // or a thread cannot start (also when the threads already run).
    virtual bool Start();
    // Stops the threads, closes what the recorder left open on the host
    // drives, then closes the link.
    virtual void Stop();
    // After the link was lost: stops, then starts again over the same link
    // and re-reads the whole project (settings, disk space, track masks,
    // tempo map, regions, locate points, names; the overviews follow the
    // regions). False, with the engine stopped, when the link does not open
    // (the model then shows the transport at rest) or the program is ending.
    bool Restart();
    // The program is ending: an exchange waiting for an overdue reply gives
    // up within a short time, and the engine does not start again. Safe from
    // any thread.
    void BeginShutdown();
    bool ShuttingDown() const { return shuttingDown_.load(); }
    virtual bool IsConnected();
    virtual uint32_t SetLinkModeFlags(uint32_t flags);
    virtual uint32_t AddLinkModeFlags(uint32_t bits);
    virtual uint32_t ClearLinkModeFlags(uint32_t bits);

    // Whole dB per meter for the window (see AMeterBanks::Read).
    void ReadMeters(int32_t levels[kMeterCount], int32_t peaks[kMeterCount]);
    std::string RecorderInfo();
    // How often the recorder's settings (project, rates, In and Out) were
    // read; 0 until the first read of the run.
    uint32_t SettingsReads() const { return settingsReads_.load(); }

    // Function n (0 .. 33 except 24) with its argument; anything else
    // returns kRefusedFunction and sends nothing.
    uint8_t SendControl(uint32_t function, uint32_t value);
    uint8_t LocateTo(uint32_t position);
    // Starts an edit; status 2 means it runs and PollEdit follows it.
    uint8_t StartEdit(uint8_t operation, AEditRecord& record, bool flag);
    uint8_t PollEdit();
    // 14 undo, 15 redo; anything else returns kRefusedFunction.
    uint8_t StartUndoRedo(uint32_t function, uint32_t value);
    uint8_t PollUndoRedo();
    uint32_t EditHandle();
    uint32_t UndoHandle();

    // Change notification (the engine lock guards the table).
    void NotifyChange(uint32_t bit, bool changed) { changes_.NotifyChange(bit, changed); }
    void ClearChangeForAll(uint32_t bit) { changes_.ClearChangeForAll(bit); }
    uint64_t FetchChanges(uint64_t mask) { return changes_.FetchChanges(mask); }
    bool TestChange(uint32_t bit, bool clear) { return changes_.TestChange(bit, clear); }
    bool SetChangeEvent(uint64_t mask, AHandle event) { return changes_.SetChangeEvent(mask, event); }
    bool SetChangeHook(uint64_t mask, ChangeHook hook, uint32_t value)
    {
        return changes_.SetChangeHook(mask, hook, value);
    }
    bool Unsubscribe() { return changes_.Unsubscribe(); }

    // Replaces `target` with a copy of the locate points, never a list
    // half rebuilt.
    void CopyLocatePoints(std::vector<ALocatePoint>& target);

    // The project reads "SystemUpdate" makes on the update flags. The
    // region changes are read batch after batch while they come full; true
    // when any was applied, and `more` says when the bound of one read left
    // some for the next cycle. The list and the names are put in place only
    // when every reply answered; false asks for the read again.
    bool ReadRegionChanges(bool* more = nullptr);
    bool ReadLocatePoints();
    bool ReadTrackNames();
    // The list's In and Out take the settings' In and Out points.
    void FollowInOut();

    ARecorderState& State() { return state_; }
    ATrackTable& Tracks() { return tracks_; }
    AOverviewState& Overviews() { return tracks_.Overviews(); }
    ADeviceLink& Link() { return link_; }

    void SetWaveformFetchEnabled(bool on) { waveformFetchEnabled_.store(on ? 1 : 0); }
    void SetMeterPollEnabled(bool on) { meterPollEnabled_.store(on ? 1 : 0); }
    // While the count is not 0 the overview fetch pauses. The host-drive
    // service raises it around its serving passes.
    void EnterBusy() { busyCount_.fetch_add(1); }
    void LeaveBusy() { busyCount_.fetch_sub(1); }
    int32_t BusyCount() const { return busyCount_.load(); }
    // The host drives the engine serves.
    AHostDrives& HostDrives() { return hostDrives_; }
    // Serves the recorder's requests with another service instead (nullptr:
    // requests are not queued).
    void AttachHostRequestService(AHostRequestService* service);

    // One round of each thread's work, for the threads and for tests.
    // The status poll returns false when the reply was not usable.
    bool PollStatus(uint32_t& updateFlags);
    void PollMeters();
    // The meters read as a stopped recorder's.
    void SilenceMeters();

protected:
    // What "SystemUpdate" keeps from one cycle to the next.
    struct AUpdateCycleState {
        bool regionsBusy = false;
        // The usable status polls counted when the last region changes had
        // been read: the pause ends with a later poll that names none.
        uint32_t regionsReadAtPoll = 0;
        bool recorderBusy = false;
        bool fetchWasEnabled = false;
        bool allComplete = false;
        bool linkBit = false;
    };
    // One cycle; returns the time-out of the next wait.
    uint32_t RunUpdateCycle(AUpdateCycleState& cycle);

private:
    // roots null: the engine's own in-memory store.
    AEngine(ADeviceLink& link, uint32_t subscriberCount, AHostRootStore* roots);

    // The overview fetch of a cycle; returns whether work is left for the
    // next one (it then comes 40 ms later).
    bool FetchOverviews();
    // Whether the overviews still want blocks or answers, so that a cycle
    // that had to skip the fetch comes back soon.
    bool OverviewWorkLeft();
    // The end of every cycle: the overview notifications, dropping the
    // caches when fetching was switched off, and removing the regions when
    // the recorder's project went away.
    void FinishUpdateCycle(AUpdateCycleState& cycle);

    AHostRequestService* HostService();
    // One reply's changes applied; returns their number (a clear sets
    // `cleared`).
    uint32_t ApplyRegionBatch(bool& cleared);

    static int StateThreadMain(AThread& thread, void* engine);
    static int SystemUpdateMain(AThread& thread, void* engine);
    static int SlaveCmdMain(AThread& thread, void* engine);
    // On "StateThread": "SlaveCmd" running (started now if it was not).
    bool StartServing();

    AThread stateThread_;
    AThread systemUpdate_;
    AThread slaveCmd_;
    ADeviceLink& link_;
    AMemoryRootStore ownRoots_;
    ATrackTable tracks_;
    AChangeTable changes_;
    ARecorderState state_;
    AHostDrives hostDrives_;
    AHostRequestService* hostService_ = &hostDrives_;
    AEvent updateEvent_;
    AEvent hostRequestEvent_;
    // A status reply queued a host request that no serving thread has
    // been started for yet (the status poll's own).
    bool requestsWaiting_ = false;
    std::string recorderInfo_;
    uint32_t pendingUpdates_ = 0;
    uint32_t statusPolls_ = 0;  // usable status replies so far (E)
    // "SystemUpdate" holds the fetch's pause for region changes until the
    // next status poll, which wakes it (E).
    bool regionsAwaitPoll_ = false;
    uint32_t editHandle_ = 0;
    uint32_t undoHandle_ = 0;
    std::atomic<int32_t> busyCount_{0};
    std::atomic<int32_t> waveformFetchEnabled_{0};
    std::atomic<int32_t> meterPollEnabled_{0};
    std::atomic<bool> shuttingDown_{false};
    // The resolution every region's cache was last made for ("SystemUpdate").
    uint32_t cachesResolution_ = 0;
    std::atomic<uint32_t> settingsReads_{0};
    AMeterBanks meters_;
};
