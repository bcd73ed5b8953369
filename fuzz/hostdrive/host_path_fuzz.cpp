// Recorder paths from the fuzzer: whatever the recorder sends, a path the
// service accepts stays inside its root, and the split never picks a drive
// outside 0 to 7.

#include "host_path.h"

#include <cstdint>
#include <cstdlib>
#include <string>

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
        if (segment.empty() || segment == "." || segment == ".." || IsDeviceName(segment))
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
