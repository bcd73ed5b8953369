/*
 * Collects what other processes write with OutputDebugString. Start claims the named buffer and
 * launches a thread in Run, which copies each line into lines_ under lock_. Lines and WaitForLine
 * read that growing list from the caller's thread.
 */
#include "e2e/debug_trace_win32.h"

#include <cstring>

namespace {
constexpr DWORD kBufferSize = 4096;  // a process id, then the line
constexpr DWORD kTakeOverMs = 5000;
}  // namespace

ADebugTraceMonitor::~ADebugTraceMonitor()
{
    // The thread reads view_, so it must end before the view is unmapped.
    if (reader_.joinable()) {
        SetEvent(stop_.Get());
        reader_.join();
    }
    if (view_ != nullptr)
        UnmapViewOfFile(view_);
}

bool ADebugTraceMonitor::Start(std::string& error)
{
    // A writer that has just ended may still hold the last monitor's
    // buffer for a moment.
    const DWORD start = GetTickCount();
    for (;;) {
        mapping_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize, "DBWIN_BUFFER"));
        // Creation also succeeds on an existing name, and only the last error tells them apart.
        if (mapping_ && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
        mapping_.Reset();
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFF00 to 0x100 is 512 ms.
        if (GetTickCount() - start > kTakeOverMs) {
            error = "another debug monitor holds DBWIN_BUFFER";
            return false;
        }
        Sleep(50);
    }
    view_ = MapViewOfFile(mapping_.Get(), FILE_MAP_READ, 0, 0, kBufferSize);
    bufferReady_.Reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_BUFFER_READY"));
    dataReady_.Reset(CreateEventA(nullptr, FALSE, FALSE, "DBWIN_DATA_READY"));
    stop_.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (view_ == nullptr || !bufferReady_ || !dataReady_ || !stop_) {
        error = "cannot create the debug monitor's buffer and events";
        return false;
    }
    reader_ = std::thread([this] { Run(); });
    return true;
}

void ADebugTraceMonitor::Run()
{
    // With both signalled the lower index is reported, so stopping wins over waiting data.
    const HANDLE handles[2] = {stop_.Get(), dataReady_.Get()};
    SetEvent(bufferReady_.Get());
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        const auto* bytes = static_cast<const char*>(view_);
        DWORD pid = 0;
        std::memcpy(&pid, bytes, sizeof pid);
        const char* text = bytes + sizeof pid;
        // Without a terminator the line ends at 4092 bytes.
        std::string line(text, strnlen(text, kBufferSize - sizeof pid));
        {
            std::lock_guard<std::mutex> guard(lock_);
            lines_.emplace_back(pid, std::move(line));
        }
        // Only now, with the line copied, may the next writer overwrite the buffer.
        SetEvent(bufferReady_.Get());
    }
}

std::vector<std::string> ADebugTraceMonitor::Lines(DWORD processId) const
{
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> lines;
    for (const auto& [pid, line] : lines_)
        if (pid == processId)
            lines.push_back(line);
    return lines;
}

std::string ADebugTraceMonitor::WaitForLine(DWORD processId, const std::function<bool(const std::string&)>& match,
                                            DWORD timeoutMs) const
{
    const DWORD start = GetTickCount();
    for (;;) {
        // Each pass rescans from the first line, so earlier lines match too; `match` runs on
        // copies, without lock_.
        for (const std::string& line : Lines(processId))
            if (match(line))
                return line;
        if (GetTickCount() - start > timeoutMs)
            return {};
        Sleep(20);
    }
}
