/*
 * Turns each connection command into one exchange on an ACommandCall. A function puts its request
 * fields in wire order, reserves the reply fields it expects, runs the call and reads the reply in
 * the same order. Since a failed exchange reads as zeros, callers get false, 0 or an empty text
 * instead of an error.
 */
#include "connection_commands.h"

#include "command.h"

#include <cstring>

bool Handshake(uint8_t& version, uint8_t& revision, uint8_t& status, ADeviceLink* link)
{
    ACommandCall call(kOpHandshake);
    call.request.Put8(&version);
    call.request.Put8(&revision);
    call.request.Put8(&status);
    // The reply is laid out before Run and must match the reads below: three bytes, then one flag.
    call.reply.PutZeros(3);
    call.reply.PutBools(nullptr, 1);
    call.Run(link);
    uint32_t accepted = 0;
    // A failed exchange overwrites the caller's values too, leaving all three at 0.
    call.reply.Get8(&version);
    call.reply.Get8(&revision);
    call.reply.Get8(&status);
    call.reply.GetBools(&accepted, 1);
    return accepted != 0;
}

// The commands with neither request nor reply fields.
static void SendBare(uint16_t opcode, ADeviceLink* link)
{
    ACommandCall call(opcode);
    call.Run(link);
}

static void SendWord(uint16_t opcode, uint32_t value, ADeviceLink* link)
{
    ACommandCall call(opcode);
    call.request.Put32(&value);
    call.Run(link);
}

void Disconnect(ADeviceLink* link)
{
    SendBare(kOpDisconnect, link);
}

void RemoteClose(ADeviceLink* link)
{
    SendBare(kOpRemoteClose, link);
}

void RemoteOpen(ADeviceLink* link)
{
    SendBare(kOpRemoteOpen, link);
}

void RemoteReady(ADeviceLink* link)
{
    SendBare(kOpRemoteReady, link);
}

void SetTimeout(uint32_t milliseconds, ADeviceLink* link)
{
    SendWord(kOpSetTimeout, milliseconds, link);
}

void SendModeFlags(uint32_t flags, ADeviceLink* link)
{
    SendWord(kOpSendModeFlags, flags, link);
}

uint32_t GetStatus(ADeviceLink* link)
{
    ACommandCall call(kOpGetStatus);
    call.reply.PutZeros(4);
    call.Run(link);
    uint32_t status = 0;
    call.reply.Get32(&status);
    return status;
}

void GetRecorderVersion(char (&text)[kRecorderVersionSize + 1], ADeviceLink* link)
{
    ACommandCall call(kOpGetRecorderVersion);
    call.reply.PutZeros(kRecorderVersionSize);
    call.Run(link);
    char raw[kRecorderVersionSize] = {};
    call.reply.Get8(raw, kRecorderVersionSize);
    // A text that fills the field arrives without a terminator.
    const void* end = std::memchr(raw, 0, kRecorderVersionSize);
    // Fifty bytes without a NUL give n = 50, and the terminator lands in text[50], the array's
    // extra byte; a reply of zeros gives n = 0.
    const size_t n = end ? size_t(static_cast<const char*>(end) - raw) : kRecorderVersionSize;
    std::memcpy(text, raw, n);
    text[n] = '\0';
}
