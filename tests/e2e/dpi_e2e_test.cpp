// The program at one screen DPI, from the outside: quill24.exe against
// quill24-sim.exe under Wine in a prefix whose DPI is Q24_E2E_DPI, on a
// screen made large enough for the full layout at that scale. The same
// suite runs at 96, 120, 144 and 192 DPI. Read from the screen: the window
// lies inside it; the strip's texts, the clock's digits, the meter numbers
// and the dialogs' texts are whole in their fonts at this DPI; the LEDs
// are drawn at the scale. Then the window is moved to Q24_E2E_MOVE_DPI as
// Windows moves it onto a monitor of another scale, and it re-scales.

#include "e2e/dpi_move_hook_win32.h"
#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/screen_picture_win32.h"
#include "e2e/wait_win32.h"
#include "e2e/whole_text_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartTimeoutMs = 20000;
constexpr DWORD kShowTimeoutMs = 5000;
// The full layout's client area at 96 DPI.
constexpr SIZE kFullClient96 = {1023, 767};

int DpiFromEnvironment(const char* name, int otherwise)
{
    const char* value = std::getenv(name);
    const int dpi = value != nullptr ? std::atoi(value) : 0;
    return dpi > 0 ? dpi : otherwise;
}
int TestDpi()
{
    return DpiFromEnvironment("Q24_E2E_DPI", 96);
}
int MoveDpi()
{
    return DpiFromEnvironment("Q24_E2E_MOVE_DPI", 0);
}

struct AModuleTraits {
    static HMODULE None() { return nullptr; }
    static bool Holds(HMODULE m) { return m != nullptr; }
    static void Free(HMODULE m) { FreeLibrary(m); }
};
using AModule = AOwner<HMODULE, AModuleTraits>;
struct AHookTraits {
    static HHOOK None() { return nullptr; }
    static bool Holds(HHOOK h) { return h != nullptr; }
    static void Free(HHOOK h) { UnhookWindowsHookEx(h); }
};
using AHook = AOwner<HHOOK, AHookTraits>;

// The folder of this driver (where the hook DLL is built beside it).
std::string DriverFolder()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\'));
}

// The program runs from a folder of this DPI's own: it writes its font
// beside itself and removes it at its exit, and the groups at the other
// DPIs run at the same time.
std::string ProgramCopy(std::string& error)
{
    const std::string folder = ProgramFolder() + "\\dpi" + std::to_string(TestDpi());
    CreateDirectoryA(folder.c_str(), nullptr);
    const std::string copy = folder + "\\quill24.exe";
    if (!CopyFileA(ProgramExecutable().c_str(), copy.c_str(), FALSE)) {
        error = "cannot copy the program to " + copy;
        return {};
    }
    return copy;
}

// The lit part of an LED picture: its saturated, bright pixels (the ring
// and the dark body around them are grey or dim). Its width is the widest
// row of them, so that a picture reduced by averaging still measures to
// the pixel.
int LitWidth(const APicture& picture)
{
    int widest = 0;
    for (int y = 0; y < picture.height; ++y) {
        int left = picture.width, right = -1;
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF c = picture.At(x, y);
            const int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
            const int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
            if (high >= 200 && high - low >= 100)
                left = std::min(left, x), right = std::max(right, x);
        }
        widest = std::max(widest, right - left + 1);
    }
    return widest;
}

// The lit width of the program's own 96-DPI picture of the red LED.
int LitWidthAt96(const std::string& program)
{
    const AModule module(LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module)
        return 0;
    const ABitmap bitmap(static_cast<HBITMAP>(
        LoadImageA(module.Get(), MAKEINTRESOURCEA(IDB_LED_RED_ON), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info = {};
    if (!bitmap || GetObjectA(bitmap.Get(), sizeof info, &info) == 0)
        return 0;
    const AWindowDC screen(nullptr);
    const AMemoryDC memory(CreateCompatibleDC(screen.Get()));
    APicture picture;
    picture.pixels = BitmapPixels(memory.Get(), bitmap.Get(), info.bmWidth, info.bmHeight);
    picture.width = info.bmWidth;
    picture.height = picture.pixels.empty() ? 0 : info.bmHeight;
    return LitWidth(picture);
}

// A length of the 96-DPI layout at `dpi`.
double Scaled(double length96, int dpi)
{
    return length96 * dpi / 96.0;
}

// The program on the simulator, started once for the suite.
struct ADpiRun {
    ASimProcess sim;
    AProgramProcess program;
    std::string executable;
    HWND window = nullptr;

    void Start()
    {
        std::string error;
        executable = ProgramCopy(error);
        ASSERT_FALSE(executable.empty()) << error;
        ASSERT_TRUE(sim.Start(error)) << error;
        ASSERT_TRUE(program.Start(sim.Path(), executable, error)) << error;
        window = program.WaitForWindow("#32770", "Tovex Quill24", kStartTimeoutMs);
        ASSERT_NE(window, nullptr) << "no main window";
        ASSERT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", kStartTimeoutMs), "Demo Session");
        // The start-up box covers the middle of the window for its while.
        ASSERT_TRUE(WaitUntil([&] { return program.FindTopWindow("#32770", nullptr) == window; }, kStartTimeoutMs))
            << "the start-up box stayed";
    }
    HWND Control(int id) const { return GetDlgItem(window, id); }
    HWND Dialog(const char* title) const { return program.WaitForWindow("#32770", title, kShowTimeoutMs); }
    bool Gone(HWND dialog) const
    {
        return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kShowTimeoutMs);
    }
};

ADpiRun* gRun = nullptr;

class Dpi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        gRun = new ADpiRun;
        gRun->Start();
        // The screen as the checks find it, for a look when one fails.
        const char* shot = std::getenv("Q24_E2E_SCREENSHOT");
        if (gRun->window != nullptr && shot != nullptr && *shot != '\0')
            SaveScreenshot(shot);
    }
    static void TearDownTestSuite()
    {
        delete gRun;
        gRun = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(gRun->window, nullptr) << "the program did not come up";
        ASSERT_TRUE(gRun->program.Running());
    }
    HWND window() const { return gRun->window; }
};

// The part of the screen the window may use.
RECT WorkArea(HWND window)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

std::string Describe(const RECT& r)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
    return text;
}

::testing::AssertionResult LiesInside(HWND window)
{
    RECT frame = {};
    GetWindowRect(window, &frame);
    const RECT work = WorkArea(window);
    if (frame.left >= work.left && frame.top >= work.top && frame.right <= work.right && frame.bottom <= work.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window " << Describe(frame) << " leaves the work area "
                                         << Describe(work);
}

// The client area is the full layout's at `dpi`, to the rounding of the
// controls' places.
::testing::AssertionResult HasFullClientAt(HWND window, int dpi)
{
    RECT client = {};
    GetClientRect(window, &client);
    const double width = Scaled(kFullClient96.cx, dpi), height = Scaled(kFullClient96.cy, dpi);
    if (std::abs(client.right - width) <= 2 && std::abs(client.bottom - height) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "client " << client.right << " x " << client.bottom << ", the full layout at "
                                         << dpi << " DPI is " << width << " x " << height;
}

// The red LED of track 1 lit, measured on the screen, against the 96-DPI
// picture's lit width scaled to `dpi`.
::testing::AssertionResult LedAtScale(int dpi)
{
    const int width96 = LitWidthAt96(gRun->executable);
    if (width96 <= 0)
        return ::testing::AssertionFailure() << "the 96-DPI LED picture could not be read";
    const double expected = Scaled(width96, dpi);
    int shown = 0;
    const bool atScale = WaitUntil(
        [&] {
            shown = LitWidth(ShotOf(gRun->Control(IDC_RECORD_READY_FIRST)));
            // The lit rim is soft: a pixel more or less of it is lit at
            // 96 DPI, which makes dpi / 96 pixels at this scale.
            return std::abs(shown - expected) <= 0.5 + dpi / 96.0;
        },
        kShowTimeoutMs);
    if (atScale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the lit LED is " << shown << " pixels wide, " << width96
                                         << " at 96 DPI make " << expected << " at " << dpi;
}

}  // namespace

TEST_F(Dpi, TheScreenIsAtTheDpiOfThePrefix)
{
    // What every other check here rests on: Wine took the prefix's DPI.
    EXPECT_EQ(GetDeviceCaps(AWindowDC(nullptr).Get(), LOGPIXELSY), TestDpi());
}

TEST_F(Dpi, TheWindowLiesInsideTheScreenInTheFullLayout)
{
    EXPECT_TRUE(LiesInside(window()));
    EXPECT_TRUE(HasFullClientAt(window(), TestDpi()));
}

// The strip's texts, each in the dialog font at this DPI (the in and out
// times in their own bold face), the transport's name and the clock's
// digits: every pixel of their ink, inside their controls.
TEST_F(Dpi, TheStripTextsAndTheClockDigitsAreWhole)
{
    const int dpi = TestDpi();
    const AFont dialogFont = MakeFontAtDpi("MS Sans Serif", 8, FW_NORMAL, dpi);
    const AFont inOutFont = MakeFontAtDpi("Arial Bold", 12, FW_BOLD, dpi);
    const AFont nameFont = MakeFontAtDpi("MS Sans Serif", 10, FW_BOLD, dpi);
    const struct {
        int id;
        HFONT font;
        COLORREF ink;
    } texts[] = {
        {IDC_PROJECT_LABEL, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_PROJECT_NAME, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_SAMPLE_RATE_LABEL, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_SAMPLE_RATE, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_FORMAT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_EXT_TIMECODE_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_EXT_WORDCLOCK_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_BARS_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_CYCLE_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_PREROLL_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_AUTO_REC_TEXT, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_RELATIVE, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_TRAFFIC_LABEL, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_IN_LABEL, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_OUT_LABEL, dialogFont.Get(), RGB(0, 0, 0)},
        {IDC_IN_TIME, inOutFont.Get(), RGB(56, 154, 39)},
        {IDC_OUT_TIME, inOutFont.Get(), RGB(56, 154, 39)},
    };
    for (const auto& t : texts) {
        HWND control = gRun->Control(t.id);
        ASSERT_NE(control, nullptr) << t.id;
        const std::string text = ControlText(window(), t.id);
        SCOPED_TRACE(std::to_string(t.id) + " \"" + text + "\"");
        EXPECT_FALSE(text.empty());
        std::string why;
        EXPECT_TRUE(
            WaitUntil([&] { return ShowsWhole(ScreenRectOf(control), 0, text, t.font, t.ink, why); }, kShowTimeoutMs))
            << why;
    }

    // The transport's name is painted, not a window text.
    {
        std::string why;
        EXPECT_TRUE(WaitUntil(
            [&] {
                return ShowsWhole(ScreenRectOf(gRun->Control(IDC_TRANSPORT_NAME)), 0, "Stop", nameFont.Get(),
                                  RGB(190, 190, 190), why);
            },
            kShowTimeoutMs))
            << why;
    }

    // The remaining disk time shrinks its font until it fits: whole in
    // one of the sizes from the dialog font's down.
    {
        const std::string text = ControlText(window(), IDC_DISK_TIME);
        std::string why, all;
        bool whole = false;
        for (int height = MulDiv(8, dpi, 72); height >= 6 && !whole; --height) {
            const AFont font(CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                         "MS Sans Serif"));
            whole = ShowsWhole(ScreenRectOf(gRun->Control(IDC_DISK_TIME)), 0, text, font.Get(), RGB(0, 0, 0), why);
            all.append(" ").append(std::to_string(height)).append(" px: ").append(why).append(";");
        }
        EXPECT_TRUE(whole) << "the remaining time in no size:" << all;
    }

    // The clock's digits in the program's own face at this DPI.
    const std::string fontFile = gRun->executable.substr(0, gRun->executable.find_last_of('\\')) + "\\dotmatrix.ttf";
    ASSERT_GT(AddFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr), 0) << fontFile;
    const AFont clockFont = MakeFontAtDpi("DotMatrix", 21, FW_NORMAL, dpi);
    std::string why;
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string transport = gRun->sim.Control("transport");
            const size_t at = transport.find(" position=");
            const uint64_t position =
                at == std::string::npos ? 0 : std::strtoull(transport.c_str() + at + 10, nullptr, 0);
            return ShowsWhole(ScreenRectOf(gRun->Control(IDC_CLOCK)), 0, Timecode(position), clockFont.Get(),
                              RGB(250, 185, 50), why);
        },
        kShowTimeoutMs))
        << why;
    RemoveFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr);
}

// The channel numbers under the meters, in Arial 7 at this DPI: every
// number's ink is in the band under the meters, none overlapping another.
TEST_F(Dpi, TheMeterNumbersAreWhole)
{
    const int dpi = TestDpi();
    const AFont font = MakeFontAtDpi("Arial", 7, FW_NORMAL, dpi);
    constexpr COLORREF kLabelInk = RGB(230, 230, 230);
    // Inputs 1-12, tracks 1-24, groups 1-8, FX sends 1-4, the FX returns
    // 1-4 (one number a stereo pair), aux sends 1-4.
    std::vector<int> numbers;
    for (int n : {12, 24, 8, 4, 4, 4})
        for (int i = 1; i <= n; ++i)
            numbers.push_back(i);
    int expected = 0;
    for (int n : numbers)
        expected += InkPixels(std::to_string(n), font.Get(), kLabelInk);
    // The band under the meters: the picture's rows below its meters' foot
    // (rows 131 to 145 at 96 DPI). The place may be a row or two taller
    // than the picture at a scale; the window's grey shows there, which is
    // the labels' ink colour too.
    const RECT bridge = ScreenRectOf(gRun->Control(IDC_METER_BRIDGE));
    const RECT band = {bridge.left, bridge.top + static_cast<int>(Scaled(131, dpi)), bridge.right,
                       std::min<LONG>(bridge.bottom, bridge.top + static_cast<LONG>(Scaled(145, dpi)))};
    AInk seen;
    // Every pixel of the numbers' ink, and no more than a few of the
    // picture's own in the same grey (the scale columns' lines end in the
    // band at some scales): a number cut short or drawn twice is far out.
    const auto whole = [&](int count) { return count >= expected && count <= expected + expected / 100; };
    EXPECT_TRUE(WaitUntil([&] { return whole((seen = InkIn(Grab(band), kLabelInk)).count); }, kShowTimeoutMs))
        << seen.count << " of " << expected << " ink pixels of the meter numbers shown in the band "
        << Describe(band);
}

TEST_F(Dpi, TheLedsAreDrawnAtTheScale)
{
    ASSERT_EQ(gRun->sim.Control("armed 0x1"), "ok");
    EXPECT_TRUE(LedAtScale(TestDpi()));
    ASSERT_EQ(gRun->sim.Control("armed 0x0"), "ok");
}

namespace {

// Every static text and push button of a dialog whole in the dialog font
// at this DPI. A button's edges are left out of its picture (two lines and
// the default button's frame), and so is the dotted focus frame inside
// them: the system draws them in the text's colour.
constexpr int kButtonEdges = 3;
constexpr int kFocusFrame = 1;

// The control that has the keyboard focus in the thread of `window`.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}
// Answers how many texts it looked at.
int ExpectDialogTextsWhole(HWND dialog, HFONT font)
{
    int looked = 0;
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        char kind[32] = {};
        GetClassNameA(child, kind, sizeof kind);
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        const bool label = lstrcmpiA(kind, "Static") == 0 && (style & SS_TYPEMASK) <= SS_RIGHT;
        const bool button = lstrcmpiA(kind, "Button") == 0 &&
                            ((style & BS_TYPEMASK) == BS_PUSHBUTTON || (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        if (!label && !button)
            continue;
        char text[256] = {};
        GetWindowTextA(child, text, sizeof text);
        const std::string shown = text;
        if (shown.empty())
            continue;
        ++looked;
        // Wine shows the mnemonics' underlines at all times.
        const bool prefixes = button || (style & SS_NOPREFIX) == 0;
        std::string why;
        EXPECT_TRUE(WaitUntil(
            [&] {
                const int margin = !button ? 0 : kButtonEdges + (FocusOf(dialog) == child ? kFocusFrame : 0);
                return ShowsWhole(ScreenRectOf(child), margin, shown, font, ink, why, prefixes);
            },
            kShowTimeoutMs))
            << why;
    }
    return looked;
}

void PressKeysIn(HWND window, WORD key, std::initializer_list<WORD> modifiers)
{
    BringToFront(window);
    PressKey(key, modifiers);
}

}  // namespace

TEST_F(Dpi, EveryDialogsTextsAreWhole)
{
    const AFont font = MakeFontAtDpi("MS Sans Serif", 8, FW_NORMAL, TestDpi());
    const struct {
        const char* title;
        WORD key;
        std::initializer_list<WORD> modifiers;
    } dialogs[] = {
        {"Copy", 'C', {VK_CONTROL}},
        {"Cut", 'X', {VK_CONTROL}},
        {"Erase", VK_DELETE, {VK_SHIFT}},
        {"Insert", VK_INSERT, {VK_SHIFT}},
        {"Paste", 'V', {VK_CONTROL}},
        {"Goto Timecode", 'G', {VK_SHIFT}},
        {"AutoLocator Memory", 'M', {}},
        {"Goto", 'G', {}},
        {"Host Drive Locations", 'H', {VK_CONTROL}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        PressKeysIn(window(), d.key, d.modifiers);
        HWND dialog = gRun->Dialog(d.title);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(LiesInside(dialog));
        // At least a label and a button.
        EXPECT_GE(ExpectDialogTextsWhole(dialog, font.Get()), 2);
        PressKeysIn(dialog, VK_ESCAPE, {});
        ASSERT_TRUE(gRun->Gone(dialog));
    }

    // The exit question: a message box, in the system's message font at
    // this DPI. No keeps the program running.
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    const AFont messageFont(CreateFontIndirectA(&metrics.lfMessageFont));
    PostMessageA(window(), WM_CLOSE, 0, 0);
    HWND box = gRun->Dialog("Tovex");
    ASSERT_NE(box, nullptr) << "no exit question";
    EXPECT_TRUE(LiesInside(box));
    EXPECT_GE(ExpectDialogTextsWhole(box, messageFont.Get()), 3) << "the question, Yes and No";
    PressButton(box, IDNO);
    ASSERT_TRUE(gRun->Gone(box));
    EXPECT_TRUE(gRun->program.Running());
}

// Last: it leaves the window at another DPI. The move is the one Windows
// makes when the window is dragged onto a monitor of another scale (see
// dpi_move_hook_win32.cpp): the window takes the size of its layout at
// the new DPI, stays on the screen, and its LEDs are drawn at the new
// scale.
TEST_F(Dpi, AMoveToAnotherDpiRescalesTheWindow)
{
    const int from = TestDpi(), to = MoveDpi();
    ASSERT_GT(to, 0) << "no DPI to move to (Q24_E2E_MOVE_DPI)";
    ASSERT_NE(to, from);
    const AModule hookModule(LoadLibraryA((DriverFolder() + "\\dpi_move_hook.dll").c_str()));
    ASSERT_TRUE(hookModule) << "no hook DLL beside the driver";
    const auto hookProcedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(GetProcAddress(hookModule.Get(), kDpiMoveHookName)));
    ASSERT_NE(hookProcedure, nullptr);
    const DWORD thread = GetWindowThreadProcessId(window(), nullptr);
    const AHook hook(SetWindowsHookExA(WH_GETMESSAGE, hookProcedure, hookModule.Get(), thread));
    ASSERT_TRUE(hook) << "the hook was refused: " << GetLastError();

    RECT before = {};
    GetClientRect(window(), &before);
    ASSERT_TRUE(PostMessageA(window(), RegisterWindowMessageA(kDpiMoveMessageName), static_cast<WPARAM>(to),
                             static_cast<LPARAM>(from)));
    EXPECT_TRUE(WaitUntil(
        [&] { return reinterpret_cast<INT_PTR>(GetPropA(window(), kDpiMovedPropertyName)) == to; }, kStartTimeoutMs))
        << "the hook did not run in the program";
    const double width = Scaled(before.right, to) * 96.0 / from;
    EXPECT_TRUE(WaitUntil(
        [&] {
            RECT client = {};
            GetClientRect(window(), &client);
            return std::abs(client.right - width) <= 2;
        },
        kShowTimeoutMs))
        << "the window did not take its new size";
    EXPECT_TRUE(HasFullClientAt(window(), to));
    EXPECT_TRUE(LiesInside(window()));
    ASSERT_EQ(gRun->sim.Control("armed 0x1"), "ok");
    EXPECT_TRUE(LedAtScale(to));
    ASSERT_EQ(gRun->sim.Control("armed 0x0"), "ok");
}
