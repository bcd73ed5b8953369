#pragma once
// A link whose device is a request pipe and a reply pipe that delivers a
// long reply in blocks of at most 2048 bytes: the USB driver's bulk pipes,
// the simulator's named pipes, or the in-process simulator. The exchange is
// built here once on the transport's Write, Read and CloseDevice.

#include "device_link.h"

#include <cstdint>

class APipeLink : public ADeviceLink {
public:
    bool Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t replyLength) override;

    bool IsOpen() override = 0;
    bool OpenDevice() override = 0;
    void CloseDevice() override = 0;
    bool Write(const uint8_t* bytes, uint32_t length) override = 0;
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override = 0;

private:
    // Reads and throws away what follows a reply that filled a whole block.
    void Drain(uint8_t* scratch);
};
