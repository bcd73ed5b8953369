// A long run of the program against quill24-sim.exe under Wine, to see
// whether it holds on to memory, handles or GDI objects: the transport is
// played, stopped, recorded and located, undo and redo are asked for, the
// recorder's host-drive script writes and reads a file, the project is
// announced anew (regions and overviews are read again) and every five
// minutes the pipes close so that the program reconnects. Every minute it
// prints the working set, the handle count and the GDI and USER object
// counts. It reports figures and is not a test.
//
//   cmake --build <windows tree> --target soak
//   tests/e2e/run-e2e.sh <windows tree> 1024x768 <windows tree>/tests/e2e/soak.exe [MINUTES]
//
// The commands go to the window as WM_COMMAND, as its keys would send
// them; a box the program raises on the way (a refused undo) is answered
// and counted.

#include "e2e/program_process_win32.h"
#include "link/sim_process_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kStepMs = 2000;
constexpr DWORD kSampleMs = 60000;
constexpr DWORD kReconnectMs = 5 * 60000;

struct ASample {
    double workingSetMb = 0;
    DWORD handles = 0;
    DWORD gdiObjects = 0;
    DWORD userObjects = 0;
};

ASample Sample(HANDLE process)
{
    ASample s;
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, &memory, sizeof memory))
        s.workingSetMb = memory.WorkingSetSize / (1024.0 * 1024.0);
    GetProcessHandleCount(process, &s.handles);
    s.gdiObjects = GetGuiResources(process, GR_GDIOBJECTS);
    s.userObjects = GetGuiResources(process, GR_USEROBJECTS);
    return s;
}

// Answers every box of the program other than its main window.
int AnswerBoxes(AProgramProcess& program, HWND window)
{
    int answered = 0;
    for (int i = 0; i < 10; ++i) {
        HWND box = nullptr;
        for (const char* title : {"Tovex", "Error", "Warning", "Tovex Quill24"}) {
            HWND found = program.FindTopWindow("#32770", title);
            if (found != nullptr && found != window) {
                box = found;
                break;
            }
        }
        if (box == nullptr)
            return answered;
        // No to a question (never the exit), OK to a report.
        PressButton(box, GetDlgItem(box, IDNO) != nullptr ? IDNO : IDOK);
        ++answered;
        Sleep(200);
    }
    return answered;
}

}  // namespace

int main(int argc, char** argv)
{
    const int minutes = argc > 1 ? std::atoi(argv[1]) : 60;
    ASimProcess sim;
    std::string error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    AProgramProcess program;
    if (!program.Start(sim.Path(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    HWND window = program.WaitForWindow("#32770", "Tovex Quill24", 20000);
    if (window == nullptr || WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 20000) != "Demo Session") {
        std::fprintf(stderr, "the program did not show the demo project\n");
        return 1;
    }
    const AKernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId()));
    std::printf("minute  working set MB  handles  GDI objects  USER objects  boxes  reconnects\n");

    const UINT steps[] = {IDM_PLAY, IDM_STOP, IDM_RECORD, IDM_STOP, IDM_KEYPAD_1, IDM_UNDO, IDM_REDO};
    const DWORD start = GetTickCount();
    DWORD nextSample = 0;
    DWORD nextReconnect = kReconnectMs;
    int boxes = 0;
    int reconnects = 0;
    int minute = 0;
    for (unsigned step = 0;; ++step) {
        const DWORD now = GetTickCount() - start;
        if (now >= nextSample) {
            const ASample s = Sample(process.Get());
            std::printf("%6d  %14.1f  %7lu  %11lu  %12lu  %5d  %10d\n", minute, s.workingSetMb,
                        static_cast<unsigned long>(s.handles), static_cast<unsigned long>(s.gdiObjects),
                        static_cast<unsigned long>(s.userObjects), boxes, reconnects);
            std::fflush(stdout);
            if (minute >= minutes)
                break;
            ++minute;
            nextSample += kSampleMs;
        }
        if (!program.Running()) {
            std::fprintf(stderr, "the program ended during the soak\n");
            return 1;
        }
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(steps[step % (sizeof steps / sizeof steps[0])], 0), 0);
        if (step % 15 == 0)
            sim.Control("host run write 0:/ 200000 20000");
        if (step % 20 == 10)
            sim.Control("project announce");
        if (now >= nextReconnect) {
            sim.Control("fault close");
            ++reconnects;
            nextReconnect += kReconnectMs;
        }
        Sleep(kStepMs);
        boxes += AnswerBoxes(program, window);
    }
    const std::string log = sim.Control("log 2000");
    std::printf("host script: %s\n", sim.Control("host status").c_str());
    std::printf("last 2000 requests include RemoteFunction: %s\n",
                log.find("RemoteFunction") != std::string::npos ? "yes" : "no");
    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND question = program.WaitForWindow("#32770", "Tovex", 10000);
    std::printf("exit question: %s\n", question != nullptr ? MessageBoxText(question).c_str() : "none");
    if (question != nullptr)
        PressButton(question, IDYES);
    int code = 1;
    const bool ended = program.WaitForExit(20000, code);
    std::printf("exit: %s, code %d\n", ended ? "in time" : "NOT in time", code);
    return 0;
}
