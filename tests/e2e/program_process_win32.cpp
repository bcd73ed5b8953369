/*
 * Starts the program in a job with its device path in the environment, then watches and drives it
 * from outside through window enumeration, messages and screen copies. The shorter Start overloads
 * end in the longest one, which fills the process and job; waiting, killing and window searches
 * then work on that process. Waits for windows and texts poll every 20 ms. ScreenPixel goes
 * through ScreenPixels, which copies the screen into a bitmap and hands it to BitmapPixels.
 */
#include "e2e/program_process_win32.h"

#include "support/child_process_win32.h"

#include <atomic>
#include <cstdio>
#include <vector>

#ifndef Q24_PROGRAM_EXE
#error "Q24_PROGRAM_EXE names quill24.exe"
#endif

namespace {

struct AFindRequest {
    DWORD processId;
    const char* className;
    const char* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context)
{
    auto* request = reinterpret_cast<AFindRequest*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != request->processId || !IsWindowVisible(window))
        return TRUE;
    // Both comparisons are case-sensitive and see at most 255 characters, so a longer title is cut
    // and does not match.
    char text[256] = {};
    if (request->className != nullptr) {
        GetClassNameA(window, text, sizeof text);
        if (std::string(text) != request->className)
            return TRUE;
    }
    if (request->title != nullptr) {
        GetWindowTextA(window, text, sizeof text);
        if (std::string(text) != request->title)
            return TRUE;
    }
    // FALSE ends the enumeration at the first match; without one, found keeps the null it was
    // given.
    request->found = window;
    return FALSE;
}

}  // namespace

std::string ProgramExecutable()
{
    return WindowsPathOf(Q24_PROGRAM_EXE);
}

std::string ProgramFolder()
{
    const std::string exe = ProgramExecutable();
    // Drops the last backslash too; a path without one comes back whole.
    return exe.substr(0, exe.find_last_of('\\'));
}

AProgramProcess::~AProgramProcess()
{
    Kill();
}

void AProgramProcess::Kill()
{
    // The zero timeout only asks whether the process has ended, so a finished one is left alone.
    // TerminateProcess returns before the process is gone, hence the second wait of up to 5
    // seconds.
    if (process_ && WaitForSingleObject(process_.Process(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_.Process(), 1);
        WaitForSingleObject(process_.Process(), 5000);
    }
}

bool AProgramProcess::Start(const std::string& device, std::string& error)
{
    return Start(device, ProgramExecutable(), error);
}

bool AProgramProcess::Start(const std::string& device, const std::string& executable, std::string& error)
{
    return Start(device, executable, "", error);
}

bool AProgramProcess::Start(const std::string& device, const std::string& executable, const std::string& arguments,
                            std::string& error)
{
    // Changes the test's own environment, where the value stays until the next Start. It has to
    // come before StartInJob, since a child inherits the environment as it is at creation.
    SetEnvironmentVariableA("QUILL24_DEVICE", device.c_str());
    // The quotes keep a path with spaces together as the program's name; the arguments go in as
    // given, so the caller quotes those.
    std::string command("\"");
    command += executable;
    command += '"';
    if (!arguments.empty())
        command += " " + arguments;
    return StartInJob(command, job_, process_, error);
}

bool AProgramProcess::WaitForExit(DWORD timeoutMs, int& code)
{
    // On false, code is left untouched.
    if (!process_ || WaitForSingleObject(process_.Process(), timeoutMs) != WAIT_OBJECT_0)
        return false;
    DWORD exit = 0;
    GetExitCodeProcess(process_.Process(), &exit);
    code = static_cast<int>(exit);
    return true;
}

bool AProgramProcess::Running() const
{
    return process_ && WaitForSingleObject(process_.Process(), 0) == WAIT_TIMEOUT;
}

HWND AProgramProcess::FindTopWindow(const char* className, const char* title) const
{
    AFindRequest request{process_.ProcessId(), className, title, nullptr};
    EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&request));
    return request.found;
}

HWND AProgramProcess::WaitForWindow(const char* className, const char* title, DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = FindTopWindow(className, title))
            return found;
        // The search runs before this check, so a timeout of 0 still looks once, and a program
        // that has ended cuts the wait short. Unsigned subtraction survives the tick count's wrap:
        // from 0xFFFFFFF0 to 0x10 is 32 ms.
        if (GetTickCount() - start >= timeoutMs || !Running())
            return nullptr;
        Sleep(20);
    }
}

std::string ControlText(HWND window, int id)
{
    char text[512] = {};
    HWND control = GetDlgItem(window, id);
    if (control == nullptr)
        return "";
    // GetWindowText cannot read a control in another process, but a sent WM_GETTEXT can. A hung
    // program costs at most about 2 seconds.
    SendMessageTimeoutA(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                        nullptr);
    return text;
}

std::string WaitForText(HWND window, int id, const std::string& expected, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    std::string seen;
    while ((seen = ControlText(window, id)) != expected && GetTickCount() - start < timeoutMs)
        Sleep(20);
    return seen;
}

std::string MessageBoxText(HWND box)
{
    return ControlText(box, 0xFFFF);
}

void PressButton(HWND box, int button)
{
    // Posted rather than sent, so the test does not block while the program handles the click.
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
}

bool CloseAnsweringYes(AProgramProcess& program, HWND window, DWORD timeoutMs, int& code)
{
    PostMessageA(window, WM_CLOSE, 0, 0);
    // The timeout applies to the box and to the exit separately, so the call can take about twice
    // timeoutMs. If no box comes, the exit is still awaited.
    if (HWND box = program.WaitForWindow("#32770", "Tovex", timeoutMs))
        PressButton(box, IDYES);
    return program.WaitForExit(timeoutMs, code);
}

bool SaveScreenshot(const std::string& path)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const AWindowDC screen(nullptr);
    const AMemoryDC memory(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as a .bmp file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const ABitmap picture(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bool ok = false;
    if (picture) {
        {
            const ASelectedObject selected(memory.Get(), picture.Get());
            BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), 0, 0, SRCCOPY);
        }
        // Rows in a .bmp are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, stored
        // as 16.
        const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        const DWORD size = stride * static_cast<DWORD>(height);
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + size;
        if (FILE* out = std::fopen(path.c_str(), "wb")) {
            ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
                 std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                 std::fwrite(bits, size, 1, out) == 1;
            std::fclose(out);
        }
    }
    return ok;
}

std::vector<COLORREF> BitmapPixels(HDC dc, HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<uint32_t> bits(static_cast<size_t>(width) * height);
    // Anything short of all the rows counts as failure, so callers get the full picture or an
    // empty vector.
    if (GetDIBits(dc, bitmap, 0, height, bits.data(), &info, DIB_RGB_COLORS) != height)
        return {};
    std::vector<COLORREF> pixels;
    pixels.reserve(bits.size());
    // A 32-bit DIB pixel holds red in the higher byte, a COLORREF in the lowest: 0x00112233
    // becomes 0x00332211.
    for (uint32_t p : bits)
        pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    return pixels;
}

std::vector<COLORREF> ScreenPixels(const RECT& area)
{
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return {};
    const AWindowDC screen(nullptr);
    const AMemoryDC memory(CreateCompatibleDC(screen.Get()));
    const ABitmap copy(CreateCompatibleBitmap(screen.Get(), width, height));
    {
        // The selection is confined to this block because GetDIBits needs a bitmap that is
        // selected into no DC.
        const ASelectedObject into(memory.Get(), copy.Get());
        BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY);
    }
    return BitmapPixels(memory.Get(), copy.Get(), width, height);
}

COLORREF ScreenPixel(int x, int y)
{
    const std::vector<COLORREF> pixel = ScreenPixels(RECT{x, y, x + 1, y + 1});
    return pixel.empty() ? CLR_INVALID : pixel.front();
}

std::string UnservedDevicePath()
{
    static std::atomic<int> counter{0};
    char path[96];
    // The process id separates test processes running at once, and the counter separates calls
    // within one process that fall on the same tick.
    std::snprintf(path, sizeof path, "\\\\.\\pipe\\q24-nobody-%lu-%lu-%d", GetCurrentProcessId(), GetTickCount(),
                  ++counter);
    return path;
}
