#pragma once
// The control lines of the host drives (after the word "host"):
//
//   host run SCRIPT ARGS...   ok: starts a script (see host_scripts.h);
//                             one at a time, a new one replaces the last
//   host status               ok VERDICT: "idle", "running ...",
//                             "pass ..." or "fail <why>"
//   host fault fetch N        ok: fetches of a request fail once N of
//   host fault return N       its bytes moved (returns likewise)
//   host fault clear          ok
//   host counts               ok waiting=.. handed=.. completions=..
//                             cancelled=.. stray=.. lost=.. (handed
//                             over when a connection ended)

#include "sim_recorder.h"

#include <string>
#include <vector>

namespace sim {

std::string RunHostControl(ARecorder& recorder, const std::vector<std::string>& words);

} // namespace sim
