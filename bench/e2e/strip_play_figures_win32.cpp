// Figures of the running program while it plays with all 60 meters moving,
// under Wine against quill24-sim.exe: its working set and GDI objects after
// one minute and after the whole run (ten minutes unless told), to show
// that nothing grows. It reports figures and never fails on them.
//
//   cmake --build <windows tree> --target strip_play_figures
//   bench/e2e/strip_play_figures.sh <windows tree> [seconds]
// The script reads the program's CPU from Linux while this program waits
// (Wine does not report another process's CPU times).

#include "demo_session_win32.h"
#include "program_sample_win32.h"
#include "win32_owners.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Figure(long value, const char* unit = "")
{
    return value < 0 ? "not reported" : std::to_string(value) + unit;
}

void Report(HANDLE process, int seconds)
{
    const AProgramSample s = SampleProgram(process);
    std::printf("after %d s of play: working set %s, GDI objects %s, USER objects %s\n", seconds,
                Figure(s.workingSetMb > 0 ? long(s.workingSetMb * 1024) : -1, " KB").c_str(),
                Figure(s.gdiObjects).c_str(), Figure(s.userObjects).c_str());
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const char* told = std::getenv("STRIP_PLAY_SECONDS");
    const int total = told != nullptr && std::atoi(told) > 60 ? std::atoi(told) : 600;
    ASimProcess sim;
    AProgramProcess program;
    if (StartOnTheDemo(sim, program) == nullptr)
        return 1;
    if (sim.Control("transport play") != "ok") {
        std::fprintf(stderr, "the simulator does not play\n");
        return 1;
    }
    const AKernelHandle owner(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId()));
    HANDLE process = owner.Get();
    std::printf("measuring play\n");
    std::fflush(stdout);
    Sleep(60000);
    Report(process, 60);
    Sleep(static_cast<DWORD>(total - 60) * 1000);
    Report(process, total);
    std::printf("simulator: %s\n", sim.Control("transport").c_str());
    return 0;  // the program is ended with the test's job
}
