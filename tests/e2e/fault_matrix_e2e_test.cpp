// Every fault the simulator can put into its replies, against the whole
// program: quill24.exe on quill24-sim.exe under Wine, each fault once and
// five times in a row, at connect, while idle, while playing, while the
// overviews are fetched, while a host-drive script runs and while an edit
// runs with its progress. Every cell is judged from the outside, against the
// table of outcomes:
//   carries on  the recorder never sees a new handshake;
//   recovers    the program connects again by itself;
//   reported    the recorder stays away (its simulator ends, or it takes
//               the pipes and never answers the handshake): the failure
//               box with its text, "Offline", the clock dimmed, and OK
//               ends the program with -2.
// Where the recorder is there, the window stays and answers, no failure box
// shows for a loss mended within a second, the transport name comes back,
// and the session goes on: what the phase had going goes on or ends (a host
// script or an edit never hangs, and the next script passes), typed keys
// reach the recorder and the clock shows where it stopped. The recorder's
// log shows that each fault fell inside its phase.
//
// The program is a single instance, so the cells run one after the other:
// each cell at connect starts a program, the others share one (started
// again should a cell fail).

#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/screen_picture_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"
#include "support/reply_faults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kSettleMs = 20000;
constexpr DWORD kShowMs = 5000;
// A loss mended this fast must not have shown the failure box (the window
// waits a second before it reports one; the rest is slack for the
// simulator's clock against the program's).
constexpr uint64_t kSurelyMendedMs = 800;

constexpr COLORREF kAmber = RGB(250, 185, 50);
constexpr COLORREF kDimmedAmber = RGB(250 / 3, 185 / 3, 50 / 3);
constexpr COLORREF kGrey = RGB(190, 190, 190);
constexpr COLORREF kRed = RGB(255, 20, 20);

const char* const kConnectionFailedText =
    "Failed to connect to Quill24!\n\nPlease verify that your Quill24 O/S supports Tovex v1.21.00 and check all "
    "connections.";

constexpr unsigned kTimes[] = {1, 5};

// The first thing that went wrong in a cell.
class ACheck {
public:
    bool operator()(bool ok, const std::string& why)
    {
        if (!ok && failure_.empty())
            failure_ = why;
        return ok;
    }
    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }

private:
    std::string failure_;
};

// Whether a failure box of the program showed at any time while it lives.
class ABoxWatch {
public:
    explicit ABoxWatch(const AProgramProcess& program) : program_(program)
    {
        thread_ = std::thread([this] {
            while (!stop_.load()) {
                if (program_.FindTopWindow("#32770", "Error") != nullptr)
                    seen_ = true;
                Sleep(10);
            }
        });
    }
    ~ABoxWatch()
    {
        stop_ = true;
        thread_.join();
    }
    ABoxWatch(const ABoxWatch&) = delete;
    ABoxWatch& operator=(const ABoxWatch&) = delete;
    bool Seen() const { return seen_.load(); }

private:
    const AProgramProcess& program_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> seen_{false};
    std::thread thread_;
};

uint64_t EntryTime(const std::string& entry)
{
    const size_t at = entry.find(" t=");
    return at == std::string::npos ? 0 : std::strtoull(entry.c_str() + at + 3, nullptr, 10);
}

bool Names(const std::string& entry, const char* request)
{
    return entry.find(std::string(" ") + request) != std::string::npos;
}

size_t CountOf(const std::vector<std::string>& entries, const char* request)
{
    size_t n = 0;
    for (const std::string& entry : entries)
        n += Names(entry, request) ? 1 : 0;
    return n;
}

// What the recorder saw of the link since its log was cleared.
struct ALinkHistory {
    size_t faults = 0;
    std::string spoiled;  // the requests whose replies were spoiled
    size_t handshakes = 0;
    bool readyAfter = false;  // a RemoteReady after the last spoiled reply
    // What came after the last spoiled reply, or after that RemoteReady.
    std::vector<std::string> after;
    // From the first spoiled reply to that RemoteReady.
    uint64_t mendedMs = 0;
    // The session polls again.
    bool PollsAfter() const { return CountOf(after, "PollState") >= 2; }
};

ALinkHistory ReadHistory(const std::vector<std::string>& entries)
{
    ALinkHistory history;
    size_t lastFault = 0;
    uint64_t firstFaultMs = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].find("fault=") != std::string::npos) {
            if (history.faults++ == 0)
                firstFaultMs = EntryTime(entries[i]);
            // "#12 t=1034 0x7C Name ...": the request is the fourth word.
            char request[64] = {};
            if (std::sscanf(entries[i].c_str(), "%*s %*s %*s %63s", request) == 1)
                history.spoiled += std::string(history.spoiled.empty() ? "" : " ") + request;
            lastFault = i;
        }
    }
    history.handshakes = CountOf(entries, "Handshake");
    size_t from = lastFault + 1;
    for (size_t i = from; i < entries.size() && !history.readyAfter; ++i)
        if (Names(entries[i], "RemoteReady")) {
            history.readyAfter = true;
            history.mendedMs = EntryTime(entries[i]) - firstFaultMs;
            from = i + 1;
        }
    if (from < entries.size())
        history.after.assign(entries.begin() + static_cast<std::ptrdiff_t>(from), entries.end());
    return history;
}

uint64_t TransportField(const std::string& line, const char* name)
{
    const std::string key = std::string(" ") + name + "=";
    const size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::strtoull(line.c_str() + at + key.size(), nullptr, 0);
}

bool Answers(HWND window)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0;
}

std::string ShownName(HWND window);

// The transport name as the program draws it: MS Sans Serif 10 pt bold at
// (10, 0) on black. Waits for it.
bool ShowsName(HWND window, const char* text, COLORREF colour)
{
    HWND control = GetDlgItem(window, IDC_TRANSPORT_NAME);
    const AFont font = MakePointFont("MS Sans Serif", 10, FW_BOLD);
    const APicture first = ShotOf(control);
    const APicture expected = Render({first.width, first.height}, font.Get(), text, colour, 10, 0, false);
    if (WaitUntil([&] { return ColourDifferences(ShotOf(control), expected, colour) == 0; }, kShowMs))
        return true;
    std::printf("  the transport name shows %s, not %s\n", ShownName(window).c_str(), text);
    return false;
}

// Which of the names the program draws the transport name shows now (for
// the report of a cell that found another).
std::string ShownName(HWND window)
{
    struct AName {
        const char* text;
        COLORREF colour;
    };
    static const AName kNames[] = {{"Stop", kGrey},         {"Play", kAmber},   {"Reconnecting", kGrey},
                                   {"Offline", kRed},       {"Unknown", kRed},  {"Locate", kAmber},
                                   {"Play(Wait)", kGrey},   {"Record", kRed}};
    HWND control = GetDlgItem(window, IDC_TRANSPORT_NAME);
    const APicture shown = ShotOf(control);
    const AFont font = MakePointFont("MS Sans Serif", 10, FW_BOLD);
    std::string found = "none of the names";
    for (const AName& name : kNames)
        if (ColourDifferences(shown, Render({shown.width, shown.height}, font.Get(), name.text, name.colour, 10, 0, false),
                              name.colour) == 0 &&
            shown.Count(name.colour) > 0) {
            found = name.text;
            break;
        }
    return found;
}

// The clock's face is the font the program carries, installed here for
// this process once the program has written it.
HFONT ClockFont()
{
    static AFont font;
    if (!font) {
        const std::string file = ProgramFolder() + "\\dotmatrix.ttf";
        if (AddFontResourceExA(file.c_str(), FR_PRIVATE, nullptr) > 0)
            font = MakePointFont("DotMatrix", 21, FW_NORMAL);
    }
    return font.Get();
}

// The clock shows the position exactly, in full amber.
bool ClockShows(HWND window, uint64_t position)
{
    HWND clock = GetDlgItem(window, IDC_CLOCK);
    const APicture first = ShotOf(clock);
    if (ClockFont() == nullptr)
        return false;
    const APicture expected = Render({first.width, first.height}, ClockFont(), Timecode(position), kAmber, 0, 0, true);
    return WaitUntil([&] { return Differences(ShotOf(clock), expected, 2) == 0; }, kShowMs);
}

bool ClockMoves(HWND window)
{
    HWND clock = GetDlgItem(window, IDC_CLOCK);
    const APicture before = ShotOf(clock);
    return WaitUntil([&] { return Differences(ShotOf(clock), before, 2) > 0; }, kShowMs);
}

bool ClockDimmed(HWND window)
{
    HWND clock = GetDlgItem(window, IDC_CLOCK);
    return WaitUntil(
        [&] {
            const APicture shown = ShotOf(clock);
            return shown.Count(kDimmedAmber) > 0 && shown.Count(kAmber) == 0;
        },
        kShowMs);
}

// The simulator and the program on its path.
struct ARun {
    ASimProcess sim;
    AProgramProcess program;
    HWND window = nullptr;
    HWND editDialog = nullptr;  // the edit running in the edit phase

    bool StartSim(std::string& error) { return sim.Start(error); }
    bool StartProgram(std::string& error)
    {
        if (!program.Start(sim.Path(), error))
            return false;
        window = program.WaitForWindow("#32770", "Tovex Quill24", kStartTimeoutMs);
        if (window == nullptr)
            error = "no main window";
        return window != nullptr;
    }
    std::vector<std::string> Log() { return LogEntries(sim.Control("log")); }
    bool ClearLog() { return sim.Control("log clear") == "ok"; }
    std::string Transport() { return sim.Control("transport"); }

    // A real key press, and the function it must send reaching the
    // recorder.
    bool KeySends(WORD vk, AFunctionSent sent)
    {
        if (!ClearLog() || !BringToFront(window))
            return false;
        PressKey(vk);
        return WaitUntil(
            [&] {
                for (const AFunctionSent& f : FunctionsIn(Log()))
                    if (f == sent)
                        return true;
                return false;
            },
            kShowMs);
    }
    // A key press into the window.
    bool KeyGoes(WORD vk, std::initializer_list<WORD> modifiers)
    {
        if (!BringToFront(window))
            return false;
        PressKey(vk, modifiers);
        return true;
    }
    bool TransportIs(char state)
    {
        const std::string want = std::string("state=") + state;
        return WaitUntil([&] { return Transport().find(want) != std::string::npos; }, kShowMs);
    }

    // Space plays from a stop.
    void PlayByKey(ACheck& check)
    {
        check(KeySends(VK_SPACE, {2, 0}), "Space did not reach the recorder") &&
            check(TransportIs('P'), "the recorder does not play") &&
            check(ShowsName(window, "Play", kAmber), "the transport name is not Play");
    }
    // Numpad 0 stops; the clock then shows where the recorder stopped.
    void StopByKey(ACheck& check)
    {
        if (!check(KeySends(VK_NUMPAD0, {1, 0}), "Numpad 0 did not reach the recorder") ||
            !check(TransportIs('X'), "the recorder did not stop"))
            return;
        const uint64_t position = TransportField(Transport(), "position");
        check(ClockShows(window, position), "the clock does not show " + Timecode(position)) &&
            check(ShowsName(window, "Stop", kGrey), "the transport name is not Stop");
    }
    void Exit(ACheck& check)
    {
        PostMessageA(window, WM_CLOSE, 0, 0);
        HWND question = program.WaitForWindow("#32770", "Tovex", kStartTimeoutMs);
        if (!check(question != nullptr, "no exit question"))
            return;
        PressButton(question, IDYES);
        int code = 1;
        check(program.WaitForExit(kStartTimeoutMs, code), "the program did not end") &&
            check(code == 0, "the program ended with " + std::to_string(code));
    }
};

std::string Arm(const AFaultRow& row, unsigned times)
{
    return std::string("fault ") + row.fault + " " + std::to_string(times);
}

// After the faults were armed: they are spent, the link did what the table
// says and the session polls again, with the window there, answering and
// without a failure box for a loss that was mended at once.
// handshakes: how many the recorder saw before the faults were armed.
void ExpectTheOutcome(ARun& run, AOutcome expected, unsigned times, size_t handshakes, const ABoxWatch& boxes,
                      ACheck& check, std::string& detail)
{
    if (!check(WaitUntil([&] { return run.sim.Control("state").find("faults=0") != std::string::npos; }, kSettleMs),
               "the faults were never spent"))
        return;
    ALinkHistory history;
    const bool back = WaitUntil(
        [&] {
            history = ReadHistory(run.Log());
            return history.PollsAfter() && (history.readyAfter || expected == AOutcome::CarriesOn);
        },
        kSettleMs);
    check(history.faults == times, std::to_string(history.faults) + " replies were spoiled");
    detail = "spoiled: " + history.spoiled;
    if (expected == AOutcome::CarriesOn) {
        check(history.handshakes == handshakes, "the link was lost");
        check(back, "the session did not go on");
        check(!boxes.Seen(), "a failure box showed");
    } else {
        check(history.handshakes > handshakes && history.readyAfter, "the program did not connect again");
        check(back, "no polls after the reconnect");
        detail += ", mended in " + std::to_string(history.mendedMs) + " ms";
        if (history.mendedMs < kSurelyMendedMs)
            check(!boxes.Seen(), "a failure box showed for a loss mended in " + std::to_string(history.mendedMs) + " ms");
        if (boxes.Seen())
            detail += ", box shown and withdrawn";
    }
    check(WaitUntil([&] { return run.program.FindTopWindow("#32770", "Error") == nullptr; }, kShowMs),
          "the failure box stayed");
    check(run.program.Running() && IsWindowVisible(run.window) && Answers(run.window), "the window is gone or hangs");
}

void PrintCell(const std::string& name, AOutcome expected, const ACheck& check, const std::string& detail)
{
    std::printf("%-22s %-14s %s%s%s\n", name.c_str(), OutcomeName(expected), check.Failed() ? "FAILED: " : "ok",
                check.Failed() ? check.Failure().c_str() : "", detail.empty() ? "" : ("  (" + detail + ")").c_str());
    std::fflush(stdout);
}

// The faults armed before the program starts: the first replies it gets
// are spoiled. The session then goes on, and Yes ends it with 0.
void RunConnectCell(const AFaultRow& row, unsigned times)
{
    const std::string name = std::string("connect ") + row.fault + " x" + std::to_string(times);
    const AOutcome expected = row.atConnect;
    SCOPED_TRACE(name);
    ACheck check;
    std::string detail;
    ARun run;
    std::string error;
    if (check(run.StartSim(error), error) && check(run.sim.Control(Arm(row, times)) == "ok", "cannot arm") &&
        check(run.StartProgram(error), error)) {
        ABoxWatch boxes(run.program);
        check(WaitForText(run.window, IDC_PROJECT_NAME, "Demo Session", kStartTimeoutMs) == "Demo Session",
              "the project was never read");
        ExpectTheOutcome(run, expected, times, 1, boxes, check, detail);
        if (!check.Failed())
            check(ShowsName(run.window, "Stop", kGrey), "the transport name is not Stop");
        if (!check.Failed())
            run.StopByKey(check);
        if (!check.Failed())
            run.Exit(check);
    }
    EXPECT_FALSE(check.Failed()) << check.Failure() << " (expected: " << OutcomeName(expected) << ")";
    PrintCell(name, expected, check, detail);
}

// One program for the idle and playing cells, started again if a cell
// ended it.
std::unique_ptr<ARun> gRun;

bool EnsureRunning(std::string& error)
{
    if (gRun != nullptr && gRun->program.Running() && gRun->window != nullptr)
        return true;
    gRun = std::make_unique<ARun>();
    return gRun->StartSim(error) && gRun->StartProgram(error) &&
           WaitForText(gRun->window, IDC_PROJECT_NAME, "Demo Session", kStartTimeoutMs) == "Demo Session";
}

enum class APhase { Connect, Idle, Playing, Overview, HostScript, Edit };

constexpr APhase kSessionPhases[] = {APhase::Idle, APhase::Playing, APhase::Overview, APhase::HostScript, APhase::Edit};

const char* PhaseName(APhase phase)
{
    switch (phase) {
    case APhase::Connect: return "connect";
    case APhase::Idle: return "idle";
    case APhase::Playing: return "playing";
    case APhase::Overview: return "overview";
    case APhase::HostScript: return "host";
    case APhase::Edit: return "edit";
    }
    return "?";
}

bool Plays(APhase phase)
{
    return phase == APhase::Playing;
}

// A folder of C: (the host drive 0 the program serves by default) for the
// host-drive scripts, as the recorder names it and as Windows does.
std::string HostFolder()
{
    return "q24-faults-" + std::to_string(GetCurrentProcessId());
}
std::string HostFolderPath()
{
    return "C:\\" + HostFolder();
}

std::string HostVerdict(ARun& run)
{
    std::string verdict;
    WaitUntil([&] { return (verdict = run.sim.Control("host status")).rfind("ok running", 0) != 0; }, kSettleMs);
    return verdict;
}

// Whether requests of the phase came before the first spoiled reply and at
// or after it: the fault fell inside the phase, not before or after it.
bool FaultInside(const std::vector<std::string>& entries, std::initializer_list<const char*> requests)
{
    bool before = false;
    bool fault = false;
    for (const std::string& entry : entries) {
        fault = fault || entry.find("fault=") != std::string::npos;
        for (const char* request : requests)
            if (Names(entry, request)) {
                if (fault)
                    return before;
                before = true;
            }
    }
    return false;
}

// Track 1 selected for editing (F1 toggles it).
bool SelectTrackOne(ARun& run)
{
    if ((TransportField(run.Transport(), "selected") & 1) != 0)
        return true;
    return run.KeyGoes(VK_F1, {}) &&
           WaitUntil([&] { return (TransportField(run.Transport(), "selected") & 1) != 0; }, kShowMs);
}

// Copy of In..Out started from its dialog with a real click: the buttons go
// off while it runs. The recorder takes a few seconds over it, so the fault
// comes while the dialog follows its progress.
void StartCopy(ARun& run, ACheck& check)
{
    if (!check(run.sim.Control("duration edit 5000") == "ok", "cannot lengthen the edit") ||
        !check(SelectTrackOne(run), "F1 did not select track 1") ||
        !check(run.KeyGoes('C', {VK_CONTROL}), "the window is not in front"))
        return;
    run.editDialog = run.program.WaitForWindow("#32770", "Copy", kStartTimeoutMs);
    if (!check(run.editDialog != nullptr, "Ctrl+C opened no Copy dialog"))
        return;
    ClickControl(run.editDialog, IDOK);
    check(WaitUntil([&] { return !IsWindowEnabled(GetDlgItem(run.editDialog, IDOK)); }, kShowMs),
          "the edit does not run") &&
        check(WaitUntil([&] { return CountOf(run.Log(), "EditQuery") > 0; }, kShowMs), "no progress was asked for");
}

// The edit's dialog ends by itself: closed at the end of the edit, or with
// the failure box over it (OK closes both). Never left running.
void ExpectTheEditEnds(ARun& run, AOutcome outcome, ACheck& check, std::string& detail)
{
    HWND dialog = std::exchange(run.editDialog, nullptr);
    HWND box = nullptr;
    const bool ended = WaitUntil(
        [&] {
            box = run.program.FindTopWindow("#32770", "Edit:Copy");
            return box != nullptr || !IsWindow(dialog);
        },
        kSettleMs);
    if (!check(ended, "the edit's dialog never ended"))
        return;
    check(box != nullptr || FaultInside(run.Log(), {"EditQuery"}), "the fault came outside the edit");
    detail += box != nullptr ? ", edit: failure box" : ", edit: done";
    if (box != nullptr) {
        check(outcome != AOutcome::CarriesOn, "an edit the link carried through failed");
        check(MessageBoxText(box) == "Edit operation failed", "the box says \"" + MessageBoxText(box) + "\"");
        PressButton(box, IDOK);
    }
    check(WaitUntil([&] { return !IsWindow(dialog); }, kShowMs), "the edit's dialog stayed");
}

// What the phase has going when the fault comes. The log starts with it.
void BeginPhase(ARun& run, APhase phase, ACheck& check)
{
    if (!check(run.ClearLog(), "the simulator does not answer"))
        return;
    switch (phase) {
    case APhase::Playing:
        run.PlayByKey(check);
        break;
    case APhase::Overview:
        // The overviews are fetched while the transport stands; a zoom asks
        // for a new set, and late answers keep the fetch open when the fault
        // hits.
        check(run.sim.Control("project delay 300") == "ok", "cannot slow the overviews") &&
            check(run.KeyGoes(VK_RIGHT, {VK_SHIFT}), "the window is not in front");
        check(WaitUntil([&] { return CountOf(run.Log(), "RequestWaveform") > 0; }, kShowMs), "no overview was asked for");
        break;
    case APhase::HostScript:
        check(run.sim.Control("host run write 0:/" + HostFolder() + " 400000 20000") == "ok",
              "the host script does not start") &&
            check(WaitUntil([&] { return CountOf(run.Log(), "FetchData") > 0; }, kShowMs), "no host transfer began");
        break;
    case APhase::Edit:
        StartCopy(run, check);
        break;
    default:
        check(ShowsName(run.window, "Stop", kGrey), "the transport name is not Stop");
        break;
    }
}

// The script in flight ends one way or the other, never left running (a
// request the fault spoiled fails, one the loss cut off is lost with the
// connection), and the fault fell inside it. After a loss the program has
// closed the file the script had open: nobody else holds it. A new script
// passes.
void ExpectTheScriptEnds(ARun& run, AOutcome outcome, ACheck& check, std::string& detail)
{
    const std::string verdict = HostVerdict(run);
    const bool failed = verdict.rfind("ok fail", 0) == 0;
    if (!check(verdict.rfind("ok pass", 0) == 0 || failed, "the host script never ended: " + verdict))
        return;
    detail += ", script: " + verdict.substr(3);
    check(failed || FaultInside(run.Log(), {"FetchData", "ReturnData", "CompleteRequest"}),
          "the fault came outside the script");
    const std::string counts = run.sim.Control("host counts");
    check(counts.find(" stray=0") != std::string::npos, "completions for requests never handed out: " + counts);
    const std::string file = HostFolderPath() + "\\Q24W.BIN";
    if (outcome == AOutcome::Recovers && GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const AKernelHandle alone(CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                              FILE_ATTRIBUTE_NORMAL, nullptr));
        if (check(alone.Holds(), "the file of the script is still open after the loss"))
            detail += ", its file closed";
    }
    // In a folder of its own: after a fault the link carried through, the
    // recorder may still hold the first script's file.
    const std::string again = run.sim.Control("host run write 0:/" + HostFolder() + "/after 40000") == "ok"
                                  ? HostVerdict(run)
                                  : "not started";
    check(again.rfind("ok pass", 0) == 0, "the host drive does not work after the fault: " + again);
}

// After the fault: what the phase had going goes on or ends (but never
// hangs), then the transport follows the keys.
void ExpectThePhaseGoesOn(ARun& run, APhase phase, AOutcome outcome, ACheck& check, std::string& detail)
{
    // The edit's dialog first: it stands over the window.
    if (phase == APhase::Edit) {
        ExpectTheEditEnds(run, outcome, check, detail);
        if (check.Failed())
            return;
    }
    if (!check(ShowsName(run.window, Plays(phase) ? "Play" : "Stop", Plays(phase) ? kAmber : kGrey),
               "the transport name did not come back"))
        return;
    switch (phase) {
    case APhase::Overview:
        // The fetch runs for seconds at this pace: it goes on (or starts
        // again after a loss) with more requests.
        check(WaitUntil([&] { return FaultInside(run.Log(), {"RequestWaveform", "GetWaveformAnswer"}); }, kShowMs),
              "the fault came outside the overview fetch");
        check(WaitUntil([&] { return CountOf(ReadHistory(run.Log()).after, "RequestWaveform") > 0; }, kShowMs),
              "no overview was asked for after the fault");
        check(run.sim.Control("project delay 0") == "ok", "cannot speed the overviews up") &&
            check(run.KeyGoes(VK_LEFT, {VK_SHIFT}), "the window is not in front");
        break;
    case APhase::Playing:
        check(ClockMoves(run.window), "the clock stands still while playing");
        break;
    case APhase::HostScript:
        ExpectTheScriptEnds(run, outcome, check, detail);
        break;
    default:
        break;
    }
    if (!check.Failed() && !Plays(phase))
        run.PlayByKey(check);
    if (!check.Failed())
        run.StopByKey(check);
}

// What the table expects of a session cell, read once its faults are
// spent: it depends on whether a reply that may carry what the recorder
// hands over once was among them.
AOutcome SessionOutcome(ARun& run, const AFaultRow& row)
{
    WaitUntil([&] { return run.sim.Control("state").find("faults=0") != std::string::npos; }, kSettleMs);
    return RunningOutcome(row, NamesAHandOverReply(ReadHistory(run.Log()).spoiled));
}

// A fault in the running program while a phase goes on.
void RunSessionCell(const AFaultRow& row, unsigned times, APhase phase)
{
    const std::string name = std::string(PhaseName(phase)) + " " + row.fault + " x" + std::to_string(times);
    SCOPED_TRACE(name);
    ACheck check;
    std::string detail;
    std::string error;
    AOutcome expected = row.running;
    if (check(EnsureRunning(error), "cannot start: " + error)) {
        ARun& run = *gRun;
        BeginPhase(run, phase, check);
        if (!check.Failed()) {
            ABoxWatch boxes(run.program);
            if (check(run.sim.Control(Arm(row, times)) == "ok", "cannot arm")) {
                expected = SessionOutcome(run, row);
                ExpectTheOutcome(run, expected, times, 0, boxes, check, detail);
            }
        }
        if (!check.Failed())
            ExpectThePhaseGoesOn(run, phase, expected, check, detail);
        if (check.Failed())
            gRun.reset();  // the next cell starts on a fresh program
    }
    EXPECT_FALSE(check.Failed()) << check.Failure() << " (expected: " << OutcomeName(expected) << ")";
    PrintCell(name, expected, check, detail);
}

// The recorder goes and stays away: its pipes close and the simulator
// ends, or (silent, in a session) it stays and takes the pipes again but
// never answers the handshake, so every restart waits for the reply's whole
// time-out. The failure box with its text over the window that stays, says
// "Offline" and dims the clock, within the start's bound either way; OK
// ends the program with -2.
void RunAwayCell(APhase phase, bool silent = false)
{
    const std::string name = std::string(PhaseName(phase)) + (silent ? " silent" : " away");
    SCOPED_TRACE(name);
    ACheck check;
    ARun run;
    std::string error;
    if (check(run.StartSim(error), error)) {
        if (phase == APhase::Connect) {
            check(run.sim.Quit(), "the simulator did not end");
            check(run.StartProgram(error), error);
        } else if (check(run.StartProgram(error), error) &&
                   check(WaitForText(run.window, IDC_PROJECT_NAME, "Demo Session", kStartTimeoutMs) == "Demo Session",
                         "the project was never read")) {
            BeginPhase(run, phase, check);
            if (check(run.sim.Control("fault close") == "ok", "cannot arm")) {
                if (silent)
                    check(run.sim.Control("fault stall 100") == "ok", "cannot arm the stall");
                else
                    check(run.sim.Quit(), "the simulator did not end");
            }
        }
    }
    if (!check.Failed()) {
        HWND box = run.program.WaitForWindow("#32770", "Error", kStartTimeoutMs);
        if (check(box != nullptr, "no failure box")) {
            check(MessageBoxText(box) == kConnectionFailedText, "the box says \"" + MessageBoxText(box) + "\"");
            check(IsWindowVisible(run.window) && Answers(run.window), "the window is gone or hangs");
            check(ShowsName(run.window, "Offline", kRed), "the transport name is not Offline");
            check(ClockDimmed(run.window), "the clock is not dimmed");
            PressButton(box, IDOK);
            int code = 0;
            check(run.program.WaitForExit(kStartTimeoutMs, code), "OK did not end the program") &&
                check(code == -2, "the program ended with " + std::to_string(code));
        }
    }
    EXPECT_FALSE(check.Failed()) << check.Failure();
    PrintCell(name, AOutcome::Reported, check, "");
}

}  // namespace

TEST(FaultsAtConnect, EveryKindOnceAndFiveTimesInARow)
{
    for (const AFaultRow& row : kFaultRows) {
        if (IsAway(row)) {
            RunAwayCell(APhase::Connect);
            continue;
        }
        for (unsigned times : kTimes)
            RunConnectCell(row, times);
    }
}

TEST(FaultsInASession, EveryKindOnceAndFiveTimesWhileIdlePlayingFetchingOverviewsServingAHostScriptAndEditing)
{
    CreateDirectoryA(HostFolderPath().c_str(), nullptr);
    CreateDirectoryA((HostFolderPath() + "\\after").c_str(), nullptr);
    for (const AFaultRow& row : kFaultRows) {
        if (IsAway(row))
            continue;
        for (APhase phase : kSessionPhases)
            for (unsigned times : kTimes)
                RunSessionCell(row, times, phase);
    }
    if (gRun != nullptr) {
        ACheck check;
        gRun->Exit(check);
        EXPECT_FALSE(check.Failed()) << check.Failure();
    }
    gRun.reset();
    for (APhase phase : kSessionPhases)
        RunAwayCell(phase);
    RunAwayCell(APhase::Idle, true);
    // The scripts that passed removed their files; those that failed left
    // theirs.
    DeleteFileA((HostFolderPath() + "\\Q24W.BIN").c_str());
    EXPECT_TRUE(RemoveDirectoryA((HostFolderPath() + "\\after").c_str())) << "a passed script left a file";
    EXPECT_TRUE(RemoveDirectoryA(HostFolderPath().c_str()));
}
