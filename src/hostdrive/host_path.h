#pragma once
// Turning a recorder path into a PC path under one of the eight roots.
//
// The recorder is a peer and its paths are outside input: the part after
// the drive prefix must stay inside the root. A ".." that would climb above
// the root, any ":" (a drive letter, a stream name), a rooted or UNC path,
// a control character, a reserved device name and a name the system would
// read as "." or ".." refuse the path; they are never clamped into
// something else. Each name is judged as the system sees it: in UTF-16,
// with the blanks and dots at its end left off and letters in either case.

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t kHostDriveCount = 8;

struct ARecorderPath {
    uint32_t drive = 0;
    std::string rest;  // after the drive prefix and its one "/"
};

// Drive and rest as the recorder means them: no ":" is drive 0; a number
// before the ":" that is not 0 to 7 (or no number) is drive 0 too.
ARecorderPath SplitRecorderPath(const std::string& path);

// root + rest with exactly one "/" between them (none when rest is empty).
std::string JoinRoot(const std::string& root, const std::string& rest);

// Checks rest, the PC's name for the recorder's path (UTF-8), and gives it
// back with "." and inner ".." resolved and forward slashes; false when it
// would leave the root. Device names are refused on every platform, so both
// builds answer a path alike.
bool NormaliseRest(const std::string& rest, std::string& normalised);

// True for CON, PRN, AUX, NUL, COM0-9, LPT0-9, COM and LPT followed by a
// superscript one, two or three (U+00B9, U+00B2, U+00B3), CONIN$ and
// CONOUT$, also with an extension or trailing blanks or dots, in any case.
bool IsDeviceName(std::u16string_view name);
// The same for a name held as UTF-8.
bool IsDeviceName(std::string_view utf8Name);

// True for a name of nothing but dots and blanks other than "." and "..":
// the system leaves off the dots and blanks at a name's end, so it would
// read such a name as the folder itself, its parent, or no name at all.
bool IsDotsAndBlanks(std::u16string_view name);
