#include "usb_link.h"

#include "debug_print.h"
#include "usb_discovery.h"

#include <windows.h>

#include <cstring>

struct AUsbLink::AIoSlot {
    OVERLAPPED overlapped{};
    AKernelHandle event{CreateEventA(nullptr, FALSE, FALSE, nullptr)};
    // A write chunk or a receive block.
    uint8_t data[kWriteChunkSize > kReceiveBlockSize ? kWriteChunkSize : kReceiveBlockSize];

    // A fresh record for the next transfer.
    void Arm()
    {
        overlapped = OVERLAPPED{};
        overlapped.hEvent = event.Get();
    }
    bool Pending() const { return !HasOverlappedIoCompleted(&overlapped); }
};

// The device path from QUILL24_DEVICE; false when it is not set.
static bool DeviceFromEnvironment(std::string& path)
{
    char small[512];
    DWORD n = GetEnvironmentVariableA(kDeviceVariable, small, sizeof small);
    if (n == 0)
        return false;
    if (n < sizeof small) {
        path.assign(small, n);
        return true;
    }
    path.assign(n, '\0');
    n = GetEnvironmentVariableA(kDeviceVariable, path.data(), n);
    path.resize(n < path.size() ? n : 0);
    return !path.empty();
}

AUsbLink::AUsbLink() : wake_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

AUsbLink::AUsbLink(std::string devicePath, uint32_t writeTimeoutMs)
    : devicePath_(std::move(devicePath)), fixedPath_(true), writeTimeoutMs_(writeTimeoutMs),
      wake_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

AUsbLink::~AUsbLink()
{
    // The closing commands need this class's transport, which is gone by the
    // time the base destructor runs.
    Close();
    CloseDevice();
    ReapAbandoned();
    // A driver that has not finished a cancelled transfer by now may still
    // use its block: that memory stays with it.
    if (!abandoned_.empty())
        DebugPrint("USB link: %u cancelled transfers never finished\n", static_cast<unsigned>(abandoned_.size()));
    for (auto& slot : abandoned_)
        static_cast<void>(slot.release());
}

void AUsbLink::WakeReader()
{
    SetEvent(wake_.Get());
}

size_t AUsbLink::AbandonedTransfers()
{
    ALockGuard guard(Lock());
    ReapAbandoned();
    return abandoned_.size();
}

void AUsbLink::ReapAbandoned()
{
    std::erase_if(abandoned_, [](const std::unique_ptr<AIoSlot>& slot) { return !slot->Pending(); });
}

bool AUsbLink::IsOpen()
{
    ALockGuard guard(Lock());
    return readPipe_.Holds() && writePipe_.Holds();
}

void AUsbLink::OpenPipe(AKernelHandle& pipe, const char* name)
{
    pipe.Reset();
    if (!fixedPath_ && !DeviceFromEnvironment(devicePath_)) {
        AKernelHandle probe;
        if (!FindRecorderInterface(devicePath_, probe))
            return;
    }
    const std::string pipePath = devicePath_ + "\\" + name;
    pipe.Reset(CreateFileA(pipePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr));
}

bool AUsbLink::OpenDevice()
{
    ALockGuard guard(Lock());
    ReapAbandoned();
    OpenPipe(readPipe_, "PIPE00");
    OpenPipe(writePipe_, "PIPE01");
    if (readPipe_.Holds() && writePipe_.Holds()) {
        readSlot_ = std::make_unique<AIoSlot>();
        writeSlot_ = std::make_unique<AIoSlot>();
        if (readSlot_->event && writeSlot_->event)
            return true;
    }
    CloseDevice();
    return false;
}

void AUsbLink::CloseDevice()
{
    ALockGuard guard(Lock());
    readPipe_.Reset();
    writePipe_.Reset();
    readSlot_.reset();
    writeSlot_.reset();
}

bool AUsbLink::Write(const uint8_t* bytes, uint32_t length)
{
    ALockGuard guard(Lock());
    return WriteInChunks(bytes, length, kWriteChunkSize,
                         [&](const uint8_t* chunk, uint32_t n) { return WriteChunk(chunk, n); });
}

bool AUsbLink::WriteChunk(const uint8_t* chunk, uint32_t length)
{
    // A write given up has closed the device.
    if (!writePipe_ || !writeSlot_)
        return false;
    AIoSlot& slot = *writeSlot_;
    std::memcpy(slot.data, chunk, length);
    slot.Arm();
    DWORD written = 0;
    const BOOL started = WriteFile(writePipe_.Get(), slot.data, length, &written, &slot.overlapped);
    return FinishTransfer(writeSlot_, writePipe_.Get(), started, writeTimeoutMs_, written) && written == length;
}

bool AUsbLink::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received)
{
    ALockGuard guard(Lock());
    received = 0;
    if (!readPipe_ || !readSlot_)
        return false;
    // Every read of the exchange asks for one block at most.
    if (length > kReceiveBlockSize)
        length = kReceiveBlockSize;
    AIoSlot& slot = *readSlot_;
    slot.Arm();
    DWORD count = 0;
    const BOOL started = ReadFile(readPipe_.Get(), slot.data, length, &count, &slot.overlapped);
    if (!FinishTransfer(readSlot_, readPipe_.Get(), started, length / 10 + timeoutMs, count))
        return false;
    std::memcpy(buffer, slot.data, count);
    received = count;
    return true;
}

bool AUsbLink::FinishTransfer(std::unique_ptr<AIoSlot>& slot, HANDLE pipe, BOOL started, uint32_t waitMs,
                              DWORD& count)
{
    if (started)
        return true;
    // Any other start error fails the transfer; the pipes stay open.
    if (GetLastError() != ERROR_IO_PENDING)
        return false;
    if (!WaitForTransfer(*slot, waitMs)) {
        AbandonTransfer(slot, pipe);
        CloseDevice();
        return false;
    }
    return GetOverlappedResult(pipe, &slot->overlapped, &count, FALSE) != FALSE;
}

bool AUsbLink::WaitForTransfer(AIoSlot& slot, uint32_t waitMs)
{
    const ULONGLONG start = GetTickCount64();
    ULONGLONG deadline = start + WaitLimit(waitMs);
    bool shortened = WaitsShortened();
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        // The wake event stays set once the waits are shortened: after that
        // only the transfer is waited for.
        const HANDLE waits[2] = {slot.event.Get(), wake_.Get()};
        const DWORD woken = WaitForMultipleObjects(shortened || !wake_ ? 1 : 2, waits, FALSE, left);
        if (woken == WAIT_OBJECT_0)
            return true;
        if (woken != WAIT_OBJECT_0 + 1)
            return false;
        shortened = true;
        const ULONGLONG cut = GetTickCount64() + kShortWaitMs;
        if (cut < deadline)
            deadline = cut;
    }
}

void AUsbLink::AbandonTransfer(std::unique_ptr<AIoSlot>& slot, HANDLE pipe)
{
    CancelIoEx(pipe, &slot->overlapped);
    if (WaitForSingleObject(slot->event.Get(), kCancelWaitMs) == WAIT_OBJECT_0 || !slot->Pending())
        return;
    // Closing the pipe asks the driver once more to let go of the transfer;
    // its block stays ours until it does.
    DebugPrint("USB link: a cancelled transfer did not finish within %u ms\n", static_cast<unsigned>(kCancelWaitMs));
    abandoned_.push_back(std::move(slot));
}
