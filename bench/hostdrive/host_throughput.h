#pragma once
// Host-drive throughput: a 64 MiB write and a 64 MiB read through the
// engine's service and the simulator, next to bare 1920-byte exchanges
// over the same link. Shared by the in-process and the pipe benchmark.

#include "device_link.h"

#include <functional>
#include <string>

struct AThroughput {
    double writeMBps = 0;
    double readMBps = 0;
    double rawFetchMBps = 0;   // FetchData exchanges, 1920 bytes each
    double rawReturnMBps = 0;  // ReturnData exchanges, 1920 bytes each
    std::string verdict;
};

// control runs one simulator control line and returns its answer; root is
// the folder drive 0 serves.
AThroughput MeasureHostThroughput(ADeviceLink& link, const std::function<std::string(const std::string&)>& control,
                                  const std::string& root, uint32_t bytes);

void PrintThroughput(const char* title, const AThroughput& t, uint32_t bytes);
