// A long run of the program against quill24-sim.exe under Wine, to see
// whether it holds on to memory, handles or GDI objects while a user works
// with it. Keys go to the window as real input (SendInput): the transport
// is played, stopped, recorded and located, a cut is made from its dialog
// and undone; the recorder's host-drive script writes and reads a file
// every half minute, the project is announced anew (names and regions are
// read again) and every five minutes the pipes close so that the program
// reconnects.
//
// Every action is checked on the recorder's side (its transport, its
// regions, its request log, the script's verdict); one that did nothing is
// printed at once as "NOTHING: ..." and makes the run end with code 1.
// Every minute it prints the program's working set, handle count, GDI and
// USER objects (see program_sample_win32.h for where they come from) and
// what the actions of that minute did. It reports figures and is not a test.
//
//   cmake --build <windows tree> --target soak
//   bench/e2e/soak.sh <windows tree> [MINUTES [RECONNECT_MINUTES]]

#include "demo_session_win32.h"
#include "e2e/real_input_win32.h"
#include "program_sample_win32.h"
#include "win32_owners.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStepMs = 2000;
constexpr DWORD kSampleMs = 60000;
constexpr DWORD kHostScriptMs = 30000;
constexpr DWORD kAnnounceMs = 40000;
constexpr DWORD kActionTimeoutMs = 10000;
constexpr DWORD kEditTimeoutMs = 30000;

// What the actions did, per minute and in all.
struct ACounts {
    int functions = 0;  // functions the recorder received
    int transport = 0;  // plays, records and stops the recorder followed
    int locates = 0;
    int edits = 0;      // cuts that changed the regions
    int undos = 0;      // undos that brought them back
    int hostPassed = 0;
    int hostFailed = 0;
    int announced = 0;  // announcements the program read again
    int reconnects = 0; // pipes closed and the program polling again
    int boxes = 0;
    int nothing = 0;    // actions that did nothing

    void Add(const ACounts& c)
    {
        functions += c.functions;
        transport += c.transport;
        locates += c.locates;
        edits += c.edits;
        undos += c.undos;
        hostPassed += c.hostPassed;
        hostFailed += c.hostFailed;
        announced += c.announced;
        reconnects += c.reconnects;
        boxes += c.boxes;
        nothing += c.nothing;
    }
};

const char kHeader[] =
    "minute  working set MB  handles  GDI objects  USER objects | functions transport locates edits undos "
    "host-pass host-fail announced reconnects boxes nothing\n";

std::string Figure(long value)
{
    return value < 0 ? "n/a" : std::to_string(value);
}

void PrintLine(int minute, const AProgramSample& s, const ACounts& c)
{
    std::printf("%6d  %14.1f  %7s  %11s  %12s | %9d %9d %7d %5d %5d %9d %9d %9d %10d %5d %7d\n", minute,
                s.workingSetMb, Figure(s.handles).c_str(), Figure(s.gdiObjects).c_str(), Figure(s.userObjects).c_str(),
                c.functions, c.transport, c.locates, c.edits, c.undos, c.hostPassed, c.hostFailed, c.announced,
                c.reconnects, c.boxes, c.nothing);
    std::fflush(stdout);
}

class ASoak {
public:
    ASoak(ASimProcess& sim, AProgramProcess& program, HWND window) : sim_(sim), program_(program), window_(window) {}

    ACounts& Counts() { return counts_; }

    // Each action returns whether the recorder saw it act.
    void Play() { Transport("play", VK_SPACE, 'P'); }
    void Stop(WORD key) { Transport("stop", key, 'X'); }
    void Record() { Transport("record", VK_MULTIPLY, 'R'); }

    void Locate(const char* what, WORD key, unsigned code)
    {
        Act(what, [&] {
            PressKey(key);
            return WaitForFunction(code);
        }, counts_.locates);
    }

    // A cut of track 1 between In and Out from the Cut dialog; the regions
    // before it are kept for the undo.
    void Cut()
    {
        Act("cut", [&] {
            if (!SelectTrackOneAndMarkInOut())
                return false;
            beforeCut_ = sim_.Control("project regions 1");
            if (!Front())
                return false;
            PressKey('X', {VK_CONTROL});
            HWND dialog = program_.WaitForWindow("#32770", "Cut", kActionTimeoutMs);
            if (dialog == nullptr)
                return Say("no Cut dialog");
            PressButton(dialog, IDOK);
            if (!WaitFor([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kEditTimeoutMs))
                return Say("the Cut dialog stayed");
            return WaitFor([&] { return sim_.Control("project regions 1") != beforeCut_; }, kActionTimeoutMs) ||
                   Say("the regions did not change");
        }, counts_.edits);
    }

    void Undo()
    {
        if (beforeCut_.empty())
            return;
        Act("undo", [&] {
            if (!Front())
                return false;
            PressKey('Z', {VK_CONTROL});
            return WaitFor([&] { return sim_.Control("project regions 1") == beforeCut_; }, kEditTimeoutMs) ||
                   Say("the regions did not come back");
        }, counts_.undos);
        beforeCut_.clear();
    }

    // The verdict of the script started last time, then a new one.
    void HostScript()
    {
        if (scriptStarted_) {
            const std::string verdict = sim_.Control("host status");
            if (verdict.compare(0, 7, "ok pass") == 0) {
                ++counts_.hostPassed;
            } else {
                ++counts_.hostFailed;
                std::printf("host script did not pass: %s (%s)\n", verdict.c_str(),
                            sim_.Control("host counts").c_str());
                std::fflush(stdout);
            }
        }
        scriptStarted_ = sim_.Control("host run write 0:/SOAK 200000 20000") == "ok";
        if (!scriptStarted_)
            Nothing("host script", "the simulator did not start it");
    }

    void Announce()
    {
        int announced = 0;
        Act("announce", [&] {
            if (sim_.Control("project announce") != "ok")
                return Say("the simulator refused");
            return WaitForLog([](const std::vector<std::string>& e) { return Has(e, " GetTrackName"); }) ||
                   Say("the names were not read again");
        }, announced);
        counts_.announced += announced;
    }

    void Reconnect()
    {
        Act("reconnect", [&] {
            if (sim_.Control("fault close") != "ok")
                return Say("the simulator refused");
            // Closed, connected anew and polled on the new connection.
            return WaitForLog([](const std::vector<std::string>& e) {
                       bool closed = false;
                       bool connected = false;
                       for (const std::string& entry : e) {
                           closed = closed || EndsWith(entry, " closed");
                           connected = connected || (closed && EndsWith(entry, " connected"));
                           if (connected && entry.find(" PollState") != std::string::npos)
                               return true;
                       }
                       return false;
                   }, 20000) ||
                   Say("no new connection polled");
        }, counts_.reconnects);
    }

    // Answers every box of the program other than its main window: No to
    // a question (never the exit), OK to a report.
    void AnswerBoxes()
    {
        for (int i = 0; i < 10; ++i) {
            HWND box = nullptr;
            for (const char* title : {"Tovex", "Error", "Warning", "Tovex Quill24"}) {
                HWND found = program_.FindTopWindow("#32770", title);
                if (found != nullptr && found != window_) {
                    box = found;
                    break;
                }
            }
            if (box == nullptr)
                return;
            std::printf("box answered: \"%s\"\n", MessageBoxText(box).c_str());
            PressButton(box, GetDlgItem(box, IDNO) != nullptr ? IDNO : IDOK);
            ++counts_.boxes;
            WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kActionTimeoutMs);
        }
    }

private:
    static bool EndsWith(const std::string& text, const char* end)
    {
        const std::string e(end);
        return text.size() >= e.size() && text.compare(text.size() - e.size(), e.size(), e) == 0;
    }
    static bool Has(const std::vector<std::string>& entries, const char* text)
    {
        for (const std::string& e : entries)
            if (e.find(text) != std::string::npos)
                return true;
        return false;
    }

    static bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs)
    {
        const DWORD start = GetTickCount();
        while (!done()) {
            if (GetTickCount() - start >= timeoutMs)
                return false;
            Sleep(20);
        }
        return true;
    }

    std::vector<std::string> Log() { return LogEntries(sim_.Control("log")); }

    // The functions the recorder received since the last clearing are
    // counted before the log is cleared.
    void ClearLog()
    {
        for (const std::string& e : Log())
            counts_.functions +=
                e.find("RemoteFunction ") != std::string::npos || e.find("StartFunction ") != std::string::npos ? 1 : 0;
        sim_.Control("log clear");
    }

    bool WaitForLog(const std::function<bool(const std::vector<std::string>&)>& done, DWORD timeoutMs = kActionTimeoutMs)
    {
        return WaitFor([&] { return done(Log()); }, timeoutMs);
    }

    bool WaitForFunction(unsigned code)
    {
        return WaitForLog([code](const std::vector<std::string>& e) {
                   for (const AFunctionSent& f : FunctionsIn(e))
                       if (f.code == code)
                           return true;
                   return false;
               }) ||
               Say("function " + std::to_string(code) + " not received");
    }

    std::string TransportLine() { return sim_.Control("transport"); }

    bool Front() { return BringToFront(window_) || Say("the window did not come to the front"); }

    bool Say(const std::string& why)
    {
        why_ = why;
        return false;
    }

    void Nothing(const char* what, const std::string& why)
    {
        ++counts_.nothing;
        std::printf("NOTHING: %s: %s\n", what, why.c_str());
        std::fflush(stdout);
    }

    // Runs an action on a clean request log; counted in done when it
    // acted, loudly when not. The functions it sent are counted either way
    // (when the log is cleared next).
    void Act(const char* what, const std::function<bool()>& action, int& done)
    {
        AnswerBoxes();
        ClearLog();
        why_.clear();
        const bool acted = action();
        if (acted)
            ++done;
        else
            Nothing(what, why_);
    }

    void Transport(const char* what, WORD key, char state)
    {
        Act(what, [&] {
            if (!Front())
                return false;
            PressKey(key);
            const std::string want = std::string("state=") + state;
            return WaitFor([&] { return TransportLine().find(want) != std::string::npos; }, kActionTimeoutMs) ||
                   Say("the recorder is at " + TransportLine());
        }, counts_.transport);
    }

    // Track 1 edit-selected, In at 1 s and Out at 3 s from the start; each
    // key waits for its function and for two polls, so the window knows the
    // position the next key starts from.
    bool SelectTrackOneAndMarkInOut()
    {
        if (!Front())
            return false;
        const std::string line = TransportLine();
        const size_t at = line.find(" selected=");
        const unsigned long selected = at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + 10, nullptr, 0);
        std::vector<std::pair<WORD, unsigned>> keys;
        if ((selected & 1) == 0)
            keys.push_back({VK_F1, 0});
        for (auto key : {std::pair<WORD, unsigned>{VK_DECIMAL, 10}, {VK_NUMPAD6, 6}, {'I', 13}, {VK_NUMPAD6, 6},
                         {VK_NUMPAD6, 6}, {'O', 14}})
            keys.push_back(key);
        for (const auto& [key, code] : keys) {
            ClearLog();
            PressKey(key);
            if (code != 0 && !WaitForFunction(code))
                return false;
            if (!WaitForLog([](const std::vector<std::string>& e) {
                    int polls = 0;
                    for (const std::string& entry : e)
                        polls += entry.find(" PollState") != std::string::npos ? 1 : 0;
                    return polls >= 2;
                }))
                return Say("the program stopped polling");
        }
        return true;
    }

    ASimProcess& sim_;
    AProgramProcess& program_;
    HWND window_;
    ACounts counts_;
    std::string why_;
    std::string beforeCut_;
    bool scriptStarted_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    // The pipes close every five minutes unless told (a short trial).
    const DWORD reconnectMs = DWORD(argc > 2 && std::atoi(argv[2]) > 0 ? std::atoi(argv[2]) : 5) * 60000;
    ASimProcess sim;
    AProgramProcess program;
    HWND window = StartOnTheDemo(sim, program);
    if (window == nullptr)
        return 1;
    sim.Control("duration edit 1000");
    sim.Control("duration undo 500");
    const AKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId()));
    std::printf("%s", kHeader);

    ASoak soak(sim, program, window);
    const std::vector<std::function<void()>> steps = {
        [&] { soak.Play(); },
        [&] { soak.Locate("locate forward", VK_ADD, 19); },
        [&] { soak.Stop(VK_SPACE); },
        [&] { soak.Record(); },
        [&] { soak.Stop(VK_NUMPAD0); },
        [&] { soak.Locate("memory locate", VK_NUMPAD1, 8); },
        [&] { soak.Cut(); },
        [&] { soak.Undo(); },
        [&] { soak.Locate("locate back", VK_SUBTRACT, 19); },
    };
    const DWORD start = GetTickCount();
    DWORD nextSample = 0;
    DWORD nextScript = 0;
    DWORD nextAnnounce = kAnnounceMs;
    // Half-way between two scripts, so that a closing never cuts one: a
    // script that fails is the program's failure.
    DWORD nextReconnect = reconnectMs + kHostScriptMs / 2;
    ACounts total;
    int minute = 0;
    for (size_t step = 0;; ++step) {
        const DWORD now = GetTickCount() - start;
        if (now >= nextSample) {
            PrintLine(minute, SampleProgram(process.Get()), soak.Counts());
            total.Add(soak.Counts());
            soak.Counts() = ACounts{};
            if (minute >= minutes)
                break;
            ++minute;
            nextSample += kSampleMs;
        }
        if (!program.Running()) {
            std::printf("the program ended during the soak\n");
            return 1;
        }
        if (now >= nextScript) {
            soak.HostScript();
            nextScript += kHostScriptMs;
        }
        if (now >= nextAnnounce) {
            soak.Announce();
            nextAnnounce += kAnnounceMs;
        }
        if (now >= nextReconnect) {
            soak.Reconnect();
            nextReconnect += reconnectMs;
        }
        steps[step % steps.size()]();
        Sleep(kStepMs);
    }
    std::printf("total   %s", kHeader + 6);
    PrintLine(minute, SampleProgram(process.Get()), total);
    // The recorder's own account of the run.
    std::printf("simulator: %s\nsimulator host: %s\n", sim.Control("state").c_str(), sim.Control("host counts").c_str());
    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND question = program.WaitForWindow("#32770", "Tovex", 10000);
    std::printf("exit question: %s\n", question != nullptr ? MessageBoxText(question).c_str() : "none");
    if (question != nullptr)
        PressButton(question, IDYES);
    int code = 1;
    const bool ended = program.WaitForExit(20000, code);
    std::printf("exit: %s, code %d\n", ended ? "in time" : "NOT in time", code);
    if (total.nothing != 0)
        std::printf("%d actions did nothing\n", total.nothing);
    return ended && code == 0 && total.nothing == 0 ? 0 : 1;
}
