// Recorder paths from the fuzzer: whatever the recorder sends, a path the
// service accepts stays inside its root, names no device, and the split
// never picks a drive outside 0 to 7.
//
// Each name is judged here on its own, as Windows will read it, never by
// asking the service's check: a name that check misses must show up as a
// difference. Windows leaves off the dots and blanks at a name's end (so
// ".. " and "..." are a step up or the folder itself), ignores the case of
// letters, and takes a superscript one, two or three for a port's digit,
// whichever bytes carried it: one byte in the Western code page, two in
// UTF-8.

#include "host_path.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

const std::set<std::string>& ReservedNames()
{
    static const std::set<std::string> names = [] {
        std::set<std::string> all = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
        for (const char* port : {"COM", "LPT"}) {
            for (char digit = '0'; digit <= '9'; ++digit)
                all.insert(std::string(port) + digit);
            for (const char* superscript : {"\xB9", "\xB2", "\xB3", "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"})
                all.insert(std::string(port) + superscript);
        }
        return all;
    }();
    return names;
}

// The system reads a device name up to its first dot, leaves off the
// blanks at the end of that, and ignores the case of ASCII letters.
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

// The name the system opens: without the dots and blanks at its end. An
// empty one, "." or ".." would be no entry of the folder but the folder
// itself or its parent.
bool ReadsAsAStep(const std::string& segment)
{
    const size_t last = segment.find_last_not_of(". ");
    return last == std::string::npos;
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
        if (segment.empty() || ReadsAsAStep(segment) || NamesADevice(segment))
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
