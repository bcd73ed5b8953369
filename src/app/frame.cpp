/*
 * Takes one run from start-up to its exit code. RunFrame can leave early, for a running instance
 * or too small a screen, before it hides the taskbar, keeps the display awake or creates the font
 * installer. Past that point assembly.Run holds the thread for the length of the run, and the
 * lines after it undo those changes. The guard travels through the assembly as an untyped pointer
 * and comes back in PublishWindow.
 */
#include "frame.h"

#include "font_installer.h"
#include "instance_guard.h"
#include "keyboard_state.h"
#include "program.h"
#include "screen_check.h"
#include "taskbar.h"

#include <commctrl.h>

namespace {

constexpr const char* kScreenQuestion =
    "This program only runs at resolutions of 800x600 or higher.\n"
    "Do you want to change you screen resolution now ?";
constexpr const char* kDisplaySettings = "rundll32.exe shell32.dll,Control_RunDLL desk.cpl,,3";

void InitialiseCommonControls()
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES |
                                      ICC_TAB_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS |
                                      ICC_HOTKEY_CLASS | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&controls);
}

void PublishWindow(HWND window, void* guard)
{
    static_cast<AInstanceGuard*>(guard)->PublishWindow(window);
}

}  // namespace

int RunFrame(HINSTANCE instance, AAssembly& assembly)
{
    SetModuleInstance(instance);
    KeyboardState().RefreshAll();

    AInstanceGuard guard;
    if (guard.AnotherInstanceRuns()) {
        guard.ActivateRunningInstance();
        return kExitAnotherInstance;  // the guard's destructor closes the mutex
    }

    // The monitor the window opens on, at its scale.
    const AScreenPlan screen = PlanMonitor(StartMonitor());
    switch (screen.verdict) {
    case ScreenVerdict::HideTaskbar:
        ShowTaskbar(SW_HIDE);
        break;
    case ScreenVerdict::TooSmall:
        if (MessageBoxA(nullptr, kScreenQuestion, kProgramTitle, MB_YESNO | MB_ICONQUESTION) == IDYES)
            WinExec(kDisplaySettings, SW_SHOWNORMAL);
        guard.Release();
        return kExitScreenOrRecorder;
    case ScreenVerdict::Accept:
        break;
    }

    // ES_CONTINUOUS keeps the request in force until this same thread calls again with
    // ES_CONTINUOUS alone, as it does after the run.
    SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
    InitialiseCommonControls();

    AFontInstaller font(instance, kDotMatrixFontResource);
    const int result = assembly.Run(screen.compact, font, &PublishWindow, &guard);

    // Also runs when the taskbar was not hidden, so the verdict need not be remembered.
    ShowTaskbar(SW_SHOWNORMAL);
    SetThreadExecutionState(ES_CONTINUOUS);
    font.RemoveFont();
    assembly.Teardown();
    // Held until the teardown is done, so a second start in the meantime still finds this
    // instance.
    guard.Release();
    return result;
}
