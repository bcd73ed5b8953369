// The installer from the outside, under Wine: a silent install into
// Program Files, the installed program run against the simulator with its
// font file already there and read-only (as it is for a user who may not
// write to Program Files), and a silent uninstall that leaves nothing of the
// program behind.

#include "e2e/program_process_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"
#include "support/child_process_win32.h"
#include "win32_owners.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef Q24_SETUP_EXE
#error "Q24_SETUP_EXE names the installer"
#endif
#ifndef Q24_FONT_FILE
#error "Q24_FONT_FILE names the font the installer carries"
#endif

namespace {

constexpr DWORD kSetupTimeoutMs = 60000;
constexpr DWORD kWindowTimeoutMs = 20000;
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tovex Quill24";
const char* const kSettingsKey = "Software\\Brel\\Tovex Quill24";

std::string KnownFolder(int csidl)
{
    char path[MAX_PATH] = {};
    if (SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK)
        return "";
    return path;
}

std::string InstallFolder()
{
    return KnownFolder(CSIDL_PROGRAM_FILES) + "\\Tovex Quill24";
}

std::string StartMenuEntry()
{
    return KnownFolder(CSIDL_COMMON_PROGRAMS) + "\\Tovex Quill24\\Tovex Quill24.lnk";
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The uninstall key lives in the 64-bit view; the installer writes it there.
ARegKey OpenKey(HKEY root, const char* key)
{
    ARegKey opened;
    RegOpenKeyExA(root, key, 0, KEY_READ | KEY_WOW64_64KEY, opened.Receive());
    return opened;
}

bool KeyExists(HKEY root, const char* key)
{
    return OpenKey(root, key).Holds();
}

std::string KeyText(HKEY root, const char* key, const char* value)
{
    ARegKey opened = OpenKey(root, key);
    char text[512] = {};
    DWORD size = sizeof text;
    if (!opened || RegGetValueA(opened.Get(), nullptr, value, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "";
    return text;
}

// A string of a file's version information ("" when it has none).
std::string VersionString(const std::string& file, const char* name)
{
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size == 0)
        return "";
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(file.c_str(), 0, size, data.data()))
        return "";
    const std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return "";
    return std::string(value, strnlen(value, length));
}

// A process started in a job of its own, run to its end.
struct AChild {
    AJob job;
    AProcess process;

    bool Run(const std::string& command, DWORD timeoutMs, DWORD& code, std::string& error)
    {
        if (!StartInJob(command, job, process, error))
            return false;
        if (WaitForSingleObject(process.Process(), timeoutMs) != WAIT_OBJECT_0) {
            error = command + " did not end in time";
            return false;
        }
        GetExitCodeProcess(process.Process(), &code);
        return true;
    }
};

}  // namespace

TEST(Installer, InstallsRunsWithAReadOnlyFontAndUninstallsWithoutTrace)
{
    const std::string folder = InstallFolder();
    ASSERT_NE(folder, "\\Tovex Quill24") << "no Program Files folder";
    const std::string program = folder + "\\quill24.exe";
    const std::string font = folder + "\\dotmatrix.ttf";
    const std::string uninstaller = folder + "\\uninstall.exe";
    const std::string setup = WindowsPathOf(Q24_SETUP_EXE);

    // The installer carries the program's version.
    EXPECT_EQ(VersionString(setup, "ProductVersion"), Q24_VERSION_TEXT);
    EXPECT_EQ(VersionString(setup, "ProductName"), "Tovex Quill24");

    {
        AChild install;
        DWORD code = 1;
        std::string error;
        ASSERT_TRUE(install.Run("\"" + setup + "\" /S", kSetupTimeoutMs, code, error)) << error;
        ASSERT_EQ(code, 0u);
    }
    ASSERT_TRUE(Exists(program)) << program;
    EXPECT_TRUE(Exists(uninstaller)) << uninstaller;
    EXPECT_TRUE(Exists(StartMenuEntry())) << StartMenuEntry();
    EXPECT_EQ(Contents(font), Contents(WindowsPathOf(Q24_FONT_FILE))) << "the font beside the program";
    EXPECT_EQ(VersionString(program, "ProductVersion"), Q24_VERSION_TEXT);
    EXPECT_EQ(KeyText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"), "Tovex Quill24");
    EXPECT_EQ(KeyText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), Q24_VERSION_TEXT);
    EXPECT_EQ(KeyText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"), "\"" + uninstaller + "\"");

    // The installed program uses the font it finds and leaves it alone.
    ASSERT_TRUE(SetFileAttributesA(font.c_str(), FILE_ATTRIBUTE_READONLY));
    {
        ASimProcess sim;
        AProgramProcess run;
        std::string error;
        ASSERT_TRUE(sim.Start(error)) << error;
        ASSERT_TRUE(run.Start(sim.Path(), program, error)) << error;
        HWND window = run.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
        ASSERT_NE(window, nullptr) << "no main window";
        EXPECT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
        PostMessageA(window, WM_CLOSE, 0, 0);
        HWND question = run.WaitForWindow("#32770", "Tovex", kWindowTimeoutMs);
        ASSERT_NE(question, nullptr) << "no exit question";
        PressButton(question, IDYES);
        int code = 1;
        ASSERT_TRUE(run.WaitForExit(20000, code));
        EXPECT_EQ(code, 0);
    }
    EXPECT_EQ(GetFileAttributesA(font.c_str()) & FILE_ATTRIBUTE_READONLY, DWORD(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(Contents(font), Contents(WindowsPathOf(Q24_FONT_FILE)));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kSettingsKey)) << "the run kept no settings";

    {
        AChild uninstall;
        DWORD code = 1;
        std::string error;
        ASSERT_TRUE(uninstall.Run("\"" + uninstaller + "\" /S", kSetupTimeoutMs, code, error)) << error;
        EXPECT_EQ(code, 0u);
        // The copy that does the work is in the same job: it must end
        // before the job is closed.
        EXPECT_TRUE(WaitUntil(
            [&] {
                return !Exists(folder) && !Exists(StartMenuEntry()) && !KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey) &&
                       !KeyExists(HKEY_CURRENT_USER, kSettingsKey);
            },
            kSetupTimeoutMs))
            << "left behind in " << folder;
    }
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(Exists(StartMenuEntry()));
    EXPECT_FALSE(Exists(KnownFolder(CSIDL_COMMON_PROGRAMS) + "\\Tovex Quill24"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsKey));
}
