/*
 * Runs connect, read and write on one server pipe instance as overlapped calls that a quit event
 * can break off. Each call fills the shared ov_ afresh, starts, and hands its first result to
 * Complete, which waits for the end or for quit. As ov_ and event_ serve every such call, only one
 * may run on an object at a time.
 */
#include "pipe_io_win32.h"

namespace sim {

namespace {
constexpr DWORD kPipeBuffer = 65536;

DWORD Started(BOOL ok)
{
    return ok ? ERROR_SUCCESS : GetLastError();
}
} // namespace

APipeEnd::APipeEnd(const std::string& name, bool firstInstance, HANDLE quit)
    : quit_(quit), event_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
    DWORD open = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED;
    if (firstInstance)
        open |= FILE_FLAG_FIRST_PIPE_INSTANCE;
    pipe_.Reset(CreateNamedPipeA(name.c_str(), open, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT,
                                 PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr));
}

APipeEnd::~APipeEnd() = default;

DWORD APipeEnd::Complete(DWORD error, DWORD& bytes)
{
    bytes = 0;
    if (error == ERROR_IO_PENDING) {
        // A finished operation comes first in the array, so it wins when quit is signalled as
        // well.
        HANDLE waits[2] = {event_.Get(), quit_};
        if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
            // The operation must be over before its buffer may go.
            CancelIoEx(pipe_.Get(), &ov_);
            GetOverlappedResult(pipe_.Get(), &ov_, &bytes, TRUE);
            return ERROR_OPERATION_ABORTED;
        }
        error = ERROR_SUCCESS;
    }
    if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA)
        return error;
    // After ERROR_MORE_DATA this fails with that same error, but bytes still gets the size of the
    // part that was read.
    return GetOverlappedResult(pipe_.Get(), &ov_, &bytes, FALSE) ? ERROR_SUCCESS : GetLastError();
}

bool APipeEnd::Connect()
{
    ov_ = OVERLAPPED{};
    ov_.hEvent = event_.Get();
    const DWORD error = Started(ConnectNamedPipe(pipe_.Get(), &ov_));
    // The client may open the pipe before this call; nothing is then pending, so there is nothing
    // to wait for.
    if (error == ERROR_PIPE_CONNECTED)
        return true;
    DWORD bytes = 0;
    return Complete(error, bytes) == ERROR_SUCCESS;
}

bool APipeEnd::ReadMessage(std::vector<uint8_t>& message)
{
    message.clear();
    uint8_t chunk[4096];
    for (;;) {
        ov_ = OVERLAPPED{};
        ov_.hEvent = event_.Get();
        DWORD bytes = 0;
        const DWORD error = Complete(Started(ReadFile(pipe_.Get(), chunk, sizeof chunk, nullptr, &ov_)), bytes);
        message.insert(message.end(), chunk, chunk + bytes);
        // A 10000-byte message comes as 4096, 4096 and 1808 bytes; the first two reads end in
        // ERROR_MORE_DATA and keep the loop going.
        if (error != ERROR_MORE_DATA)
            return error == ERROR_SUCCESS;
    }
}

bool APipeEnd::WriteMessage(const uint8_t* bytes, size_t size)
{
    ov_ = OVERLAPPED{};
    ov_.hEvent = event_.Get();
    DWORD written = 0;
    const DWORD error = Complete(Started(WriteFile(pipe_.Get(), bytes, DWORD(size), nullptr, &ov_)), written);
    return error == ERROR_SUCCESS && written == size;
}

bool APipeEnd::ClientThere()
{
    return PeekNamedPipe(pipe_.Get(), nullptr, 0, nullptr, nullptr, nullptr) != FALSE;
}

void APipeEnd::Disconnect()
{
    DisconnectNamedPipe(pipe_.Get());
}

bool Pause(uint32_t ms, HANDLE quit)
{
    return WaitForSingleObject(quit, ms) == WAIT_TIMEOUT;
}

} // namespace sim
