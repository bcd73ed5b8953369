#pragma once
// Asking the PC for host-drive work from the recorder's side.

#include "sim_state.h"
#include "sim_wire.h"

namespace sim {

constexpr size_t kHostRequestBlockSize = 33;
constexpr size_t kHostLargeBlock = 1920;
constexpr size_t kHostSmallBlock = 240;

// Queues a request for the PC and returns the id it was given.
uint32_t QueueHostCall(AState& state, AHostCall call);

// The 33-byte request block of a status or completion reply: the oldest
// waiting request, which is then with the PC, or zeros.
void PutNextHostRequest(AState& state, AWriter& out);

// The calls with the PC are lost with its connection: each is counted and
// reported to the script, and none stays in the way of the next session's.
void DropHandedHostCalls(AState& state);

// A completed call still kept, or nullptr.
const AHostCall* FindDoneCall(const AState& state, uint32_t id);

} // namespace sim
