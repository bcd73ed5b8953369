#pragma once
// Test helpers that start the programs under test: each child sits in a job
// that ends it with the test process, so a crashed test leaves nothing
// running.

#include "win32_owners.h"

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

// Starts `command` inside a new kill-on-close job, which the caller keeps for
// as long as the child may run. On failure `error` says why.
inline bool StartInJob(const std::string& command, AJob& job, AProcess& process, std::string& error)
{
    job.Reset(CreateJobObjectA(nullptr, nullptr));
    if (job) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    // Wine answers ERROR_INTERNAL_ERROR when the new process died before its
    // start had finished (its loader failed, seen once on a loaded machine);
    // that says nothing about the program, so such a start is tried again.
    const int attempts = 3;
    for (int attempt = 1;; ++attempt) {
        std::vector<char> line(command.begin(), command.end());
        line.push_back('\0');
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                           process.Receive()))
            break;
        const DWORD failure = GetLastError();
        if (failure != ERROR_INTERNAL_ERROR || attempt == attempts) {
            error = "cannot start " + command + " (error " + std::to_string(failure) + ", attempt " +
                    std::to_string(attempt) + ")";
            return false;
        }
        Sleep(100 * attempt);
    }
    if (job)
        AssignProcessToJobObject(job.Get(), process.Process());
    ResumeThread(process.Thread());
    process.CloseThread();
    return true;
}
