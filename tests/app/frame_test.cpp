/*
 * Runs the parts of a program start against the live system: monitors, named kernel objects, the
 * settings store, the font file on disk and the thread's key table. These outlast a single test,
 * so the guard test first deletes the stored value and the font tests first delete whatever file
 * is at the installer's path. The race between two starts needs real processes, so a child program
 * is launched twice, paced by named events and a semaphore, and its exit code carries the guard's
 * answer.
 */
#include "demo_simulator.h"
#include "font_installer.h"
#include "instance_guard.h"
#include "support/child_process_win32.h"
#include "win32_owners.h"
#include "keyboard_state.h"
#include "screen_check.h"
#include "window_dpi.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The desktop's own monitor gives a plan, and a null monitor stands for
// the one the window opens on.
TEST(Screens, TheStartMonitorIsPlannedAtItsScale)
{
    HMONITOR start = StartMonitor();
    ASSERT_NE(start, nullptr);
    MONITORINFO info = {};
    // GetMonitorInfoA fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetMonitorInfoA(start, &info));
    const RECT& m = info.rcMonitor;
    const RECT& w = info.rcWork;
    // Monitor rectangles are in desktop coordinates and need not begin at zero, so width and
    // height are taken as differences. The full area and the work area both go into the plan.
    const AScreenPlan expected =
        PlanScreen(m.right - m.left, m.bottom - m.top, w.right - w.left, w.bottom - w.top, MonitorDpi(start));
    const AScreenPlan plan = PlanMonitor(start);
    EXPECT_EQ(plan.verdict, expected.verdict);
    EXPECT_EQ(plan.compact, expected.compact);
    EXPECT_EQ(PlanMonitor(nullptr).verdict, plan.verdict);
    EXPECT_EQ(MonitorDpi(start), WindowDpi(nullptr)) << "one monitor: its scale is the system's";
}

TEST(InstanceGuard, SecondGuardSeesTheFirstAndOnlyTheCreatorDeletesTheValue)
{
    // A value left by a run that ended early would otherwise still be there when the first guard
    // starts.
    Settings().DeleteValue("frame_tests Instance");
    AInstanceGuard first;
    EXPECT_FALSE(first.AnotherInstanceRuns());
    EXPECT_EQ(first.InstanceValueName(), "frame_tests Instance");
    // No window has to exist for this: only the handle's number is stored and read back.
    first.PublishWindow(reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0x1234u);

    {
        AInstanceGuard second;
        EXPECT_TRUE(second.AnotherInstanceRuns());
        second.ActivateRunningInstance();  // no such window: nothing happens
        // This guard did not create the value, so its release must leave the first guard's 0x1234
        // in place.
        second.Release();
        EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0x1234u) << "a second start leaves it";
    }
    first.Release();
    EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0u);

    // A named mutex lives until its last handle is closed, so this guard finds none only because
    // both earlier guards have let go.
    AInstanceGuard after;
    EXPECT_FALSE(after.AnotherInstanceRuns()) << "the mutex was closed";
}

// Two copies started at the same moment: exactly one may run. Each round
// lets both children take the guard at once and hold it until both have.
TEST(InstanceGuard, OfTwoCopiesStartedAtOnceExactlyOneRuns)
{
    for (int round = 0; round < 20; ++round) {
        // Process id and round go into the name, so parallel runs and successive rounds never meet
        // on the same objects: process 4312 in round 3 uses "q24-instance-4312-3-go".
        std::string name = "q24-instance-";
        name += std::to_string(GetCurrentProcessId());
        name += '-';
        name += std::to_string(round);
        // Manual reset, so one SetEvent lets both children through. All three objects must exist
        // before the children start, because a child only opens them and exits with 3 if one is
        // absent.
        const AKernelHandle go(CreateEventA(nullptr, TRUE, FALSE, (name + "-go").c_str()));
        const AKernelHandle taken(CreateSemaphoreA(nullptr, 0, 2, (name + "-taken").c_str()));
        const AKernelHandle end(CreateEventA(nullptr, TRUE, FALSE, (name + "-end").c_str()));
        ASSERT_TRUE(go && taken && end);
        AJob jobs[2];
        AProcess children[2];
        std::string error;
        // The quotes keep a path with spaces as one argument; the round name after it becomes the
        // child's argv[1].
        std::string command = "\"";
        command += WindowsPathOf(Q24_INSTANCE_CHILD_EXE);
        command += "\" ";
        command += name;
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(StartInJob(command, jobs[i], children[i], error)) << error;
        SetEvent(go.Get());
        // Two counts mean both children have their answer while neither has released the guard.
        // Without this wait one could finish before the other began, and both would rightly report
        // running alone.
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(WaitForSingleObject(taken.Get(), 30000), WAIT_OBJECT_0) << "round " << round;
        SetEvent(end.Get());
        int alone = 0;
        for (AProcess& child : children) {
            ASSERT_EQ(WaitForSingleObject(child.Process(), 30000), WAIT_OBJECT_0);
            DWORD code = 0;
            GetExitCodeProcess(child.Process(), &code);
            // Codes 2 to 4 are the child's own setup failures and say nothing about the guard.
            // Exits of 10 and 11 add up to alone == 1, two tens to 2 and two elevens to 0.
            ASSERT_TRUE(code == 10 || code == 11) << "child exit " << code;
            alone += code == 10;
        }
        EXPECT_EQ(alone, 1) << "round " << round;
    }
}

// Reads in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FontInstaller, WritesTheResourceOnceNextToTheProgram)
{
    AFontInstaller installer(GetModuleHandleA(nullptr), kDotMatrixFontResource);
    const std::string path = installer.FilePath();
    ASSERT_GT(path.size(), std::string(kDotMatrixFileName).size());
    // 14 is the backslash plus the 13 characters of the file name.
    EXPECT_EQ(path.substr(path.size() - 14), "\\dotmatrix.ttf");
    DeleteFileA(path.c_str());

    installer.InstallFont();  // the stand-in bytes are no font: adding fails silently
    // The length is given because the bytes contain a zero: 23 characters of text and 3 bytes
    // after them. Without it the string would end at 23.
    const std::string expected("QUILL24-TEST-FONT-BYTES\0\1\2", 26);
    EXPECT_EQ(ReadFile(path), expected);

    // A file a previous run left is not rewritten.
    { std::ofstream(path, std::ios::binary) << "left by an earlier run"; }
    AFontInstaller again(GetModuleHandleA(nullptr), kDotMatrixFontResource);
    again.InstallFont();
    EXPECT_EQ(ReadFile(path), "left by an earlier run");
    again.RemoveFont();
    installer.RemoveFont();
    EXPECT_EQ(GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES, true) << "the file stays";
    DeleteFileA(path.c_str());
}

TEST(FontInstaller, AnEmptyResourceFailsAndLeavesAnEmptyFile)
{
    AFontInstaller installer(GetModuleHandleA(nullptr), 120);
    // A file already there would be kept and not written, so the path has to be free for the empty
    // resource to be used.
    DeleteFileA(installer.FilePath().c_str());
    EXPECT_FALSE(installer.InstallFont());
    EXPECT_EQ(ReadFile(installer.FilePath()), "");
    DeleteFileA(installer.FilePath().c_str());
}

constexpr int kRealFontResource = 121;

// Asks GDI for the face by name. The callback runs only when a match exists; it captures nothing,
// so that it converts to a plain function pointer, and reports through the LPARAM instead.
bool FaceInstalled(const char* face)
{
    AWindowDC screen(nullptr);
    LOGFONTA wanted = {};
    // DEFAULT_CHARSET matches the face in whatever character set it offers.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    EnumFontFamiliesExA(
        screen.Get(), &wanted,
        [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) -> int {
            *reinterpret_cast<bool*>(found) = true;
            // Zero ends the enumeration: one match is enough.
            return 0;
        },
        reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// The installer put the font there and users may not write it: it is used
// as it is.
TEST(FontInstaller, AReadOnlyFontFileIsUsedAsItIs)
{
    AFontInstaller installer(GetModuleHandleA(nullptr), kRealFontResource);
    const std::string path = installer.FilePath();
    DeleteFileA(path.c_str());
    { std::ofstream(path, std::ios::binary) << "installed"; }
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    installer.InstallFont();  // these bytes are no font: adding the file fails silently
    EXPECT_FALSE(installer.FromMemory()) << "a file that is there is the one to use";
    EXPECT_EQ(ReadFile(path), "installed");
    installer.RemoveFont();
    // DeleteFileA refuses a read-only file, so the attribute is cleared before the cleanup.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path.c_str());
}

// No file and none can be written (a folder is in its way here): the
// carried font is added from memory for this process, and goes at the end.
TEST(FontInstaller, AFontThatCannotBeWrittenIsAddedFromMemory)
{
    AFontInstaller installer(GetModuleHandleA(nullptr), kRealFontResource);
    const std::string path = installer.FilePath();
    // CreateDirectoryA fails if a file of that name exists.
    DeleteFileA(path.c_str());
    ASSERT_TRUE(CreateDirectoryA(path.c_str(), nullptr));
    EXPECT_TRUE(installer.InstallFont());
    EXPECT_TRUE(installer.FromMemory());
    EXPECT_TRUE(FaceInstalled(kDotMatrixFace));
    installer.RemoveFont();
    EXPECT_FALSE(installer.FromMemory());
    RemoveDirectoryA(path.c_str());
}

TEST(KeyboardState, RefreshReadsTheThreadsKeyState)
{
    // In this table the high bit means held and the low bit toggled. Setting it for the calling
    // thread stands in for real key presses.
    BYTE keys[256] = {};
    keys[VK_SCROLL] = 0x01;  // toggle on
    keys['A'] = 0x80;        // held
    ASSERT_TRUE(SetKeyboardState(keys));
    AKeyboardState state;
    state.RefreshAll();
    EXPECT_TRUE(state.IsToggled(VK_SCROLL));
    EXPECT_FALSE(state.IsDown(VK_SCROLL));
    EXPECT_TRUE(state.IsDown('A'));

    keys['A'] = 0;
    keys['B'] = 0x80;
    ASSERT_TRUE(SetKeyboardState(keys));
    // B is now held in the thread's table, but the object still has its value from RefreshAll.
    state.Refresh('A');
    EXPECT_FALSE(state.IsDown('A'));
    EXPECT_FALSE(state.IsDown('B')) << "only the refreshed entry changed";
}

}  // namespace

// The switch counts only between blanks or the ends of the line, and in lower case: "  --demo\t"
// starts the demo, "--demos" and "x--demo" do not. A null line is allowed and means no demo.
TEST(Demo, OnlyTheSwitchAsAWordOfItsOwnStartsTheDemo)
{
    const struct {
        const char* line;
        bool demo;
    } cases[] = {
        {"--demo", true},
        {"  --demo\t", true},
        {"/x --demo", true},
        {"", false},
        {nullptr, false},
        {"--demos", false},
        {"x--demo", false},
        {"-demo", false},
        {"--DEMO", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasDemoSwitch(c.line), c.demo) << (c.line != nullptr ? c.line : "(null)");
    EXPECT_EQ(DemoDevicePath(1234), "\\\\.\\pipe\\quill24-demo-1234");
}
