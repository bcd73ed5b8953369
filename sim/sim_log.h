#pragma once
// Everything the program sent, in order, with the decoded fields. Kept to
// the newest entries so a long demo run does not grow without end.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace sim {

struct ALogEntry {
    uint64_t sequence = 0;
    uint64_t timeMs = 0;      // since the simulator started
    bool request = true;      // false: a connection event (note says which)
    uint16_t opcode = 0;
    std::string name;         // "?" for an opcode the simulator does not know
    std::string fields;       // "name=value ..." as decoded
    std::string note;         // parts, faults, "unknown", "malformed"

    // "#12 t=1034 0x7C SetTimeout milliseconds=60000 [note]"
    std::string Format() const;
};

class ARequestLog {
public:
    static constexpr size_t kCapacity = 10000;

    void Add(ALogEntry entry);
    const std::deque<ALogEntry>& Entries() const { return entries_; }
    void Clear() { entries_.clear(); }

private:
    std::deque<ALogEntry> entries_;
    uint64_t next_ = 1;
};

} // namespace sim
