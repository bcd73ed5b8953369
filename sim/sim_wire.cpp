/*
 * Turns byte buffers into fields and back, lowest byte first. Field reads go through Take, which
 * alone moves the offset, so after one short field the later ones read as zeros. A message is
 * built by EncodeHeader with length 0, then its fields, then PatchLength.
 */
#include "sim_wire.h"

namespace sim {

const uint8_t* AReader::Take(size_t n)
{
    // Subtracting cannot wrap, since offset_ never exceeds size_; offset_ + n could for a huge n.
    if (size_ - offset_ < n) {
        short_ = true;
        offset_ = size_;
        return nullptr;
    }
    const uint8_t* at = data_ + offset_;
    offset_ += n;
    return at;
}

uint64_t AReader::Number(size_t width)
{
    const uint8_t* at = Take(width);
    uint64_t value = 0;
    for (size_t i = 0; at && i < width; ++i)
        value |= uint64_t(at[i]) << (8 * i);
    return value;
}

void AReader::Append(size_t n, std::vector<uint8_t>& out)
{
    const uint8_t* at = Take(n);
    if (at)
        out.insert(out.end(), at, at + n);
    else
        out.insert(out.end(), n, 0);
}

std::string AReader::Text(size_t n)
{
    // Take consumes all n bytes, so the next field starts in place even when a NUL ends the text
    // early.
    const uint8_t* at = Take(n);
    std::string text;
    for (size_t i = 0; at && i < n && at[i] != 0; ++i)
        text.push_back(char(at[i]));
    return text;
}

void AWriter::Number(uint64_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i)
        out_.push_back(uint8_t(value >> (8 * i)));
}

void AWriter::Text(const std::string& text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out_.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

AHeader DecodeHeader(const uint8_t* data, size_t size)
{
    AReader in(data, size);
    AHeader h;
    h.magic = in.U16();
    h.opcode = in.U16();
    h.length = in.U16();
    h.flags = in.U8();
    return h;
}

void EncodeHeader(std::vector<uint8_t>& out, uint16_t opcode, uint8_t flags)
{
    AWriter w(out);
    w.U16(kMagic);
    w.U16(opcode);
    w.U16(0);
    w.U8(flags);
    w.Zeros(9);
}

void PatchLength(std::vector<uint8_t>& message)
{
    if (message.size() < 6)
        return;
    // The two length bytes hold at most 65535; a message of 300 bytes gets 0x2C, 0x01.
    const size_t n = message.size() > 0xFFFF ? 0xFFFF : message.size();
    message[4] = uint8_t(n);
    message[5] = uint8_t(n >> 8);
}

} // namespace sim
