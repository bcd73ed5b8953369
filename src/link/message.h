#pragma once
// One request or reply message: a 16-byte header and up to 2048 payload bytes
// in a buffer the caller owns, read and written through one cursor.
//
// The wire byte order is the PC's, so fields are copied as they are. Writing
// past the limit is cut silently and reading past it is read short: callers
// size their buffers, they do not check each field.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

static_assert(std::endian::native == std::endian::little, "the wire is little-endian and fields are copied as they are");

constexpr uint16_t kMessageMagic = 0x00A5;
constexpr uint16_t kMessageHeaderSize = 16;
constexpr uint16_t kMessagePayloadSize = 2048;
constexpr uint16_t kMessageBufferSize = kMessageHeaderSize + kMessagePayloadSize;
// A reply carries its request's opcode with this bit set.
constexpr uint16_t kReplyBit = 0x8000;

// A value that can stand for a wire field of Width bytes: an integer (or an
// enumeration, or a char of a text) of exactly that size.
template <typename T, std::size_t Width>
concept AWireField = (std::is_integral_v<std::remove_const_t<T>> || std::is_enum_v<std::remove_const_t<T>>) &&
                     sizeof(T) == Width && (Width == 1 || Width == 2 || Width == 4 || Width == 8);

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

    // Typed fields: the width is in the name and must be the width of the
    // value's type, so a 16-bit field can never be read into or written
    // from a 32-bit value by mistake (it does not compile). A count writes
    // or reads that many values in a row. Writing past the limit is cut,
    // reading past it is read short; a Get returns the bytes taken.
    template <typename T>
        requires AWireField<T, 1>
    void Put8(const T* source, uint32_t count = 1)
    {
        PutBytes(source, uint64_t(1) * count);
    }
    template <typename T>
        requires AWireField<T, 2>
    void Put16(const T* source, uint32_t count = 1)
    {
        PutBytes(source, uint64_t(2) * count);
    }
    template <typename T>
        requires AWireField<T, 4>
    void Put32(const T* source, uint32_t count = 1)
    {
        PutBytes(source, uint64_t(4) * count);
    }
    template <typename T>
        requires AWireField<T, 8>
    void Put64(const T* source, uint32_t count = 1)
    {
        PutBytes(source, uint64_t(8) * count);
    }
    template <typename T>
        requires AWireField<T, 1>
    uint32_t Get8(T* destination, uint32_t count = 1)
    {
        return GetBytes(destination, uint64_t(1) * count);
    }
    template <typename T>
        requires AWireField<T, 2>
    uint32_t Get16(T* destination, uint32_t count = 1)
    {
        return GetBytes(destination, uint64_t(2) * count);
    }
    template <typename T>
        requires AWireField<T, 4>
    uint32_t Get32(T* destination, uint32_t count = 1)
    {
        return GetBytes(destination, uint64_t(4) * count);
    }
    template <typename T>
        requires AWireField<T, 8>
    uint32_t Get64(T* destination, uint32_t count = 1)
    {
        return GetBytes(destination, uint64_t(8) * count);
    }

    // A value or a whole array, at the width of its type.
    template <typename T>
        requires AWireField<T, sizeof(T)>
    void Put(const T& value)
    {
        PutBytes(&value, sizeof(T));
    }
    template <typename T, std::size_t N>
        requires AWireField<T, sizeof(T)>
    void Put(const T (&values)[N])
    {
        PutBytes(values, sizeof values);
    }
    template <typename T>
        requires AWireField<T, sizeof(T)>
    uint32_t Get(T& value)
    {
        return GetBytes(&value, sizeof(T));
    }
    template <typename T, std::size_t N>
        requires AWireField<T, sizeof(T)>
    uint32_t Get(T (&values)[N])
    {
        return GetBytes(values, sizeof values);
    }

    // Zero bytes written (a reply's expected size is declared this way), or
    // bytes passed over when reading; both stop at the limit.
    void PutZeros(uint32_t bytes) { PutBytes(nullptr, bytes); }
    uint32_t Skip(uint32_t bytes) { return GetBytes(nullptr, bytes); }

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
    // Copies bytes (zeros without a source; skips without a destination),
    // cut at the limit.
    void PutBytes(const void* source, uint64_t bytes);
    uint32_t GetBytes(void* destination, uint64_t bytes);

    uint8_t* buffer_ = nullptr;
    uint16_t limit_ = 0;
    uint16_t position_ = 0;
};

// Decodes the header at the start of a block of at least 16 received bytes.
// A wrong magic decodes as all zeros.
void ReadHeader(const uint8_t* block, AMessageHeader* header);
