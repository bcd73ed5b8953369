// The recorder's side of the status poll: the transport as the model holds
// it, the update flags raised since the last poll, and no host request.

#include "sim/sim_command.h"

namespace sim {

namespace {
// A host request block whose code is 0 asks nothing of the PC.
constexpr size_t kHostRequestSize = 33;

void PollState(AState& s, AExchange& x)
{
    const ATransport& t = s.transport;
    x.out.U8(uint8_t(t.state));
    x.out.U32(t.position);
    x.out.I32(t.speed);
    x.out.I16(t.varispeed);
    x.out.U32(t.deviceRate);
    x.out.U32(s.updateFlags);
    x.out.Bool(t.autoRecordArmed);
    x.out.Zeros(kHostRequestSize);
    x.out.U8(0); // result: the record is valid
    s.updateFlags = 0;
}

const ACommand kCommands[] = {
    {0x79, "PollState", 0, PollState},
};
} // namespace

const AFamily kPollFamily = {"poll", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim
