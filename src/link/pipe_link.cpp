#include "pipe_link.h"

#include "message.h"

#include <cstring>

bool APipeLink::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t replyLength)
{
    bool written = false;
    for (uint32_t attempt = 0; attempt < kWriteAttempts && !written; ++attempt)
        written = Write(request, requestLength);
    if (!written)
        return false;

    uint8_t scratch[kReceiveBlockSize];
    uint32_t count = 0;
    Read(scratch, kReceiveBlockSize, kFirstReadTimeoutMs, count);
    const bool full = count == kReceiveBlockSize;
    AMessageHeader header;
    if (count >= kMessageHeaderSize)
        ReadHeader(scratch, &header);
    if (count < replyLength || header.length < replyLength) {
        if (full)
            Drain(scratch);
        return false;
    }
    std::memcpy(reply, scratch, replyLength);

    if (header.length > count) {
        // The reply goes on past the first block; its rest is not needed but
        // must leave the pipe before the next request.
        uint32_t remaining = header.length - count;
        while (remaining > 0) {
            const uint32_t ask = remaining == kReceiveBlockSize ? kReceiveBlockSize / 2 : kReceiveBlockSize;
            uint32_t got = 0;
            // A failed read has already delivered the reply; a time-out has
            // closed the pipes. A read that brings nothing would never end
            // the loop.
            if (!Read(scratch, ask, 0, got) || got == 0)
                return true;
            if (got > remaining) {
                Drain(scratch);
                return false;
            }
            remaining -= got;
        }
        return true;
    }
    if (full) {
        Drain(scratch);
        return false;
    }
    return true;
}

void APipeLink::Drain(uint8_t* scratch)
{
    uint32_t total = 0;
    uint32_t got = 0;
    while (Read(scratch, kReceiveBlockSize, 0, got) && got == kReceiveBlockSize) {
        total += got;
        if (total > kDrainCeiling) {
            CloseDevice();
            return;
        }
    }
}
