/*
 * Describes each fault kind in one table and spoils finished replies accordingly. Parsing a name,
 * finding the default and checking a value all read that table, so its limits hold before a fault
 * from the control line is armed. ApplyFault then alters either the encoded bytes or the plan's
 * delivery settings.
 */
#include "sim_faults.h"

#include "sim_wire.h"

namespace sim {

namespace {
struct AFaultInfo {
    AFaultKind kind;
    const char* name;
    uint32_t defaultValue;
    uint32_t minValue;
    // A maximum of 0 marks a kind that takes no value.
    uint32_t maxValue;
};

// Resize never goes beyond this, and the largest values of the table derive from it.
constexpr uint32_t kMaxMessage = 0xFFFF;

// Every kind needs a row, since a kind without one is treated by Info as the first.
constexpr AFaultInfo kFaults[] = {
    {AFaultKind::WrongMagic, "magic", 0, 0, 0},
    {AFaultKind::WrongOpcode, "opcode", 0, 0, 0},
    {AFaultKind::NoReplyBit, "nobit", 0, 0, 0},
    {AFaultKind::Short, "short", 1, 1, kMaxMessage},
    {AFaultKind::Long, "long", 16, 1, kMaxMessage - kHeaderSize},
    {AFaultKind::Exact2048, "exact2048", 0, 0, 0},
    {AFaultKind::Oversize, "oversize", 4096, kBlockSize + 1, kMaxMessage},
    {AFaultKind::ClosePipes, "close", 0, 0, 0},
    {AFaultKind::Delay, "delay", 100, 0, 600000},
    {AFaultKind::StopReading, "stall", 0, 0, 0},
};

const AFaultInfo& Info(AFaultKind kind)
{
    for (const auto& f : kFaults)
        if (f.kind == kind)
            return f;
    return kFaults[0];
}

// Writes the low byte first: 0x807D becomes 7D 80. A reply too short to hold an opcode is left
// alone.
void SetOpcode(std::vector<uint8_t>& bytes, uint16_t opcode)
{
    if (bytes.size() >= 4) {
        bytes[2] = uint8_t(opcode);
        bytes[3] = uint8_t(opcode >> 8);
    }
}

// Grows or cuts the reply to size bytes and makes its length field say so.
void Resize(std::vector<uint8_t>& bytes, size_t size)
{
    if (size > kMaxMessage)
        size = kMaxMessage;
    // Added bytes are 0xEE so that they stand out in a dump.
    bytes.resize(size, 0xEE);
    // The length field follows the new size, so the message agrees with itself and only its size
    // is wrong for the command.
    PatchLength(bytes);
}
} // namespace

bool ParseFaultKind(const std::string& name, AFaultKind& kind)
{
    for (const auto& f : kFaults)
        if (name == f.name) {
            kind = f.kind;
            return true;
        }
    return false;
}

const char* FaultName(AFaultKind kind)
{
    return Info(kind).name;
}

uint32_t DefaultFaultValue(AFaultKind kind)
{
    return Info(kind).defaultValue;
}

bool CheckFaultValue(AFaultKind kind, uint32_t value, std::string& why)
{
    const AFaultInfo& f = Info(kind);
    // Comes before the range check, which would let 0 pass for such a kind.
    if (f.maxValue == 0) {
        why = std::string(f.name) + " takes no value";
        return false;
    }
    if (value < f.minValue || value > f.maxValue) {
        why = std::string(f.name) + " value must be " + std::to_string(f.minValue) + ".." + std::to_string(f.maxValue);
        return false;
    }
    return true;
}

void ApplyFault(const AFault& fault, uint16_t requestOpcode, AReplyPlan& plan)
{
    std::vector<uint8_t>& bytes = plan.bytes;
    switch (fault.kind) {
    case AFaultKind::WrongMagic:
        if (!bytes.empty())
            bytes[0] = 0x5A;
        break;
    case AFaultKind::WrongOpcode:
        // Request 0x7C is answered as 0x807D. The mask wraps 0x7FFF + 1 to 0 before the reply bit
        // is set.
        SetOpcode(bytes, uint16_t(((requestOpcode + 1) & 0x7FFF) | kReplyBit));
        break;
    case AFaultKind::NoReplyBit:
        SetOpcode(bytes, uint16_t(requestOpcode & 0x7FFF));
        break;
    case AFaultKind::Short:
        // A cut as long as the reply or longer leaves nothing, where the unsigned subtraction
        // would wrap.
        Resize(bytes, bytes.size() > fault.value ? bytes.size() - fault.value : 0);
        break;
    case AFaultKind::Long:
        Resize(bytes, bytes.size() + fault.value);
        break;
    case AFaultKind::Exact2048:
        Resize(bytes, kBlockSize);
        break;
    case AFaultKind::Oversize:
        Resize(bytes, fault.value);
        break;
    case AFaultKind::ClosePipes:
        plan.closePipes = true;
        // Emptied so that no part of the answer is delivered along with the flag.
        bytes.clear();
        break;
    case AFaultKind::Delay:
        plan.delayMs = fault.value;
        break;
    case AFaultKind::StopReading:
        plan.stopReading = true;
        bytes.clear();
        break;
    }
}

} // namespace sim
