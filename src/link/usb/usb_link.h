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
#include <string>

class AUsbLink : public APipeLink {
public:
    AUsbLink();
    ~AUsbLink() override;

    bool IsOpen() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Write(const uint8_t* bytes, uint32_t length) override;
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override;

private:
    // Finds the device (or takes QUILL24_DEVICE) and opens "<device>\<name>".
    void OpenPipe(AKernelHandle& pipe, const char* name, bool overlapped);

    std::string devicePath_;
    AKernelHandle readPipe_;
    AKernelHandle writePipe_;
    AKernelHandle readEvent_;
    // The one overlapped-read record (an OVERLAPPED); reads never overlap
    // because they run under the link lock.
    alignas(8) unsigned char overlapped_[32] = {};
};

// The name of the variable that replaces discovery.
constexpr const char* kDeviceVariable = "QUILL24_DEVICE";
