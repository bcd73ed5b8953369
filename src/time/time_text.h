#pragma once
// The time texts: one small pattern language that prints and reads an
// ATimePosition, the two entry points that pick the pattern by the project's
// display mode, and the remaining recording time.
//
// Directives ("%" and a letter; any other letter, "%%" included, prints and
// reads nothing):
//   %H %M %S %F %f  hours, minutes, seconds, frames, subframes  "%02u", read 2 digits
//   %s              timecode sample remainder  "%04lu", read 2 digits
//   %N / %n         "-" or "+" / "-" or nothing; read an optional sign
//   %B %b %c        bar "%04u" (read 4), beat, clock "%02u" (read 2)
//   %k              bars sample remainder  "%04lu", read 4 digits
//   %V / %v         bars sign as %N / %n; read nothing
//   %t              samples as a signed decimal, read 12 digits (low 32 bits)
// The remainders print as unsigned 32-bit numbers, as the Win32 program's
// 32-bit "%lu" does on every platform.
//
// Formatting works in a fixed buffer and allocates nothing until the final
// text; texts of up to 15 characters (every pattern in use) fit in the
// string's own storage and allocate nothing at all.

#include "time_position.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view kTimecodePattern = "%H:%M:%S:%F";
inline constexpr std::string_view kTimecodeSubframesPattern = "%H:%M:%S:%F.%f";
inline constexpr std::string_view kBarsPattern = "%B.%b.%c";

std::string Format(ATimePosition& position, std::string_view pattern);
// The same into a caller's buffer: writes at most capacity - 1 characters and a
// terminating NUL (nothing for capacity 0); returns the length of the whole
// text, as snprintf does.
std::size_t FormatTo(ATimePosition& position, std::string_view pattern, char* out, std::size_t capacity);

// Fills the value from the text. Never fails: characters that match nothing
// are skipped, a missing number reads as 0, and the result is normalised. A
// text character found in separators jumps to the same character in the
// pattern (so "." goes straight to the subframes of "%H:%M:%S:%F.%f").
void Parse(ATimePosition& position, std::string_view text, std::string_view pattern,
           std::string_view separators = {});

// "%B.%b.%c" with barsDisplay on; else "%H:%M:%S:%F.%f" with subframes and
// "%H:%M:%S:%F" without.
std::string FormatForDisplay(ATimePosition& position, bool withSubframes);
// Parse with "%B.%b.%c" and no separators when barsDisplay is on, else with
// "%H:%M:%S:%F.%f" and the separator ".".
void ParseForDisplay(ATimePosition& position, std::string_view text);

// The time one mono track can still record, "%uh %02um %02us": seconds =
// freeSpaceBytes * 8 / (bitDepth * sampleRate), rounded down. A bit depth or
// rate of 0 leaves no recording time: "0h 00m 00s".
std::string RemainingTimeText(uint64_t freeSpaceBytes, uint32_t bitDepth, uint32_t sampleRate);
// The same from the project's free space, bit depth and sample rate.
std::string RemainingTimeText();
