#pragma once
// The transport to the recorder's USB driver: its device interface is found
// by class, and whole messages move through two bulk pipes, "PIPE00" for
// replies and "PIPE01" for requests. Both are overlapped, so that no wait on
// the device is unbounded: a reply that does not come and a request the
// device does not take are given up after their time, or soon after the
// waits are shortened.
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

// How long one chunk of a request may wait for the device to take it: as
// long as the first block of a reply may be waited for.
constexpr uint32_t kUsbWriteTimeoutMs = kFirstReadTimeoutMs;

class AUsbLink : public APipeLink {
public:
    AUsbLink();
    // A link to the device at devicePath, neither discovered nor taken from
    // QUILL24_DEVICE (several simulators in one test process), whose writes
    // wait writeTimeoutMs at most.
    explicit AUsbLink(std::string devicePath, uint32_t writeTimeoutMs = kUsbWriteTimeoutMs);
    ~AUsbLink() override;

    bool IsOpen() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Write(const uint8_t* bytes, uint32_t length) override;
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override;

    // Reads and writes that were cancelled but never finished, whose memory
    // is kept for the driver (for tests and the trace).
    size_t AbandonedTransfers();

protected:
    void WakeReader() override;

private:
    // What one overlapped transfer works in: the record, its completion
    // event and the block the driver fills or takes. It lives apart from the
    // caller's buffer so that a transfer the driver never finishes can be
    // left with it.
    struct AIoSlot;

    // Finds the device (or takes QUILL24_DEVICE) and opens "<device>\<name>"
    // for overlapped transfers.
    void OpenPipe(AKernelHandle& pipe, const char* name);
    bool WriteChunk(const uint8_t* chunk, uint32_t length);
    // Runs a transfer started on the slot to its end: true with its byte
    // count when it completed within waitMs (or within the short time once
    // the waits are shortened). Otherwise it is abandoned and the device
    // closed.
    bool FinishTransfer(std::unique_ptr<AIoSlot>& slot, HANDLE pipe, BOOL started, uint32_t waitMs, DWORD& count);
    // Waits for the slot's pending transfer until it completes, its time is
    // up, or the waits are shortened and the short time is up. True when it
    // completed.
    bool WaitForTransfer(AIoSlot& slot, uint32_t waitMs);
    // After a time-out: cancels the transfer and waits a bounded time for
    // the cancellation. One still pending then keeps its slot, and the
    // device closes without waiting for it.
    void AbandonTransfer(std::unique_ptr<AIoSlot>& slot, HANDLE pipe);
    // Frees the slots of abandoned transfers that have finished since.
    void ReapAbandoned();

    std::string devicePath_;
    const bool fixedPath_ = false;
    const uint32_t writeTimeoutMs_ = kUsbWriteTimeoutMs;
    AKernelHandle readPipe_;
    AKernelHandle writePipe_;
    // Transfers never overlap: they run under the link lock.
    std::unique_ptr<AIoSlot> readSlot_;
    std::unique_ptr<AIoSlot> writeSlot_;
    std::vector<std::unique_ptr<AIoSlot>> abandoned_;
    // Set (for good) when the waits are shortened.
    AKernelHandle wake_;
};

// How long a cancelled transfer is waited for before it is left to the
// driver.
constexpr uint32_t kCancelWaitMs = 1000;

// The name of the variable that replaces discovery.
constexpr const char* kDeviceVariable = "QUILL24_DEVICE";
