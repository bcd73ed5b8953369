// Exchanges per second over named pipes under Wine: a 16-byte request and
// the 70-byte status-poll reply, once through AUsbLink and quill24-sim.exe,
// once as a bare ping-pong of the same sizes between this program and a
// copy of itself (the pipes' own limit here). Rounds of the two alternate;
// the medians and their ratio are reported. It reports, it never fails.
//
//   link_pipe_bench.exe [--seconds S] [--rounds R]

#include "command.h"
#include "support/sim_process_win32.h"
#include "support/child_process_win32.h"
#include "usb_link.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kOpPollState = 0x79;
constexpr uint32_t kPollReplyFields = 54; // StatusRecord and the result byte
constexpr DWORD kRequestSize = 16;
constexpr DWORD kReplySize = 16 + kPollReplyFields;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return double(to.QuadPart - from.QuadPart) / double(f.QuadPart);
}

// Runs exchange() for about seconds and returns exchanges per second (0 when
// an exchange failed).
template <typename Exchange>
double Rate(double seconds, Exchange exchange)
{
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    uint64_t n = 0;
    do {
        for (int i = 0; i < 100; ++i, ++n)
            if (!exchange())
                return 0;
        QueryPerformanceCounter(&now);
    } while (Seconds(start, now) < seconds);
    return double(n) / Seconds(start, now);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The far end of the bare ping-pong: answers every message on PIPE01 with
// 70 bytes on PIPE00 until the client goes.
int Pong(const std::string& path)
{
    const DWORD mode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT;
    const AKernelHandle reply(
        CreateNamedPipeA((path + "\\PIPE00").c_str(), PIPE_ACCESS_DUPLEX, mode, 1, 65536, 65536, 0, nullptr));
    const AKernelHandle request(
        CreateNamedPipeA((path + "\\PIPE01").c_str(), PIPE_ACCESS_DUPLEX, mode, 1, 65536, 65536, 0, nullptr));
    if (!reply || !request)
        return 1;
    ConnectNamedPipe(reply.Get(), nullptr);
    ConnectNamedPipe(request.Get(), nullptr);
    uint8_t in[4096];
    uint8_t out[kReplySize] = {0xA5, 0x00, 0x79, 0x80, uint8_t(kReplySize)};
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(request.Get(), in, sizeof in, &n, nullptr))
            return 0;
        if (!WriteFile(reply.Get(), out, sizeof out, &n, nullptr))
            return 0;
    }
}

class APongProcess {
public:
    explicit APongProcess(const std::string& path) : path_(path)
    {
        char self[MAX_PATH];
        GetModuleFileNameA(nullptr, self, sizeof self);
        std::string command = "\"";
        command += self;
        command += "\" --pong ";
        command += path;
        std::string error;
        if (!StartInJob(command, job_, process_, error))
            std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~APongProcess()
    {
        reply_.Reset();
        request_.Reset();
        if (process_ && WaitForSingleObject(process_.Process(), 5000) != WAIT_OBJECT_0)
            TerminateProcess(process_.Process(), 1);
    }

    // Opens the two pipes the way a plain client would (no overlapped I/O).
    bool Connect()
    {
        for (int i = 0; i < 500 && process_; ++i) {
            reply_.Reset(CreateFileA((path_ + "\\PIPE00").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                     OPEN_EXISTING, 0, nullptr));
            if (reply_)
                break;
            Sleep(20);
        }
        request_.Reset(CreateFileA((path_ + "\\PIPE01").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                   OPEN_EXISTING, 0, nullptr));
        return reply_ && request_;
    }

    bool Exchange()
    {
        uint8_t out[kRequestSize] = {0xA5, 0x00, 0x79, 0x00, uint8_t(kRequestSize)};
        uint8_t in[2048];
        DWORD n = 0;
        return WriteFile(request_.Get(), out, sizeof out, &n, nullptr) && n == sizeof out &&
               ReadFile(reply_.Get(), in, sizeof in, &n, nullptr) && n == kReplySize;
    }

private:
    std::string path_;
    AJob job_;
    AProcess process_;
    AKernelHandle reply_;
    AKernelHandle request_;
};

bool PollState(AUsbLink& link)
{
    ACommandCall call(kOpPollState);
    call.reply.PutZeros(kPollReplyFields);
    call.Run(&link);
    uint8_t first = 0;
    call.reply.Get8(&first);
    // A stopped recorder answers state 'X'; zeros mean the exchange failed.
    return first == 'X';
}

} // namespace

int main(int argc, char** argv)
{
    // Short rounds, many of them, alternating: the machine's load drifts
    // over seconds, and each kind then sees the same share of it.
    double seconds = 0.25;
    int rounds = 21;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--pong") == 0)
            return Pong(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }

    ASimProcess simulator;
    std::string error;
    if (!simulator.Start(error)) {
        std::fprintf(stderr, "link_pipe_bench: %s\n", error.c_str());
        return 1;
    }
    SetEnvironmentVariableA(kDeviceVariable, simulator.Path().c_str());
    AUsbLink link;
    if (!link.Open()) {
        std::fprintf(stderr, "link_pipe_bench: the link did not open\n");
        return 1;
    }
    const std::string pongPath = simulator.Path() + "-pong";
    APongProcess pong(pongPath);
    if (!pong.Connect()) {
        std::fprintf(stderr, "link_pipe_bench: the bare ping-pong did not connect\n");
        return 1;
    }

    // AUsbLink's own exchange against the bare far end (no handshake there,
    // so the device is opened and exchanged with directly): what the link's
    // side costs, apart from the simulator's.
    const std::string mixPath = simulator.Path() + "-mix";
    APongProcess mixPong(mixPath);
    SetEnvironmentVariableA(kDeviceVariable, mixPath.c_str());
    AUsbLink mix;
    Sleep(200);
    const bool mixOpen = mix.OpenDevice();
    uint8_t request[kRequestSize] = {0xA5, 0x00, 0x79, 0x00, uint8_t(kRequestSize)};
    uint8_t reply[kReplySize];

    std::vector<double> linkRates, bareRates, mixRates;
    for (int r = 0; r < rounds; ++r) {
        linkRates.push_back(Rate(seconds, [&] { return PollState(link); }));
        simulator.Control("log clear");
        bareRates.push_back(Rate(seconds, [&] { return pong.Exchange(); }));
        if (mixOpen)
            mixRates.push_back(Rate(seconds, [&] { return mix.Exchange(request, kRequestSize, reply, kReplySize); }));
    }
    const double linkRate = Median(linkRates);
    const double bareRate = Median(bareRates);
    std::printf("AUsbLink + quill24-sim: %.0f exchanges/s (16-byte request, %lu-byte reply)\n", linkRate,
                static_cast<unsigned long>(kReplySize));
    std::printf("bare named-pipe ping-pong: %.0f exchanges/s\n", bareRate);
    if (mixOpen)
        std::printf("AUsbLink against the bare far end: %.0f exchanges/s\n", Median(mixRates));
    std::printf("ratio: %.3f\n", bareRate > 0 ? linkRate / bareRate : 0.0);
    std::printf("(medians of %d alternating rounds of %.2f s)\n", rounds, seconds);
    link.Close();
    return 0;
}
