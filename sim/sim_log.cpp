/*
 * Numbers and stores log entries, dropping the oldest when full, and formats one as a line.
 */
#include "sim_log.h"

#include <cstdio>

namespace sim {

std::string ALogEntry::Format() const
{
    char head[64];
    if (request)
        std::snprintf(head, sizeof head, "#%llu t=%llu 0x%02X ", static_cast<unsigned long long>(sequence),
                      static_cast<unsigned long long>(timeMs), opcode);
    else
        std::snprintf(head, sizeof head, "#%llu t=%llu ", static_cast<unsigned long long>(sequence),
                      static_cast<unsigned long long>(timeMs));
    // Name, fields and note are joined as strings, so their length is not bound by head.
    std::string line = head + name;
    if (!fields.empty())
        line += " " + fields;
    if (!note.empty())
        line += (request ? " [" : " ") + note + (request ? "]" : "");
    return line;
}

void ARequestLog::Add(ALogEntry entry)
{
    // Numbering runs on after Clear, so a gap shows that entries were dropped.
    entry.sequence = next_++;
    if (entries_.size() == kCapacity)
        entries_.pop_front();
    entries_.push_back(std::move(entry));
}

} // namespace sim
