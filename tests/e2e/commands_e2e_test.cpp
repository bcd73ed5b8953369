// The user drives the recorder: keys, clicks and menu commands of the main
// window against quill24-sim.exe under Wine, with real input events. One
// program session serves every case of a run (the CTest entries run this on
// the full and on the compact layout); each case checks what the simulator
// received or what the window shows.

#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kLogTimeoutMs = 10000;

// One simulator and program for the whole suite.
struct ASession {
    ASimProcess sim;
    AProgramProcess program;
    HWND window = nullptr;
    int rows = 0;
};

ASession* gSession = nullptr;

std::vector<std::string> Log()
{
    return LogEntries(gSession->sim.Control("log"));
}

// Waits until the log (since the last clear) satisfies done; the last log
// seen either way.
std::vector<std::string> WaitForLog(const std::function<bool(const std::vector<std::string>&)>& done,
                                    DWORD timeoutMs = kLogTimeoutMs)
{
    const DWORD start = GetTickCount();
    std::vector<std::string> entries;
    while (!done(entries = Log()) && GetTickCount() - start < timeoutMs)
        Sleep(20);
    return entries;
}

// Waits for count functions and returns the functions logged.
std::vector<AFunctionSent> WaitForFunctions(size_t count)
{
    return FunctionsIn(WaitForLog([count](const auto& e) { return FunctionsIn(e).size() >= count; }));
}

size_t CountOf(const std::vector<std::string>& entries, const std::string& text)
{
    size_t n = 0;
    for (const auto& e : entries)
        n += e.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// The program has read the recorder's status twice since the log was
// cleared, so what the recorder changed is in the window's state model.
void WaitForTwoPolls()
{
    WaitForLog([](const auto& e) { return CountOf(e, " PollState") >= 2; });
}

std::string Transport()
{
    return gSession->sim.Control("transport");
}

// A number after "name=" in a transport line.
unsigned long TransportField(const std::string& line, const char* name)
{
    const std::string key = std::string(" ") + name + "=";
    const size_t at = line.find(key);
    return at == std::string::npos ? 0 : std::strtoul(line.c_str() + at + key.size(), nullptr, 0);
}

void ClearLog()
{
    ASSERT_EQ(gSession->sim.Control("log clear"), "ok");
}

HWND BoxTitled(const char* title)
{
    return gSession->program.WaitForWindow("#32770", title, kWindowTimeoutMs);
}

// Waits for a box or dialog to go; false when it stays.
bool Gone(HWND box)
{
    return WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kWindowTimeoutMs);
}

class Commands : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gSession = new ASession;
        std::string error;
        if (!gSession->sim.Start(error) || !gSession->program.Start(gSession->sim.Path(), error)) {
            std::fprintf(stderr, "cannot start: %s\n", error.c_str());
            return;
        }
        gSession->window = gSession->program.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
        if (gSession->window == nullptr)
            return;
        WaitForText(gSession->window, IDC_PROJECT_NAME, "Demo Session", kWindowTimeoutMs);
        // The start-up box closes itself after two seconds.
        WaitUntil([&] { return gSession->program.FindTopWindow("#32770", "") == nullptr; }, 10000);
        while (gSession->rows < 24 && GetDlgItem(gSession->window, IDC_TRACK_NUMBER_FIRST + gSession->rows) != nullptr)
            ++gSession->rows;
    }

    static void TearDownTestSuite()
    {
        if (gSession->window != nullptr && gSession->program.Running()) {
            int code = 1;
            EXPECT_TRUE(CloseAnsweringYes(gSession->program, gSession->window, kWindowTimeoutMs, code));
            EXPECT_EQ(code, 0);
        }
        delete gSession;
        gSession = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(gSession->window, nullptr) << "the program did not start";
        ASSERT_TRUE(gSession->program.Running());
        ASSERT_TRUE(BringToFront(gSession->window));
        // Every case starts stopped with nothing refused and an empty log.
        gSession->sim.Control("refuse function 0");
        gSession->sim.Control("refuse undo 0");
        if (Transport().find("state=X") == std::string::npos) {
            PressKey(VK_NUMPAD0);
            WaitUntil([&] { return Transport().find("state=X") != std::string::npos; }, 5000);
        }
        ClearLog();
        WaitForTwoPolls();
        ClearLog();
    }

    HWND window() const { return gSession->window; }
    int rows() const { return gSession->rows; }
};

struct AKeyCase {
    const char* name;
    WORD vk;
    std::vector<WORD> modifiers;
    AFunctionSent sent;
};

void PressWith(WORD vk, const std::vector<WORD>& modifiers)
{
    for (WORD m : modifiers)
        KeyDown(m);
    KeyDown(vk);
    KeyUp(vk);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        KeyUp(*m);
}

}  // namespace

// Every accelerator key that sends a function with a fixed argument.
TEST_F(Commands, AcceleratorKeysSendTheirFunctions)
{
    const std::vector<AKeyCase> cases = {
        {"Enter", VK_RETURN, {}, {2, 0}},
        {"Numpad 0", VK_NUMPAD0, {}, {1, 0}},
        {"Numpad 3", VK_NUMPAD3, {}, {9, 0}},
        {"Numpad 1", VK_NUMPAD1, {}, {8, 0}},
        {"Numpad .", VK_DECIMAL, {}, {10, 0}},
        {"Numpad 2", VK_NUMPAD2, {}, {11, 0}},
        {"Numpad 5", VK_NUMPAD5, {}, {12, 0}},
        {"Numpad 5 again", VK_NUMPAD5, {}, {12, 0}},
        {"Numpad 9", VK_NUMPAD9, {}, {4, 0}},
        {"Numpad 7", VK_NUMPAD7, {}, {5, 0}},
        {"Numpad 6", VK_NUMPAD6, {}, {6, 0}},
        {"Numpad 4", VK_NUMPAD4, {}, {7, 0}},
        {"I", 'I', {}, {13, 0}},
        {"O", 'O', {}, {14, 0}},
        {"Ctrl+P", 'P', {VK_CONTROL}, {17, 0}},
        {"Ctrl+D", 'D', {VK_CONTROL}, {22, 0}},
        {"Ctrl+T", 'T', {VK_CONTROL}, {24, 0}},
        {"Ctrl+R", 'R', {VK_CONTROL}, {23, 0}},
        {"Ctrl+Numpad 8", VK_NUMPAD8, {VK_CONTROL}, {18, 0}},
        {"Ctrl+P again", 'P', {VK_CONTROL}, {17, 0}},
        {"Ctrl+D again", 'D', {VK_CONTROL}, {22, 0}},
        {"Ctrl+T again", 'T', {VK_CONTROL}, {24, 0}},
        {"Ctrl+R again", 'R', {VK_CONTROL}, {23, 0}},
        {"Ctrl+Numpad 8 again", VK_NUMPAD8, {VK_CONTROL}, {18, 0}},
        {"Numpad 0 at the end", VK_NUMPAD0, {}, {1, 0}},
    };
    for (const auto& c : cases)
        PressWith(c.vk, c.modifiers);
    const std::vector<AFunctionSent> sent = WaitForFunctions(cases.size());
    ASSERT_EQ(sent.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sent[i].code, cases[i].sent.code) << cases[i].name;
        EXPECT_EQ(sent[i].argument, cases[i].sent.argument) << cases[i].name;
    }
}

// F1..F12 and Shift+F1..F12 are the edit-select buttons of tracks 1 to 24;
// each stores the selection first (the window keeps working after 24).
TEST_F(Commands, FunctionKeysToggleTheEditSelectionOfTheirTracks)
{
    const unsigned before = TransportField(Transport(), "selected");
    for (int shift = 0; shift < 2; ++shift)
        for (int i = 0; i < 12; ++i)
            PressWith(static_cast<WORD>(VK_F1 + i), shift != 0 ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
    const std::vector<AFunctionSent> sent = WaitForFunctions(24);
    ASSERT_EQ(sent.size(), 24u);
    for (unsigned t = 0; t < 24; ++t)
        EXPECT_EQ(sent[t], (AFunctionSent{29, t})) << "track " << t + 1;
    EXPECT_EQ(TransportField(Transport(), "selected"), (~before) & 0xFFFFFFu) << "every track toggled";
    // Back to the selection of the demo.
    for (int shift = 0; shift < 2; ++shift)
        for (int i = 0; i < 12; ++i)
            PressWith(static_cast<WORD>(VK_F1 + i), shift != 0 ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{});
    WaitForFunctions(48);
    EXPECT_EQ(TransportField(Transport(), "selected"), before);
}

// Space plays from a stop and stops anything else; Numpad * records with
// argument 1 and punches out with 0 while recording; the Auto Rec LED is
// ignored while recording.
TEST_F(Commands, SpaceRecordAndAutoRecFollowTheTransport)
{
    PressKey(VK_SPACE);
    ASSERT_EQ(WaitForFunctions(1).front(), (AFunctionSent{2, 0})) << "play from a stop";
    ClearLog();
    WaitForTwoPolls();
    PressKey(VK_SPACE);
    ASSERT_EQ(WaitForFunctions(1).front(), (AFunctionSent{1, 0})) << "stop while playing";
    ClearLog();
    WaitForTwoPolls();

    PressKey(VK_MULTIPLY);
    ASSERT_EQ(WaitForFunctions(1).front(), (AFunctionSent{3, 1})) << "record";
    ASSERT_NE(Transport().find("state=R"), std::string::npos);
    ClearLog();
    WaitForTwoPolls();
    // While recording: the LED does nothing, the marker stop after it
    // shows it was handled before.
    ClickControl(window(), IDC_AUTO_REC_LED);
    PressKey(VK_MULTIPLY);
    std::vector<AFunctionSent> sent = WaitForFunctions(1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (AFunctionSent{3, 0})) << "punch out, and no auto-record function while recording";
    PressKey(VK_NUMPAD0);
    WaitForFunctions(2);
    ClearLog();
    WaitForTwoPolls();
    ClearLog();
    ClickControl(window(), IDC_AUTO_REC_LED);
    ClickControl(window(), IDC_AUTO_REC_LED);  // a double click toggles twice
    sent = WaitForFunctions(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], (AFunctionSent{34, 0}));
    EXPECT_EQ(sent[1], (AFunctionSent{34, 0}));
}

// Numpad + and - locate one timeline pixel on from the position, never
// before 0.
TEST_F(Commands, NumpadPlusAndMinusLocateAroundThePosition)
{
    const unsigned position = TransportField(Transport(), "position");
    PressKey(VK_ADD);
    PressKey(VK_SUBTRACT);
    const std::vector<AFunctionSent> sent = WaitForFunctions(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 19u);
    EXPECT_GE(sent[0].argument, position);
    EXPECT_EQ(sent[1].code, 19u);
    EXPECT_LE(sent[1].argument, sent[0].argument);
}

// Every clickable control of the layout: the three buttons of each row,
// the LEDs and the Relative text send their functions; the pictures
// without a command send nothing.
TEST_F(Commands, EveryClickableControlDoesItsJob)
{
    std::vector<AFunctionSent> expected;
    // Each click is followed to the recorder before the next one.
    const auto click = [&](int id, AFunctionSent function) {
        ClickControl(window(), id);
        expected.push_back(function);
        const std::vector<AFunctionSent> sent = WaitForFunctions(expected.size());
        EXPECT_TRUE(sent.size() == expected.size() && sent.back() == function)
            << "control " << id << ": " << sent.size() << " functions, the last " << (sent.empty() ? 0 : sent.back().code)
            << " " << (sent.empty() ? 0 : sent.back().argument);
    };
    const int first[3] = {IDC_TRACK_ACTIVE_FIRST, IDC_EDIT_SELECT_FIRST, IDC_RECORD_READY_FIRST};
    const unsigned code[3] = {32, 29, 31};
    // Twice each (the second click soon after the first is a double click):
    // the masks and options end as they were.
    for (int pass = 0; pass < 2; ++pass)
        for (int column = 0; column < 3; ++column)
            for (int t = 0; t < rows(); ++t)
                click(first[column] + t, {code[column], static_cast<unsigned>(t)});
    const struct {
        int id;
        unsigned code;
    } leds[] = {{IDC_EXT_TIMECODE_LED, 24}, {IDC_BARS_LED, 22}, {IDC_CYCLE_LED, 18}, {IDC_PREROLL_LED, 17},
                {IDC_RELATIVE, 23}};
    for (const auto& led : leds) {
        click(led.id, {led.code, 0});
        click(led.id, {led.code, 0});
    }
    // The pictures without a command send nothing: the stop after them is
    // the next function.
    for (int id : {IDC_EXT_WORDCLOCK_LED, IDC_KEYBOARD, IDC_PAGE})
        if (HWND control = GetDlgItem(window(), id); control != nullptr && IsWindowVisible(control))
            ClickControl(window(), id);
    PressKey(VK_NUMPAD0);
    expected.push_back({1, 0});
    EXPECT_EQ(WaitForFunctions(expected.size()).back(), (AFunctionSent{1, 0}));
    EXPECT_EQ(FunctionsIn(Log()).size(), expected.size());
}

// The compact layout's meter-bridge arrows shift its picture by 215
// pixels and back.
TEST_F(Commands, MeterBridgeArrowsScrollThePicture)
{
    if (GetDlgItem(window(), IDC_METER_SCROLL_LEFT) == nullptr) {
        EXPECT_EQ(GetDlgItem(window(), IDC_METER_SCROLL_RIGHT), nullptr) << "the full layout has no arrows";
        return;
    }
    RECT bridge;
    GetWindowRect(GetDlgItem(window(), IDC_METER_BRIDGE), &bridge);
    const auto row = [&] {
        std::vector<COLORREF> pixels;
        HDC screen = GetDC(nullptr);
        for (int x = bridge.left + 20; x < bridge.left + 300; x += 3)
            pixels.push_back(GetPixel(screen, x, bridge.top + 12));
        ReleaseDC(nullptr, screen);
        return pixels;
    };
    const auto waitForRow = [&](const std::vector<COLORREF>& other, bool same) {
        std::vector<COLORREF> now;
        for (int i = 0; i < 100 && ((now = row()) == other) != same; ++i)
            Sleep(20);
        return now;
    };
    const std::vector<COLORREF> start = row();
    ClickControl(window(), IDC_METER_SCROLL_RIGHT);
    const std::vector<COLORREF> shifted = waitForRow(start, false);
    EXPECT_NE(shifted, start) << "the right arrow shows the right part";
    ClickControl(window(), IDC_METER_SCROLL_LEFT);
    EXPECT_EQ(waitForRow(start, true), start) << "the left arrow shows the start again";
    EXPECT_TRUE(FunctionsIn(Log()).empty()) << "the arrows send nothing";
}

// A function the recorder refuses is told in a box; the window goes on.
TEST_F(Commands, ARefusedFunctionIsToldAndTheWindowGoesOn)
{
    ASSERT_EQ(gSession->sim.Control("refuse function 1"), "ok");
    PressKey(VK_RETURN);
    HWND box = BoxTitled("Tovex");
    ASSERT_NE(box, nullptr) << "no box for the refusal";
    EXPECT_EQ(MessageBoxText(box), "The Quill24 did not accept this function\nat this time.\n\nPlease try again later.");
    PressButton(box, IDOK);
    Gone(box);
    ASSERT_EQ(gSession->sim.Control("refuse function 0"), "ok");
    ClearLog();
    ASSERT_TRUE(BringToFront(window()));
    PressKey(VK_NUMPAD0);
    EXPECT_EQ(WaitForFunctions(1).front(), (AFunctionSent{1, 0})) << "keys work after the box";
}

// Undo (Ctrl+Z, Alt+Backspace, the context menu's command) and redo
// (Ctrl+Y) start the recorder's own undo and poll it every second until it
// is done; a refusal shows the warning with its text.
TEST_F(Commands, UndoAndRedoStartArePolledAndTheirRefusalsTold)
{
    const struct {
        const char* name;
        std::function<void()> press;
        const char* start;
    } cases[] = {
        {"Ctrl+Z", [] { PressKey('Z', {VK_CONTROL}); }, "StartFunction class=4 code=15 argument=0"},
        {"Alt+Backspace", [] { PressKey(VK_BACK, {VK_MENU}); }, "StartFunction class=4 code=15 argument=0"},
        {"Ctrl+Y", [] { PressKey('Y', {VK_CONTROL}); }, "StartFunction class=4 code=16 argument=0"},
        {"Redo command", [] { PostMessageA(gSession->window, WM_COMMAND, IDM_REDO, 0); },
         "StartFunction class=4 code=16 argument=0"},
    };
    ASSERT_EQ(gSession->sim.Control("duration undo 1500"), "ok");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        c.press();
        // Started, polled, finished: the polls stop after the finish.
        std::vector<std::string> log = WaitForLog([&](const auto& e) {
            return CountOf(e, c.start) == 1 && CountOf(e, "PollFunction") >= 2 &&
                   Transport().find("operations=0") != std::string::npos;
        });
        ASSERT_EQ(CountOf(log, c.start), 1u);
        const size_t polls = CountOf(log, "PollFunction");
        // One more second without a poll: the timer is gone.
        ClearLog();
        WaitForLog([](const auto& e) { return CountOf(e, " PollState") >= 30; });
        EXPECT_EQ(CountOf(Log(), "PollFunction"), 0u) << "polled on after the finish (" << polls << " polls)";
    }

    ASSERT_EQ(gSession->sim.Control("refuse undo 1"), "ok");
    for (bool redo : {false, true}) {
        ASSERT_TRUE(BringToFront(window()));
        PressKey(redo ? 'Y' : 'Z', {VK_CONTROL});
        HWND box = BoxTitled(redo ? "Redo" : "Undo");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), redo ? "Redo operation not possible\nat this time.\n\nPlease try again later."
                                             : "Undo operation not possible\nat this time.\n\nPlease try again later.");
        PressButton(box, IDOK);
        Gone(box);
    }
}

// An accelerator held with Alt runs its command and nothing else: the
// window menu does not open when Alt goes up, and the next key is the
// window's. Alt alone still opens the menu.
TEST_F(Commands, AnAltAcceleratorDoesNotOpenTheWindowMenu)
{
    ASSERT_EQ(gSession->sim.Control("duration undo 100"), "ok");
    // Alt let go after the key, and before it (the key's own release then
    // comes without Alt).
    for (const bool altFirst : {false, true}) {
        SCOPED_TRACE(altFirst ? "Alt up first" : "Backspace up first");
        ASSERT_TRUE(BringToFront(window()));
        ClearLog();
        KeyDown(VK_MENU);
        KeyDown(VK_BACK);
        KeyUp(altFirst ? VK_MENU : VK_BACK);
        KeyUp(altFirst ? VK_BACK : VK_MENU);
        EXPECT_EQ(CountOf(WaitForLog([](const auto& e) { return CountOf(e, "StartFunction class=4 code=15") >= 1; }),
                          "StartFunction class=4 code=15"),
                  1u);
        ClearLog();
        PressKey(VK_NUMPAD0);
        EXPECT_EQ(WaitForFunctions(1), (std::vector<AFunctionSent>{{1, 0}})) << "the key after the undo was swallowed";
        EXPECT_EQ(gSession->program.FindTopWindow("#32768", nullptr), nullptr) << "the window menu opened";
        if (HWND menu = gSession->program.FindTopWindow("#32768", nullptr)) {
            PressKey(VK_ESCAPE);
            WaitUntil([&] { return !IsWindowVisible(menu); }, kWindowTimeoutMs);
        }
    }

    PressKey(VK_MENU);
    HWND menu = gSession->program.WaitForWindow("#32768", nullptr, kWindowTimeoutMs);
    ASSERT_NE(menu, nullptr) << "Alt alone opens no menu";
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(menu); }, kWindowTimeoutMs));
}

// Stepping back and forward through the in/out history restores the
// earlier In/Out pairs, shown on the window.
TEST_F(Commands, TheInOutHistoryRestoresEarlierPairs)
{
    // Three changes of the selection, each stored first: a track button,
    // In one second later, Out one second after that. Each waits until the
    // window has the recorder's answer, as a user would see it.
    const std::string in0 = ControlText(window(), IDC_IN_TIME), out0 = ControlText(window(), IDC_OUT_TIME);
    const unsigned p0 = TransportField(Transport(), "position");
    const auto pressAndWait = [&](WORD key) {
        ClearLog();
        PressKey(key);
        ASSERT_EQ(WaitForFunctions(1).size(), 1u);
        ClearLog();
        WaitForTwoPolls();
    };
    pressAndWait(VK_F3);
    pressAndWait(VK_NUMPAD6);
    pressAndWait('I');
    pressAndWait(VK_NUMPAD6);
    pressAndWait('O');
    ASSERT_EQ(TransportField(Transport(), "position"), p0 + 96000u);
    WaitUntil([&] { return ControlText(window(), IDC_IN_TIME) != in0 && ControlText(window(), IDC_OUT_TIME) != out0; },
        kLogTimeoutMs);
    const std::string in2 = ControlText(window(), IDC_IN_TIME), out2 = ControlText(window(), IDC_OUT_TIME);
    ASSERT_NE(in2, in0);
    ASSERT_NE(out2, out0);

    const auto step = [&](UINT command, const std::string& in, const std::string& out) {
        ClearLog();
        PostMessageA(window(), WM_COMMAND, command, 0);
        const std::vector<AFunctionSent> sent = WaitForFunctions(3);
        EXPECT_EQ(sent.size(), 3u);
        EXPECT_EQ(WaitForText(window(), IDC_IN_TIME, in, kLogTimeoutMs), in);
        EXPECT_EQ(WaitForText(window(), IDC_OUT_TIME, out, kLogTimeoutMs), out);
        return sent;
    };
    // Back: the pair before Out was set, then the one before In was set.
    std::vector<AFunctionSent> sent = step(IDM_PREVIOUS_IN_OUT, in2, out0);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], (AFunctionSent{20, p0 + 48000}));
    EXPECT_EQ(sent[2].code, 26u);
    step(IDM_PREVIOUS_IN_OUT, in0, out0);
    // Forward again, up to the pair the user made last.
    step(IDM_NEXT_IN_OUT, in2, out0);
    sent = step(IDM_NEXT_IN_OUT, in2, out2);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1], (AFunctionSent{21, p0 + 96000}));
    // Nothing lies beyond the newest.
    ClearLog();
    PostMessageA(window(), WM_COMMAND, IDM_NEXT_IN_OUT, 0);
    PressKey(VK_NUMPAD0);
    EXPECT_EQ(WaitForFunctions(1).front(), (AFunctionSent{1, 0})) << "Next from the newest sends nothing";
    // The demo's selection back.
    PressKey(VK_F3);
    WaitForFunctions(2);
}

// The keys of the SendKey entries, without the simulator's notes.
std::vector<std::string> KeysIn(const std::vector<std::string>& log)
{
    std::vector<std::string> keys;
    for (const auto& e : log)
        if (const size_t at = e.find("SendKey "); at != std::string::npos)
            keys.push_back(e.substr(at + 8, e.find(" [", at) == std::string::npos ? std::string::npos
                                                                                  : e.find(" [", at) - at - 8));
    return keys;
}

// With Scroll Lock on (and Alt up) typed keys go to the recorder instead
// of the accelerators: characters as they are, other keys as their scan
// code with bit 7; Alt gives the accelerators back.
TEST_F(Commands, ScrollLockForwardsTypedKeysToTheRecorder)
{
    PressKey(VK_SCROLL);
    PressKey('A');
    PressKey('A', {VK_SHIFT});
    PressKey(VK_F5);
    PressKey(VK_RETURN);  // the character the layout gives: carriage return
    PressKey('G');
    std::vector<std::string> log = WaitForLog([](const auto& e) { return CountOf(e, "SendKey") >= 7; });
    std::vector<std::string> keys = KeysIn(log);
    // Scroll Lock and Shift are keys without a character of their own: they
    // go as their scan codes (0x46, 0x2A) with bit 7.
    const std::vector<std::string> expected = {"key=198 shift=0", "key=97 shift=0",  "key=170 shift=1",
                                               "key=65 shift=1",  "key=191 shift=0", "key=13 shift=0",
                                               "key=103 shift=0"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(FunctionsIn(log).empty()) << "Enter did not play";

    // Alt held: Alt+Backspace is the undo again.
    ClearLog();
    PressKey(VK_BACK, {VK_MENU});
    log = WaitForLog([](const auto& e) { return CountOf(e, "StartFunction") >= 1; });
    EXPECT_EQ(CountOf(log, "StartFunction class=4 code=15"), 1u);
    EXPECT_EQ(CountOf(log, "SendKey"), 0u);

    // Keys typed while the link is slow are neither lost nor sent twice.
    ASSERT_EQ(gSession->sim.Control("fault delay 300 4"), "ok");
    ClearLog();
    for (WORD key : {'Q', 'W', 'E', 'R', 'T'})
        PressKey(key);
    log = WaitForLog([](const auto& e) { return CountOf(e, "SendKey") >= 5; });
    keys = KeysIn(log);
    EXPECT_EQ(keys, (std::vector<std::string>{"key=113 shift=0", "key=119 shift=0", "key=101 shift=0",
                                              "key=114 shift=0", "key=116 shift=0"}));

    // Scroll Lock off: the keys are the window's again.
    PressKey(VK_SCROLL);
    ClearLog();
    PressKey(VK_NUMPAD0);
    EXPECT_EQ(WaitForFunctions(1).front(), (AFunctionSent{1, 0}));
    EXPECT_EQ(CountOf(Log(), "SendKey"), 0u);
}

// Whether a menu row shows black text (an enabled item) in the menu
// window's picture.
bool RowHasBlackText(HWND menu, int row, int rows)
{
    RECT r;
    GetWindowRect(menu, &r);
    const int height = (r.bottom - r.top) / rows;
    HDC screen = GetDC(nullptr);
    bool black = false;
    for (int y = r.top + row * height + 2; y < r.top + (row + 1) * height - 2 && !black; ++y)
        for (int x = r.left + 2; x < r.right - 2 && !black; ++x)
            black = GetPixel(screen, x, y) == RGB(0, 0, 0);
    ReleaseDC(nullptr, screen);
    return black;
}

// The window menu: Restore, Minimize, About Tovex Quill24, Exit.
constexpr int kWindowMenuRows = 4;

HWND OpenWindowMenuByTheCorner(HWND window)
{
    RECT placed;
    GetWindowRect(window, &placed);
    ClickAt(POINT{placed.left + 5, placed.top + 5});
    HWND menu = gSession->program.WaitForWindow("#32768", nullptr, 5000);
    // Drawn once it is visible.
    for (int i = 0; menu != nullptr && i < 100 && !RowHasBlackText(menu, kWindowMenuRows - 1, kWindowMenuRows); ++i)
        Sleep(20);
    return menu;
}

void CloseMenu(HWND menu)
{
    PressKey(VK_ESCAPE);
    WaitUntil([&] { return !IsWindowVisible(menu); }, kWindowTimeoutMs);
}

// The window menu from the corner box: Restore is greyed while the window
// sits at (0,0) and brings a moved window back; Minimize minimises and the
// system's restore brings it back.
TEST_F(Commands, WindowMenuRestoreAndMinimize)
{
    RECT placed;
    GetWindowRect(window(), &placed);
    ASSERT_EQ(placed.left, 0);
    HWND menu = OpenWindowMenuByTheCorner(window());
    ASSERT_NE(menu, nullptr) << "the corner box opens the window menu";
    EXPECT_FALSE(RowHasBlackText(menu, 0, kWindowMenuRows)) << "Restore greyed at (0,0)";
    EXPECT_TRUE(RowHasBlackText(menu, 1, kWindowMenuRows)) << "Minimize enabled";
    CloseMenu(menu);
    ASSERT_FALSE(IsWindowVisible(menu));

    SetWindowPos(window(), nullptr, 40, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(BringToFront(window()));
    menu = OpenWindowMenuByTheCorner(window());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(RowHasBlackText(menu, 0, kWindowMenuRows)) << "Restore enabled away from (0,0)";
    RECT items;
    GetWindowRect(menu, &items);
    ClickAt(POINT{(items.left + items.right) / 2, items.top + (items.bottom - items.top) / (2 * kWindowMenuRows)});
    for (int i = 0; i < 100 && (GetWindowRect(window(), &placed), placed.left != 0); ++i)
        Sleep(20);
    EXPECT_EQ(placed.left, 0) << "Restore moved the window back";

    SendMessageA(window(), WM_COMMAND, IDM_MINIMIZE, 0);
    WaitUntil([&] { return IsIconic(window()) != 0; }, kWindowTimeoutMs);
    EXPECT_TRUE(IsIconic(window()));
    SendMessageA(window(), WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(window()));
}

// Each dialog key opens its dialog over the window; Cancel closes it and
// the keys work again.
TEST_F(Commands, DialogKeysOpenTheirDialogs)
{
    const struct {
        const char* title;
        WORD vk;
        std::vector<WORD> modifiers;
    } cases[] = {
        {"Goto", 'G', {}},
        {"Goto Timecode", 'G', {VK_SHIFT}},
        {"AutoLocator Memory", 'M', {}},
        {"Host Drive Locations", 'H', {VK_CONTROL}},
        {"Copy", 'C', {VK_CONTROL}},
        {"Cut", 'X', {VK_CONTROL}},
        {"Erase", VK_DELETE, {VK_SHIFT}},
        {"Insert", VK_INSERT, {VK_SHIFT}},
        {"Paste", 'V', {VK_CONTROL}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(BringToFront(window()));
        PressWith(c.vk, c.modifiers);
        HWND dialog = gSession->program.WaitForWindow("#32770", c.title, kWindowTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "no dialog";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), window());
        PressButton(dialog, IDCANCEL);
        if (!Gone(dialog))
            PressButton(dialog, IDOK);
        ASSERT_TRUE(Gone(dialog)) << "the dialog stays";
    }
    // The Edit submenu's Move.
    PostMessageA(window(), WM_COMMAND, IDM_EDIT_MOVE, 0);
    HWND move = gSession->program.WaitForWindow("#32770", "Move", kWindowTimeoutMs);
    ASSERT_NE(move, nullptr);
    PressButton(move, IDCANCEL);
    Gone(move);
    ClearLog();
    ASSERT_TRUE(BringToFront(window()));
    PressKey(VK_NUMPAD0);
    EXPECT_EQ(WaitForFunctions(1).front(), (AFunctionSent{1, 0})) << "keys work after the dialogs";
}

// Zoom changes the step of Numpad + by a factor of two each way.
TEST_F(Commands, ZoomKeysChangeThePixelStep)
{
    const auto step = [&] {
        ClearLog();
        const unsigned position = TransportField(Transport(), "position");
        PressKey(VK_ADD);
        const std::vector<AFunctionSent> sent = WaitForFunctions(1);
        EXPECT_EQ(sent.size(), 1u);
        const unsigned moved = sent.empty() ? 0 : sent[0].argument - position;
        ClearLog();
        WaitForTwoPolls();
        return moved;
    };
    const unsigned wide = step();
    ASSERT_GT(wide, 1u) << "the default zoom covers more than a sample per pixel";
    PressKey(VK_RIGHT, {VK_SHIFT});
    const unsigned close = step();
    EXPECT_EQ(close * 2, wide) << "zoom in halves the samples per pixel";
    PressKey(VK_LEFT, {VK_SHIFT});
    EXPECT_EQ(step(), wide) << "zoom out doubles them again";
}

namespace {

// A grid of pixels over the first lanes.
std::vector<COLORREF> LanePixels(HWND window)
{
    RECT lanes;
    GetWindowRect(GetDlgItem(window, IDC_TRACK_LANES), &lanes);
    std::vector<COLORREF> pixels;
    HDC screen = GetDC(nullptr);
    for (int y = lanes.top + 2; y < lanes.top + 80 && y < lanes.bottom; y += 2)
        for (int x = lanes.left + 2; x < lanes.right - 2; x += 7)
            pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Waits until the lanes stop changing (overviews still arriving).
std::vector<COLORREF> SteadyLanes(HWND window)
{
    std::vector<COLORREF> last = LanePixels(window);
    for (int i = 0; i < 100; ++i) {
        Sleep(100);
        std::vector<COLORREF> now = LanePixels(window);
        if (now == last)
            return now;
        last = now;
    }
    return last;
}

bool WaitForLanes(HWND window, const std::vector<COLORREF>& other, bool same)
{
    for (int i = 0; i < 200; ++i) {
        if ((LanePixels(window) == other) == same)
            return true;
        Sleep(25);
    }
    return false;
}

}  // namespace

// T shows or hides the track names on the lanes; Shift+Up and Shift+Down
// scale the waveforms: each changes the lanes and the opposite key (or the
// second T) brings them back.
TEST_F(Commands, NamesAndWaveformKeysChangeTheLanes)
{
    const std::vector<COLORREF> before = SteadyLanes(window());
    for (const auto& [forth, back] : {std::pair<WORD, WORD>{'T', 'T'}, std::pair<WORD, WORD>{VK_UP, VK_DOWN}}) {
        SCOPED_TRACE(forth);
        PressKey(forth, forth == 'T' ? std::initializer_list<WORD>{} : std::initializer_list<WORD>{VK_SHIFT});
        EXPECT_TRUE(WaitForLanes(window(), before, false)) << "the lanes did not change";
        PressKey(back, back == 'T' ? std::initializer_list<WORD>{} : std::initializer_list<WORD>{VK_SHIFT});
        EXPECT_TRUE(WaitForLanes(window(), before, true)) << "the lanes did not come back";
    }
}

// An edit from its dialog runs to completion with its progress moving and
// changes the regions; undo brings them back, redo repeats the edit.
TEST_F(Commands, AnEditRunsWithProgressAndUndoAndRedoFollowIt)
{
    ASSERT_EQ(gSession->sim.Control("duration edit 3000"), "ok");
    ASSERT_EQ(gSession->sim.Control("duration undo 1000"), "ok");
    // Track 1 selected, In at 1 s and Out at 3 s from the start.
    if ((TransportField(Transport(), "selected") & 1) == 0)
        PressKey(VK_F1);
    for (WORD key : {WORD(VK_DECIMAL), WORD(VK_NUMPAD6), WORD('I'), WORD(VK_NUMPAD6), WORD(VK_NUMPAD6), WORD('O')}) {
        ClearLog();
        PressKey(key);
        WaitForFunctions(1);
        ClearLog();
        WaitForTwoPolls();
    }
    ASSERT_NE(TransportField(Transport(), "selected") & 1, 0u);
    const std::string regions = gSession->sim.Control("project regions 1");
    const std::vector<COLORREF> lanes = SteadyLanes(window());

    ASSERT_TRUE(BringToFront(window()));
    PressKey('X', {VK_CONTROL});
    HWND dialog = gSession->program.WaitForWindow("#32770", "Cut", kWindowTimeoutMs);
    ASSERT_NE(dialog, nullptr);
    PressButton(dialog, IDOK);
    int seen = -1;
    while (IsWindow(dialog) && IsWindowVisible(dialog)) {
        DWORD_PTR position = 0;
        if (SendMessageTimeoutA(GetDlgItem(dialog, IDC_EDIT_PROGRESS), PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000,
                                &position) != 0 &&
            position > 0 && position < 100)
            seen = static_cast<int>(position);
        Sleep(20);
    }
    EXPECT_GT(seen, 0) << "the progress moved while the edit ran";
    const auto waitForRegions = [&](const std::function<bool(const std::string&)>& done) {
        std::string now;
        for (int i = 0; i < 300 && !done(now = gSession->sim.Control("project regions 1")); ++i)
            Sleep(20);
        return now;
    };
    const std::string cut = waitForRegions([&](const std::string& r) { return r != regions; });
    ASSERT_NE(cut, regions) << "the cut changed nothing";
    EXPECT_TRUE(WaitForLanes(window(), lanes, false)) << "the lanes show the change";

    ASSERT_TRUE(BringToFront(window()));
    PressKey('Z', {VK_CONTROL});
    EXPECT_EQ(waitForRegions([&](const std::string& r) { return r == regions; }), regions) << "undo";
    ASSERT_TRUE(BringToFront(window()));
    PressKey('Y', {VK_CONTROL});
    EXPECT_EQ(waitForRegions([&](const std::string& r) { return r == cut; }), cut) << "redo";
    ASSERT_EQ(gSession->sim.Control("duration edit 2000"), "ok");
}
