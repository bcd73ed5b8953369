#include "usb_link.h"

#include "debug_print.h"
#include "usb_discovery.h"

#include <windows.h>

#include <cstring>

struct AUsbLink::AReadSlot {
    OVERLAPPED overlapped{};
    AKernelHandle event;
    uint8_t data[kReceiveBlockSize];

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

AUsbLink::AUsbLink(std::string devicePath)
    : devicePath_(std::move(devicePath)), fixedPath_(true), wake_(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

AUsbLink::~AUsbLink()
{
    // The closing commands need this class's transport, which is gone by the
    // time the base destructor runs.
    Close();
    CloseDevice();
    ReapAbandoned();
    // A driver that has not finished a cancelled read by now may still
    // write into its block: that memory stays with it.
    if (!abandoned_.empty())
        DebugPrint("USB link: %u cancelled reads never finished\n", static_cast<unsigned>(abandoned_.size()));
    for (auto& slot : abandoned_)
        static_cast<void>(slot.release());
}

void AUsbLink::WakeReader()
{
    SetEvent(wake_.Get());
}

size_t AUsbLink::AbandonedReads()
{
    ALockGuard guard(Lock());
    ReapAbandoned();
    return abandoned_.size();
}

void AUsbLink::ReapAbandoned()
{
    std::erase_if(abandoned_, [](const std::unique_ptr<AReadSlot>& slot) { return !slot->Pending(); });
}

bool AUsbLink::IsOpen()
{
    ALockGuard guard(Lock());
    return readPipe_.Holds() && writePipe_.Holds();
}

void AUsbLink::OpenPipe(AKernelHandle& pipe, const char* name, bool overlapped)
{
    pipe.Reset();
    if (!fixedPath_ && !DeviceFromEnvironment(devicePath_)) {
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
    ReapAbandoned();
    OpenPipe(readPipe_, "PIPE00", true);
    OpenPipe(writePipe_, "PIPE01", false);
    if (readPipe_.Holds() && writePipe_.Holds()) {
        slot_ = std::make_unique<AReadSlot>();
        slot_->event.Reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
        if (slot_->event)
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
    slot_.reset();
}

bool AUsbLink::Write(const uint8_t* bytes, uint32_t length)
{
    ALockGuard guard(Lock());
    if (!writePipe_.Holds())
        return false;
    return WriteInChunks(bytes, length, kWriteChunkSize, [&](const uint8_t* chunk, uint32_t n) {
        DWORD written = 0;
        return WriteFile(writePipe_.Get(), chunk, n, &written, nullptr) && written == n;
    });
}

bool AUsbLink::Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received)
{
    ALockGuard guard(Lock());
    received = 0;
    if (!readPipe_ || !slot_)
        return false;
    // Every read of the exchange asks for one block at most.
    if (length > kReceiveBlockSize)
        length = kReceiveBlockSize;
    AReadSlot& slot = *slot_;
    slot.overlapped = OVERLAPPED{};
    slot.overlapped.hEvent = slot.event.Get();
    DWORD count = 0;
    if (!ReadFile(readPipe_.Get(), slot.data, length, &count, &slot.overlapped)) {
        if (GetLastError() != ERROR_IO_PENDING)
            return false;
        if (!WaitForRead(length / 10 + timeoutMs)) {
            AbandonRead();
            CloseDevice();
            return false;
        }
        if (!GetOverlappedResult(readPipe_.Get(), &slot.overlapped, &count, FALSE))
            return false;
    }
    std::memcpy(buffer, slot.data, count);
    received = count;
    return true;
}

bool AUsbLink::WaitForRead(uint32_t waitMs)
{
    const ULONGLONG start = GetTickCount64();
    ULONGLONG deadline = start + ReadWaitLimit(waitMs);
    bool shortened = WaitsShortened();
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        const DWORD left = now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
        // The wake event stays set once the waits are shortened: after that
        // only the read is waited for.
        const HANDLE waits[2] = {slot_->event.Get(), wake_.Get()};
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

void AUsbLink::AbandonRead()
{
    AReadSlot& slot = *slot_;
    CancelIoEx(readPipe_.Get(), &slot.overlapped);
    if (WaitForSingleObject(slot.event.Get(), kCancelWaitMs) == WAIT_OBJECT_0 || !slot.Pending())
        return;
    // Closing the pipe asks the driver once more to let go of the read; its
    // block stays ours until it does.
    DebugPrint("USB link: a cancelled read did not finish within %u ms\n", static_cast<unsigned>(kCancelWaitMs));
    abandoned_.push_back(std::move(slot_));
}
