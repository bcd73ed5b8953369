#pragma once
// A root the user types for a host drive, checked before it is used: the
// recorder will read and write under it, so it must name an existing
// folder, and nothing the path check refuses in a recorder path (a device
// name, a control character, a ":" other than the drive letter's) may stand
// in it.

#include "host_path.h"

#include <cstdint>
#include <string>

class AHostDrives;

// Forward slashes and exactly one trailing "/", as the table keeps roots.
std::string NormaliseRoot(const std::string& text);
// Equal roots ignoring the case of ASCII letters (the trail byte of a
// multi-byte character is never taken for a letter).
bool SameRoot(const std::string& a, const std::string& b);

struct ARootVerdict {
    bool accepted = false;
    std::string root;     // normalised
    std::string refusal;  // for the user, when not accepted
};

ARootVerdict CheckHostRoot(uint32_t drive, const std::string& text);

// Applies the eight texts at once: every text that differs from its drive's
// root (ignoring case) is checked first, and only when all of them pass are
// they stored (and written to the settings). Otherwise nothing changes and
// the verdict of the first refused drive comes back, its number in
// refusedDrive. Unchanged texts are not checked: a default root such as
// "j:/" that names no drive on this PC stays as it is.
ARootVerdict ApplyHostRoots(AHostDrives& drives, const std::string (&texts)[kHostDriveCount], uint32_t& refusedDrive);
