/*
 * Answers the control lines that start a host script, ask for its verdict, set or clear faults and
 * read counters. The second word picks the action. The script and the fault settings live in the
 * state's host part and are changed inside recorder.Change; a line that fits none of the forms
 * gets the usage error.
 */
#include "host_control.h"

#include "host_scripts.h"

namespace sim {

namespace {

bool Count(const std::string& text, int64_t& value)
{
    // At most ten digits keep std::stoll from throwing; the comparison below then rejects
    // ten-digit values above 0xFFFFFFFF.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoll(text);
    return value <= 0xFFFFFFFFll;
}

} // namespace

std::string RunHostControl(ARecorder& recorder, const std::vector<std::string>& w)
{
    const std::string verb = w.size() > 1 ? w[1] : std::string();
    if (verb == "run") {
        std::string error;
        // Built before the state is touched, so a script that cannot be made leaves the current
        // one in place.
        std::shared_ptr<AHostScript> script =
            MakeHostScript(std::vector<std::string>(w.begin() + 2, w.end()), error);
        if (!script)
            return error.empty() ? "error host run takes a script" : error;
        recorder.Change([&](AState& s) {
            s.host.script = script;
            script->Begin(s);
        });
        return "ok";
    }
    if (verb == "status" && w.size() == 2) {
        std::string verdict = "idle";
        recorder.Change([&](AState& s) {
            if (s.host.script)
                verdict = s.host.script->Verdict(s);
        });
        return "ok " + verdict;
    }
    if (verb == "fault" && w.size() == 3 && w[2] == "clear") {
        // Count accepts digits alone, so a "fault" line cannot set -1 as a byte count, and it
        // stays distinct from a count of 0.
        recorder.Change([](AState& s) { s.host.failFetchAfter = s.host.failReturnAfter = -1; });
        return "ok";
    }
    if (verb == "fault" && w.size() == 4 && (w[2] == "fetch" || w[2] == "return")) {
        int64_t n = 0;
        if (!Count(w[3], n))
            return "error host fault takes a byte count";
        const bool fetch = w[2] == "fetch";
        recorder.Change([&](AState& s) { (fetch ? s.host.failFetchAfter : s.host.failReturnAfter) = n; });
        return "ok";
    }
    if (verb == "counts" && w.size() == 2) {
        const AState s = recorder.State();
        return "ok waiting=" + std::to_string(s.host.waiting.size()) + " handed=" + std::to_string(s.host.handed.size()) +
               " completions=" + std::to_string(s.host.completions) + " cancelled=" +
               std::to_string(s.host.cancelled) + " stray=" + std::to_string(s.host.strayCompletions) +
               " lost=" + std::to_string(s.host.lost);
    }
    return "error host takes run, status, fault or counts";
}

} // namespace sim
