#pragma once
// Texts the PC user chooses (folder names, settings) are held as UTF-8 and
// handed to the system as UTF-16. Both directions are lossless for every
// UTF-16 string the system can hold, a lone surrogate included (it travels
// as its own three-byte form), so a name read from the system and handed
// back names the same entry.

#include <string>
#include <string_view>

// Well-formed UTF-8 (and the three-byte form of a lone surrogate) decoded;
// every other byte stands for the character of its own value (as in
// ISO 8859-1), so any byte string gives some answer and none is dropped.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

#ifdef _WIN32
// The same for the system's own wide character strings.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);
#endif
