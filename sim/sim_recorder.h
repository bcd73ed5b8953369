#pragma once
// The simulated recorder: it answers each whole request from the PC with a
// reply built by the family that owns the opcode, spoils the reply when a
// fault is armed, and logs what arrived. Both front ends (the in-process
// link and the pipe server) deliver its replies; it is safe to use from
// several threads.
//
// Requests it cannot answer:
// - an opcode no family knows gets a reply of the header alone, the
//   request's opcode with bit 15 and flags 0x01: a command without reply
//   fields then completes, one that expects fields sees a short reply, as
//   it would from firmware that lacks the command;
// - a malformed request (shorter than a header, wrong magic, a length
//   field that differs from the bytes received, or a known opcode with the
//   wrong number of field bytes) gets the same kind of reply with flags
//   0x02, and changes nothing.
// Both are logged, marked "unknown" or "malformed".

#include "sim_command.h"
#include "sim_faults.h"
#include "sim_log.h"
#include "sim_state.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace sim {

constexpr uint8_t kFlagUnknownOpcode = 0x01;
constexpr uint8_t kFlagMalformed = 0x02;

class ARecorder {
public:
    ARecorder();
    ARecorder(const ARecorder&) = delete;
    ARecorder& operator=(const ARecorder&) = delete;

    // Answers one whole request; parts are the sizes of the writes it came
    // in (logged when there was more than one).
    void Answer(const uint8_t* request, size_t size, const std::vector<uint32_t>& parts, AReplyPlan& plan);

    AState State() const;
    // Runs change on the state under the recorder's lock.
    template <typename F>
    void Change(F change)
    {
        std::lock_guard<std::mutex> hold(mutex_);
        change(state_);
    }

    void InjectFault(const AFault& fault);
    void ClearFaults();
    size_t PendingFaults() const;

    std::vector<ALogEntry> Log() const;
    void ClearLog();
    // Logs a connection event of a front end ("connected", "closed").
    void Note(const std::string& event);
    // A front end has connected: logged as "connected". Requests handed to
    // an earlier connection can no longer be completed by anyone; they are
    // dropped as lost (the script waiting on one is told), since the names
    // and data the PC asks for belong to the oldest request handed over.
    void BeginConnection();

private:
    uint64_t Elapsed() const;
    // The fault for this reply, if one is armed.
    bool TakeFault(AFault& fault);

    mutable std::mutex mutex_;
    AState state_;
    std::deque<AFault> faults_;
    ARequestLog log_;
    std::unordered_map<uint16_t, const ACommand*> commands_;
    const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Collects the writes of one request (a request longer than a write chunk
// arrives in several) until its header's length is there.
class ARequestAssembler {
public:
    // True when the bytes added so far make a whole request.
    bool Add(const uint8_t* data, size_t size);
    const std::vector<uint8_t>& Request() const { return bytes_; }
    const std::vector<uint32_t>& Parts() const { return parts_; }
    void Reset();

private:
    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> parts_;
};

} // namespace sim
