/*
 * Runs the simulator as a child process in a job and talks to it over a control pipe named after
 * its device path. Starting polls until that pipe answers a ping; each later line opens the pipe
 * if needed, writes one message and reads one back. Quitting releases the process, pipe and job,
 * so the object can start or attach again.
 */
#include "support/sim_process_win32.h"

#include "support/child_process_win32.h"

#include <atomic>
#include <cstdio>
#include <vector>

#ifndef Q24_SIM_EXE
#error "Q24_SIM_EXE names quill24-sim.exe"
#endif

std::string SimulatorExecutable()
{
    return WindowsPathOf(Q24_SIM_EXE);
}

static std::string UniquePath()
{
    // Keeps paths apart within one process even when two are made in the same tick.
    static std::atomic<int> counter{0};
    char path[96];
    snprintf(path, sizeof path, "\\\\.\\pipe\\q24sim-%lu-%lu-%d", GetCurrentProcessId(), GetTickCount(), ++counter);
    return path;
}

ASimProcess::~ASimProcess()
{
    Quit();
}

bool ASimProcess::Start(std::string& error)
{
    return Start(UniquePath(), error);
}

bool ASimProcess::Start(const std::string& path, std::string& error)
{
    path_ = path;
    std::string command = "\"";
    command += SimulatorExecutable();
    command += "\" --quiet ";
    command += path_;
    if (!StartInJob(command, job_, process_, error))
        return false;

    // 500 rounds of 20 ms make up the 10 s; checking the process first reports an early exit
    // without waiting them out.
    for (int i = 0; i < 500; ++i) {
        if (WaitForSingleObject(process_.Process(), 0) == WAIT_OBJECT_0) {
            error = "the simulator ended at start";
            return false;
        }
        if (OpenControl() && Control("ping") == "ok")
            return true;
        Sleep(20);
    }
    error = "the simulator's control pipe did not answer within 10 s";
    return false;
}

bool ASimProcess::Attach(const std::string& path)
{
    // Without this, OpenControl would keep a pipe still open on the old path.
    Quit();
    path_ = path;
    return OpenControl();
}

bool ASimProcess::OpenControl()
{
    if (control_)
        return true;
    const std::string name = path_ + "\\CONTROL";
    control_.Reset(CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!control_)
        return false;
    // A client handle starts in byte mode; Control needs message mode to see where an answer ends.
    DWORD mode = PIPE_READMODE_MESSAGE;
    SetNamedPipeHandleState(control_.Get(), &mode, nullptr, nullptr);
    return true;
}

std::string ASimProcess::Control(const std::string& line)
{
    if (!OpenControl())
        return "";
    DWORD n = 0;
    if (!WriteFile(control_.Get(), line.data(), DWORD(line.size()), &n, nullptr) || n != line.size())
        return "";
    std::string answer;
    char chunk[4096];
    for (;;) {
        n = 0;
        const BOOL done = ReadFile(control_.Get(), chunk, sizeof chunk, &n, nullptr);
        // Appended before the result is checked, since ERROR_MORE_DATA still delivers bytes: a
        // 10000-byte answer arrives as 4096, 4096 and 1808.
        answer.append(chunk, n);
        if (done)
            break;
        if (GetLastError() != ERROR_MORE_DATA)
            return "";
    }
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    return answer;
}

bool ASimProcess::Quit()
{
    // Stays false when no process is held, as after Attach.
    bool clean = false;
    if (process_) {
        if (WaitForSingleObject(process_.Process(), 0) != WAIT_OBJECT_0)
            Control("quit");
        if (WaitForSingleObject(process_.Process(), 10000) == WAIT_OBJECT_0) {
            DWORD code = 1;
            GetExitCodeProcess(process_.Process(), &code);
            clean = code == 0;
        } else {
            TerminateProcess(process_.Process(), 1);
            // Termination is asynchronous, so its end is awaited too.
            WaitForSingleObject(process_.Process(), 5000);
        }
        process_.Reset();
    }
    control_.Reset();
    job_.Reset();
    return clean;
}
