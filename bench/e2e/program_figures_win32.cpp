// Figures of the running program under Wine, against quill24-sim.exe: the
// time from start to the first connected status strip, the CPU it uses
// while connected and idle, and its peak working set; then the same rest
// of a bare Win32 window (bench/e2e/bare_window_win32.cpp) in the same
// Wine, the peer the figures are read beside. It reports figures and never
// fails on them.
//
//   cmake --build <windows tree> --target program_figures
//   bench/e2e/program_figures.sh <windows tree> [ZOOM...]
// The rest is measured once per stored zoom given ("default": no stored
// zoom), each with a program started afresh; the zoom stored before the
// run is put back at the end.
// Wine does not report another process's CPU times; the script reads them
// (and the peak resident size) from Linux while this program waits.

#include "e2e/program_process_win32.h"
#include "support/child_process_win32.h"
#include "support/sim_process_win32.h"
#include "win32_owners.h"
#include "resource_ids.h"

#include <psapi.h>

#include <cstdlib>

#include <cstdio>
#include <functional>
#include <vector>
#include <optional>
#include <string>

namespace {

double Seconds(const FILETIME& t)
{
    ULARGE_INTEGER v;
    v.LowPart = t.dwLowDateTime;
    v.HighPart = t.dwHighDateTime;
    return static_cast<double>(v.QuadPart) / 1e7;
}

void PrintPeakWorkingSet(DWORD processId, const char* what)
{
    const AKernelHandle opened(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (opened.Get() != nullptr && GetProcessMemoryInfo(opened.Get(), &memory, sizeof memory))
        std::printf("peak working set, %s: %.1f MB\n", what, memory.PeakWorkingSetSize / (1024.0 * 1024.0));
    else
        std::printf("peak working set, %s: not reported by this system\n", what);
}

// The text of a black-on-light-grey line is on the screen in `area`: most
// of it the grey, and enough black for letters (the X server's pixels, so
// what is drawn but not yet shown does not count).
bool TextPainted(const RECT& area)
{
    const std::vector<COLORREF> pixels = ScreenPixels(area);
    if (pixels.empty())
        return false;
    size_t grey = 0, black = 0;
    for (COLORREF c : pixels) {
        grey += c == RGB(192, 192, 192) ? 1 : 0;
        black += c == RGB(0, 0, 0) ? 1 : 0;
    }
    return grey * 2 > pixels.size() && black >= 8;
}

double MillisecondsSince(const LARGE_INTEGER& from)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Milliseconds from the start of `executable` to its line of text painted
// in the rectangle `where` gives for its window (negative when it never
// came): the program's project name, a bare window's line. For the
// program also when the text was set.
struct AStartFigure {
    double windowMs = -1;
    double textSetMs = -1;
    double paintedMs = -1;
};
AStartFigure StartFigure(const std::string& device, const std::string& executable, const char* windowClass,
                         const char* title, const std::function<RECT(HWND)>& where, bool program)
{
    AStartFigure figure;
    LARGE_INTEGER started;
    QueryPerformanceCounter(&started);
    AProgramProcess process;
    std::string error;
    if (!process.Start(device, executable, error))
        return figure;
    HWND window = nullptr;
    const DWORD limit = GetTickCount() + 20000;
    while (window == nullptr && GetTickCount() < limit)
        window = process.FindTopWindow(windowClass, title);
    if (window == nullptr)
        return figure;
    figure.windowMs = MillisecondsSince(started);
    while (GetTickCount() < limit) {
        if (program && figure.textSetMs < 0 && ControlText(window, IDC_PROJECT_NAME) == "Demo Session")
            figure.textSetMs = MillisecondsSince(started);
        if ((!program || figure.textSetMs >= 0) && TextPainted(where(window))) {
            figure.paintedMs = MillisecondsSince(started);
            break;
        }
    }
    return figure;
}

const char* const kSettingsKey = "Software\\Brel\\Tovex Quill24";

// The stored "Zoom" value of the program's settings, if any.
std::optional<DWORD> StoredZoom()
{
    DWORD value = 0;
    DWORD size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, "Zoom", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void StoreZoom(const std::optional<DWORD>& zoom)
{
    if (zoom) {
        const DWORD value = *zoom;
        RegSetKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "Zoom", REG_DWORD, &value, sizeof value);
    } else {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kSettingsKey, "Zoom");
    }
}

// "default" is no stored zoom; otherwise a zoom step (negative for the
// closer ones).
bool ParseZoom(const char* text, std::optional<DWORD>& zoom)
{
    if (std::string(text) == "default") {
        zoom.reset();
        return true;
    }
    char* end = nullptr;
    const long step = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || step < -6 || step > 14)
        return false;
    zoom = static_cast<DWORD>(step);
    return true;
}

std::string ZoomName(const std::optional<DWORD>& zoom)
{
    return zoom ? std::to_string(static_cast<long>(static_cast<int32_t>(*zoom))) : std::string("default");
}

// Whether a simulator log answer ("ok N | #1 t=.. 0x79 ... | ...") holds
// requests other than the status and meter polls.
bool OnlyPolls(const std::string& log)
{
    for (size_t at = log.find(" | "); at != std::string::npos; at = log.find(" | ", at + 3)) {
        const size_t opcode = log.find(" 0x", at + 3);
        const size_t next = log.find(" | ", at + 3);
        if (opcode == std::string::npos || (next != std::string::npos && opcode > next))
            continue;  // no request
        const std::string code = log.substr(opcode + 1, 4);
        if (code != "0x79" && code != "0x4A")
            return false;
    }
    return true;
}

// Waits (up to 60 s) for the program to settle after its start: a whole
// second in which it sent the simulator nothing but its polls (the reads
// after the connection and the overview fetch are done). The milliseconds
// it took, or -1 when it never settled.
double WaitUntilSettled(ASimProcess& sim)
{
    LARGE_INTEGER from;
    QueryPerformanceCounter(&from);
    for (int second = 0; second < 60; ++second) {
        sim.Control("log clear");
        Sleep(1000);
        if (OnlyPolls(sim.Control("log")))
            return MillisecondsSince(from) - 1000;
    }
    return -1;
}

bool CpuSeconds(HANDLE process, double& seconds)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
        return false;
    seconds = Seconds(kernel) + Seconds(user);
    return true;
}

// The program started against the simulator with `zoom` stored, connected,
// settled and then at rest for 12 s (the script samples 10 s of it from
// Linux).
bool MeasureRest(ASimProcess& sim, const std::optional<DWORD>& zoom)
{
    StoreZoom(zoom);
    std::string error;
    LARGE_INTEGER frequency, started, connected;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&started);
    AProgramProcess program;
    if (!program.Start(sim.Path(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    HWND window = program.WaitForWindow("#32770", "Tovex Quill24", 20000);
    // The project name arrives with the first settings read after the
    // connection; the window paints it at once.
    const bool shown = window != nullptr && WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 20000) == "Demo Session";
    QueryPerformanceCounter(&connected);
    if (!shown) {
        std::fprintf(stderr, "the program did not show the demo project\n");
        return false;
    }
    const std::string name = ZoomName(zoom);
    std::printf("start to first connected status strip (zoom %s): %.0f ms\n", name.c_str(),
                1000.0 * static_cast<double>(connected.QuadPart - started.QuadPart) /
                    static_cast<double>(frequency.QuadPart));

    const AKernelHandle opened(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, program.ProcessId()));
    const HANDLE process = opened.Get();
    // At rest is after the start: the start-up box has closed, the reads
    // after the connection and the overview fetch are done. The script
    // samples the first 2 s of the fetch.
    std::printf("measuring the fetch at zoom %s for 2 s\n", name.c_str());
    std::fflush(stdout);
    Sleep(2500);
    const double settledMs = WaitUntilSettled(sim);
    if (settledMs < 0)
        std::printf("settled at zoom %s: not within 60 s (measured all the same)\n", name.c_str());
    else
        std::printf("settled at zoom %s (no requests but the polls for 1 s): %.0f ms after the project name\n",
                    name.c_str(), settledMs + 2500);
    std::printf("measuring idle at zoom %s for 12 s\n", name.c_str());
    std::fflush(stdout);
    double before = 0, after = 0;
    const DWORD t0 = GetTickCount();
    const bool timesBefore = CpuSeconds(process, before);
    Sleep(12000);
    const bool timesAfter = CpuSeconds(process, after);
    const DWORD elapsed = GetTickCount() - t0;
    if (timesBefore && timesAfter && elapsed > 0)
        std::printf("CPU while connected and idle at zoom %s: %.2f %% of one core (%.3f s in %.1f s)\n",
                    name.c_str(), 100.0 * (after - before) / (elapsed / 1000.0), after - before, elapsed / 1000.0);
    else
        std::printf("CPU while connected and idle at zoom %s: not reported by this system\n", name.c_str());
    PrintPeakWorkingSet(program.ProcessId(), ("the program at zoom " + name).c_str());
    // The program goes (killed as it leaves scope) before the next one or
    // the bare window comes, so that the Wine server serves one at a time.
    return true;
}

}  // namespace

// Arguments: the stored zooms to measure the rest at ("default" when none
// is given).
int main(int argc, char** argv)
{
    std::vector<std::optional<DWORD>> zooms;
    for (int i = 1; i < argc; ++i) {
        std::optional<DWORD> zoom;
        if (!ParseZoom(argv[i], zoom)) {
            std::fprintf(stderr, "not a zoom step (-6 .. 14 or default): %s\n", argv[i]);
            return 2;
        }
        zooms.push_back(zoom);
    }
    if (zooms.empty())
        zooms.push_back(std::nullopt);
    const std::optional<DWORD> storedBefore = StoredZoom();

    ASimProcess sim;
    std::string error;
    if (!sim.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Start-up, three times each: the program to its project name painted,
    // a bare window to its first line painted; at the first zoom given.
    StoreZoom(zooms.front());
    const auto projectName = [](HWND window) {
        RECT r = {};
        GetWindowRect(GetDlgItem(window, IDC_PROJECT_NAME), &r);
        return r;
    };
    const auto bareLine = [](HWND window) {
        POINT at{20, 20};  // where bare_window_win32.cpp writes its line
        ClientToScreen(window, &at);
        return RECT{at.x, at.y, at.x + 60, at.y + 12};
    };
    for (int i = 0; i < 3; ++i) {
        const AStartFigure p = StartFigure(sim.Path(), ProgramExecutable(), "#32770", "Tovex Quill24", projectName, true);
        std::printf("start-up, the program: window at %.0f ms, project name set at %.0f ms, painted at %.0f ms\n",
                    p.windowMs, p.textSetMs, p.paintedMs);
        const AStartFigure b =
            StartFigure(sim.Path(), WindowsPathOf(Q24_BARE_WINDOW_EXE), "BareWindow", "Bare Window", bareLine, false);
        std::printf("start-up, a bare window: window at %.0f ms, its line painted at %.0f ms\n", b.windowMs,
                    b.paintedMs);
    }
    std::printf("aim for start-up: the project name painted within 100 ms of the bare window's line\n");

    for (const std::optional<DWORD>& zoom : zooms) {
        if (!MeasureRest(sim, zoom)) {
            StoreZoom(storedBefore);
            return 1;
        }
    }
    StoreZoom(storedBefore);

    AProgramProcess bare;
    if (!bare.Start(sim.Path(), WindowsPathOf(Q24_BARE_WINDOW_EXE), error) ||
        bare.WaitForWindow("BareWindow", "Bare Window", 20000) == nullptr) {
        std::fprintf(stderr, "no bare window: %s\n", error.c_str());
        return 1;
    }
    Sleep(3000);
    std::printf("measuring bare window for 12 s\n");
    std::fflush(stdout);
    Sleep(12000);
    PrintPeakWorkingSet(bare.ProcessId(), "a bare window");
    return 0;
}
