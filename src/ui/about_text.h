#pragma once
// What the "About Tovex Quill24" box says: the program's name and version
// (as its version information gives them), the recorder's information text
// and the licence line of the dot-matrix font, read from the font itself.

#include <cstddef>
#include <cstdint>
#include <string>

// The name table's ids of the two texts the box uses.
inline constexpr uint16_t kFontCopyrightName = 0;
inline constexpr uint16_t kFontLicenceName = 13;

// A text of a TrueType font's name table: the Windows (Unicode, US
// English) record of that id, else the Macintosh (Roman) one, as ASCII
// (other characters as '?'); "" when the font has none or is not a font
// this can read. Every offset and length is checked against size.
std::string FontNameText(const uint8_t* font, size_t size, uint16_t nameId);

struct AAboutFacts {
    std::string productName;   // "Tovex Quill24"
    std::string version;       // "1.21.00"
    std::string recorderInfo;  // as the recorder sent it
    std::string fontLicence;
};
// The box's lines, ended by "\r\n".
std::string AboutText(const AAboutFacts& facts);

inline constexpr const char* kAboutTitle = "About Tovex Quill24";
