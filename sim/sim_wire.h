#pragma once
// The recorder's side of the wire, written from the byte tables and kept
// apart from the program's message code on purpose: a marshalling fault on
// either side then shows up against the other. Fields are little-endian,
// packed one after another; texts are fixed-size and NUL-padded.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

constexpr uint16_t kMagic = 0x00A5;
constexpr size_t kHeaderSize = 16;
constexpr uint16_t kReplyBit = 0x8000;
// The reply pipe delivers at most this many bytes per message.
constexpr size_t kBlockSize = 2048;

struct AHeader {
    uint16_t magic = 0;
    uint16_t opcode = 0;
    uint16_t length = 0;
    uint8_t flags = 0;
};

// Reads fields in order; a read past the end yields zeros and marks the
// reader short.
class AReader {
public:
    AReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t U8() { return uint8_t(Number(1)); }
    uint16_t U16() { return uint16_t(Number(2)); }
    uint32_t U32() { return uint32_t(Number(4)); }
    uint64_t U64() { return Number(8); }
    // Any non-zero byte is true.
    bool Bool() { return U8() != 0; }
    // A fixed field of n bytes, up to its first NUL.
    std::string Text(size_t n);
    void Skip(size_t n) { Take(n); }
    // Appends the next n bytes to out (zeros when fewer are left).
    void Append(size_t n, std::vector<uint8_t>& out);

    bool Short() const { return short_; }
    size_t Offset() const { return offset_; }

private:
    // The next n bytes, or nullptr (and the reader short) when fewer are left.
    const uint8_t* Take(size_t n);
    uint64_t Number(size_t width);

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    bool short_ = false;
};

class AWriter {
public:
    explicit AWriter(std::vector<uint8_t>& out) : out_(out) {}

    void U8(uint8_t v) { Number(v, 1); }
    void U16(uint16_t v) { Number(v, 2); }
    void U32(uint32_t v) { Number(v, 4); }
    void U64(uint64_t v) { Number(v, 8); }
    void I16(int16_t v) { Number(uint16_t(v), 2); }
    void I32(int32_t v) { Number(uint32_t(v), 4); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    // Exactly n bytes: the text cut at n, then NULs.
    void Text(const std::string& text, size_t n);
    void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    void Bytes(const uint8_t* data, size_t n) { out_.insert(out_.end(), data, data + n); }

private:
    void Number(uint64_t value, size_t width);

    std::vector<uint8_t>& out_;
};

AHeader DecodeHeader(const uint8_t* data, size_t size);
// Writes a header; the length is patched once the message is complete.
void EncodeHeader(std::vector<uint8_t>& out, uint16_t opcode, uint8_t flags);
void PatchLength(std::vector<uint8_t>& message);

} // namespace sim
