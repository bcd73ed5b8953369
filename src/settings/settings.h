#pragma once
// The program's per-user preferences: a handful of named values under one
// key of the current user's store. Every call opens the store, does its work
// and closes it again, so no handle is held between calls and any thread may
// call it. Reads never fail visibly: they fall back to the given default.

#include <cstdint>
#include <string>

inline constexpr const char* kSettingsKey = "Software\\Brel\\Tovex Quill24";

class ASettings {
public:
    // A number (32 bits); a text value holding a decimal number is accepted.
    uint32_t ReadNumber(const char* name, uint32_t defaultValue) const;
    // A text in UTF-8, in any script; a binary value is accepted and taken
    // as text up to its first NUL (narrow text, as the system's narrow
    // calls wrote it).
    std::string ReadText(const char* name, const std::string& defaultValue) const;

    bool WriteNumber(const char* name, uint32_t value);
    // text is UTF-8. An empty text is not written (false).
    bool WriteText(const char* name, const std::string& text);
    bool DeleteValue(const char* name);
};

// The process-wide settings object.
ASettings& Settings();

// Decimal conversion of a stored text: leading blanks and a sign allowed,
// stops at the first non-digit, no digits gives 0.
uint32_t DecimalTextToNumber(const char* text);
