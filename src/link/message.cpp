/*
 * Moves fields between memory and a caller-owned buffer through one cursor. All typed reads and
 * writes end in GetBytes or PutBytes, which cut at the limit and keep position_ from passing it,
 * so limit_ - position_ cannot wrap. A message is begun by WriteHeader and filled, then
 * PatchLength fixes its size.
 */
#include "message.h"

#include <cstring>

void AMessage::WriteHeader(uint8_t* buffer, uint16_t size, uint16_t opcode, uint8_t flags)
{
    buffer_ = buffer;
    limit_ = size;
    position_ = 0;
    std::memset(buffer_, 0, size);
    const uint16_t magic = kMessageMagic;
    const uint16_t length = 0;
    Put16(&magic);
    Put16(&opcode);
    Put16(&length);
    Put8(&flags);
    PutZeros(9);
}

void AMessage::PutBytes(const void* source, uint64_t wanted)
{
    // With a limit of 2064 and the cursor at 2060, an 8-byte field writes its first 4 bytes and
    // later fields write nothing.
    const uint32_t room = limit_ - position_;
    const uint32_t n = wanted < room ? uint32_t(wanted) : room;
    if (source)
        std::memcpy(buffer_ + position_, source, n);
    else
        std::memset(buffer_ + position_, 0, n);
    position_ = uint16_t(position_ + n);
}

uint32_t AMessage::GetBytes(void* destination, uint64_t wanted)
{
    const uint32_t left = limit_ - position_;
    const uint32_t n = wanted < left ? uint32_t(wanted) : left;
    if (destination)
        std::memcpy(destination, buffer_ + position_, n);
    position_ = uint16_t(position_ + n);
    return n;
}

void AMessage::PutBools(const uint32_t* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t byte = (values && values[i] != 0) ? 1 : 0;
        Put8(&byte);
    }
}

void AMessage::GetBools(uint32_t* values, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        // When the byte is missing the caller's value stays as it was, so callers should preset
        // it.
        if (Get8(&byte) == 1 && values)
            values[i] = byte != 0 ? 1 : 0;
    }
}

void AMessage::PatchLength()
{
    limit_ = position_;
    // The length occupies bytes 4 and 5, so a shorter message has no place for it.
    if (limit_ >= 6) {
        const uint16_t length = limit_;
        std::memcpy(buffer_ + 4, &length, 2);
    }
}

void AMessage::ReadHeader(AMessageHeader* header)
{
    position_ = 0;
    uint16_t magic = 0;
    AMessageHeader decoded;
    Get16(&magic);
    Get16(&decoded.opcode);
    Get16(&decoded.length);
    Get8(&decoded.flags);
    Skip(9);
    if (header)
        *header = magic == kMessageMagic ? decoded : AMessageHeader{};
}

void ReadHeader(const uint8_t* block, AMessageHeader* header)
{
    uint16_t magic = 0;
    std::memcpy(&magic, block, 2);
    // Unlike the member version this has no limit to check against; the caller guarantees the 16
    // bytes.
    if (magic != kMessageMagic) {
        *header = AMessageHeader{};
        return;
    }
    std::memcpy(&header->opcode, block + 2, 2);
    std::memcpy(&header->length, block + 4, 2);
    header->flags = block[6];
}
