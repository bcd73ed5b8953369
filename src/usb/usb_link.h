#pragma once
// The transport to the recorder's USB driver: its device interface is found
// by class, and whole messages move through two bulk pipes, "PIPE00" for
// replies (overlapped reads) and "PIPE01" for requests.
//
// When the environment variable QUILL24_DEVICE names a path (the recorder
// simulator's, for example \\.\pipe\quill24sim), that path is the device and
// discovery is skipped.

#include "pipe_link.h"
#include "win32_owners.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AUsbLink : public APipeLink {
public:
    AUsbLink();
    // A link to the device at devicePath, neither discovered nor taken from
    // QUILL24_DEVICE (several simulators in one test process).
    explicit AUsbLink(std::string devicePath);
    ~AUsbLink() override;

    bool IsOpen() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Write(const uint8_t* bytes, uint32_t length) override;
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override;

    // Reads that were cancelled but never finished, whose memory is kept
    // for the driver (for tests and the trace).
    size_t AbandonedReads();

protected:
    void WakeReader() override;

private:
    // What one overlapped read writes into: the record, its completion event
    // and the block the driver fills. It lives apart from the caller's
    // buffer so that a read the driver never finishes can be left with it.
    struct AReadSlot;

    // Finds the device (or takes QUILL24_DEVICE) and opens "<device>\<name>".
    void OpenPipe(AKernelHandle& pipe, const char* name, bool overlapped);
    // Waits for the pending read until it completes, its time is up, or the
    // waits are shortened and the short time is up. True when it completed.
    bool WaitForRead(uint32_t waitMs);
    // After a time-out: cancels the read and waits a bounded time for the
    // cancellation. A read still pending then keeps its slot, and the device
    // closes without waiting for it.
    void AbandonRead();
    // Frees the slots of abandoned reads that have finished since.
    void ReapAbandoned();

    std::string devicePath_;
    const bool fixedPath_ = false;
    AKernelHandle readPipe_;
    AKernelHandle writePipe_;
    // Reads never overlap: they run under the link lock.
    std::unique_ptr<AReadSlot> slot_;
    std::vector<std::unique_ptr<AReadSlot>> abandoned_;
    // Set (for good) when the waits are shortened.
    AKernelHandle wake_;
};

// How long a cancelled read is waited for before it is left to the driver.
constexpr uint32_t kCancelWaitMs = 1000;

// The name of the variable that replaces discovery.
constexpr const char* kDeviceVariable = "QUILL24_DEVICE";
