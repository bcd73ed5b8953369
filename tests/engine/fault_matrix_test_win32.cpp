// Every fault the simulator can put into its replies, once and five times in
// a row, at connect, while idle, while playing, during a host-drive script,
// during an edit and during an overview fetch: the engine with its
// connection watch over the USB transport, against quill24-sim.exe over its
// pipes, under Wine. Each cell has a simulator on a pipe of its own, and the
// cells of a phase run at the same time.
//
// A cell's outcome is one of
//   carries on  the link is never lost (the reply is used or read as zeros);
//   recovers    the link is lost and the watch brings the session back;
//   reported    the recorder stays away (its simulator ends): the watch
//               reports it, as the window's failure box and -2 would, and
//               goes on trying behind the report.
// No cell may hang: every wait is bounded, and the engine's end is too.
// After a fault during an overview fetch, every block must come to hold
// the recorder's own points for its place.

#include "connection_watch.h"
#include "engine.h"
#include "engine/overview_fixtures.h"
#include "function_commands.h"
#include "host_root_store.h"
#include "support/sim_process_win32.h"
#include "support/reply_faults.h"
#include "support/watch_rounds_win32.h"
#include "usb_link.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

enum class APhase { Connect, Idle, Playing, HostScript, Edit, Overview };

const char* PhaseName(APhase phase)
{
    switch (phase) {
    case APhase::Connect: return "connect";
    case APhase::Idle: return "idle";
    case APhase::Playing: return "playing";
    case APhase::HostScript: return "host";
    case APhase::Edit: return "edit";
    case APhase::Overview: return "overview";
    }
    return "?";
}

constexpr DWORD kSettleMs = 20000;
// The demo project's whole fetch, nineteen cells at a time.
constexpr DWORD kOverviewsMs = 90000;

template <typename Condition>
bool WaitUntil(Condition condition, DWORD limitMs = kSettleMs)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > limitMs)
            return false;
        Sleep(10);
    }
    return true;
}

struct ACell {
    APhase phase;
    AFaultRow row;
    uint32_t times;

    AOutcome Expected() const { return phase == APhase::Connect ? row.atConnect : row.running; }
    std::string Name() const
    {
        return std::string(PhaseName(phase)) + " " + row.fault + " x" + std::to_string(times);
    }
};

// A folder of its own under the temporary folder for the host-drive script.
std::string ScratchFolder(const std::string& cell)
{
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    std::string folder = std::string(base) + "q24-matrix-" + std::to_string(GetCurrentProcessId()) + "-";
    for (char c : cell)
        folder += (c == ' ') ? '-' : c;
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

void RemoveFolder(const std::string& folder)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            const std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolder(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

bool LogHas(ASimProcess& sim, const char* what)
{
    return sim.Control("log 200").find(what) != std::string::npos;
}

// Whether a reply that may carry what the recorder hands over once was
// among the spoiled ones: an entry of the log ("ok N | entry | entry")
// naming such a command and a fault.
bool ACarrierWasSpoiled(ASimProcess& sim)
{
    const std::string log = sim.Control("log");
    for (size_t from = 0; from < log.size();) {
        const size_t end = std::min(log.find(" | ", from), log.size());
        const std::string entry = log.substr(from, end - from);
        if (entry.find("fault=") != std::string::npos && NamesAHandOverReply(entry))
            return true;
        from = end + 3;
    }
    return false;
}

// What one cell came to: the outcome the table held it to, and "" when it
// went so, else what went wrong.
struct ACellResult {
    AOutcome expected;
    std::string error;
};

ACellResult RunCell(const ACell& cell)
{
    const std::string name = cell.Name();
    ASimProcess sim;
    std::string error;
    AOutcome expected = cell.Expected();
    if (!sim.Start(error))
        return {expected, name + ": " + error};
    const std::string scratch = ScratchFolder(name);
    AMemoryRootStore roots;
    std::string root = scratch;
    for (char& c : root)
        if (c == '\\')
            c = '/';
    roots.stored[0] = root + "/";

    std::string result;
    {
        AUsbLink link(sim.Path());
        AEngine engine(link, 16, roots);
        engine.AddLinkModeFlags(3);
        engine.SetWaveformFetchEnabled(true);
        engine.SetMeterPollEnabled(true);

        const bool away = IsAway(cell.row);
        const std::string arm = std::string("fault ") + (away ? "close" : cell.row.fault) + " " +
                                std::to_string(cell.times);
        auto fail = [&](const std::string& why) {
            if (result.empty())
                result = name + ": " + why;
        };
        if (cell.phase == APhase::Connect) {
            if (sim.Control(arm) != "ok")
                fail("cannot arm " + arm);
            engine.Start();  // as the program starts it: the result is the watch's to act on
        } else if (!engine.Start()) {
            fail("no session to spoil");
        }
        AWatchThread watch(engine);

        if (result.empty() && cell.phase != APhase::Connect) {
            if (!WaitUntil([&] { return engine.State().ProjectName() == "Demo Session"; }))
                fail("the project was never read");
            switch (cell.phase) {
            case APhase::Playing:
                engine.SendControl(1, 0);
                if (!WaitUntil([&] { return engine.State().Speed() != 0; }))
                    fail("the transport does not play");
                break;
            case APhase::HostScript:
                if (sim.Control("host run write 0:/ 400000 20000") != "ok")
                    fail("the host script does not start");
                if (!WaitUntil([&] { return LogHas(sim, "FetchData"); }))
                    fail("no host transfer began");
                break;
            case APhase::Edit: {
                sim.Control("duration edit 3000");
                AEditRecord record;
                record.inPoint = 48000;
                record.outPoint = 96000;
                record.position = 480000;
                record.trackMask = 1;
                if (engine.StartEdit(kEditCopy, record, false) != kLongOperationRunning)
                    fail("the edit does not run");
                break;
            }
            case APhase::Overview:
                // At a slow pace (set first, or the fetch may be over before
                // it is looked for), what the timeline would ask for: blocks
                // of 256 samples a point around the play position.
                sim.Control("project delay 300");
                engine.State().SetWaveResolution(256);
                engine.State().SetWaveHalfSpan(400 * 256);
                if (!WaitUntil([&] { return LogHas(sim, "RequestWaveform"); }))
                    fail("no overview was asked for");
                break;
            default:
                break;
            }
            if (result.empty() && sim.Control(arm) != "ok")
                fail("cannot arm " + arm);
        }
        if (away && result.empty())
            sim.Quit();

        if (result.empty()) {
            switch (expected) {
            case AOutcome::CarriesOn:
            case AOutcome::Recovers:
                // Every armed fault was spent and the session polls again.
                if (!WaitUntil([&] { return sim.Control("state").find("faults=0") != std::string::npos; }))
                    fail("the faults were never spent");
                if (cell.phase != APhase::Connect)
                    expected = RunningOutcome(cell.row, ACarrierWasSpoiled(sim));
                sim.Control("log clear");
                if (!WaitUntil([&] { return engine.IsConnected() && LogHas(sim, "PollState"); }))
                    fail("the session did not go on");
                if (!WaitUntil([&] { return watch.State() == AConnection::Online; }))
                    fail("the watch did not come back online");
                if (expected == AOutcome::CarriesOn && watch.LeftOnline())
                    fail("the link was lost");
                if (expected == AOutcome::Recovers && !watch.LeftOnline())
                    fail("the link was never lost");
                if (watch.Lost() != watch.Restored())
                    fail("a report of the loss was never withdrawn");
                break;
            case AOutcome::Reported:
                if (!WaitUntil([&] { return watch.Lost() == 1; }))
                    fail("the loss was never reported");
                // Behind the report the watch keeps trying, and stays away.
                Sleep(2 * kOfflineRetryMs);
                if (watch.State() != AConnection::Offline || watch.Restored() != 0 || watch.Lost() != 1)
                    fail("the report did not stand");
                break;
            }
        }
        // Answers are matched to their blocks only by order: whatever a
        // fault did to the replies, every block of the fetch must end up
        // with the recorder's own points for its place (the same demo
        // project in this process tells which those are).
        if (result.empty() && cell.phase == APhase::Overview && expected != AOutcome::Reported) {
            sim.Control("project delay 0");
            sim::ARecorder twin;
            const int32_t regions = int32_t(twin.State().data.regions.size());
            AOverviewState& overviews = engine.Overviews();
            if (!WaitUntil(
                    [&] {
                        return overviews.regionCount.load() == regions && overviews.Complete() &&
                               overviews.Outstanding() == 0 && CachesAt(engine, 256);
                    },
                    kOverviewsMs))
                fail("the overviews were never complete: " + std::to_string(overviews.blocksReceived.load()) + "/" +
                     std::to_string(overviews.blocksWanted.load()));
            std::string first;
            if (result.empty() && WrongBlocks(engine, twin.State(), 256, &first) != 0)
                fail("blocks hold other places' points, the first " + first);
        }

        // The end of the run is not held by whatever the recorder does: it
        // never waits for the link's 60 s time-out. The bound is wide enough
        // for nineteen cells sharing a loaded machine; the exit's own figure
        // (about a second) is what the end-to-end exit test prints.
        const DWORD endStart = GetTickCount();
        engine.BeginShutdown();
        watch.Stop();
        engine.Stop();
        if (GetTickCount() - endStart > 20000)
            fail("the end took " + std::to_string(GetTickCount() - endStart) + " ms");
    }
    RemoveFolder(scratch);
    return {expected, result};
}

// The cells of one phase at the same time.
void RunPhase(APhase phase)
{
    std::vector<ACell> cells;
    for (const AFaultRow& row : kFaultRows)
        for (uint32_t times : {1u, 5u})
            if (!IsAway(row) || times == 1)
                cells.push_back({phase, row, times});
    std::vector<ACellResult> results(cells.size());
    std::vector<std::thread> runs;
    for (size_t i = 0; i < cells.size(); ++i)
        runs.emplace_back([&, i] { results[i] = RunCell(cells[i]); });
    for (std::thread& t : runs)
        t.join();
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(results[i].error, "") << "expected: " << OutcomeName(results[i].expected);
        std::printf("%-24s %s\n", cells[i].Name().c_str(),
                    results[i].error.empty() ? OutcomeName(results[i].expected) : "FAILED");
    }
}

}  // namespace

TEST(FaultMatrix, AtConnect) { RunPhase(APhase::Connect); }
TEST(FaultMatrix, WhileIdle) { RunPhase(APhase::Idle); }
TEST(FaultMatrix, WhilePlaying) { RunPhase(APhase::Playing); }
TEST(FaultMatrix, DuringAHostDriveScript) { RunPhase(APhase::HostScript); }
TEST(FaultMatrix, DuringAnEdit) { RunPhase(APhase::Edit); }
TEST(FaultMatrix, DuringAnOverviewFetch) { RunPhase(APhase::Overview); }
