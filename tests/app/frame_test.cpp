#include "font_installer.h"
#include "instance_guard.h"
#include "keyboard_state.h"
#include "screen_check.h"
#include "settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ScreenCase {
    int width, height;
    ScreenVerdict verdict;
    bool compact;
};

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, AreClassified)
{
    EXPECT_EQ(CheckScreen(GetParam().width, GetParam().height), GetParam().verdict);
    EXPECT_EQ(IsCompactScreen(GetParam().height), GetParam().compact);
}

INSTANTIATE_TEST_SUITE_P(Frame, Screens,
                         ::testing::Values(ScreenCase{1024, 768, ScreenVerdict::HideTaskbar, false},
                                           ScreenCase{800, 600, ScreenVerdict::HideTaskbar, true},
                                           ScreenCase{1280, 1024, ScreenVerdict::Accept, false},
                                           ScreenCase{1024, 600, ScreenVerdict::Accept, true},
                                           ScreenCase{1024, 599, ScreenVerdict::TooSmall, true},
                                           ScreenCase{799, 768, ScreenVerdict::TooSmall, false}));

TEST(InstanceGuard, SecondGuardSeesTheFirstAndOnlyTheCreatorDeletesTheValue)
{
    Settings().DeleteValue("frame_tests Instance");
    AInstanceGuard first;
    EXPECT_FALSE(first.AnotherInstanceRuns());
    EXPECT_EQ(first.InstanceValueName(), "frame_tests Instance");
    first.PublishWindow(reinterpret_cast<HWND>(0x1234));
    EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0x1234u);

    {
        AInstanceGuard second;
        EXPECT_TRUE(second.AnotherInstanceRuns());
        second.ActivateRunningInstance();  // no such window: nothing happens
        second.Release();
        EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0x1234u) << "a second start leaves it";
    }
    first.Release();
    EXPECT_EQ(Settings().ReadNumber("frame_tests Instance", 0), 0u);

    AInstanceGuard after;
    EXPECT_FALSE(after.AnotherInstanceRuns()) << "the mutex was closed";
}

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
    EXPECT_EQ(path.substr(path.size() - 14), "\\dotmatrix.ttf");
    DeleteFileA(path.c_str());

    installer.InstallFont();  // the stand-in bytes are no font: adding fails silently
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
    DeleteFileA(installer.FilePath().c_str());
    EXPECT_FALSE(installer.InstallFont());
    EXPECT_EQ(ReadFile(installer.FilePath()), "");
    DeleteFileA(installer.FilePath().c_str());
}

TEST(KeyboardState, RefreshReadsTheThreadsKeyState)
{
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
    state.Refresh('A');
    EXPECT_FALSE(state.IsDown('A'));
    EXPECT_FALSE(state.IsDown('B')) << "only the refreshed entry changed";
}

}  // namespace
