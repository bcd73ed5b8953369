#include "function_commands.h"

#include "command.h"

namespace {

// The wait the recorder is asked to spend on a long operation before it
// answers with a handle.
constexpr uint32_t kLongOperationWaitMs = 1000;

void PutFunction(AMessage& request, const AFunctionRecord& function)
{
    request.Put16(&function.functionClass);
    request.Put16(&function.code);
    request.Put32(&function.argument);
}

void PutEditRecord(AMessage& request, const AEditRecord& record)
{
    request.Put32(&record.inPoint);
    request.Put32(&record.outPoint);
    request.Put32(&record.position);
    request.Put32(&record.trackMask);
    request.Put32(&record.count);
    request.Put8(&record.automation);
}

void GetEditRecord(AMessage& reply, AEditRecord& record)
{
    reply.Get32(&record.inPoint);
    reply.Get32(&record.outPoint);
    reply.Get32(&record.position);
    reply.Get32(&record.trackMask);
    reply.Get32(&record.count);
    reply.Get8(&record.automation);
}

// The polls of both kinds of long operation: a handle out, a handle and a
// byte back.
uint8_t PollHandle(uint16_t opcode, uint32_t& handle, ADeviceLink* link)
{
    ACommandCall call(opcode);
    call.request.Put32(&handle);
    call.reply.PutZeros(5);
    call.Run(link);
    uint8_t answer = 0;
    uint32_t answeredHandle = 0;
    call.reply.Get32(&answeredHandle);
    call.reply.Get8(&answer);
    // A reply that did not answer leaves the handle: read as 0, the next
    // query would ask after no operation and find it failed while the
    // recorder goes on with it.
    if (call.Answered())
        handle = answeredHandle;
    return answer;
}

}  // namespace

const char* EditOperationName(uint8_t operation)
{
    static const char* const kNames[] = {"Copy", "Cut", "Erase", "Insert", "Paste", "MoveOut2Now", "MoveIn2Now"};
    return operation < 7 ? kNames[operation] : "?";
}

uint8_t RemoteFunction(const AFunctionRecord& function, ADeviceLink* link)
{
    ACommandCall call(kOpRemoteFunction);
    PutFunction(call.request, function);
    call.reply.PutZeros(1);
    call.Run(link);
    uint8_t result = 0;
    call.reply.Get8(&result);
    return result;
}

void SendKey(uint8_t key, bool shift, ADeviceLink* link)
{
    ACommandCall call(kOpSendKey);
    const uint32_t shiftDown = shift ? 1 : 0;
    call.request.Put8(&key);
    call.request.PutBools(&shiftDown, 1);
    call.Run(link);
}

uint8_t StartFunction(const AFunctionRecord& function, uint32_t& handle, ADeviceLink* link)
{
    ACommandCall call(kOpStartFunction);
    PutFunction(call.request, function);
    call.request.Put32(&kLongOperationWaitMs);
    call.reply.PutZeros(5);
    call.Run(link);
    uint8_t status = 0;
    call.reply.Get32(&handle);
    call.reply.Get8(&status);
    return status;
}

uint8_t PollFunction(uint32_t& handle, ADeviceLink* link)
{
    return PollHandle(kOpPollFunction, handle, link);
}

uint8_t EditStart(uint8_t operation, AEditRecord& record, bool flag, uint32_t& handle, ADeviceLink* link)
{
    ACommandCall call(kOpEditStart);
    const uint32_t flagValue = flag ? 1 : 0;
    call.request.Put8(&operation);
    PutEditRecord(call.request, record);
    call.request.PutBools(&flagValue, 1);
    call.request.Put32(&kLongOperationWaitMs);
    call.reply.PutZeros(kEditRecordWireSize + 5);
    call.Run(link);
    GetEditRecord(call.reply, record);
    uint8_t status = 0;
    call.reply.Get32(&handle);
    call.reply.Get8(&status);
    return status;
}

uint8_t EditQuery(uint32_t& handle, ADeviceLink* link)
{
    return PollHandle(kOpEditQuery, handle, link);
}
