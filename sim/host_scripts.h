#pragma once
// Host-request scripts: the simulated recorder works with the PC's host
// drives the way the real one does, one request after another, checks every
// answer and ends with a verdict ("pass ..." or "fail <why>"). Started from
// the control pipe:
//
//   write DIR N [CHUNK]  N random bytes written to DIR/Q24W.BIN in writes
//                        of CHUNK (default 65536), read back and compared,
//                        then removed
//   list DIR             every entry of DIR/*.* until "no more entries"
//   seek DIR             a 1000-byte file, moved around in and read
//   files DIR            create a folder, rename and remove a file in it
//   describe PATH        the drive that holds PATH
//   searches DIR         two searches over DIR at once keep their places
//   hostile DRIVE        paths that leave the root (DRIVE is "0:" ... "7:")
//                        are refused with each request's failure status
//   flood N              N requests at once (stale handles), all answered
//                        in order
//   exit N               N requests handed over; every one must be
//                        completed, and those the PC cancels at its exit
//                        with 0xFFFFFFFF, 188 and continue false
//   endless              a fault: every completion hands over one more
//                        request, also after continue false, for good
//                        (the verdict stays "running endless
//                        completed=N cancelled=M")
//
// Paths are the recorder's ("1:/SONGS"). The scripts run inside the
// recorder's answers, so they never wait.

#include "host_state.h"
#include "sim_state.h"

#include <memory>
#include <string>
#include <vector>

namespace sim {

class AHostScript {
public:
    virtual ~AHostScript() = default;
    // Queues the first request(s).
    virtual void Begin(AState& state) = 0;
    // A request of the recorder's was completed by the PC.
    virtual void Completed(AState& state, const AHostCall& call) = 0;
    // A request of the recorder's was with the PC when its connection
    // ended; it will never be completed.
    virtual void Lost(AState& state, const AHostCall& call) = 0;
    // "running ...", "pass ..." or "fail ...".
    virtual std::string Verdict(const AState& state) const = 0;
};

// The script a control line's words name (after "host run"), or nullptr
// with the reason.
std::shared_ptr<AHostScript> MakeHostScript(const std::vector<std::string>& words, std::string& error);

} // namespace sim
