// The installer from the outside, under Wine: a silent install into
// Program Files, the installed program run against the simulator with its
// font file already there and read-only (as it is for a user who may not
// write to Program Files), the installed demo entry run without any
// recorder (the simulator it starts ends with it, also when it is killed),
// and a silent uninstall that leaves nothing of the program behind.

#include "e2e/menus_win32.h"
#include "e2e/program_process_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/wait_win32.h"
#include "support/sim_process_win32.h"
#include "resource_ids.h"
#include "support/child_process_win32.h"
#include "win32_owners.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <tlhelp32.h>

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

// Bounds each run of the installer and uninstaller, and then once more the wait for the
// uninstaller's removals to finish.
constexpr DWORD kSetupTimeoutMs = 60000;
constexpr DWORD kWindowTimeoutMs = 20000;
// Looked up under HKEY_LOCAL_MACHINE, while the settings key below is per user, under
// HKEY_CURRENT_USER.
const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tovex Quill24";
const char* const kSettingsKey = "Software\\Brel\\Tovex Quill24";

// Gives "" when the folder can't be had, so a path built on it then starts at the backslash that
// follows.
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

std::string StartMenuEntry(const char* name = "Tovex Quill24")
{
    return KnownFolder(CSIDL_COMMON_PROGRAMS) + "\\Tovex Quill24\\" + name + ".lnk";
}

// What a shortcut starts: its target and its arguments.
struct AShortcut {
    std::string target;
    std::string arguments;
};

bool ReadShortcutWithCom(const std::string& path, AShortcut& shortcut)
{
    IShellLinkA* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link))))
        return false;
    IPersistFile* file = nullptr;
    bool read = false;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        const std::wstring wide(path.begin(), path.end());
        char target[MAX_PATH] = {};
        char arguments[MAX_PATH] = {};
        read = SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
               SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
               SUCCEEDED(link->GetArguments(arguments, MAX_PATH));
        shortcut = {target, arguments};
        file->Release();
    }
    link->Release();
    return read;
}

bool ReadShortcut(const std::string& path, AShortcut& shortcut)
{
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    const bool read = ReadShortcutWithCom(path, shortcut);
    if (com)
        CoUninitialize();
    return read;
}

// The ids of the running quill24-sim.exe processes that `parent` started.
std::vector<DWORD> SimulatorsOf(DWORD parent)
{
    std::vector<DWORD> found;
    const AKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = snapshot && Process32First(snapshot.Get(), &entry); more;
         more = Process32Next(snapshot.Get(), &entry))
        if (entry.th32ParentProcessID == parent && lstrcmpiA(entry.szExeFile, "quill24-sim.exe") == 0)
            found.push_back(entry.th32ProcessID);
    return found;
}

// The demo's own simulator: the one process it started, serving the pipe
// named after the program's process.
struct ADemoRun {
    AProgramProcess program;
    HWND window = nullptr;
    AKernelHandle simulator;
    ASimProcess control;

    // Starts the shortcut's command with QUILL24_DEVICE naming a pipe
    // nobody serves (the demo must not use it) and waits until the demo
    // session is on the screen.
    void Start(const AShortcut& entry)
    {
        std::string error;
        ASSERT_TRUE(program.Start(UnservedDevicePath(), entry.target, entry.arguments, error)) << error;
        window = program.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
        ASSERT_NE(window, nullptr) << "no main window";
        EXPECT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
        const std::vector<DWORD> simulators = SimulatorsOf(program.ProcessId());
        ASSERT_EQ(simulators.size(), 1u) << "the demo starts one simulator of its own";
        simulator.Reset(OpenProcess(SYNCHRONIZE, FALSE, simulators[0]));
        ASSERT_TRUE(simulator.Holds());
        char path[64];
        snprintf(path, sizeof path, "\\\\.\\pipe\\quill24-demo-%lu", static_cast<unsigned long>(program.ProcessId()));
        ASSERT_TRUE(control.Attach(path)) << "the simulator serves " << path;
    }

    bool SimulatorEnds(DWORD timeoutMs) { return WaitForSingleObject(simulator.Get(), timeoutMs) == WAIT_OBJECT_0; }
};

// Answers for folders as well as files. Any failure to read the attributes counts as not there.
bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string Contents(const std::string& path)
{
    // Binary mode keeps line-end bytes as they are, so two fonts compare byte for byte. A file
    // that does not open reads as "".
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The uninstall key lives in the 64-bit view; the installer writes it there.
ARegKey OpenKey(HKEY root, const char* key)
{
    // The result code is dropped: callers ask the returned owner whether it holds a key.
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
    // Only a REG_SZ value is accepted. A missing value, another type or a text too long for the
    // buffer with its terminator all give "".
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
    // The block name is a language and code page in hex. Strings stored only under another pair
    // are not found and give "".
    const std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return "";
    // The value points into data, so it is copied out before the buffer goes. The length can count
    // the terminating null: "1.21.00" reported as 8 characters is cut to 7.
    return std::string(value, strnlen(value, length));
}

// A process started in a job of its own, run to its end.
struct AChild {
    // Declared before the process so that it is destroyed after it: the process handle goes first,
    // then the job.
    AJob job;
    AProcess process;

    // True means only that the process ended in time; the caller judges the exit code. On false,
    // code is left as it was and a time-out puts the command in error.
    bool Run(const std::string& command, DWORD timeoutMs, DWORD& code, std::string& error)
    {
        if (!StartInJob(command, job, process, error))
            return false;
        if (WaitForSingleObject(process.Process(), timeoutMs) != WAIT_OBJECT_0) {
            error = command + " did not end in time";
            return false;
        }
        // Read only after the wait has succeeded, since a process still running would report
        // STILL_ACTIVE instead of its own code.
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
        // A silent uninstall while the program runs is refused, and says so
        // in its exit code; nothing goes.
        {
            AChild uninstall;
            DWORD refused = 0;
            ASSERT_TRUE(uninstall.Run("\"" + uninstaller + "\" /S", kSetupTimeoutMs, refused, error)) << error;
            EXPECT_EQ(refused, 2u) << "the refusal is not in the exit code";
            EXPECT_TRUE(Exists(program));
            EXPECT_TRUE(Exists(uninstaller));
            EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
        }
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

    // The demo entry: the program with --demo, which brings its simulator.
    EXPECT_TRUE(Exists(folder + "\\quill24-sim.exe"));
    AShortcut demo;
    ASSERT_TRUE(ReadShortcut(StartMenuEntry("Tovex Quill24 Demo"), demo)) << StartMenuEntry("Tovex Quill24 Demo");
    EXPECT_EQ(lstrcmpiA(demo.target.c_str(), program.c_str()), 0) << demo.target;
    EXPECT_EQ(demo.arguments, "--demo");
    {
        ADemoRun run;
        run.Start(demo);
        if (HasFatalFailure())
            return;
        // It plays on a key, as with the recorder.
        ASSERT_TRUE(BringToFront(run.window));
        PressKey(VK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return run.control.Control("transport").find("state=P") != std::string::npos; },
                              10000))
            << run.control.Control("transport");

        // A second demo is a second copy: it brings the first forward and
        // starts no simulator.
        {
            AProgramProcess second;
            std::string error;
            ASSERT_TRUE(second.Start(UnservedDevicePath(), demo.target, demo.arguments, error)) << error;
            int code = 0;
            ASSERT_TRUE(second.WaitForExit(20000, code));
            EXPECT_EQ(code, -1);
            EXPECT_TRUE(SimulatorsOf(second.ProcessId()).empty());
        }

        PostMessageA(run.window, WM_CLOSE, 0, 0);
        HWND question = run.program.WaitForWindow("#32770", "Tovex", kWindowTimeoutMs);
        ASSERT_NE(question, nullptr) << "no exit question";
        PressButton(question, IDYES);
        int code = 1;
        ASSERT_TRUE(run.program.WaitForExit(20000, code));
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(run.SimulatorEnds(10000)) << "the simulator outlived the program";
    }
    {
        ADemoRun run;
        run.Start(demo);
        if (HasFatalFailure())
            return;
        run.program.Kill();
        EXPECT_TRUE(run.SimulatorEnds(10000)) << "the simulator outlived the killed program";
    }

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

TEST(Installer, DemoWithoutItsSimulatorSaysSoAndEnds)
{
    // The program alone in a folder, as a zip unpacked without the
    // simulator would leave it.
    char temp[MAX_PATH] = {};
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "q24-demo-alone-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::string program = folder + "\\quill24.exe";
    ASSERT_TRUE(CopyFileA(ProgramExecutable().c_str(), program.c_str(), FALSE));

    AProgramProcess run;
    std::string error;
    ASSERT_TRUE(run.Start(UnservedDevicePath(), program, "--demo", error)) << error;
    HWND box = run.WaitForWindow("#32770", "Tovex Quill24", kWindowTimeoutMs);
    ASSERT_NE(box, nullptr) << "no box";
    EXPECT_NE(MessageBoxText(box).find("quill24-sim.exe"), std::string::npos) << MessageBoxText(box);
    EXPECT_EQ(GetDlgItem(box, IDC_PROJECT_NAME), nullptr) << "the main window opened instead of the box";
    PressButton(box, IDOK);
    int code = 0;
    ASSERT_TRUE(run.WaitForExit(20000, code));
    EXPECT_EQ(code, -2);
    EXPECT_TRUE(SimulatorsOf(run.ProcessId()).empty());
    DeleteFileA((folder + "\\dotmatrix.ttf").c_str());
    DeleteFileA(program.c_str());
    RemoveDirectoryA(folder.c_str());
}

namespace {

// The bytes of the image of an icon group nearest to size (the group the
// system would show), from a program file.
std::string IconImage(const std::string& file, int size)
{
    const HMODULE module = LoadLibraryExA(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr)
        return "";
    LPSTR first = nullptr;
    EnumResourceNamesA(
        module, MAKEINTRESOURCEA(14),  // RT_GROUP_ICON
        [](HMODULE, LPCSTR, LPSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<LPSTR*>(found) = name;
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&first));
    std::string image;
    HRSRC group = first != nullptr ? FindResourceA(module, first, MAKEINTRESOURCEA(14)) : nullptr;
    if (group != nullptr) {
        auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
        const int id = directory != nullptr ? LookupIconIdFromDirectoryEx(directory, TRUE, size, size, 0) : 0;
        HRSRC icon = id != 0 ? FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3)) : nullptr;  // RT_ICON
        if (icon != nullptr)
            image.assign(static_cast<const char*>(LockResource(LoadResource(module, icon))), SizeofResource(module, icon));
    }
    FreeLibrary(module);
    return image;
}

// A button of a window (at any depth) showing text, or null.
HWND ButtonShowing(HWND window, const std::string& text)
{
    struct ASearch {
        std::string text;
        HWND found;
    } search{text, nullptr};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<ASearch*>(p);
            char name[16] = {};
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, "Button") != 0 || !IsWindowVisible(child) || ControlText(GetParent(child), GetDlgCtrlID(child)) != s->text)
                return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A visible top-level window with this class and title, of any process.
HWND AnyWindow(const char* className, const char* title)
{
    HWND found = FindWindowA(className, title);
    return found != nullptr && IsWindowVisible(found) ? found : nullptr;
}

}  // namespace

// Installed by hand: the installer shows the program's icon and ends on a
// page that offers to run the program, which then runs.
TEST(Installer, ShowsTheProgramsIconAndOffersToRunItAtTheEnd)
{
    const std::string setup = WindowsPathOf(Q24_SETUP_EXE);
    for (int size : {16, 32, 48}) {
        const std::string image = IconImage(ProgramExecutable(), size);
        EXPECT_FALSE(image.empty()) << size;
        EXPECT_EQ(IconImage(setup, size), image) << "the installer's icon at " << size;
    }

    ASimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(error)) << error;
    // The program the last page starts finds the simulator through this.
    SetEnvironmentVariableA("QUILL24_DEVICE", sim.Path().c_str());
    AJob job;
    AProcess installer;
    ASSERT_TRUE(StartInJob("\"" + setup + "\"", job, installer, error)) << error;
    HWND wizard = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::vector<HWND> windows = VisibleWindowsOf(installer.ProcessId(), "#32770");
            wizard = windows.empty() ? nullptr : windows.front();
            return wizard != nullptr;
        },
        kWindowTimeoutMs))
        << "no installer window";
    char caption[64] = {};
    GetWindowTextA(wizard, caption, sizeof caption);
    EXPECT_EQ(std::string(caption).rfind("Tovex Quill24 Setup", 0), 0u) << caption;
    // The folder page's Install.
    ASSERT_TRUE(WaitUntil([&] { return ControlText(wizard, IDOK) == "&Install"; }, kWindowTimeoutMs))
        << ControlText(wizard, IDOK);
    ASSERT_TRUE(BringToFront(wizard));
    ClickControl(wizard, IDOK);
    HWND run = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (run = ButtonShowing(wizard, "Run Tovex Quill24")) != nullptr; },
                          kSetupTimeoutMs))
        << "the last page offers no run";
    EXPECT_EQ(SendMessageA(run, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(ControlText(wizard, IDOK), "&Finish");
    ClickControl(wizard, IDOK);

    HWND program = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (program = AnyWindow("#32770", "Tovex Quill24")) != nullptr; },
                          kWindowTimeoutMs))
        << "the program did not start";
    EXPECT_EQ(WaitForText(program, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
    DWORD programId = 0;
    GetWindowThreadProcessId(program, &programId);
    const AKernelHandle running(OpenProcess(SYNCHRONIZE, FALSE, programId));
    PostMessageA(program, WM_CLOSE, 0, 0);
    HWND question = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (question = AnyWindow("#32770", "Tovex")) != nullptr; }, kWindowTimeoutMs));
    PressButton(question, IDYES);
    EXPECT_EQ(WaitForSingleObject(running.Get(), 20000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(installer.Process(), kSetupTimeoutMs), WAIT_OBJECT_0);

    // Leave the prefix as it was.
    const std::string folder = InstallFolder();
    AChild uninstall;
    DWORD code = 1;
    ASSERT_TRUE(uninstall.Run("\"" + folder + "\\uninstall.exe\" /S", kSetupTimeoutMs, code, error)) << error;
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(folder); }, kSetupTimeoutMs));
}
