#pragma once
// A link whose far end is a script: each read takes the next scripted
// result, writes succeed unless told to fail, and the test reads back every
// write and read the link made.

#include "pipe_link.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <vector>

class AScriptedLink : public APipeLink {
public:
    struct AReadResult {
        bool ok = true;
        std::vector<uint8_t> bytes;
    };
    struct ARead {
        uint32_t length;
        uint32_t timeoutMs;
    };

    ~AScriptedLink() override { Close(); }

    bool IsOpen() override { return open; }
    bool OpenDevice() override { return open = true; }
    void CloseDevice() override
    {
        open = false;
        ++closeDeviceCalls;
    }
    bool Write(const uint8_t* bytes, uint32_t length) override
    {
        writes.emplace_back(bytes, bytes + length);
        if (failWrites > 0) {
            --failWrites;
            return false;
        }
        return true;
    }
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override
    {
        received = 0;
        reads.push_back({length, timeoutMs});
        AReadResult next;
        if (endlessBlocks) {
            next.bytes.assign(2048, 0x55);
        } else if (!script.empty()) {
            next = script.front();
            script.pop_front();
        } else {
            return false;
        }
        const uint32_t n = std::min<uint32_t>(length, uint32_t(next.bytes.size()));
        if (n > 0)  // an empty read has no bytes to copy from
            std::memcpy(buffer, next.bytes.data(), n);
        received = n;
        return next.ok;
    }

    // Queues a successful read of these bytes.
    void Returns(std::vector<uint8_t> bytes) { script.push_back({true, std::move(bytes)}); }

    bool open = false;
    int failWrites = 0;
    // Every read brings a full 2048-byte block.
    bool endlessBlocks = false;
    std::deque<AReadResult> script;
    std::vector<std::vector<uint8_t>> writes;
    std::vector<ARead> reads;
    int closeDeviceCalls = 0;
};

// A reply of size bytes with a sound header for opcode whose length field
// says length (size when 0); the payload bytes are 0x11.
inline std::vector<uint8_t> MakeReply(uint16_t opcode, size_t size, uint16_t length = 0)
{
    std::vector<uint8_t> m(size, 0x11);
    const uint16_t op = opcode | 0x8000;
    const uint16_t len = length ? length : uint16_t(size);
    m[0] = 0xA5;
    m[1] = 0x00;
    std::memcpy(&m[2], &op, 2);
    std::memcpy(&m[4], &len, 2);
    std::fill(m.begin() + 6, m.begin() + 16, 0);
    return m;
}
