#pragma once
// What the recorder's edits, undo and redo do to the regions, once the
// operation has run its time. Every change is reported to the PC.
//
// Edits work on the tracks of the mask (bit i is track i) over [in, out):
//   0 copy     the range to the clipboard
//   1 cut      copy, remove the range, close the gap
//   2 erase    copy, remove the range
//   3 insert   the clipboard at the position, count times; what lies from
//              the position on moves later by as much
//   4 paste    the clipboard at the position, count times, over what is there
//   5, 6       move the range so that its out (5) or in (6) point lands at
//              the position
// Each edit that changes regions can be undone (code 15) and redone (16).

#include "sim_state.h"

namespace sim {

void FinishOperation(AState& state, const ALongOperation& operation);

} // namespace sim
