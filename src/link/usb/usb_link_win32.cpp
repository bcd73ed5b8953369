/*
 * Moves messages through two handles opened below one device path: an overlapped one for reads, so
 * that a wait can time out, and a synchronous one for writes. OpenDevice either ends with both
 * pipes and the read event held or closes whatever it got. Reads share a single overlapped record
 * and event, which the link lock keeps to one read at a time. That lock must be re-entrant,
 * because OpenDevice and Read call CloseDevice while holding it.
 */
#include "usb_link.h"

#include "usb_discovery.h"

#include <windows.h>

#include <cstring>
#include <new>

// The class reserves raw bytes for the record; the build stops here if OVERLAPPED would not fit
// them or needs a stricter alignment.
static_assert(sizeof(OVERLAPPED) <= 32 && alignof(OVERLAPPED) <= 8);

static OVERLAPPED* Overlapped(unsigned char* storage)
{
    return std::launder(reinterpret_cast<OVERLAPPED*>(storage));
}

// The device path from QUILL24_DEVICE; false when it is not set.
static bool DeviceFromEnvironment(std::string& path)
{
    char small[512];
    DWORD n = GetEnvironmentVariableA(kDeviceVariable, small, sizeof small);
    if (n == 0)
        return false;
    // On success the call returns the length without the NUL; when the buffer is too small it
    // returns the size needed, NUL included.
    if (n < sizeof small) {
        path.assign(small, n);
        return true;
    }
    path.assign(n, '\0');
    n = GetEnvironmentVariableA(kDeviceVariable, path.data(), n);
    // If the variable grew between the two calls, n is not below the size and the path ends empty,
    // which reads as not set.
    path.resize(n < path.size() ? n : 0);
    return !path.empty();
}

AUsbLink::AUsbLink()
{
    new (overlapped_) OVERLAPPED{};
}

AUsbLink::~AUsbLink()
{
    // The closing commands need this class's transport, which is gone by the
    // time the base destructor runs.
    Close();
    CloseDevice();
}

bool AUsbLink::IsOpen()
{
    ALockGuard guard(Lock());
    return readPipe_.Holds() && writePipe_.Holds();
}

void AUsbLink::OpenPipe(AKernelHandle& pipe, const char* name, bool overlapped)
{
    pipe.Reset();
    if (!DeviceFromEnvironment(devicePath_)) {
        AKernelHandle probe;
        if (!FindRecorderInterface(devicePath_, probe))
            return;
    }
    const std::string pipePath = devicePath_ + "\\" + name;
    pipe.Reset(CreateFileA(pipePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr));
}

bool AUsbLink::OpenDevice()
{
    ALockGuard guard(Lock());
    OpenPipe(readPipe_, "PIPE00", true);
    OpenPipe(writePipe_, "PIPE01", false);
    if (readPipe_.Holds() && writePipe_.Holds()) {
        std::memset(overlapped_, 0, sizeof overlapped_);
        readEvent_.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        if (readEvent_.Holds()) {
            Overlapped(overlapped_)->hEvent = readEvent_.Get();
            return true;
        }
    }
    CloseDevice();
    return false;
}

void AUsbLink::CloseDevice()
{
    ALockGuard guard(Lock());
    readPipe_.Reset();
    writePipe_.Reset();
    readEvent_.Reset();
}

bool AUsbLink::Write(const uint8_t* bytes, uint32_t length)
{
    ALockGuard guard(Lock());
    if (!writePipe_.Holds())
        return false;
    return WriteInChunks(bytes, length, kWriteChunkSize, [&](const uint8_t* chunk, uint32_t n) {
        // A chunk written only in part counts as a failure.
        DWORD written = 0;
        return WriteFile(writePipe_.Get(), chunk, n, &written, nullptr) && written == n;
    });
}

bool AUsbLink::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received)
{
    ALockGuard guard(Lock());
    received = 0;
    if (!readPipe_.Holds())
        return false;
    OVERLAPPED* ov = Overlapped(overlapped_);
    // The event handle is carried over the clearing, which gives the new read a zero offset and
    // status.
    HANDLE event = ov->hEvent;
    *ov = OVERLAPPED{};
    ov->hEvent = event;
    DWORD count = 0;
    if (!ReadFile(readPipe_.Get(), buffer, length, &count, ov)) {
        if (GetLastError() != ERROR_IO_PENDING)
            return false;
        // 4096 bytes with a timeoutMs of 1000 wait 409 + 1000 = 1409 ms.
        if (WaitForSingleObject(event, length / 10 + timeoutMs) != WAIT_OBJECT_0) {
            // The read must be over before its buffer and record go back to
            // the caller: cancel it and wait for the cancellation.
            CancelIoEx(readPipe_.Get(), ov);
            // The read may still complete during this wait; its bytes are dropped, since received
            // stays 0.
            GetOverlappedResult(readPipe_.Get(), ov, &count, TRUE);
            CloseDevice();
            return false;
        }
        if (!GetOverlappedResult(readPipe_.Get(), ov, &count, FALSE))
            return false;
    }
    received = count;
    return true;
}
