#pragma once
// Faults the simulator puts into its next replies, one fault per reply in
// the order they were armed.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

enum class AFaultKind {
    WrongMagic,   // magic 0x005A instead of 0x00A5
    WrongOpcode,  // another command's opcode, with the reply bit
    NoReplyBit,   // the request's opcode without bit 15
    Short,        // value bytes cut from the end (default 1)
    Long,         // value bytes added at the end (default 16)
    Exact2048,    // padded to exactly 2048 bytes
    Oversize,     // padded to value bytes, more than 2048 (default 4096)
    ClosePipes,   // the request is taken, then the pipes close unanswered
    Delay,        // the reply waits value ms (default 100)
    // The request is taken, and then the recorder reads no more requests
    // and answers none until the program closes its pipes: a handshake or
    // a reply that never comes, and writes that are no longer taken once
    // the pipe is full.
    StopReading,
};

struct AFault {
    AFaultKind kind = AFaultKind::WrongMagic;
    uint32_t count = 1;   // replies still to spoil
    uint32_t value = 0;
};

// A reply as the front end delivers it.
struct AReplyPlan {
    std::vector<uint8_t> bytes;
    uint32_t delayMs = 0;
    bool closePipes = false;
    bool stopReading = false;
};

// The control-line names: magic opcode nobit short long exact2048 oversize
// close delay stall.
bool ParseFaultKind(const std::string& name, AFaultKind& kind);
const char* FaultName(AFaultKind kind);
// The value a fault takes when none is given, and whether a given one fits
// (with the reason when it does not).
uint32_t DefaultFaultValue(AFaultKind kind);
bool CheckFaultValue(AFaultKind kind, uint32_t value, std::string& why);

void ApplyFault(const AFault& fault, uint16_t requestOpcode, AReplyPlan& plan);

} // namespace sim
