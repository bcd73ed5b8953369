// Figures of the running program while it plays with all 60 meters moving,
// under Wine against quill24-sim.exe: its working set and GDI objects after
// one minute and after the whole run (ten minutes unless told), to show
// that nothing grows. It reports figures and never fails on them.
//
//   cmake --build <windows tree> --target strip_play_figures
//   bench/e2e/strip_play_figures.sh <windows tree> [seconds]
// The script reads the program's CPU from Linux while this program waits
// (Wine does not report another process's CPU times).

#include "e2e/program_process_win32.h"
#include "link/sim_process_win32.h"
#include "resource_ids.h"

#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Report(HANDLE process, int seconds)
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    const bool haveMemory = process != nullptr && GetProcessMemoryInfo(process, &memory, sizeof memory);
    const DWORD gdi = process != nullptr ? GetGuiResources(process, GR_GDIOBJECTS) : 0;
    const DWORD user = process != nullptr ? GetGuiResources(process, GR_USEROBJECTS) : 0;
    std::printf("after %d s of play: working set %s, GDI objects %s, USER objects %s\n", seconds,
                haveMemory ? (std::to_string(memory.WorkingSetSize / 1024) + " KB").c_str() : "not reported",
                gdi != 0 ? std::to_string(gdi).c_str() : "not reported",
                user != 0 ? std::to_string(user).c_str() : "not reported");
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const char* told = std::getenv("STRIP_PLAY_SECONDS");
    const int total = told != nullptr && std::atoi(told) > 60 ? std::atoi(told) : 600;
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
    Sleep(3000);  // the start-up box has closed
    if (sim.Control("transport play") != "ok") {
        std::fprintf(stderr, "the simulator does not play\n");
        return 1;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId());
    std::printf("measuring play\n");
    std::fflush(stdout);
    Sleep(60000);
    Report(process, 60);
    Sleep(static_cast<DWORD>(total - 60) * 1000);
    Report(process, total);
    std::printf("simulator: %s\n", sim.Control("transport").c_str());
    if (process != nullptr)
        CloseHandle(process);
    return 0;  // the program is ended with the test's job
}
