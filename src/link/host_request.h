#pragma once
// A request of the recorder for the PC's host drives. It travels in the
// status-poll reply and in the reply that completes the previous request.

#include "message.h"

#include <cstdint>

class ACommandCall;
class ADeviceLink;

struct AHostRequest {
    uint32_t code = 0;         // request code 1-12; 0 means no request
    uint32_t fetchCount = 0;   // bytes to fetch from the recorder before running it
    uint32_t returnCount = 0;  // bytes to send back after running it
    uint32_t requestId = 0;    // the recorder's number for the request
    uint32_t arguments[4] = {};
    uint8_t nameFlags = 0;     // 2: two file names, else 1: one, 0: none
};

constexpr uint32_t kHostRequestWireSize = 33;

// Declares the record's place in an expected reply (no source).
inline void ExpectHostRequest(AMessage& reply)
{
    reply.PutZeros(kHostRequestWireSize);
}

inline void GetHostRequest(AMessage& reply, AHostRequest& request)
{
    reply.Get32(&request.code);
    reply.Get32(&request.fetchCount);
    reply.Get32(&request.returnCount);
    reply.Get32(&request.requestId);
    reply.Get32(request.arguments, 4);
    reply.Get8(&request.nameFlags);
}

// Reads the request a reply carries (the status poll's, a completion's) at
// the reply's cursor. A reply that does not answer ends the session (see
// ACommandCall::EndSessionUnlessAnswered): the request it may have carried
// is one the recorder has handed over and waits on.
void GetCarriedHostRequest(ACommandCall& call, ADeviceLink* link, AHostRequest& request);
