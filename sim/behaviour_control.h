#pragma once
// Control lines that drive the simulated recorder's transport and its
// answers on demand (see sim_control.h for the line format):
//
//   transport                     ok state=X position=N speed=N varispeed=N
//                                 options=0x.. armed=0x.. selected=0x..
//                                 active=0x.. free=N operations=N
//   busy 0|1                      ok: the status polls carry the busy bit
//   refuse edit|undo 0|1          ok: edits (status 1) or undo and redo
//                                 (status 3) are refused
//   pollresult N                  ok: status answers carry result N (0..255);
//                                 anything but 0 makes them void
//   meters LEVEL                  ok: every meter shows LEVEL (0 goes back to
//                                 the synthetic audio)
//   duration edit|undo MS         ok: how long the long operations run

#include "sim_recorder.h"

#include <string>
#include <vector>

namespace sim {

// False when the line's verb is none of the above.
bool RunBehaviourLine(ARecorder& recorder, const std::vector<std::string>& words, std::string& answer);

} // namespace sim
