#pragma once
// Control lines that drive the simulated recorder's transport and its
// answers on demand (see sim_control.h for the line format):
//
//   transport                     ok state=X position=N speed=N varispeed=N
//                                 options=0x.. armed=0x.. selected=0x..
//                                 active=0x.. free=N operations=N
//   transport MOTION              ok: the transport does what the recorder's
//                                 own keys do: stop (X), play (P), record
//                                 (R), forward (F) or rewind (W)
//   locate SAMPLE                 ok: the transport stands at SAMPLE; a
//                                 motion under way goes on from there
//   armed MASK                    ok: the record-ready tracks (bits 0..23)
//   busy 0|1                      ok: the status polls carry the busy bit
//   refuse edit|undo|function 0|1 ok: edits (status 1), undo and redo
//                                 (status 3) or functions (result 1) are
//                                 refused
//   pollresult N                  ok: status answers carry result N (0..255);
//                                 anything but 0 makes them void
//   meters LEVEL [PEAK]           ok: every meter shows LEVEL with the peak
//                                 PEAK (default LEVEL), both linear, 8388607
//                                 full scale (0 goes back to the synthetic
//                                 audio)
//   duration edit|undo MS         ok: how long the long operations run

#include "sim_recorder.h"

#include <string>
#include <vector>

namespace sim {

// False when the line's verb is none of the above.
bool RunBehaviourLine(ARecorder& recorder, const std::vector<std::string>& words, std::string& answer);

} // namespace sim
