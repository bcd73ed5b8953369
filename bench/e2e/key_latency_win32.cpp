// How long a key press takes to reach the recorder: from SendInput of
// Numpad 0 (stop, harmless when stopped) in the foreground main window to
// the simulator's log showing the function. It reports figures and never
// fails on them.
//
//   cmake --build <windows tree> --target key_latency
//   tests/e2e/run-e2e.sh <windows tree> 1024x768 <windows tree>/tests/e2e/key_latency.exe [presses]
//
// The driver asks the simulator's log for the function as fast as the
// control pipe answers, so each figure includes up to one control round
// trip on top of the key's own way (input queue, accelerator, command,
// engine, link, pipe).

#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    ASimProcess sim;
    AProgramProcess program;
    std::string error;
    if (!sim.Start(error) || !program.Start(sim.Path(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    HWND window = program.WaitForWindow("#32770", "Tovex Quill24", 20000);
    if (window == nullptr || WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 20000) != "Demo Session") {
        std::fprintf(stderr, "the program did not connect\n");
        return 1;
    }
    for (int i = 0; i < 200 && program.FindTopWindow("#32770", "") != nullptr; ++i)
        Sleep(50);  // the start-up box closes itself after 2 s

    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> ms;
    int lost = 0;
    for (int i = 0; i < presses; ++i) {
        if (!BringToFront(window)) {
            std::fprintf(stderr, "the window is not in front\n");
            return 1;
        }
        sim.Control("log clear");
        LARGE_INTEGER start, now;
        QueryPerformanceCounter(&start);
        PressKey(VK_NUMPAD0);
        bool seen = false;
        do {
            seen = !FunctionsIn(LogEntries(sim.Control("log"))).empty();
            QueryPerformanceCounter(&now);
        } while (!seen && now.QuadPart - start.QuadPart < frequency.QuadPart * 5);
        if (!seen) {
            ++lost;
            continue;
        }
        ms.push_back(1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart));
        // Spread the presses over the status polls' 40 ms cycle.
        Sleep(7 + (i * 13) % 40);
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    std::printf("key to function at the simulator, %zu presses (%d never arrived):\n", ms.size(), lost);
    std::printf("  median %.1f ms, 95th percentile %.1f ms, 99th %.1f ms, max %.1f ms\n", at(0.5), at(0.95), at(0.99),
                ms.empty() ? 0.0 : ms.back());

    PostMessageA(window, WM_CLOSE, 0, 0);
    if (HWND box = program.WaitForWindow("#32770", "Tovex", 10000))
        PressButton(box, IDYES);
    int code = 0;
    program.WaitForExit(20000, code);
    return 0;
}
