#pragma once
// One server end of a message-mode named pipe, with overlapped calls that
// give up when the simulator is told to quit. Shared by the data and
// control servers.

#include "win32_owners.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class APipeEnd {
public:
    // Creates a duplex message-mode instance of the named pipe; the first
    // instance of a name fails when another simulator serves it.
    APipeEnd(const std::string& name, bool firstInstance, HANDLE quit);
    ~APipeEnd();
    APipeEnd(const APipeEnd&) = delete;
    APipeEnd& operator=(const APipeEnd&) = delete;

    bool Valid() const { return pipe_ && event_; }
    // Waits for a client; false on quit or failure.
    bool Connect();
    // Reads one whole message; false when the client has gone, on quit or
    // on failure.
    bool ReadMessage(std::vector<uint8_t>& message);
    bool WriteMessage(const uint8_t* bytes, size_t size);
    // Whether the client still holds its end; nothing is taken off the pipe.
    bool ClientThere();
    // Drops the client; the instance can then take the next one.
    void Disconnect();

private:
    // The outcome of an overlapped call that started with error
    // (ERROR_SUCCESS when it returned ok), with the bytes it moved.
    DWORD Complete(DWORD error, DWORD& bytes);

    AKernelHandle pipe_;
    HANDLE quit_;  // the server's
    AKernelHandle event_;
    OVERLAPPED ov_ = {};
};

// Sleeps ms unless told to quit first; false on quit.
bool Pause(uint32_t ms, HANDLE quit);

} // namespace sim
