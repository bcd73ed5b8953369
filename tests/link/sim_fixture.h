#pragma once
// A link to the simulated recorder in the same process, and the requests
// the recorder has seen.

#include "sim_link.h"
#include "sim_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct SimLinkTest : ::testing::Test {
    // The requests logged since the last call (connection events left out).
    std::vector<sim::ALogEntry> TakeRequests()
    {
        std::vector<sim::ALogEntry> requests;
        for (const auto& e : recorder.Log())
            if (e.request)
                requests.push_back(e);
        recorder.ClearLog();
        return requests;
    }

    std::vector<uint16_t> TakeOpcodes()
    {
        std::vector<uint16_t> opcodes;
        for (const auto& e : TakeRequests())
            opcodes.push_back(e.opcode);
        return opcodes;
    }

    void SetHandshake(uint8_t version, uint8_t revision, uint8_t status, bool accepted)
    {
        recorder.Change([&](sim::AState& s) { s.handshake = {version, revision, status, accepted}; });
    }

    void Arm(sim::AFaultKind kind, uint32_t value = 0, uint32_t count = 1)
    {
        sim::AFault fault;
        fault.kind = kind;
        fault.count = count;
        fault.value = value ? value : sim::DefaultFaultValue(kind);
        recorder.InjectFault(fault);
    }

    sim::ARecorder recorder;
    ASimLink link{recorder};
};
