#pragma once
// Test helpers that start the programs under test: each child sits in a job
// that ends it with the test process, so a crashed test leaves nothing
// running.

#include <windows.h>

#include <string>
#include <vector>

// A Unix build path as Windows sees it under Wine (drive Z:).
inline std::string WindowsPathOf(const std::string& built)
{
    if (built.empty() || built[0] != '/')
        return built;
    std::string path = built;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::string windows("Z:");
    windows += path;
    return windows;
}

// Starts `command` inside a new kill-on-close job. On success `job` and
// `process` are the caller's to close; on failure `error` says why.
inline bool StartInJob(const std::string& command, HANDLE& job, HANDLE& process, DWORD& processId,
                       std::string& error)
{
    job = CreateJobObjectA(nullptr, nullptr);
    if (job != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    std::vector<char> line(command.begin(), command.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                        &info)) {
        error = "cannot start " + command + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    if (job != nullptr)
        AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
    CloseHandle(info.hThread);
    process = info.hProcess;
    processId = info.dwProcessId;
    return true;
}
