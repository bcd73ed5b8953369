// What tells a new user what the keys and clicks do, from the outside with
// real input: the keys in the menus, the "Keyboard shortcuts" window (by
// its key and from the context menu), made from the same key table as the
// program's accelerators, and the About box of the window menu.

#include "e2e/menus_win32.h"
#include "e2e/program_on_sim_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/wait_win32.h"
#include "command_table.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kConditionTimeoutMs = 10000;
// The context menu's rows (a separator half a row) and where "Edit" and
// "Keyboard shortcuts" lie in them.
constexpr double kContextRows = 8.5;
constexpr double kEditRow = 0.5;
constexpr double kShortcutsRow = 8.0;
constexpr double kUndoRow = 2.0;  // Redo below it
constexpr double kNextInOutRow = 5.5;
constexpr double kHostDrivePathsRow = 7.0;
constexpr int kEditSubmenuRows = 6;
// The window menu: Restore, Minimize, About Tovex Quill24, Exit.
constexpr int kWindowMenuRows = 4;
constexpr double kAboutRow = 2.5;
constexpr const char* kRecorderInfo = "Quill24 O/S 3.07 (simulated)";

AProgramOnSim* gRun = nullptr;

// The whole text of a control of another process's window.
std::string WholeText(HWND control)
{
    DWORD_PTR length = 0;
    if (SendMessageTimeoutA(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length) == 0)
        return "";
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                        2000, &copied);
    text.resize(copied);
    return text;
}

// A string of a file's version information.
std::string VersionString(const std::string& file, const char* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    std::vector<char> data(size);
    char* value = nullptr;
    UINT length = 0;
    if (size == 0 || !GetFileVersionInfoA(file.c_str(), 0, size, data.data()) ||
        !VerQueryValueA(data.data(), (std::string("\\StringFileInfo\\040904b0\\") + name).c_str(),
                        reinterpret_cast<void**>(&value), &length))
        return "";
    return std::string(value, strnlen(value, length));
}

// The rightmost column of a menu row that shows black (text) on the screen;
// -1 when none does. The row is found by where its middle lies, `middle`
// rows down of the menu's `rows` (a separator counts as half a row).
int RightmostTextAt(HWND menu, double middle, double rows)
{
    RECT r;
    GetWindowRect(menu, &r);
    const double height = (r.bottom - r.top) / rows;
    const int centre = r.top + static_cast<int>(height * middle);
    const int reach = static_cast<int>(height / 2) - 2;
    const AWindowDC screen(nullptr);
    for (int x = r.right - 3; x > r.left; --x)
        for (int y = centre - reach; y <= centre + reach; ++y)
            if (GetPixel(screen.Get(), x, y) == RGB(0, 0, 0))
                return x - r.left;
    return -1;
}

int RightmostText(HWND menu, int row, int rows)
{
    return RightmostTextAt(menu, row + 0.5, rows);
}

class Findable : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gRun = new AProgramOnSim;
        std::string error;
        // The recorder's information text is read when the program connects.
        if (!gRun->sim.Start(error) || gRun->sim.Control(std::string("version ") + kRecorderInfo) != "ok" ||
            !gRun->program.Start(gRun->sim.Path(), error))
            return;
        gRun->window = gRun->program.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
    }
    static void TearDownTestSuite()
    {
        if (gRun->window != nullptr && gRun->program.Running()) {
            int code = 1;
            EXPECT_TRUE(CloseAnsweringYes(gRun->program, gRun->window, kWindowTimeoutMs, code));
            EXPECT_EQ(code, 0);
        }
        delete gRun;
        gRun = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(gRun->window, nullptr) << "no program";
        ASSERT_EQ(WaitForText(window(), IDC_PROJECT_NAME, "Demo Session", kWindowTimeoutMs), "Demo Session");
        // No start-up box, dialog or menu of an earlier case over the window.
        ASSERT_TRUE(WaitUntil(
            [&] {
                return gRun->program.FindTopWindow("#32770", nullptr) == window() &&
                       MenusOf(gRun->program.ProcessId()).empty() && IsWindowEnabled(window());
            },
            kConditionTimeoutMs));
        ASSERT_TRUE(BringToFront(window()));
    }
    HWND window() const { return gRun->window; }

    // A right click on the lanes, a quarter in (away from the play line),
    // and the context menu it opens.
    HWND OpenContextMenu()
    {
        RECT lanes = {};
        GetWindowRect(GetDlgItem(window(), IDC_TRACK_LANES), &lanes);
        RightClickAt(POINT{lanes.left + (lanes.right - lanes.left) / 4, lanes.top + (lanes.bottom - lanes.top) / 3});
        std::vector<HWND> menus;
        if (!WaitUntil([&] { return (menus = MenusOf(gRun->program.ProcessId())).size() == 1; }, kConditionTimeoutMs))
            return nullptr;
        return menus.front();
    }

    // The shortcuts window, checked whole: its text is the key table's,
    // every line whole (none wrapped), the window on the screen.
    void ExpectShortcutsWindow()
    {
        HWND dialog = gRun->program.WaitForWindow("#32770", "Keyboard shortcuts", kWindowTimeoutMs);
        ASSERT_NE(dialog, nullptr) << "no shortcuts window";
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), window());
        HWND text = GetDlgItem(dialog, IDC_SHORTCUTS_TEXT);
        ASSERT_NE(text, nullptr);
        const std::string shown = WholeText(text);
        EXPECT_EQ(shown, ShortcutsText(ShortcutGroups()));
        size_t lines = 0;
        for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at + 2))
            ++lines;
        DWORD_PTR editLines = 0;
        SendMessageTimeoutA(text, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &editLines);
        EXPECT_EQ(editLines, lines + 1) << "a line wrapped: the window is narrower than its text";
        RECT r = {};
        GetWindowRect(dialog, &r);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
        // Enter is OK.
        ASSERT_TRUE(BringToFront(dialog));
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kConditionTimeoutMs))
            << "the shortcuts window stays";
    }
};

}  // namespace

// The program's own accelerator table is the key table the window lists.
TEST_F(Findable, TheAcceleratorsAreTheKeysTheShortcutsWindowLists)
{
    const HMODULE program = LoadLibraryExA(ProgramExecutable().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(program, nullptr);
    HACCEL table = LoadAcceleratorsA(program, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
    CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
    DestroyAcceleratorTable(table);
    FreeLibrary(program);

    std::multiset<std::tuple<unsigned, unsigned, unsigned>> accelerators, listed;
    for (const ACCEL& a : entries) {
        const unsigned modifiers = ((a.fVirt & FSHIFT) ? kKeyShift : 0) | ((a.fVirt & FCONTROL) ? kKeyCtrl : 0) |
                                   ((a.fVirt & FALT) ? kKeyAlt : 0);
        accelerators.insert({a.key, modifiers, a.cmd});
    }
    for (const AKeyBinding& b : KeyBindings())
        listed.insert({b.key, b.modifiers, b.command});
    EXPECT_EQ(accelerators, listed);
}

TEST_F(Findable, ItsKeyOpensTheShortcutsWindow)
{
    PressKey('K', {VK_CONTROL});
    ExpectShortcutsWindow();
    // F1 is still track 1's edit-select key.
    ASSERT_EQ(gRun->sim.Control("log clear"), "ok");
    ASSERT_TRUE(BringToFront(window()));
    PressKey(VK_F1);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::vector<AFunctionSent> sent = FunctionsIn(LogEntries(gRun->sim.Control("log")));
            return !sent.empty() && sent.front() == AFunctionSent{29, 0};
        },
        kConditionTimeoutMs))
        << gRun->sim.Control("log");
}

TEST_F(Findable, TheContextMenuOpensTheShortcutsWindow)
{
    HWND menu = OpenContextMenu();
    ASSERT_NE(menu, nullptr) << "no context menu";
    ClickMenuItem(menu, kShortcutsRow, kContextRows);
    ExpectShortcutsWindow();
}

// The context menu and its Edit submenu on the screen: the items with a
// key show it to the right of their label, the others only their label.
TEST_F(Findable, TheEditSubmenuShowsEachItemsKey)
{
    HWND context = OpenContextMenu();
    ASSERT_NE(context, nullptr) << "no context menu";
    // The context menu's items with a key show it past the longest label
    // (Previous and Next IN/OUT Times, which have none).
    ASSERT_TRUE(WaitUntil([&] { return RightmostTextAt(context, kShortcutsRow, kContextRows) > 0; },
                          kConditionTimeoutMs));
    const int longest = RightmostTextAt(context, kNextInOutRow, kContextRows);
    for (double row : {kUndoRow, kUndoRow + 1, kHostDrivePathsRow, kShortcutsRow})
        EXPECT_GT(RightmostTextAt(context, row, kContextRows), longest + 10) << "context row " << row << " shows no key";
    ClickMenuItem(context, kEditRow, kContextRows);
    std::vector<HWND> menus;
    ASSERT_TRUE(WaitUntil([&] { return (menus = MenusOf(gRun->program.ProcessId())).size() == 2; },
                          kConditionTimeoutMs))
        << "no Edit submenu";
    HWND edit = menus[0] == context ? menus[1] : menus[0];
    // Drawn once Move's label shows.
    ASSERT_TRUE(WaitUntil([&] { return RightmostText(edit, 5, kEditSubmenuRows) > 0; }, kConditionTimeoutMs));
    const int move = RightmostText(edit, 5, kEditSubmenuRows);
    // Cut, Erase, Insert and Paste (Copy may be highlighted): the key
    // reaches well past the end of every label.
    for (int row = 1; row <= 4; ++row)
        EXPECT_GT(RightmostText(edit, row, kEditSubmenuRows), move + 10) << "row " << row << " shows no key";
    PressKey(VK_ESCAPE);
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return MenusOf(gRun->program.ProcessId()).empty(); }, kConditionTimeoutMs));
}

// The window menu's About box: the name and version of the program's
// version information, the recorder's text, the font's licence line, each
// line whole inside the box.
TEST_F(Findable, TheWindowMenuOpensTheAboutBox)
{
    RECT placed = {};
    GetWindowRect(window(), &placed);
    ClickAt(POINT{placed.left + 5, placed.top + 5});
    std::vector<HWND> menus;
    ASSERT_TRUE(WaitUntil([&] { return (menus = MenusOf(gRun->program.ProcessId())).size() == 1; },
                          kConditionTimeoutMs))
        << "no window menu";
    ASSERT_TRUE(WaitUntil([&] { return RightmostText(menus[0], kWindowMenuRows - 1, kWindowMenuRows) > 0; },
                          kConditionTimeoutMs));
    ClickMenuItem(menus[0], kAboutRow, kWindowMenuRows);
    HWND about = gRun->program.WaitForWindow("#32770", "About Tovex Quill24", kWindowTimeoutMs);
    ASSERT_NE(about, nullptr) << "no About box";
    EXPECT_EQ(GetWindow(about, GW_OWNER), window());
    HWND text = GetDlgItem(about, IDC_ABOUT_TEXT);
    ASSERT_NE(text, nullptr);
    const std::string version = VersionString(ProgramExecutable(), "ProductVersion");
    ASSERT_EQ(version, Q24_VERSION_TEXT);
    const std::string shown = WholeText(text);
    EXPECT_EQ(shown, "Tovex Quill24\r\nVersion " + version + "\r\n\r\nRecorder: " + kRecorderInfo +
                         "\r\n\r\nDotMatrix font: Copyright Brel. Licensed under the SIL Open Font License, "
                         "Version 1.1.\r\n");

    // Whole: no line wrapped, the last one inside the text's box.
    DWORD_PTR lines = 0;
    SendMessageTimeoutA(text, EM_GETLINECOUNT, 0, 0, SMTO_ABORTIFHUNG, 2000, &lines);
    EXPECT_EQ(lines, 7u);
    DWORD_PTR first = 0;
    DWORD_PTR second = 0;
    DWORD_PTR last = 0;
    SendMessageTimeoutA(text, EM_POSFROMCHAR, 0, 0, SMTO_ABORTIFHUNG, 2000, &first);
    SendMessageTimeoutA(text, EM_POSFROMCHAR, shown.find("Version"), 0, SMTO_ABORTIFHUNG, 2000, &second);
    SendMessageTimeoutA(text, EM_POSFROMCHAR, shown.size() - 3, 0, SMTO_ABORTIFHUNG, 2000, &last);
    const int lineHeight = HIWORD(second) - HIWORD(first);
    RECT box = {};
    GetClientRect(text, &box);
    EXPECT_GT(lineHeight, 0);
    EXPECT_LE(static_cast<int>(HIWORD(last)) + lineHeight, box.bottom) << "the last line is cut";
    EXPECT_LT(static_cast<int>(static_cast<short>(LOWORD(last))), box.right) << "the licence line is cut";
    RECT r = {};
    GetWindowRect(about, &r);
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= GetSystemMetrics(SM_CXSCREEN) &&
                r.bottom <= GetSystemMetrics(SM_CYSCREEN));

    ASSERT_TRUE(BringToFront(about));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about) || !IsWindowVisible(about); }, kConditionTimeoutMs));
}

namespace {

// Samples one pixel covers now: what Numpad + moves the recorder by. The
// key also shows that every input sent before it has been handled.
long PixelStep()
{
    EXPECT_EQ(gRun->sim.Control("log clear"), "ok");
    const std::string transport = gRun->sim.Control("transport");
    const size_t at = transport.find(" position=");
    const unsigned long position = at == std::string::npos ? 0 : std::strtoul(transport.c_str() + at + 10, nullptr, 0);
    PressKey(VK_ADD);
    std::vector<AFunctionSent> sent;
    if (!WaitUntil([&] { return !(sent = FunctionsIn(LogEntries(gRun->sim.Control("log")))).empty(); },
                   kConditionTimeoutMs))
        return -1;
    const long step = static_cast<long>(sent.front().argument) - static_cast<long>(position);
    // The program has the new position before the next step is measured.
    EXPECT_EQ(gRun->sim.Control("log clear"), "ok");
    WaitUntil(
        [&] {
            const std::string log = gRun->sim.Control("log");
            size_t polls = 0;
            for (size_t p = log.find(" PollState"); p != std::string::npos; p = log.find(" PollState", p + 1))
                ++polls;
            return polls >= 2;
        },
        kConditionTimeoutMs);
    return step;
}

// The pointer to a point, and a stop key that reached the recorder after
// it: the program has taken the move, so a key held next stays held.
void PointAt(POINT at)
{
    MoveTo(at);
    EXPECT_EQ(gRun->sim.Control("log clear"), "ok");
    PressKey(VK_NUMPAD0);
    EXPECT_TRUE(WaitUntil([&] { return !FunctionsIn(LogEntries(gRun->sim.Control("log"))).empty(); },
                          kConditionTimeoutMs));
}

POINT MiddleOf(HWND window, int id)
{
    RECT r = {};
    GetWindowRect(GetDlgItem(window, id), &r);
    // A quarter in: away from the play line at the lanes' middle.
    return POINT{r.left + (r.right - r.left) / 4, (r.top + r.bottom) / 2};
}

}  // namespace

// Up zooms in (half the samples a pixel), down zooms out, a step a notch:
// the wheel alone over the ruler, with Ctrl over the lanes; the wheel alone
// over the lanes leaves the zoom.
TEST_F(Findable, TheWheelZoomsOverTheRulerAndWithCtrlOverTheLanes)
{
    const long wide = PixelStep();
    ASSERT_GT(wide, 4) << "the default zoom covers several samples a pixel";

    PointAt(MiddleOf(window(), IDC_TIMELINE));
    TurnWheel(WHEEL_DELTA);
    EXPECT_EQ(PixelStep() * 2, wide) << "wheel up over the ruler";
    TurnWheel(-2 * WHEEL_DELTA);
    EXPECT_EQ(PixelStep(), wide * 2) << "two notches down over the ruler";
    TurnWheel(WHEEL_DELTA);
    ASSERT_EQ(PixelStep(), wide);

    PointAt(MiddleOf(window(), IDC_TRACK_LANES));
    TurnWheel(WHEEL_DELTA);
    EXPECT_EQ(PixelStep(), wide) << "the wheel alone over the lanes zoomed";
    KeyDown(VK_CONTROL);
    TurnWheel(WHEEL_DELTA);
    KeyUp(VK_CONTROL);
    EXPECT_EQ(PixelStep() * 2, wide) << "Ctrl+wheel up over the lanes";
    KeyDown(VK_CONTROL);
    TurnWheel(-WHEEL_DELTA);
    KeyUp(VK_CONTROL);
    EXPECT_EQ(PixelStep(), wide) << "Ctrl+wheel down over the lanes";
}

namespace {

// The program's visible tooltip window, or null.
HWND ShownTip()
{
    const std::vector<HWND> tips = VisibleWindowsOf(gRun->program.ProcessId(), TOOLTIPS_CLASSA);
    return tips.empty() ? nullptr : tips.front();
}

}  // namespace

// Resting the pointer on a LED, a track button or a picture shows what it
// shows and what a click does, whole and on the screen.
TEST_F(Findable, TheStripAndTheTrackButtonsHaveTips)
{
    const UINT controls[] = {IDC_CYCLE_LED,         IDC_EXT_TIMECODE_LED,  IDC_AUTO_REC_LED,
                             IDC_KEYBOARD,          IDC_RELATIVE,          IDC_EDIT_SELECT_FIRST,
                             IDC_RECORD_READY_FIRST + 1, IDC_TRACK_ACTIVE_FIRST + 2, IDC_EDIT_SELECT_FIRST + 11,
                             IDC_METER_SCROLL_LEFT, IDC_METER_SCROLL_RIGHT};
    int shown = 0;
    for (UINT id : controls) {
        HWND control = GetDlgItem(window(), static_cast<int>(id));
        if (control == nullptr)
            continue;  // not in this layout
        SCOPED_TRACE(ToolTipText(id));
        RECT r = {};
        GetWindowRect(control, &r);
        MoveTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        HWND tip = nullptr;
        std::string text;
        EXPECT_TRUE(WaitUntil(
            [&] {
                tip = ShownTip();
                return tip != nullptr && (text = WholeText(tip)) == ToolTipText(id);
            },
            kConditionTimeoutMs))
            << "tip shown: " << text;
        if (tip == nullptr)
            continue;
        RECT at = {};
        GetWindowRect(tip, &at);
        EXPECT_TRUE(at.left >= 0 && at.top >= 0 && at.right <= GetSystemMetrics(SM_CXSCREEN) &&
                    at.bottom <= GetSystemMetrics(SM_CYSCREEN))
            << "the tip leaves the screen";
        ++shown;
    }
    EXPECT_GE(shown, 9);
    // Away from them the tip goes.
    RECT clock = {};
    GetWindowRect(GetDlgItem(window(), IDC_CLOCK), &clock);
    MoveTo(POINT{(clock.left + clock.right) / 2, (clock.top + clock.bottom) / 2});
    EXPECT_TRUE(WaitUntil([&] { return ShownTip() == nullptr; }, kConditionTimeoutMs));
}
