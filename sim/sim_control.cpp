/*
 * Turns one line of control text into a change of the recorder or a report on it. RunControlLine
 * trims the line, splits it into words and picks a handler by the first of them. The handlers here
 * check their whole input before they touch the recorder, so an error answer leaves it as it was.
 * State is changed by a lambda passed to ARecorder::Change, while faults and the log have calls of
 * their own.
 */
#include "sim_control.h"

#include "behaviour_control.h"
#include "control_words.h"
#include "host_control.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

namespace sim {

namespace {
std::string Handshake(ARecorder& recorder, const std::vector<std::string>& w)
{
    // The verb counts as a word, so four arguments make five.
    if (w.size() != 5)
        return "error handshake takes version revision status accepted";
    uint64_t v, r, s, a;
    std::string error;
    // The chain stops at the first bad number, so the error speaks of that word alone and nothing
    // has been stored yet.
    if (!Number(w, 1, 255, "version", v, error) || !Number(w, 2, 255, "revision", r, error) ||
        !Number(w, 3, 255, "status", s, error) || !Number(w, 4, 1, "accepted", a, error))
        return error;
    recorder.Change([&](AState& state) { state.handshake = {uint8_t(v), uint8_t(r), uint8_t(s), a != 0}; });
    return "ok";
}

std::string Status(ARecorder& recorder, const std::vector<std::string>& w)
{
    if (w.size() != 2)
        return "error status takes one word";
    uint64_t word;
    std::string error;
    if (!Number(w, 1, 0xFFFFFFFFu, "status", word, error))
        return error;
    recorder.Change([&](AState& state) { state.statusWord = uint32_t(word); });
    return "ok";
}

// Takes the raw line, not the words, so that runs of blanks inside the text survive. The 8 is
// "version" and one blank: "version 1.2" gives "1.2", and a bare "version" gives the empty text.
std::string Version(ARecorder& recorder, const std::string& line)
{
    const std::string text = line.size() > 8 ? line.substr(8) : std::string();
    if (text.size() > kVersionTextSize)
        return "error version text is longer than " + std::to_string(kVersionTextSize) + " characters";
    if (text.find('\0') != std::string::npos)
        return "error version text holds a NUL";
    recorder.Change([&](AState& state) { state.versionText = text; });
    return "ok";
}

std::string Fault(ARecorder& recorder, const std::vector<std::string>& w)
{
    // Tested before the kinds, because "clear" is not in the fault table and would be refused as
    // unknown.
    if (w.size() == 2 && w[1] == "clear") {
        recorder.ClearFaults();
        return "ok";
    }
    if (w.size() < 2 || w.size() > 4)
        return "error fault takes a kind, a count and a value";
    AFault fault;
    if (!ParseFaultKind(w[1], fault.kind))
        return "error unknown fault \"" + w[1] +
               "\" (magic opcode nobit short long exact2048 oversize close delay stall)";
    uint64_t count = 1;
    std::string error;
    // An empty error at this point means that the number was read but is 0, which needs a message
    // of its own.
    if (w.size() >= 3 && (!Number(w, 2, 1000000, "count", count, error) || count == 0))
        return error.empty() ? "error count must be at least 1" : error;
    fault.count = uint32_t(count);
    // The default stands unless a fourth word replaces it: "fault short 3" cuts 1 byte from each
    // of three replies, "fault short 3 12" cuts 12.
    fault.value = DefaultFaultValue(fault.kind);
    if (w.size() == 4) {
        uint64_t value;
        if (!Number(w, 3, 0xFFFFFFFFu, "value", value, error))
            return error;
        std::string why;
        // A kind without a value refuses even an explicit 0 here, so "fault close 1 0" is an
        // error.
        if (!CheckFaultValue(fault.kind, uint32_t(value), why))
            return "error " + why;
        fault.value = uint32_t(value);
    }
    recorder.InjectFault(fault);
    return "ok";
}

// Formats a copy of the state, so the recorder is not locked meanwhile. PendingFaults locks again
// and may count a moment later than that copy. The version text is appended afterwards and needs
// no room in the buffer.
std::string StateLine(const ARecorder& recorder)
{
    const AState s = recorder.State();
    char text[256];
    std::snprintf(text, sizeof text,
                  "ok connected=%d remote=%d ready=%d modeflags=0x%X timeout=%u status=0x%X handshake=%u,%u,%u,%d "
                  "faults=%llu version=",
                  s.connected, s.remoteOpen, s.ready, s.modeFlags, s.timeoutMs, s.statusWord, s.handshake.version,
                  s.handshake.revision, s.handshake.status, s.handshake.accepted,
                  static_cast<unsigned long long>(recorder.PendingFaults()));
    return text + ('"' + s.versionText + '"');
}

std::string LogLine(ARecorder& recorder, const std::vector<std::string>& w)
{
    if (w.size() == 2 && w[1] == "clear") {
        recorder.ClearLog();
        return "ok";
    }
    if (w.size() > 2)
        return "error log takes a count or \"clear\"";
    const std::vector<ALogEntry> entries = recorder.Log();
    uint64_t last = entries.size();
    std::string error;
    if (w.size() == 2 && !Number(w, 1, 1000000, "count", last, error))
        return error;
    // With 10 entries "log 3" starts at index 7 and answers "ok 3"; asking for more than there are
    // starts at 0, which also keeps the subtraction from wrapping.
    const size_t first = last < entries.size() ? entries.size() - size_t(last) : 0;
    std::string answer = "ok " + std::to_string(entries.size() - first);
    for (size_t i = first; i < entries.size(); ++i)
        answer += " | " + entries[i].Format();
    return answer;
}
} // namespace

std::string RunControlLine(ARecorder& recorder, const std::string& text, bool& quit)
{
    quit = false;
    // Measured on the text as it came, so leading blanks and a CR count towards the limit.
    if (text.size() > kMaxControlLine)
        return "error line longer than " + std::to_string(kMaxControlLine) + " characters";
    // Leading blanks and a CR left by a CRLF line end are not part of it.
    std::string line = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    const std::vector<std::string> w = Words(line);
    if (w.empty())
        return "error empty line";
    const std::string& verb = w[0];
    if (verb == "ping")
        return w.size() == 1 ? "ok" : "error ping takes nothing";
    if (verb == "handshake")
        return Handshake(recorder, w);
    if (verb == "status")
        return Status(recorder, w);
    // Version cuts at a fixed offset, so the word must stand at the very start and be followed by
    // one plain blank or nothing.
    if (verb == "version" && line.compare(0, 7, "version") == 0 && (line.size() == 7 || line[7] == ' '))
        return Version(recorder, line);
    if (verb == "fault")
        return Fault(recorder, w);
    if (verb == "state")
        return w.size() == 1 ? StateLine(recorder) : "error state takes nothing";
    if (verb == "log")
        return LogLine(recorder, w);
    if (verb == "project")
        return ProjectControl(recorder, w);
    if (verb == "host")
        return RunHostControl(recorder, w);
    if (verb == "quit") {
        if (w.size() != 1)
            return "error quit takes nothing";
        // Only the flag is set; ending the simulator is left to the caller, which can still send
        // the answer first.
        quit = true;
        return "ok bye";
    }
    std::string answer;
    // Asked last, so a verb handled above never reaches it. A false result means the line is
    // unknown there too.
    if (RunBehaviourLine(recorder, w, answer))
        return answer;
    return "error unknown command \"" + verb +
           "\" (ping handshake status version fault state log project host quit transport busy refuse pollresult meters duration)";
}

} // namespace sim
