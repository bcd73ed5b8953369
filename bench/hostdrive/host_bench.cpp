// Host-drive throughput through the engine's service and the in-process
// simulator, with drive 0 on a temporary folder. It reports, it never fails.
//   cmake --build <native tree> --target host_bench && <native tree>/bench/hostdrive/host_bench [MiB]

#include "host_throughput.h"
#include "sim_control.h"
#include "sim_link.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>

int main(int argc, char** argv)
{
    const uint32_t mib = argc > 1 ? uint32_t(std::atoi(argv[1])) : 64;
    const uint32_t bytes = (mib > 0 && mib <= 256 ? mib : 64) * 1024u * 1024u;
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("q24-host-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    sim::ARecorder recorder;
    ASimLink link(recorder);
    auto control = [&](const std::string& line) {
        bool quit = false;
        return sim::RunControlLine(recorder, line, quit);
    };
    const AThroughput t = MeasureHostThroughput(link, control, root.generic_string() + "/", bytes);
    PrintThroughput("in-process simulator", t, bytes);
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return 0;
}
