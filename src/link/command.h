#pragma once
// The shape every remote command takes: a request and an expected reply in
// two fixed buffers of the call, one exchange, then the reply's fields read
// in order. A failed exchange leaves every reply field zero.

#include "message.h"

class ADeviceLink;

// Performs one exchange through the link (the current link when none is
// given) and zero-fills a reply that does not answer the request.
void Transact(AMessage& request, AMessage& reply);
void Transact(AMessage& request, AMessage& reply, ADeviceLink* link);

class ACommandCall {
public:
    explicit ACommandCall(uint16_t opcode)
    {
        request.WriteHeader(requestBytes_, sizeof requestBytes_, opcode, 0);
        reply.WriteHeader(replyBytes_, sizeof replyBytes_, opcode, 0);
    }
    ACommandCall(const ACommandCall&) = delete;
    ACommandCall& operator=(const ACommandCall&) = delete;

    // Exchanges and moves the reply's cursor to its first field.
    void Run(ADeviceLink* link)
    {
        Transact(request, reply, link);
        reply.ReadHeader(nullptr);
    }
    // Whether the reply answers the request: a failed exchange and a reply
    // to another request read as zeros, opcode 0 among them.
    bool Answered() const
    {
        AMessageHeader header;
        ::ReadHeader(replyBytes_, &header);
        return header.opcode != 0;
    }
    // For a reply that carries what the recorder hands over only once (its
    // next host request, a batch of region changes, an overview answer):
    // read as zeros, that would be lost to both sides. So a reply that does not answer ends
    // the session; the recorder counts what it handed over as lost with
    // the connection, and the session is brought back and read anew.
    void EndSessionUnlessAnswered(ADeviceLink* link) const;

    AMessage request;
    AMessage reply;

private:
    uint8_t requestBytes_[kMessageBufferSize];
    uint8_t replyBytes_[kMessageBufferSize];
};
