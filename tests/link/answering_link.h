#pragma once
// A link that is always open and answers each request through a function
// of the test: the request's opcode and payload in, the reply's payload
// out. The reply gets a sound header for the request's opcode.

#include "device_link.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

class AAnsweringLink : public ADeviceLink {
public:
    using Answer = std::function<std::vector<uint8_t>(uint16_t opcode, const std::vector<uint8_t>& payload)>;

    explicit AAnsweringLink(Answer answer) : answer_(std::move(answer)) {}
    ~AAnsweringLink() override { Close(); }

    bool IsOpen() override { return open; }
    bool Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t replyLength) override
    {
        uint16_t opcode = 0;
        std::memcpy(&opcode, request + 2, 2);
        std::vector<uint8_t> payload(request + 16, request + requestLength);
        requests.push_back({opcode, payload});
        std::vector<uint8_t> body = answer_(opcode, payload);
        std::vector<uint8_t> message(16, 0);
        const uint16_t op = opcode | 0x8000, length = uint16_t(16 + body.size());
        message[0] = 0xA5;
        std::memcpy(&message[2], &op, 2);
        std::memcpy(&message[4], &length, 2);
        message.insert(message.end(), body.begin(), body.end());
        // A reply shorter than expected is not usable, as over the pipes.
        if (message.size() < replyLength)
            return false;
        std::memcpy(reply, message.data(), replyLength);
        return true;
    }
    void CloseDevice() override { open = false; }

    struct ARequest {
        uint16_t opcode;
        std::vector<uint8_t> payload;
    };
    bool open = true;
    std::vector<ARequest> requests;

private:
    Answer answer_;
};

// Little-endian field writers for the answers.
inline void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(v >> (8 * i)));
}

inline uint32_t Read32(const std::vector<uint8_t>& in, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4 && at + i < in.size(); ++i)
        v |= uint32_t(in[at + i]) << (8 * i);
    return v;
}
