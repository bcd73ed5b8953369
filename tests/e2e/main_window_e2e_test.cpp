// The program from the outside, under Wine on an Xvfb screen of the size
// the test's CTest entry starts: quill24.exe against quill24-sim.exe (or
// against nobody), driven through its windows and message boxes.

#include "e2e/debug_trace_win32.h"
#include "e2e/program_on_sim_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/wait_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kExitTimeoutMs = 20000;
const char* const kInstanceValue = "quill24 Instance";
const char* const kConnectionFailedText =
    "Failed to connect to Quill24!\n\nPlease verify that your Quill24 O/S supports Tovex v1.21.00 and check all "
    "connections.";

bool ReadInstanceValue(DWORD& value)
{
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, "Software\\Brel\\Tovex Quill24", kInstanceValue, RRF_RT_REG_DWORD,
                        nullptr, &value, &size) == ERROR_SUCCESS;
}

std::string FontPath()
{
    return ProgramFolder() + "\\dotmatrix.ttf";
}

bool FontWriteTime(FILETIME& written)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(FontPath().c_str(), GetFileExInfoStandard, &data))
        return false;
    written = data.ftLastWriteTime;
    return true;
}

// Whether a control shows the colour anywhere on the screen.
bool ShowsColour(HWND window, int id, COLORREF colour)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(window, id), &r);
    const std::vector<COLORREF> pixels = ScreenPixels(r);
    return std::find(pixels.begin(), pixels.end(), colour) != pixels.end();
}

// The simulator has taken the fault it was given: the reply it holds back
// is owed to a request already logged.
bool FaultTaken(ASimProcess& sim, const char* note)
{
    return WaitUntil([&] { return sim.Control("log 20").find(note) != std::string::npos; }, kWindowTimeoutMs);
}

// Finds the message box of the program titled `title` and returns its text.
HWND WaitForBox(AProgramProcess& program, const char* title)
{
    return program.WaitForWindow("#32770", title, kWindowTimeoutMs);
}

// A started simulator and program on its path, with the main window found.
struct ARun : AProgramOnSim {
    // The project line once the engine has read the settings.
    void ExpectDemoProject()
    {
        EXPECT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
        EXPECT_EQ(WaitForText(window, IDC_SAMPLE_RATE, "48 kHz", 10000), "48 kHz");
        EXPECT_EQ(WaitForText(window, IDC_FORMAT, "24 Bit, 25 fps", 10000), "24 Bit, 25 fps");
    }
    // Asks to exit (the close message, the system close command or Exit
    // 104) and answers the question.
    void AnswerExit(UINT message, WPARAM wParam, int button)
    {
        PostMessageA(window, message, wParam, 0);
        HWND box = WaitForBox(program, "Tovex");
        ASSERT_NE(box, nullptr) << "no exit question";
        EXPECT_EQ(MessageBoxText(box), "Do you really want to exit Tovex now ?");
        PressButton(box, button);
    }
};

RECT ScreenRect(HWND window, int id)
{
    RECT r = {};
    if (HWND control = id != 0 ? GetDlgItem(window, id) : window)
        GetWindowRect(control, &r);
    return r;
}

// The row buttons sit centred on their number's row, one pitch apart.
void ExpectRowsLaidOut(HWND window, int rows)
{
    const int pitch = ScreenRect(window, IDC_TRACK_NUMBER_FIRST + 1).top - ScreenRect(window, IDC_TRACK_NUMBER_FIRST).top;
    ASSERT_GT(pitch, 0);
    for (int i = 0; i < rows; ++i) {
        const int top = ScreenRect(window, IDC_TRACK_NUMBER_FIRST).top + i * pitch;
        EXPECT_EQ(ScreenRect(window, IDC_TRACK_NUMBER_FIRST + i).top, top) << "row " << i;
        for (int first : {IDC_RECORD_READY_FIRST, IDC_EDIT_SELECT_FIRST, IDC_TRACK_ACTIVE_FIRST}) {
            const RECT button = ScreenRect(window, first + i);
            EXPECT_EQ(button.top, top + (pitch - (button.bottom - button.top)) / 2) << "row " << i << " id " << first + i;
        }
    }
}

// Presses in the top strip at x (client), moves the pointer by dx and lets
// go, with the real mouse.
void Drag(HWND window, int x, int dx)
{
    const RECT placed = ScreenRect(window, 0);
    DragAt(POINT{placed.left + x, placed.top + 5}, POINT{placed.left + x + dx, placed.top + 5});
}

void ExpectClosingAfterLastPoll(ASimProcess& sim)
{
    const std::string log = sim.Control("log 40");
    const size_t lastPoll = log.rfind("PollState");
    ASSERT_NE(lastPoll, std::string::npos) << log;
    const size_t close = log.find("RemoteClose", lastPoll);
    ASSERT_NE(close, std::string::npos) << log;
    EXPECT_NE(log.find("Disconnect", close), std::string::npos) << log;
}

}  // namespace

// ---------------------------------------------------------------------------
// 1024 x 768: the full layout.

TEST(FullScreen, OpensOnTheDemoProjectKeepsOneInstanceAndExitsOnYes)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    // Template 102: every row has its buttons and the edge lines exist.
    EXPECT_NE(GetDlgItem(run.window, IDC_RECORD_READY_FIRST + 23), nullptr);
    EXPECT_NE(GetDlgItem(run.window, IDC_BOTTOM_EDGE), nullptr);
    EXPECT_EQ(GetDlgItem(run.window, IDC_METER_SCROLL_LEFT), nullptr);

    DWORD stored = 0;
    ASSERT_TRUE(ReadInstanceValue(stored));
    EXPECT_EQ(stored, static_cast<DWORD>(reinterpret_cast<uintptr_t>(run.window)));
    HWND box = run.program.FindTopWindow("#32770", "");
    ASSERT_NE(box, nullptr) << "no start-up box";
    EXPECT_EQ(ControlText(box, IDC_STARTUP_TEXT), " Tovex Version 1.21.00\n Quill Version : Quill24 O/S 1.21.00 (simulator)");

    // The play line stands over the middle of the lanes, grey inside (read
    // low down: the start-up box covers the middle).
    // It is the window's own child, above the lanes.
    HWND marker = FindWindowExA(run.window, nullptr, "ATimeMarker", "maker");
    ASSERT_NE(marker, nullptr);
    const RECT lanes = ScreenRect(run.window, IDC_TRACK_LANES);
    const RECT line = ScreenRect(marker, 0);
    EXPECT_EQ(line.left, lanes.left + (lanes.right - lanes.left) / 2 - 2);
    EXPECT_EQ(line.top, lanes.top);
    EXPECT_EQ(line.right - line.left, 4);
    EXPECT_EQ(WindowFromPoint(POINT{line.left + 1, line.bottom - 10}), marker);
    {
        // The line may be shown a moment before it is first painted.
        const AWindowDC screenDC(nullptr);
        const HDC screen = screenDC.Get();
        const auto painted = [&] {
            return GetPixel(screen, line.left + 1, line.bottom - 10) == RGB(128, 128, 128) &&
                   GetPixel(screen, line.left, line.bottom - 10) == RGB(0, 0, 0);
        };
        EXPECT_TRUE(WaitUntil(painted, kWindowTimeoutMs))
            << "inside " << std::hex << GetPixel(screen, line.left + 1, line.bottom - 10) << ", edge "
            << GetPixel(screen, line.left, line.bottom - 10);
    }
    ExpectRowsLaidOut(run.window, 24);

    // The window drags by its top strip: 5 pixels are slack, 6 move it and
    // the play line with it; Restore brings it back.
    // Input is handled in order: once the second drag has moved the window
    // by its 6 pixels, the first was handled, and had it moved the window
    // too, the edge would be at 11. The second press is away from the first
    // so that the two are no double click.
    const RECT markerAt = ScreenRect(marker, 0);
    ASSERT_TRUE(BringToFront(run.window));
    const auto leftAt = [&](LONG left) {
        return WaitUntil([&] { return ScreenRect(run.window, 0).left == left; }, kWindowTimeoutMs);
    };
    Drag(run.window, 100, 5);
    Drag(run.window, 130, 6);
    EXPECT_TRUE(leftAt(6)) << "the window stands at " << ScreenRect(run.window, 0).left;
    EXPECT_TRUE(WaitUntil([&] { return ScreenRect(marker, 0).left == markerAt.left + 6; }, kWindowTimeoutMs))
        << "the play line stayed at " << ScreenRect(marker, 0).left;
    // A longer drag, in steps: the window follows the pointer, each move
    // measured from where the last one left it.
    Drag(run.window, 160, 40);
    EXPECT_TRUE(leftAt(46)) << "the window stands at " << ScreenRect(run.window, 0).left;
    SendMessageA(run.window, WM_COMMAND, IDM_RESTORE, 0);
    EXPECT_EQ(ScreenRect(run.window, 0).left, 0);
    EXPECT_EQ(ScreenRect(marker, 0).left, markerAt.left);

    // The start-up box closes itself after 2 s.
    EXPECT_TRUE(WaitUntil([&] { return run.program.FindTopWindow("#32770", nullptr) == run.window; }, 10000))
        << "start-up box still open";
    // The painted parts: the project box grey, the button column and the
    // strip light grey, the In time green on black, the clock black between
    // its digits.
    {
        const AWindowDC screenDC(nullptr);
        const HDC screen = screenDC.Get();
        const RECT project = ScreenRect(run.window, IDC_PROJECT_BOX);
        EXPECT_EQ(GetPixel(screen, project.right - 3, project.bottom - 3), RGB(192, 192, 192));
        const RECT column = ScreenRect(run.window, IDC_TRACK_COLUMN);
        EXPECT_EQ(GetPixel(screen, column.left + 3, column.top + 3), RGB(230, 230, 230));
        const RECT in = ScreenRect(run.window, IDC_IN_TIME);
        EXPECT_EQ(GetPixel(screen, in.left + 3, (in.top + in.bottom) / 2), RGB(0, 0, 0));
        bool green = false;
        for (int x = in.left; x < in.right && !green; ++x)
            green = GetPixel(screen, x, (in.top + in.bottom) / 2) == RGB(56, 154, 39);
        EXPECT_TRUE(green) << "no In time text in its colour";
        // Drawn again after the window came back (at once, or a moment later
        // under load).
        const RECT clock = ScreenRect(run.window, IDC_CLOCK);
        EXPECT_TRUE(WaitUntil(
            [&] { return GetPixel(screen, (clock.left + clock.right) / 2, (clock.top + clock.bottom) / 2) == 0; },
            kWindowTimeoutMs))
            << "the clock is not black between its digits";
    }
    const char* shot = std::getenv("Q24_E2E_SCREENSHOT");
    if (shot != nullptr && *shot != '\0') {
        EXPECT_TRUE(SaveScreenshot(shot));
    }

    // A second start brings the first window forward and ends with -1.
    SetForegroundWindow(GetDesktopWindow());
    {
        AProgramProcess second;
        std::string error;
        ASSERT_TRUE(second.Start(run.sim.Path(), error)) << error;
        int code = 0;
        ASSERT_TRUE(second.WaitForExit(kExitTimeoutMs, code));
        EXPECT_EQ(code, -1);
    }
    // (Under Wine the foreground follows the X server's focus, a moment
    // after the call.)
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == run.window; }, kWindowTimeoutMs))
        << "the foreground window is " << GetForegroundWindow();
    ASSERT_TRUE(ReadInstanceValue(stored)) << "a second start must not touch the stored window";

    // No keeps the program running.
    run.AnswerExit(WM_COMMAND, IDM_EXIT, IDNO);
    EXPECT_TRUE(WaitUntil([&] { return run.program.FindTopWindow("#32770", "Tovex") == nullptr; }, kWindowTimeoutMs))
        << "the question stayed";
    DWORD_PTR answered = 0;
    EXPECT_NE(SendMessageTimeoutA(run.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answered), 0)
        << "the window stopped answering after No";
    EXPECT_TRUE(run.program.Running());
    EXPECT_TRUE(IsWindowVisible(run.window));

    run.AnswerExit(WM_CLOSE, 0, IDYES);
    int code = 1;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(ReadInstanceValue(stored)) << "the instance value outlived a normal exit";
    ExpectClosingAfterLastPoll(run.sim);
}

namespace {

// Whether a control shows anything but `background` on the screen now.
bool DrawnOver(HWND window, int id, COLORREF background)
{
    const RECT r = ScreenRect(window, id);
    if (r.right <= r.left)
        return false;
    const std::vector<COLORREF> pixels = ScreenPixels(r);
    return std::any_of(pixels.begin(), pixels.end(), [&](COLORREF c) { return c != background; });
}

}  // namespace

// Moved to a monitor of 120 DPI (the message the system sends then), the
// window is laid out again at that scale: the template's size at 1.25
// times the pixels, the rows at the new pitch in line with the lanes' own
// separating lines, the play line over the middle of the lanes at its
// width for the scale; and the program goes on answering.
TEST(FullScreen, ADpiChangeLaysTheWindowOutAgainAtTheNewScale)
{
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    DWORD_PTR answer = 0;
    ASSERT_NE(SendMessageTimeoutA(run.window, 0x02E0, MAKEWPARAM(120, 120), 0, SMTO_ABORTIFHUNG, 10000, &answer), 0);
    RECT client = {};
    GetClientRect(run.window, &client);
    EXPECT_EQ(client.right, 1279);  // 682 dialog units at 1.875 pixels
    EXPECT_EQ(client.bottom, 959);  // 472 at 2.03125
    ExpectRowsLaidOut(run.window, 24);
    const int pitch = ScreenRect(run.window, IDC_TRACK_NUMBER_FIRST + 1).top -
                      ScreenRect(run.window, IDC_TRACK_NUMBER_FIRST).top;
    EXPECT_EQ(pitch, 26) << "13 dialog units down at 120 DPI, the smallest gap";

    HWND marker = FindWindowExA(run.window, nullptr, "ATimeMarker", "maker");
    ASSERT_NE(marker, nullptr);
    const RECT lanes = ScreenRect(run.window, IDC_TRACK_LANES);
    const RECT line = ScreenRect(marker, 0);
    EXPECT_EQ(line.right - line.left, 5);
    EXPECT_EQ(line.left, lanes.left + (lanes.right - lanes.left) / 2 - 2);
    EXPECT_EQ(line.top, lanes.top);

    // The column's black line above each lane's top, read on the screen
    // where the screen still shows the window (rows 0 to 5).
    const RECT column = ScreenRect(run.window, IDC_TRACK_COLUMN);
    const AWindowDC screenDC(nullptr);
    for (int row = 1; row <= 5; ++row) {
        const int y = lanes.top + row * pitch - 1;
        EXPECT_TRUE(WaitUntil([&] { return GetPixel(screenDC.Get(), column.left + 3, y) == RGB(0, 0, 0); },
                              kWindowTimeoutMs))
            << "row " << row << " at " << y;
    }
    EXPECT_NE(SendMessageTimeoutA(run.window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0)
        << "the window stopped answering";
    run.AnswerExit(WM_CLOSE, 0, IDYES);
    int code = 1;
    EXPECT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, 0);
}

// When the window first shows on the screen it is whole: the strip's
// project texts are in and every track button shows its LED.
TEST(FullScreen, TheFirstPaintIsWhole)
{
    ASimProcess sim;
    AProgramProcess program;
    std::string error;
    ASSERT_TRUE(sim.Start(error)) << error;
    ASSERT_TRUE(program.Start(sim.Path(), error)) << error;
    HWND window = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        window = program.FindTopWindow("#32770", "Tovex Quill24");
        return window != nullptr && IsWindowVisible(window);
    }, kWindowTimeoutMs)) << "no main window";
    // The first look at the screen that finds the button column painted
    // (its light grey) is the first frame.
    constexpr COLORREF kStrip = RGB(230, 230, 230);
    const auto painted = [&] {
        const RECT column = ScreenRect(window, IDC_TRACK_COLUMN);
        return ScreenPixel(column.left + 3, column.top + 3) == kStrip;
    };
    const DWORD start = GetTickCount();
    while (!painted() && GetTickCount() - start < kWindowTimeoutMs)
        std::this_thread::yield();
    ASSERT_TRUE(painted()) << "the window was never painted";
    // Read control by control from there on, at once: the paint is one
    // pass, and what it left out would not come for a while.
    std::vector<std::string> missing;
    for (int id : {IDC_PROJECT_NAME, IDC_SAMPLE_RATE, IDC_FORMAT})
        if (!DrawnOver(window, id, RGB(192, 192, 192)))
            missing.push_back("text " + std::to_string(id));
    for (int row = 0; row < 24; ++row)
        for (int first : {IDC_RECORD_READY_FIRST, IDC_EDIT_SELECT_FIRST, IDC_TRACK_ACTIVE_FIRST})
            if (!DrawnOver(window, first + row, kStrip))
                missing.push_back("button " + std::to_string(first + row));
    std::string list;
    for (const std::string& m : missing)
        list += " " + m;
    EXPECT_TRUE(missing.empty()) << "missing in the first frame:" << list;

    PostMessageA(window, WM_CLOSE, 0, 0);
    HWND box = WaitForBox(program, "Tovex");
    ASSERT_NE(box, nullptr) << "no exit question";
    PressButton(box, IDYES);
    int code = 1;
    EXPECT_TRUE(program.WaitForExit(kExitTimeoutMs, code));
}

// The simulator closes its pipes at the next reply, as the driver of a
// recorder whose cable was knocked would, and takes the program again: the
// session goes on without a word.
TEST(FullScreen, ALinkThatDropsAndComesBackIsMendedWithoutABox)
{
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    run.sim.Control("log clear");
    ASSERT_EQ(run.sim.Control("fault close"), "ok");
    // The program connects again and polls.
    const DWORD start = GetTickCount();
    std::string log;
    while (GetTickCount() - start < kWindowTimeoutMs) {
        // The whole log: the project's reads and the overview fetch that
        // follow the reconnect soon push it out of the last hundred.
        log = run.sim.Control("log");
        if (log.find("RemoteReady") != std::string::npos && log.find("PollState", log.find("RemoteReady")) != std::string::npos)
            break;
        Sleep(50);
    }
    ASSERT_NE(log.find("RemoteReady"), std::string::npos) << log;
    EXPECT_EQ(run.program.FindTopWindow("#32770", "Error"), nullptr) << "a failure box for a mended loss";
    EXPECT_EQ(WaitForText(run.window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
    run.AnswerExit(WM_CLOSE, 0, IDYES);
    int code = 1;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, 0);
}

// The recorder goes and stays away (its simulator ends): the failure box,
// and the program keeps trying behind it. When the recorder returns on the
// same path the box closes and the session goes on; when it goes again and
// the box is answered, the program ends with -2.
TEST(FullScreen, ARecorderThatStaysAwayIsReportedAndTakenBackWhenItReturns)
{
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    const std::string path = run.sim.Path();
    ASSERT_EQ(run.sim.Control("fault close"), "ok");
    ASSERT_TRUE(run.sim.Quit());
    HWND box = WaitForBox(run.program, "Error");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kConnectionFailedText);
    EXPECT_TRUE(IsWindowVisible(run.window)) << "the window stays";

    ASimProcess back;
    std::string error;
    ASSERT_TRUE(back.Start(path, error)) << error;
    const DWORD start = GetTickCount();
    while (IsWindow(box) && GetTickCount() - start < kWindowTimeoutMs)
        Sleep(50);
    EXPECT_FALSE(IsWindow(box)) << "the box stayed after the recorder came back";
    EXPECT_TRUE(run.program.Running());
    EXPECT_EQ(WaitForText(run.window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");

    ASSERT_EQ(back.Control("fault close"), "ok");
    ASSERT_TRUE(back.Quit());
    box = WaitForBox(run.program, "Error");
    ASSERT_NE(box, nullptr);
    PressButton(box, IDOK);
    int code = 0;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, -2);
    DWORD stored = 0;
    EXPECT_FALSE(ReadInstanceValue(stored));
}

// Yes ends the program in time (not after the link's time-out) with 0; the
// time from Yes to the end is printed.
static void AnswerYesAndExpectAPromptEnd(AProgramProcess& program, HWND question)
{
    const DWORD yes = GetTickCount();
    PressButton(question, IDYES);
    int code = 1;
    ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs, code)) << "the exit waited for the reply";
    std::printf("from Yes to the end of the process: %lu ms\n", static_cast<unsigned long>(GetTickCount() - yes));
    EXPECT_EQ(code, 0);
}

// Yes to the exit question ends the program within a few seconds even while
// the recorder holds a reply back far longer than the link would wait, held
// from before the close or from while the question is up; the window
// answers at once all the while.
TEST(FullScreen, ExitIsNotHeldByAnOverdueReply)
{
    for (const bool heldBeforeTheQuestion : {true, false}) {
        SCOPED_TRACE(heldBeforeTheQuestion ? "held before the question" : "held while the question is up");
        ARun run;
        run.Start();
        if (HasFatalFailure())
            return;
        run.ExpectDemoProject();
        const auto holdAReply = [&] {
            ASSERT_EQ(run.sim.Control("fault delay 1 120000"), "ok");
            ASSERT_TRUE(FaultTaken(run.sim, "fault=delay")) << "no request came to hold the reply of";
        };
        if (heldBeforeTheQuestion)
            holdAReply();
        if (HasFatalFailure())
            return;
        PostMessageA(run.window, WM_CLOSE, 0, 0);
        HWND question = WaitForBox(run.program, "Tovex");
        ASSERT_NE(question, nullptr) << "the window did not answer";
        if (!heldBeforeTheQuestion)
            holdAReply();
        if (HasFatalFailure())
            return;
        AnswerYesAndExpectAPromptEnd(run.program, question);
    }
}

// The number after "name=" in a control answer, or 0.
static uint64_t CountIn(const std::string& answer, const std::string& name)
{
    const size_t at = answer.find(name + "=");
    return at == std::string::npos ? 0 : std::stoull(answer.substr(at + name.size() + 1));
}

// Nor by a recorder that hands over one more host request with every
// completion, also after the program has said it stops serving: the
// program ends in time, no thread's stop runs out, and the recorder sees
// the cancellations.
TEST(FullScreen, ExitIsNotHeldByARecorderThatChainsHostRequestsForGood)
{
    // First in, last out: the program may be writing a line when it ends.
    ADebugTraceMonitor trace;
    std::string error;
    ASSERT_TRUE(trace.Start(error)) << error;
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    ASSERT_EQ(run.sim.Control("host run endless"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return CountIn(run.sim.Control("host counts"), "completions") >= 200; },
                          kWindowTimeoutMs))
        << "the chain was not served";
    const DWORD process = run.program.ProcessId();
    PostMessageA(run.window, WM_CLOSE, 0, 0);
    HWND question = WaitForBox(run.program, "Tovex");
    ASSERT_NE(question, nullptr) << "the window did not answer";
    AnswerYesAndExpectAPromptEnd(run.program, question);
    for (const std::string& line : trace.Lines(process))
        EXPECT_EQ(line.find("did NOT stop"), std::string::npos) << line;
    const std::string counts = run.sim.Control("host counts");
    EXPECT_GT(CountIn(counts, "cancelled"), 0u) << counts;
}

// The recorder going away while the exit question is up is reported after
// the answer: No, then the failure box, then -2.
TEST(FullScreen, AFailureDuringTheExitQuestionIsReportedAfterIt)
{
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    PostMessageA(run.window, WM_CLOSE, 0, 0);
    HWND question = WaitForBox(run.program, "Tovex");
    ASSERT_NE(question, nullptr);
    ASSERT_EQ(run.sim.Control("fault close"), "ok");
    ASSERT_TRUE(run.sim.Quit());
    // The window shows the recorder gone ("Offline" in red) under the question.
    ASSERT_TRUE(
        WaitUntil([&] { return ShowsColour(run.window, IDC_TRANSPORT_NAME, RGB(255, 20, 20)); }, kWindowTimeoutMs))
        << "the watch did not give the recorder up";
    EXPECT_EQ(run.program.FindTopWindow("#32770", "Error"), nullptr) << "a second box over the question";
    PressButton(question, IDNO);
    HWND box = WaitForBox(run.program, "Error");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), kConnectionFailedText);
    PressButton(box, IDOK);
    int code = 0;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, -2);
}

// Without a recorder the window still opens, reports the failure and the
// program ends with -2 after its normal teardown. Run twice: the font file
// is written by the first run only.
TEST(FullScreen, NoRecorderReportsTheFailureAndWritesTheFontOnce)
{
    DeleteFileA(FontPath().c_str());
    FILETIME first = {};
    for (int runIndex = 0; runIndex < 2; ++runIndex) {
        SCOPED_TRACE(runIndex);
        AProgramProcess program;
        std::string error;
        ASSERT_TRUE(program.Start(UnservedDevicePath(), error)) << error;
        HWND box = WaitForBox(program, "Error");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), kConnectionFailedText);
        EXPECT_NE(program.FindTopWindow("#32770", "Tovex Quill24"), nullptr) << "the window opens first";
        DWORD stored = 0;
        EXPECT_TRUE(ReadInstanceValue(stored));
        PressButton(box, IDOK);
        int code = 0;
        ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs, code));
        EXPECT_EQ(code, -2);
        EXPECT_FALSE(ReadInstanceValue(stored));

        FILETIME written = {};
        ASSERT_TRUE(FontWriteTime(written)) << "no " << FontPath();
        if (runIndex == 0)
            first = written;
        else
            EXPECT_EQ(CompareFileTime(&first, &written), 0) << "the font file was written again";
    }
}

// ---------------------------------------------------------------------------
// 800 x 600: the compact layout.

TEST(CompactScreen, OpensTheCompactLayoutOnTheDemoProject)
{
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    ARun run;
    run.Start();
    if (HasFatalFailure())
        return;
    run.ExpectDemoProject();
    // Template 103: twelve rows, the meter scroll arrows, no edge lines.
    EXPECT_NE(GetDlgItem(run.window, IDC_RECORD_READY_FIRST + 11), nullptr);
    EXPECT_EQ(GetDlgItem(run.window, IDC_RECORD_READY_FIRST + 12), nullptr);
    EXPECT_NE(GetDlgItem(run.window, IDC_METER_SCROLL_LEFT), nullptr);
    EXPECT_EQ(GetDlgItem(run.window, IDC_BOTTOM_EDGE), nullptr);
    ExpectRowsLaidOut(run.window, 12);
    RECT placed;
    GetWindowRect(run.window, &placed);
    EXPECT_LE(placed.right - placed.left, 800);
    // Alt opens the window menu at client point (5,5) instead of the system
    // menu; Escape closes it.
    PostMessageA(run.window, WM_SYSCOMMAND, SC_KEYMENU, 0);
    HWND menu = run.program.WaitForWindow("#32768", nullptr, 5000);
    ASSERT_NE(menu, nullptr) << "no window menu";
    const RECT menuAt = ScreenRect(menu, 0);
    const RECT window = ScreenRect(run.window, 0);
    EXPECT_EQ(menuAt.left, window.left + 5);
    EXPECT_EQ(menuAt.top, window.top + 5);
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    for (int i = 0; i < 100 && IsWindowVisible(menu); ++i)
        Sleep(20);
    EXPECT_FALSE(IsWindowVisible(menu));

    // Minimise and the system's restore.
    // Minimize posts the system's minimise command to the window.
    SendMessageA(run.window, WM_COMMAND, IDM_MINIMIZE, 0);
    for (int i = 0; i < 100 && !IsIconic(run.window); ++i)
        Sleep(20);
    EXPECT_TRUE(IsIconic(run.window));
    SendMessageA(run.window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(run.window));

    run.AnswerExit(WM_SYSCOMMAND, SC_CLOSE, IDYES);
    int code = 1;
    ASSERT_TRUE(run.program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, 0);
}

// ---------------------------------------------------------------------------
// 1024 x 599: refused.

TEST(SmallScreen, AsksAboutTheResolutionAndEndsWithMinusTwo)
{
    ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 599);
    AProgramProcess program;
    std::string error;
    ASSERT_TRUE(program.Start(UnservedDevicePath(), error)) << error;
    HWND box = WaitForBox(program, "Tovex Quill24");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box),
              "This program only runs at resolutions of 800x600 or higher.\nDo you want to change you screen "
              "resolution now ?");
    PressButton(box, IDNO);
    int code = 0;
    ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs, code));
    EXPECT_EQ(code, -2);
    DWORD stored = 0;
    EXPECT_FALSE(ReadInstanceValue(stored));
}
