#pragma once
// The simulated recorder's real-time transport: the position advances on the
// steady clock, recording eats disk space, and playing moves the meters.

#include "sim_state.h"

#include <cstdint>

namespace sim {

// Update flags the recorder raises.
constexpr uint32_t kFlagMeters = 0x02;
constexpr uint32_t kFlagSettings = 0x08;
constexpr uint32_t kFlagTrackState = 0x20;
constexpr uint32_t kFlagDiskSpace = 0x80;
constexpr uint32_t kFlagBusy = 0x80000000u;

constexpr int32_t kNormalSpeed = 65536;

// Moves the position to now. Call before reading or changing the transport.
void Advance(AState& state);

// Changes the transport state letter and speed (after Advance).
void SetMotion(AState& state, char letter, int32_t speed);
void Locate(AState& state, uint32_t position);

bool IsRecording(const AState& state);

// The 60 meter levels (bank A) and peaks (bank B) at the current position:
// deterministic synthetic audio while the transport moves, silence when it
// stands still. Linear, 8388607 is full scale.
void ComputeMeters(const AState& state, uint32_t levels[60], uint32_t peaks[60]);

} // namespace sim
