#pragma once
// One request or reply message: a 16-byte header and up to 2048 payload bytes
// in a buffer the caller owns, read and written through one cursor.
//
// The wire byte order is the PC's, so fields are copied as they are. Writing
// past the limit is cut silently and reading past it is read short: callers
// size their buffers, they do not check each field.

#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and fields are copied as they are");

constexpr uint16_t kMessageMagic = 0x00A5;
constexpr uint16_t kMessageHeaderSize = 16;
constexpr uint16_t kMessagePayloadSize = 2048;
constexpr uint16_t kMessageBufferSize = kMessageHeaderSize + kMessagePayloadSize;
// A reply carries its request's opcode with this bit set.
constexpr uint16_t kReplyBit = 0x8000;

struct AMessageHeader {
    uint16_t opcode = 0;
    uint16_t length = 0;
    uint8_t flags = 0;
};

class AMessage {
public:
    AMessage() = default;
    AMessage(const AMessage&) = delete;
    AMessage& operator=(const AMessage&) = delete;

    // Takes the buffer (size bytes, all zeroed) and writes magic, opcode, a
    // length of 0, the flags and the reserved bytes, leaving the cursor
    // after the header.
    void WriteHeader(uint8_t* buffer, uint16_t size, uint16_t opcode, uint8_t flags);

    // Writes size x count bytes from source, or zeros without one, and
    // advances the cursor; stops at the limit.
    void Put(const void* source, uint32_t elementSize, uint32_t count);
    // Reads size x count bytes into destination, or skips them without one;
    // stops at the limit and returns the number of bytes taken.
    uint32_t Get(void* destination, uint32_t elementSize, uint32_t count);

    void Put8(const void* source, uint32_t count = 1) { Put(source, 1, count); }
    void Put16(const void* source, uint32_t count = 1) { Put(source, 2, count); }
    void Put32(const void* source, uint32_t count = 1) { Put(source, 4, count); }
    void Put64(const void* source, uint32_t count = 1) { Put(source, 8, count); }
    uint32_t Get8(void* destination, uint32_t count = 1) { return Get(destination, 1, count); }
    uint32_t Get16(void* destination, uint32_t count = 1) { return Get(destination, 2, count); }
    uint32_t Get32(void* destination, uint32_t count = 1) { return Get(destination, 4, count); }
    uint32_t Get64(void* destination, uint32_t count = 1) { return Get(destination, 8, count); }

    // Bools are 32-bit values in memory and one byte on the wire.
    void PutBools(const uint32_t* values, uint32_t count);
    void GetBools(uint32_t* values, uint32_t count);

    // Makes the cursor the limit and stores it as the header's length.
    void PatchLength();

    // Moves the cursor to 0 and reads the header, leaving the cursor after
    // it. A header with a wrong magic decodes as all zeros.
    void ReadHeader(AMessageHeader* header);

    uint8_t* Buffer() const { return buffer_; }
    uint16_t Limit() const { return limit_; }
    uint16_t Position() const { return position_; }

private:
    uint8_t* buffer_ = nullptr;
    uint16_t limit_ = 0;
    uint16_t position_ = 0;
};

// Decodes the header at the start of a block of at least 16 received bytes.
// A wrong magic decodes as all zeros.
void ReadHeader(const uint8_t* block, AMessageHeader* header);
