/*
 * Puts together the text of the about box and reads a single text out of a TrueType font held in
 * memory. FontNameText goes from the font's table directory to its name table and on to the
 * records there, passing each range through Inside before reading it. The numbers are big-endian,
 * which Read16 and Read32 undo byte by byte, so alignment does not matter. AboutText does not
 * touch the font; it takes the licence line ready-made from its facts.
 */
#include "about_text.h"

namespace {

constexpr size_t kRecorderInfoShown = 50;

uint16_t Read16(const uint8_t* p)
{
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t Read32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// [offset, offset + length) inside size.
bool Inside(size_t offset, size_t length, size_t size)
{
    // Compares with size - offset because offset + length could wrap. The first test has to come
    // first, as it keeps the subtraction from going below 0.
    return offset <= size && length <= size - offset;
}

std::string Ascii(const uint8_t* text, size_t length, bool utf16)
{
    std::string out;
    const size_t step = utf16 ? 2 : 1;
    // An odd last byte of a UTF-16 text is dropped: 5 bytes give two characters.
    for (size_t i = 0; i + step <= length; i += step) {
        const unsigned c = utf16 ? Read16(text + i) : text[i];
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return out;
}

}  // namespace

std::string FontNameText(const uint8_t* font, size_t size, uint16_t nameId)
{
    if (font == nullptr || !Inside(0, 12, size))
        return "";
    const uint16_t tables = Read16(font + 4);
    if (!Inside(12, size_t(tables) * 16, size))
        return "";
    size_t table = 0;
    size_t tableLength = 0;
    for (uint16_t i = 0; i < tables; ++i) {
        const uint8_t* entry = font + 12 + size_t(i) * 16;
        if (Read32(entry) == 0x6E616D65) {  // 'name'
            table = Read32(entry + 8);
            tableLength = Read32(entry + 12);
            break;
        }
    }
    // Both values are still 0 when the directory has no name table, so that case ends here too.
    if (tableLength < 6 || !Inside(table, tableLength, size))
        return "";
    const uint8_t* name = font + table;
    const uint16_t count = Read16(name + 2);
    const size_t strings = Read16(name + 4);
    if (!Inside(6, size_t(count) * 12, tableLength))
        return "";
    std::string mac;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* record = name + 6 + size_t(i) * 12;
        const uint16_t platform = Read16(record);
        const uint16_t encoding = Read16(record + 2);
        const uint16_t language = Read16(record + 4);
        const size_t length = Read16(record + 8);
        // The record counts from the string storage, which itself counts from the table's start,
        // so the sum is what must fit in tableLength.
        const size_t offset = strings + Read16(record + 10);
        if (Read16(record + 6) != nameId || !Inside(offset, length, tableLength))
            continue;
        if (platform == 3 && encoding == 1 && language == 0x409)
            return Ascii(name + offset, length, true);
        // Only remembered, not returned, because a Windows record may still follow.
        if (platform == 1 && encoding == 0 && mac.empty())
            mac = Ascii(name + offset, length, false);
    }
    return mac;
}

std::string AboutText(const AAboutFacts& facts)
{
    // Counted in bytes; a shorter text stays whole.
    const std::string recorder = facts.recorderInfo.substr(0, kRecorderInfoShown);
    std::string text = facts.productName + "\r\nVersion " + facts.version + "\r\n\r\n";
    text += "Recorder: " + (recorder.empty() ? std::string("no information") : recorder) + "\r\n\r\n";
    if (!facts.fontLicence.empty())
        text += "DotMatrix font: " + facts.fontLicence + "\r\n";
    return text;
}
