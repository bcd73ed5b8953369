#pragma once
// The debug trace of other processes, read as a system debug monitor does:
// OutputDebugString hands each line, with the writer's process id, to
// whoever owns the shared "DBWIN_BUFFER" and its two events (Wine does the
// same as Windows when no debugger is attached). One monitor per Wine
// prefix at a time; the writers wait for the monitor to take each line.

#include "win32_owners.h"

#include <windows.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ADebugTraceMonitor {
public:
    ADebugTraceMonitor() = default;
    ~ADebugTraceMonitor();
    ADebugTraceMonitor(const ADebugTraceMonitor&) = delete;
    ADebugTraceMonitor& operator=(const ADebugTraceMonitor&) = delete;

    // Creates the buffer and events and starts taking lines; false (with
    // the reason) when another monitor holds them.
    bool Start(std::string& error);

    // The lines written so far by one process, in order.
    std::vector<std::string> Lines(DWORD processId) const;
    // Waits until a line of that process satisfies `match`; the line, or
    // "" when none came in time.
    std::string WaitForLine(DWORD processId, const std::function<bool(const std::string&)>& match,
                            DWORD timeoutMs) const;

private:
    void Run();

    AKernelHandle mapping_;
    AKernelHandle bufferReady_;
    AKernelHandle dataReady_;
    AKernelHandle stop_;
    void* view_ = nullptr;
    std::thread reader_;
    mutable std::mutex lock_;
    std::vector<std::pair<DWORD, std::string>> lines_;
};
