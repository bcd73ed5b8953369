/*
 * Each function here takes the same four steps: fill the request in wire order, declare the
 * reply's size with zeros, run the call, then read the reply through its cursor. Reads have to
 * follow the reply's layout exactly, because the ok byte sits at the end and is reached only by
 * passing everything before it. The large and small transfers share Fetch and Return, differing
 * only in opcode and block size.
 */
#include "host_commands.h"

#include "command.h"

#include <cstring>

namespace {

bool GetOk(AMessage& reply)
{
    // GetBools leaves its target alone when no byte is left, so starting from 0 makes a short
    // reply count as not ok.
    uint32_t ok = 0;
    reply.GetBools(&ok, 1);
    return ok != 0;
}

// Precondition: count is at most blockSize. The delivered number is limited to count alone, and a
// larger one would make blockSize - delivered wrap.
uint32_t Fetch(uint16_t opcode, uint32_t blockSize, uint32_t requestId, uint32_t count, uint8_t* data,
               ADeviceLink* link)
{
    ACommandCall call(opcode);
    call.request.Put32(&requestId);
    call.request.Put32(&count);
    // Delivered count, full block, ok byte: 1925 bytes in the large form, 245 in the small one.
    call.reply.PutZeros(4 + blockSize + 1);
    call.Run(link);
    uint32_t delivered = 0;
    call.reply.Get32(&delivered);
    // The recorder's count is outside input: never take more than was asked.
    if (delivered > count)
        delivered = count;
    call.reply.Get8(data, delivered);
    // The unused tail of the block still has to be passed to reach the ok byte: a small fetch that
    // delivers 60 bytes skips 180.
    call.reply.Skip(blockSize - delivered);
    // The ok byte comes last, so data may already have been written to when this returns 0.
    if (!GetOk(call.reply))
        return 0;
    return delivered;
}

bool Return(uint16_t opcode, uint32_t blockSize, uint32_t requestId, uint32_t count, const uint8_t* data,
            ADeviceLink* link)
{
    ACommandCall call(opcode);
    call.request.Put32(&requestId);
    call.request.Put32(&count);
    call.request.Put8(data, blockSize);
    call.reply.PutZeros(1);
    call.Run(link);
    return GetOk(call.reply);
}

void PutDateTime(AMessage& m, const ADateTime& t)
{
    m.Put8(&t.second);
    m.Put8(&t.minute);
    m.Put8(&t.hour);
    m.Put8(&t.zero);
    m.Put8(&t.day);
    m.Put8(&t.month);
    m.Put16(&t.year);
}

void PutBool(AMessage& m, uint32_t value)
{
    m.PutBools(&value, 1);
}

// A name must end within its field. Cutting one that fills the field would
// make it another name, an existing file's perhaps, and the request would
// act on that: such a name arrives as no name, and the request fails as one
// whose name could not be used.
void KeepOnlyTerminated(char (&name)[kHostNameSize])
{
    if (std::memchr(name, 0, kHostNameSize) == nullptr)
        std::memset(name, 0, kHostNameSize);
}

}  // namespace

bool GetRequestName(char (&name)[kHostNameSize], ADeviceLink* link)
{
    // Clearing first means a name read short is followed by zeros, not by old contents of the
    // buffer.
    std::memset(name, 0, sizeof name);
    ACommandCall call(kOpGetRequestName);
    call.reply.PutZeros(kHostNameSize + 1);
    call.Run(link);
    call.reply.Get8(name, kHostNameSize);
    KeepOnlyTerminated(name);
    return GetOk(call.reply);
}

bool GetRequestNames(char (&first)[kHostNameSize], char (&second)[kHostNameSize], ADeviceLink* link)
{
    std::memset(first, 0, sizeof first);
    std::memset(second, 0, sizeof second);
    ACommandCall call(kOpGetRequestNames);
    call.reply.PutZeros(2 * kHostNameSize + 1);
    call.Run(link);
    call.reply.Get8(first, kHostNameSize);
    call.reply.Get8(second, kHostNameSize);
    KeepOnlyTerminated(first);
    KeepOnlyTerminated(second);
    return GetOk(call.reply);
}

uint32_t FetchData(uint32_t requestId, uint32_t count, uint8_t* data, ADeviceLink* link)
{
    return Fetch(kOpFetchData, kLargeBlockSize, requestId, count, data, link);
}

uint32_t FetchDataSmall(uint32_t requestId, uint32_t count, uint8_t* data, ADeviceLink* link)
{
    return Fetch(kOpFetchDataSmall, kSmallBlockSize, requestId, count, data, link);
}

bool ReturnData(uint32_t requestId, uint32_t count, const uint8_t* data, ADeviceLink* link)
{
    return Return(kOpReturnData, kLargeBlockSize, requestId, count, data, link);
}

bool ReturnDataSmall(uint32_t requestId, uint32_t count, const uint8_t* data, ADeviceLink* link)
{
    return Return(kOpReturnDataSmall, kSmallBlockSize, requestId, count, data, link);
}

bool SendDirEntry(uint32_t requestId, const ADirEntry& entry, ADeviceLink* link)
{
    // After the id come the 277 bytes of the entry: handle 4, name 256, two times of 8 each,
    // attributes 1.
    ACommandCall call(kOpSendDirEntry);
    AMessage& m = call.request;
    m.Put32(&requestId);
    m.Put32(&entry.handle);
    m.Put8(entry.name, kEntryNameSize);
    PutDateTime(m, entry.created);
    PutDateTime(m, entry.written);
    m.Put8(&entry.attributes);
    call.reply.PutZeros(1);
    call.Run(link);
    return GetOk(call.reply);
}

bool SendVolumeInfo(uint32_t requestId, const AVolumeInfo& info, ADeviceLink* link)
{
    ACommandCall call(kOpSendVolumeInfo);
    AMessage& m = call.request;
    const uint32_t spare = 0;
    m.Put32(&requestId);
    PutBool(m, info.typeKnown);
    // These zero runs and the spare word below hold no data but keep the later fields at their
    // offsets; without them the record would not add up to its 116 bytes.
    m.PutZeros(36);
    m.PutZeros(36);
    m.Put8(&info.typeCode);
    PutBool(m, info.removable);
    PutBool(m, 1);
    m.Put32(&info.bytesPerSector);
    m.Put32(&info.totalSectors);
    PutBool(m, info.cdRom);
    PutBool(m, 1);
    m.Put8(info.label, kVolumeLabelSize);
    m.Put32(&spare);
    m.Put64(&info.freeBytes);
    m.Put64(&info.totalBytes);
    call.reply.PutZeros(1);
    call.Run(link);
    return GetOk(call.reply);
}

bool CompleteRequest(uint32_t requestId, uint32_t value, uint8_t status, bool continueServing, AHostRequest& next,
                     ADeviceLink* link)
{
    ACommandCall call(kOpCompleteRequest);
    AMessage& m = call.request;
    const uint32_t wait = kCompleteWaitMs;
    m.Put32(&requestId);
    m.Put32(&value);
    m.Put8(&status);
    PutBool(m, continueServing ? 1 : 0);
    m.Put32(&wait);
    ExpectHostRequest(call.reply);
    call.reply.PutZeros(1);
    call.Run(link);
    // Has to run before GetOk, since the carried request's 33 bytes precede the ok byte. It fills
    // next whatever that byte says, so a false result does not mean next is empty.
    GetCarriedHostRequest(call, link, next);
    return GetOk(call.reply);
}
