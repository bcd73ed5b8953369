/*
 * Measures one link twice with the same byte count: first through a running engine, where the
 * simulator's script times its own writing and reading, then as bare exchanges timed here. The
 * engine is stopped and gone before the link is opened again for the second part. A stage that
 * does not start leaves its rates at 0, and printing copes with that.
 */
#include "host_throughput.h"

#include "engine.h"
#include "host_commands.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MBps(uint64_t bytes, Clock::duration elapsed)
{
    const double seconds = std::chrono::duration<double>(elapsed).count();
    return seconds > 0 ? double(bytes) / (1024.0 * 1024.0) / seconds : 0;
}

// A figure "name=value" of the script's verdict, or 0.
double FigureOf(const std::string& verdict, const std::string& name)
{
    // The leading space makes the name match as a whole word, so "read_ms" is not found inside
    // "thread_ms=". The 2 added below skips that space and the equals sign.
    const size_t at = verdict.find(" " + name + "=");
    return at == std::string::npos ? 0 : std::atof(verdict.c_str() + at + name.size() + 2);
}

double MBpsOverMs(uint64_t bytes, double ms)
{
    // A figure missing from the verdict arrives here as 0 and gives a rate of 0, not a division by
    // zero. 64 MiB in 500 ms gives 128.
    return ms > 0 ? double(bytes) / (1024.0 * 1024.0) / (ms / 1000.0) : 0;
}

}  // namespace

AThroughput MeasureHostThroughput(ADeviceLink& link, const std::function<std::string(const std::string&)>& control,
                                  const std::string& root, uint32_t bytes)
{
    AThroughput t;
    {
        // Roots kept for the run only, so the user's settings stay as
        // they are.
        AMemoryRootStore roots;
        // Declared after roots, so the engine is destroyed first.
        AEngine engine(link, 16, roots);
        engine.HostDrives().SetRoot(0, root);
        if (!engine.Start()) {
            t.verdict = "the engine did not start";
            return t;
        }
        // The script times its own writing and reading back.
        control("host run write 0:/Q24BENCH " + std::to_string(bytes) + " 1048576");
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(300);
        // Waits before asking, and ends on any answer but "ok running" or at the deadline; the
        // last answer stays as the verdict.
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            t.verdict = control("host status");
        } while (t.verdict.compare(0, 10, "ok running") == 0 && Clock::now() < deadline);
        engine.Stop();
        t.writeMBps = MBpsOverMs(bytes, FigureOf(t.verdict, "write_ms"));
        t.readMBps = MBpsOverMs(bytes, FigureOf(t.verdict, "read_ms"));
    }

    // The same amount as bare exchanges: no request behind them, so the
    // simulator only moves the bytes.
    if (!link.Open())
        return t;
    static uint8_t block[kLargeBlockSize];
    // Rounds down: 64 MiB makes 34952 exchanges of 1920 bytes, and the 1024 bytes left over are
    // not counted in the rates.
    const uint32_t exchanges = bytes / kLargeBlockSize;
    Clock::time_point start = Clock::now();
    for (uint32_t i = 0; i < exchanges; ++i)
        FetchData(0xFFFFFFFFu, kLargeBlockSize, block, &link);
    t.rawFetchMBps = MBps(uint64_t(exchanges) * kLargeBlockSize, Clock::now() - start);
    start = Clock::now();
    for (uint32_t i = 0; i < exchanges; ++i)
        ReturnData(0xFFFFFFFFu, kLargeBlockSize, block, &link);
    t.rawReturnMBps = MBps(uint64_t(exchanges) * kLargeBlockSize, Clock::now() - start);
    link.Close();
    return t;
}

void PrintThroughput(const char* title, const AThroughput& t, uint32_t bytes)
{
    std::printf("%s, %u bytes each way\n", title, bytes);
    std::printf("  verdict:            %s\n", t.verdict.c_str());
    std::printf("  write via service:  %8.1f MB/s   raw 1920-byte fetches:  %8.1f MB/s   ratio %.3f\n", t.writeMBps,
                t.rawFetchMBps, t.rawFetchMBps > 0 ? t.writeMBps / t.rawFetchMBps : 0.0);
    std::printf("  read via service:   %8.1f MB/s   raw 1920-byte returns:  %8.1f MB/s   ratio %.3f\n", t.readMBps,
                t.rawReturnMBps, t.rawReturnMBps > 0 ? t.readMBps / t.rawReturnMBps : 0.0);
    std::printf("  (MB = 2^20 bytes; the read and write figures include the file system)\n");
}
