// Recorder paths from the fuzzer: whatever the recorder sends, a path the
// service accepts stays inside its root, names no device, and the split
// never picks a drive outside 0 to 7.
//
// The device names are judged here on their own, from the system's list
// written out in full, never by asking the service's check: a name that
// check misses must show up as a difference.

#include "host_path.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

const std::set<std::string>& ReservedNames()
{
    static const std::set<std::string> names = {
        "CON",     "PRN",     "AUX",     "NUL",     "CONIN$",  "CONOUT$", "COM0",    "COM1",    "COM2",
        "COM3",    "COM4",    "COM5",    "COM6",    "COM7",    "COM8",    "COM9",    "COM\xB9", "COM\xB2",
        "COM\xB3", "LPT0",    "LPT1",    "LPT2",    "LPT3",    "LPT4",    "LPT5",    "LPT6",    "LPT7",
        "LPT8",    "LPT9",    "LPT\xB9", "LPT\xB2", "LPT\xB3",
    };
    return names;
}

// The system reads a file name up to its first dot, leaves off the blanks
// at the end of that, and ignores the case of ASCII letters.
bool NamesADevice(const std::string& segment)
{
    size_t end = segment.find('.');
    if (end == std::string::npos)
        end = segment.size();
    while (end > 0 && segment[end - 1] == ' ')
        --end;
    std::string base;
    for (size_t i = 0; i < end; ++i) {
        const char c = segment[i];
        base.push_back(c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c);
    }
    return ReservedNames().count(base) != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    const ARecorderPath split = SplitRecorderPath(path);
    if (split.drive >= kHostDriveCount)
        std::abort();
    std::string rest;
    if (!NormaliseRest(split.rest, rest))
        return 0;
    if (!rest.empty() && rest[0] == '/')
        std::abort();
    size_t start = 0;
    while (start <= rest.size() && !rest.empty()) {
        const size_t slash = rest.find('/', start);
        const std::string segment = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (segment.empty() || segment == "." || segment == ".." || NamesADevice(segment))
            std::abort();
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    for (const char c : rest)
        if (c == ':' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            std::abort();
    return 0;
}
