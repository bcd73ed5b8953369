// Whatever the recorder sends back, in whatever pieces: the link connects,
// runs commands and closes without reading or writing out of bounds, and a
// reply it does not accept reads as zeros.
//
// Input: a sequence of reads, each [length (2 bytes)] [ok (1 byte)] [bytes].

#include "connection_commands.h"
#include "link/scripted_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AScriptedLink link;
    for (size_t at = 0; at + 3 <= size;) {
        const size_t length = size_t(data[at] | data[at + 1] << 8);
        const bool ok = (data[at + 2] & 1) != 0;
        at += 3;
        const size_t n = length < size - at ? length : size - at;
        link.script.push_back({ok, std::vector<uint8_t>(data + at, data + at + n)});
        at += n;
    }
    link.AddModeFlags(3);
    if (link.Open()) {
        // Filled with a byte that is no terminator first: the text must come
        // back terminated within its field whatever the reply held, and a
        // byte the call leaves alone then reads the same in every run.
        char text[kRecorderVersionSize + 1];
        std::memset(text, 'x', sizeof text);
        GetRecorderVersion(text, &link);
        if (std::memchr(text, '\0', sizeof text) == nullptr)
            std::abort();
        GetStatus(&link);
        link.ClearModeFlags(1);
    }
    link.Close();
    return 0;
}
