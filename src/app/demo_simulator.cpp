/*
 * Starts the bundled simulator as a child process and reports success only once its control pipe
 * can be reached. Start builds the executable's path from the running program's folder, derives
 * the device path from the process id and hands it to the child on its command line, so both sides
 * use the same pipe names. The child is created suspended, placed in a kill-on-close job and only
 * then resumed. WaitUntilServed then polls for the pipe, whose name it builds from path_, so that
 * must be set first. Failures return false with a sentence for the user in error.
 */
#include "demo_simulator.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A simulator that has not served its pipes by then will not.
constexpr DWORD kServeTimeoutMs = 20000;
constexpr DWORD kPollMs = 20;

std::string ProgramFolder()
{
    std::vector<char> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return "";
        // GetModuleFileNameA cuts a path that does not fit and returns the buffer size, so only a
        // result below that size is complete. Otherwise the buffer doubles, from 260 to 520 and so
        // on, and the call is repeated.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::string folder(path.begin(), path.end());
    const size_t slash = folder.find_last_of("\\/");
    folder.erase(slash == std::string::npos ? 0 : slash);
    return folder;
}

std::string WithError(const std::string& text, DWORD error)
{
    return text + " (error " + std::to_string(error) + ").";
}

}  // namespace

// Compares whole words split at blanks and tabs, case-sensitively: "--demo" matches, "--demo2"
// fails on its length of 7 against 6, and a quote counts as part of its word.
bool HasDemoSwitch(const char* commandLine)
{
    if (commandLine == nullptr)
        return false;
    const size_t length = std::strlen(kDemoSwitch);
    for (const char* at = commandLine; *at != '\0';) {
        while (*at == ' ' || *at == '\t')
            ++at;
        const char* end = at;
        while (*end != '\0' && *end != ' ' && *end != '\t')
            ++end;
        if (static_cast<size_t>(end - at) == length && std::strncmp(at, kDemoSwitch, length) == 0)
            return true;
        at = end;
    }
    return false;
}

std::string DemoDevicePath(DWORD processId)
{
    char path[64];
    std::snprintf(path, sizeof path, "\\\\.\\pipe\\quill24-demo-%lu", static_cast<unsigned long>(processId));
    return path;
}

bool ADemoSimulator::Start(std::string& error)
{
    const std::string executable = ProgramFolder() + "\\" + kSimulatorFile;
    if (GetFileAttributesA(executable.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "The demo needs " + executable + ", which is not there.";
        return false;
    }
    path_ = DemoDevicePath(GetCurrentProcessId());

    // Without the job the simulator could outlive a program that is killed.
    job_.Reset(CreateJobObjectA(nullptr, nullptr));
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!job_ || !SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
        error = WithError("The demo's simulator cannot be tied to the program", GetLastError());
        return false;
    }

    std::string command = "\"" + executable + "\" --quiet " + path_;
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Suspended until it is in the job, so no moment of it runs outside.
    if (!CreateProcessA(executable.c_str(), line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                        nullptr, nullptr, &startup, process_.Receive())) {
        error = WithError("The demo's simulator " + executable + " does not start", GetLastError());
        return false;
    }
    if (!AssignProcessToJobObject(job_.Get(), process_.Process())) {
        // Read before TerminateProcess, which may overwrite the thread's last error. The child is
        // still suspended and outside the job here, so closing the job would not end it.
        const DWORD failure = GetLastError();
        TerminateProcess(process_.Process(), 1);
        error = WithError("The demo's simulator cannot be tied to the program", failure);
        return false;
    }
    ResumeThread(process_.Thread());
    process_.CloseThread();
    return WaitUntilServed(error);
}

bool ADemoSimulator::WaitUntilServed(std::string& error)
{
    // The simulator creates its control pipe after the two data pipes:
    // once it can be waited for, the link finds both.
    const std::string control = path_ + "\\CONTROL";
    const ULONGLONG deadline = GetTickCount64() + kServeTimeoutMs;
    for (;;) {
        // Fails at once while the pipe does not exist, so the wait on the process below sets the
        // polling pace. That wait also notices an early exit without sitting out the 20 seconds.
        if (WaitNamedPipeA(control.c_str(), 1))
            return true;
        if (WaitForSingleObject(process_.Process(), kPollMs) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process_.Process(), &code);
            error = "The demo's simulator ended at its start (exit code " + std::to_string(code) + ").";
            return false;
        }
        if (GetTickCount64() >= deadline) {
            error = "The demo's simulator did not serve " + path_ + " in time.";
            return false;
        }
    }
}
