/*
 * Carries commands to the recorder one exchange at a time and keeps the session state around them.
 * Open and Close send their own commands, which come back through Transfer on the same thread and
 * so take the re-entrant lock again. A failed exchange closes the link from inside Transfer, so
 * any command may leave it closed.
 */
#include "device_link.h"

#include "connection_commands.h"

#include <cstring>

static std::atomic<ADeviceLink*> currentLink{nullptr};

ADeviceLink* CurrentLink()
{
    return currentLink.load();
}

ADeviceLink::ADeviceLink()
{
    currentLink.store(this);
}

ADeviceLink::~ADeviceLink()
{
    // A transport closes in its own destructor, while its device operations
    // still exist; here only the base's (no device) would be reached.
    Close();
    ADeviceLink* self = this;
    // Clears the pointer only if it still names this link; a link constructed later stays current.
    currentLink.compare_exchange_strong(self, nullptr);
}

void ADeviceLink::Transfer(ADeviceLink* link, const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                           uint32_t replyLength)
{
    if (!link) {
        std::memset(reply, 0, replyLength);
        return;
    }
    // Held from the open check to the end of the exchange, so no other thread can close the link
    // in between.
    ALockGuard guard(link->lock_);
    if (!link->IsOpen()) {
        std::memset(reply, 0, replyLength);
        return;
    }
    if (link->Exchange(request, requestLength, reply, replyLength)) {
        link->bytesSent_.fetch_add(requestLength);
        link->bytesReceived_.fetch_add(replyLength);
        return;
    }
    // The failed exchange may have written part of a reply.
    std::memset(reply, 0, replyLength);
    link->Close();
}

bool ADeviceLink::Open()
{
    ALockGuard guard(lock_);
    if (!IsOpen() && OpenDevice()) {
        // Handshake sends these values and replaces them with the recorder's answer, which is what
        // the checks below read.
        protocolVersion_ = kProtocolVersion;
        protocolRevision_ = kProtocolRevision;
        uint8_t handshakeStatus = 0;
        const bool accepted = Handshake(protocolVersion_, protocolRevision_, handshakeStatus, this);
        if (!accepted) {
            Close();
        } else if (protocolVersion_ == kProtocolVersion && protocolRevision_ != 0 && handshakeStatus == 0) {
            SetTimeout(kConnectTimeoutMs, this);
            SetModeFlags(modeFlags_);
            RemoteOpen(this);
            RemoteReady(this);
            // Leaves the connect traffic out of the byte counts.
            bytesSent_.exchange(0);
            bytesReceived_.exchange(0);
        } else {
            Close();
        }
    }
    // Asked again because a failed setup command has already closed the link.
    return IsOpen();
}

void ADeviceLink::Close()
{
    ALockGuard guard(lock_);
    if (closing_ || !IsOpen())
        return;
    // Set before the goodbyes: if one fails, Transfer calls Close again, which must return at
    // once. The device closes last because the goodbyes still need it.
    closing_ = true;
    RemoteClose(this);
    Disconnect(this);
    CloseDevice();
    status_ = 0;
    closing_ = false;
}

bool ADeviceLink::IsOpen()
{
    ALockGuard guard(lock_);
    return false;
}

bool ADeviceLink::Exchange(const uint8_t*, uint32_t, uint8_t*, uint32_t)
{
    return false;
}

bool ADeviceLink::OpenDevice()
{
    return false;
}

void ADeviceLink::CloseDevice() {}

bool ADeviceLink::Write(const uint8_t*, uint32_t)
{
    return false;
}

bool ADeviceLink::Read(uint8_t*, uint32_t, uint32_t, uint32_t& received)
{
    received = 0;
    return false;
}

void ADeviceLink::AnnounceModeFlags()
{
    // Callers hold the lock, so no other exchange comes between the two commands. If either fails,
    // the status becomes 0.
    SendModeFlags(modeFlags_, this);
    status_ = GetStatus(this);
}

uint32_t ADeviceLink::SetModeFlags(uint32_t flags)
{
    ALockGuard guard(lock_);
    modeFlags_ = flags;
    // Revision 1 recorders do not take the flags at connect.
    if (IsOpen() && protocolRevision_ > 1)
        AnnounceModeFlags();
    return status_;
}

uint32_t ADeviceLink::AddModeFlags(uint32_t bits)
{
    ALockGuard guard(lock_);
    // Bits added while closed are kept for the next Open.
    modeFlags_ |= bits;
    if (IsOpen())
        AnnounceModeFlags();
    return status_;
}

uint32_t ADeviceLink::ClearModeFlags(uint32_t bits)
{
    ALockGuard guard(lock_);
    modeFlags_ &= ~bits;
    if (IsOpen())
        AnnounceModeFlags();
    return status_;
}

uint32_t ADeviceLink::Status()
{
    return LockedCopy(lock_, status_);
}

uint32_t ADeviceLink::ModeFlags()
{
    return LockedCopy(lock_, modeFlags_);
}

uint8_t ADeviceLink::ProtocolVersion()
{
    return LockedCopy(lock_, protocolVersion_);
}

uint8_t ADeviceLink::ProtocolRevision()
{
    return LockedCopy(lock_, protocolRevision_);
}

void ADeviceLink::ShortenWaits()
{
    // Stored before the wake, so that the woken reader finds the shorter limit.
    waitsShortened_.store(true);
    WakeReader();
}

AByteCounts ADeviceLink::TakeByteCounts()
{
    // Reading and zeroing in one step loses no bytes added meanwhile by Transfer, which may be
    // running on another thread.
    return {bytesSent_.exchange(0), bytesReceived_.exchange(0)};
}
