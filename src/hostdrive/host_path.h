#pragma once
// Turning a recorder path into a PC path under one of the eight roots.
//
// The recorder is a peer and its paths are outside input: the part after
// the drive prefix must stay inside the root. A ".." that would climb above
// the root, any ":" (a drive letter, a stream name), a rooted or UNC path,
// a control character and, where the platform has them, a reserved device
// name refuse the path; they are never clamped into something else.

#include <cstdint>
#include <string>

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

// Checks rest and gives it back with "." and inner ".." resolved and
// forward slashes; false when it would leave the root. Device names are
// refused on every platform, so both builds answer a path alike.
bool NormaliseRest(const std::string& rest, std::string& normalised);

// True for CON, PRN, AUX, NUL, COM0-9, LPT0-9, COM and LPT followed by a
// superscript one, two or three (0xB9, 0xB2, 0xB3 in the ANSI code page),
// CONIN$ and CONOUT$, also with an extension or trailing blanks or dots, in
// any case.
bool IsDeviceName(const std::string& segment);
