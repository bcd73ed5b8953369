#pragma once
// A device link whose far end is the simulated recorder in the same
// process: the native tests' recorder. Requests go to the recorder as they
// are written, and its replies come back through reads in blocks of at most
// 2048 bytes, with its faults, as they would through the pipes.
//
// Waits are not spent: a reply delayed beyond what a read would wait for
// counts as that read's time-out at once (the device closes, the reply is
// lost); a shorter delay is slept. A read with nothing to come times out at
// once the same way. A recorder that stopped reading (the stall fault) is
// the exception: it takes every request and answers none, and a read then
// spends its whole wait, as over the pipes, or the short one once the waits
// are shortened.

#include "pipe_link.h"
#include "sim_recorder.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

class ASimLink : public APipeLink {
public:
    explicit ASimLink(sim::ARecorder& recorder);
    ~ASimLink() override;

    bool IsOpen() override;
    bool OpenDevice() override;
    void CloseDevice() override;
    bool Write(const uint8_t* bytes, uint32_t length) override;
    bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received) override;

protected:
    void WakeReader() override;

private:
    void DropPending();
    // Waits as a read of a reply that never comes would; then the device
    // closes.
    void WaitOutStall(uint32_t waitMs);

    sim::ARecorder& recorder_;
    bool open_ = false;
    // The recorder closed its pipes: reads and writes fail until the device
    // is closed and opened again.
    bool broken_ = false;
    // The recorder stopped reading: until the device is closed, requests
    // are taken and never answered.
    bool stalled_ = false;
    std::mutex wakeMutex_;
    std::condition_variable woken_;
    sim::ARequestAssembler assembler_;
    sim::AReplyPlan plan_;
    // Replies not yet read, and how far reading has got.
    std::vector<uint8_t> pending_;
    size_t readOffset_ = 0;
    uint32_t delayMs_ = 0;
};
