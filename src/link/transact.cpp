#include "command.h"
#include "device_link.h"

#include <cstring>

void Transact(AMessage& request, AMessage& reply)
{
    Transact(request, reply, CurrentLink());
}

void Transact(AMessage& request, AMessage& reply, ADeviceLink* link)
{
    request.PatchLength();
    reply.PatchLength();
    AMessageHeader sent;
    ReadHeader(request.Buffer(), &sent);
    ADeviceLink::Transfer(link, request.Buffer(), request.Limit(), reply.Buffer(), reply.Limit());
    // A reply to another request, or one whose magic was wrong (it decodes
    // as opcode 0), must not be read as this one's.
    AMessageHeader received;
    ReadHeader(reply.Buffer(), &received);
    if (received.opcode != (sent.opcode | kReplyBit))
        std::memset(reply.Buffer(), 0, reply.Limit());
}

void ACommandCall::EndSessionUnlessAnswered(ADeviceLink* link) const
{
    if (!Answered() && link != nullptr)
        link->Close();
}
