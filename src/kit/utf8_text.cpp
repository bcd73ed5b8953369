/*
 * Converts text between UTF-8 and UTF-16, giving malformed input some result instead of an error.
 * One direction decodes a sequence at a time and splits points above U+FFFF into surrogate pairs;
 * the other joins pairs and encodes each point. Malformed UTF-8 does not round-trip: the byte FF
 * becomes U+00FF, which is written back as C3 BF.
 */
#include "utf8_text.h"

#include <cstdint>

namespace {

// The length of the sequence at text[i] and its code point, or 0 when the
// bytes there form none (overlong forms and values past U+10FFFF are none).
size_t DecodeOne(std::string_view text, size_t i, char32_t& point)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        point = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        point = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        point = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        point = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    // Must precede the loop, which would otherwise read past the end of a sequence cut short.
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        point = (point << 6) | (byte(i + k) & 0x3F);
    }
    // E0 80 80 decodes to 0, below 0x800, and is refused as overlong. Surrogate values pass, as a
    // lone one's round trip needs.
    if (point < least || point > 0x10FFFF)
        return 0;
    return length;
}

// Surrogates are not filtered: D800 goes out as ED A0 80.
void Encode(char32_t point, std::string& out)
{
    if (point < 0x80) {
        out.push_back(char(point));
    } else if (point < 0x800) {
        out.push_back(char(0xC0 | (point >> 6)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(char(0xE0 | (point >> 12)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (point >> 18)));
        out.push_back(char(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(char(0x80 | (point & 0x3F)));
    }
}

bool IsHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t point = 0;
        const size_t length = DecodeOne(text, i, point);
        if (length == 0) {
            // Without the unsigned cast, a signed char E9 would widen to FFE9. Only this byte is
            // consumed; decoding resumes at the next.
            out.push_back(char16_t(static_cast<unsigned char>(text[i])));
            ++i;
            continue;
        }
        if (point >= 0x10000) {
            // U+1F600 leaves 0xF600, whose halves 0x3D and 0x200 give D83D DE00.
            point -= 0x10000;
            out.push_back(char16_t(0xD800 + (point >> 10)));
            out.push_back(char16_t(0xDC00 + (point & 0x3FF)));
        } else {
            out.push_back(char16_t(point));
        }
        i += length;
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // An unpaired surrogate fails this test and is encoded by itself.
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        Encode(c, out);
    }
    return out;
}

#ifdef _WIN32
static_assert(sizeof(wchar_t) == sizeof(char16_t), "the system's wide characters are UTF-16 units");

std::wstring WideFromUtf8(std::string_view text)
{
    const std::u16string units = Utf16FromUtf8(text);
    return std::wstring(units.begin(), units.end());
}

std::string Utf8FromWide(std::wstring_view text)
{
    // The temporary string outlives the call that views it.
    return Utf8FromUtf16(std::u16string(text.begin(), text.end()));
}
#endif
