// Host-drive throughput over the named pipes under Wine: the engine's
// service on AUsbLink against quill24-sim.exe, drive 0 on a temporary
// folder of the Wine prefix, next to bare 1920-byte exchanges over the
// same pipes. It reports, it never fails.
//   cmake --build <windows tree> --target host_pipe_bench
//   scripts/wine-test.sh <windows tree> <windows tree>/tests/hostdrive/host_pipe_bench.exe [MiB]

#include "host_throughput.h"
#include "support/sim_process_win32.h"
#include "usb_link.h"
#include "utf8_text.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const uint32_t mib = argc > 1 ? uint32_t(std::atoi(argv[1])) : 64;
    const uint32_t bytes = (mib > 0 && mib <= 256 ? mib : 64) * 1024u * 1024u;
    // Roots are UTF-8: a temporary folder under a user name in any script
    // must reach the service whole.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::string root = Utf8FromWide(temp) + "q24-host-bench-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(WideFromUtf8(root).c_str(), nullptr);
    for (char& c : root)
        if (c == '\\')
            c = '/';

    ASimProcess simulator;
    std::string error;
    if (!simulator.Start(error)) {
        std::fprintf(stderr, "host_pipe_bench: %s\n", error.c_str());
        return 1;
    }
    SetEnvironmentVariableA(kDeviceVariable, simulator.Path().c_str());
    AUsbLink link;
    auto control = [&](const std::string& line) { return simulator.Control(line); };
    const AThroughput t = MeasureHostThroughput(link, control, root + "/", bytes);
    PrintThroughput("AUsbLink + quill24-sim.exe over named pipes", t, bytes);
    RemoveDirectoryW(WideFromUtf8(root + "/Q24BENCH").c_str());
    RemoveDirectoryW(WideFromUtf8(root).c_str());
    return 0;
}
