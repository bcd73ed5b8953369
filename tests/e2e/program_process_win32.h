#pragma once
// quill24.exe started by a test, pointed at a device path, and what a test
// reads of it from outside: its windows, their texts, its message boxes.

#include "win32_owners.h"

#include <windows.h>

#include <string>
#include <vector>

class AProgramProcess {
public:
    AProgramProcess() = default;
    ~AProgramProcess();  // kills a program still running
    AProgramProcess(const AProgramProcess&) = delete;
    AProgramProcess& operator=(const AProgramProcess&) = delete;

    // Starts the program (the build's, unless told) with QUILL24_DEVICE =
    // device.
    bool Start(const std::string& device, std::string& error);
    bool Start(const std::string& device, const std::string& executable, std::string& error);
    // The same with arguments after the program's name.
    bool Start(const std::string& device, const std::string& executable, const std::string& arguments,
               std::string& error);
    // Ends the program at once, as the task manager would.
    void Kill();
    // Waits for the exit; true with the code when it ended in time.
    bool WaitForExit(DWORD timeoutMs, int& code);
    bool Running() const;
    DWORD ProcessId() const { return process_.ProcessId(); }

    // A visible top-level window of this process with the class and title
    // given (null matches any), waited for up to timeoutMs.
    HWND WaitForWindow(const char* className, const char* title, DWORD timeoutMs) const;
    HWND FindTopWindow(const char* className, const char* title) const;

private:
    AProcess process_;
    AJob job_;
};

// The program's path as Windows sees it.
std::string ProgramExecutable();
// The program's folder (where it writes its font).
std::string ProgramFolder();

// The text of a control of another process's window ("" when missing).
std::string ControlText(HWND window, int id);
// Waits until a control shows `expected`; the last text seen otherwise.
std::string WaitForText(HWND window, int id, const std::string& expected, DWORD timeoutMs);

// The message box text (static 0xFFFF) and a button press.
std::string MessageBoxText(HWND box);
void PressButton(HWND box, int button);
// Closes the program's window as the system would (WM_CLOSE), answers the
// exit question Yes, and waits for the program to end: true when it ended
// within `timeoutMs`, with its exit code in `code`.
bool CloseAnsweringYes(AProgramProcess& program, HWND window, DWORD timeoutMs, int& code);

// The screen into a 24-bit .bmp file.
bool SaveScreenshot(const std::string& path);
// The colours of a rectangle of the screen, row by row from its top left;
// empty when it cannot be read.
std::vector<COLORREF> ScreenPixels(const RECT& area);
// The colours of a bitmap selected into no DC, the same way.
std::vector<COLORREF> BitmapPixels(HDC dc, HBITMAP bitmap, int width, int height);
// One pixel of the screen; CLR_INVALID when it cannot be read.
COLORREF ScreenPixel(int x, int y);

// A pipe path nobody serves.
std::string UnservedDevicePath();
