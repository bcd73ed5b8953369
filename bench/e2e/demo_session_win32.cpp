/*
 * Starts the simulator before the program, which needs its path, then returns the window once the
 * project name matches.
 */
#include "demo_session_win32.h"

#include "resource_ids.h"

#include <cstdio>
#include <string>

HWND StartOnTheDemo(ASimProcess& sim, AProgramProcess& program)
{
    std::string error;
    if (!sim.Start(error) || !program.Start(sim.Path(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    HWND window = program.WaitForWindow("#32770", "Tovex Quill24", 20000);
    if (window == nullptr || WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 20000) != "Demo Session") {
        std::fprintf(stderr, "the program did not show the demo project\n");
        return nullptr;
    }
    // The start-up box closes itself after two seconds.
    const DWORD shown = GetTickCount();
    // Unsigned subtraction keeps the elapsed time right across a tick wrap; a box still open after
    // 10 s does not fail the start.
    while (program.FindTopWindow("#32770", "") != nullptr && GetTickCount() - shown < 10000)
        Sleep(50);
    return window;
}
