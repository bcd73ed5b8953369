#pragma once
// The simulator's control protocol: one line per command, one line per
// answer. Answers start with "ok" or "error"; an error says what was wrong
// and changes nothing. Numbers are decimal or 0x-hexadecimal.
//
//   ping                          ok
//   handshake V R S A             ok: the next handshakes answer version V,
//                                 revision R, status S (0..255) and
//                                 accepted A (0 or 1)
//   status WORD                   ok: GetStatus answers WORD (32 bits)
//   version TEXT                  ok: the version text is the rest of
//                                 the line (at most 50 characters;
//                                 nothing after "version" empties it)
//   fault KIND [COUNT [VALUE]]    ok: spoils the next COUNT replies
//                                 (default 1); KIND is one of magic,
//                                 opcode, nobit, short [bytes cut],
//                                 long [bytes added], exact2048,
//                                 oversize [total bytes], close,
//                                 delay [ms], stall (the request is
//                                 taken, then no request is read or
//                                 answered until the program closes its
//                                 pipes); faults armed one after
//                                 another act in that order
//   fault clear                   ok: drops every armed fault
//   state                         ok connected=.. remote=.. ready=..
//                                 modeflags=.. timeout=.. status=..
//                                 handshake=V,R,S,A faults=N
//                                 version="..."
//   log [N]                       ok COUNT | entry | entry ...: the
//                                 request log (its last N entries), each
//                                 entry as "#seq t=ms 0xOP Name fields
//                                 [notes]"
//   log clear                     ok
//   project names on|off          track names (un)available
//   project refuse N              refuse the next N overview requests
//   project short N [POINTS]      the next N overview answers carry POINTS
//                                 (default 200) points
//   project delay MS              overview answers are ready MS later
//   project discard               the overview answers prepared so far are
//                                 dropped unanswered, as a recorder that
//                                 lost them would
//   project regions TRACK         ok START+LENGTH ...: track 1..24's regions
//                                 in time order
//   project large REGIONS SECONDS the project becomes REGIONS regions dealt
//                                 out to the tracks in turn, each track's
//                                 end to end over SECONDS, and is reported
//                                 anew (a big project for the figures)
//   project announce              report every region, point and name anew
//   project dense N LENGTH PITCH  every track holds N (1..65536) regions of
//                                 LENGTH samples every PITCH (>= LENGTH)
//                                 samples from 0 instead of its own, all
//                                 reported anew: a project of many regions
//                                 and long tracks
//   project changes               ok N: region changes the PC has not read
//   project name TEXT             the project is renamed (words joined by
//                                 single spaces, at most 64 characters)
//   project trackname TRACK TEXT  track 1..24 is renamed (words joined by
//                                 single spaces, at most 16 characters)
//   project framerate N           the project's frame-rate code (1..9)
//   project disk SIZE FREE        the disk's size and free space in bytes
//   host ...                      host-drive scripts (host_control.h)
//   quit                          ok bye, and the simulator ends
//   transport, locate, busy, refuse, pollresult, meters, duration:
//                                 the recorder's transport and answers on
//                                 demand, see behaviour_control.h
//
// A line longer than 4096 characters, an unknown command, a missing or
// extra argument and a number out of range are errors.

#include "sim_recorder.h"

#include <string>
#include <vector>

namespace sim {

constexpr size_t kMaxControlLine = 4096;

// Runs one control line (without its line end) and returns the answer
// line (without one). quit is set when the simulator is asked to end.
std::string RunControlLine(ARecorder& recorder, const std::string& line, bool& quit);
// The "project" lines (project_control.cpp).
std::string ProjectControl(ARecorder& recorder, const std::vector<std::string>& words);

} // namespace sim
