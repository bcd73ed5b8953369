#pragma once
// The one path to the recorder. The base class is a link without a device:
// it never opens and every exchange reads as zeros, so the rest of the
// program runs (and reports that it cannot connect). Transports override
// the device operations.
//
// One lock serialises whole exchanges, including the connect and close
// sequences, which send their own commands through the same lock (it is
// re-entrant). Only the byte counters are touched without it.

#include "lock.h"

#include <atomic>
#include <cstdint>

// Transport figures shared by every pipe-based link.
constexpr uint32_t kWriteChunkSize = 4096;
constexpr uint32_t kReceiveBlockSize = 2048;
constexpr uint32_t kFirstReadTimeoutMs = 60000;
constexpr uint32_t kWriteAttempts = 10;
constexpr uint32_t kDrainCeiling = 0x100000;

// The longest a read or write waits once the waits are shortened
// (ShortenWaits).
constexpr uint32_t kShortWaitMs = 500;

// The recorder's own time-out, set on every connect.
constexpr uint32_t kConnectTimeoutMs = 60000;

struct AByteCounts {
    uint32_t sent = 0;
    uint32_t received = 0;
};

class ADeviceLink {
public:
    ADeviceLink();
    virtual ~ADeviceLink();
    ADeviceLink(const ADeviceLink&) = delete;
    ADeviceLink& operator=(const ADeviceLink&) = delete;

    // Connects: opens the device, shakes hands and announces the PC. True
    // when the link is open afterwards.
    virtual bool Open();
    // Tells the recorder goodbye and closes the device.
    virtual void Close();
    virtual bool IsOpen();
    // Moves one request and its reply; false when the reply cannot be used.
    virtual bool Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t replyLength);
    virtual bool OpenDevice();
    virtual void CloseDevice();
    virtual bool Write(const uint8_t* bytes, uint32_t length);
    virtual bool Read(uint8_t* buffer, uint32_t length, uint32_t timeoutMs, uint32_t& received);

    // The exchange every command goes through. Never fails visibly: when
    // there is no link, the link is closed or the exchange fails, the first
    // replyLength bytes of the reply are zero (and a failed exchange closes
    // the link).
    static void Transfer(ADeviceLink* link, const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                         uint32_t replyLength);

    // Each returns the status word.
    uint32_t SetModeFlags(uint32_t flags);
    uint32_t AddModeFlags(uint32_t bits);
    uint32_t ClearModeFlags(uint32_t bits);

    uint32_t Status();
    uint32_t ModeFlags();
    uint8_t ProtocolVersion();
    uint8_t ProtocolRevision();

    // Returns the bytes counted since the last call and starts again at 0.
    AByteCounts TakeByteCounts();

    // The program is ending: from now on no read or write waits longer than
    // kShortWaitMs, and one waiting now gives up within that time, so an
    // overdue reply or a device that takes no more requests cannot hold the
    // exit. Safe from any thread, without the
    // lock (a waiting read holds it).
    void ShortenWaits();
    bool WaitsShortened() const { return waitsShortened_.load(); }

    // The lock each exchange holds. Transports take it around their own
    // device operations, which may also be called outside an exchange; a
    // thread that must act on what a reply carries before any other reply
    // is acted on (the recorder's host requests, which come in status
    // replies and in completion replies on two threads) holds it across
    // the exchange and that action.
    ALock& Lock() { return lock_; }

protected:
    // How long a read or write asked to wait waitMs for the device may wait.
    uint32_t WaitLimit(uint32_t waitMs) const
    {
        return WaitsShortened() && waitMs > kShortWaitMs ? kShortWaitMs : waitMs;
    }
    // A transport whose transfers wait wakes the waiting one here (called
    // without the lock, from any thread).
    virtual void WakeReader() {}

private:
    // Sends the mode flags and keeps the status word the recorder answers.
    void AnnounceModeFlags();

    ALock lock_;
    std::atomic<bool> waitsShortened_{false};
    uint32_t modeFlags_ = 0;
    uint32_t status_ = 0;
    std::atomic<uint32_t> bytesSent_{0};
    std::atomic<uint32_t> bytesReceived_{0};
    uint8_t protocolVersion_ = 0;
    uint8_t protocolRevision_ = 0;
    // Set while the closing commands are sent: their own failure must not
    // start another close.
    bool closing_ = false;
};

// The process's current link (the last one constructed and not yet
// destroyed), or nullptr.
ADeviceLink* CurrentLink();

// Writes length bytes in chunks of at most chunkSize through
// writeChunk(pointer, size) -> bool, which must write the chunk in full.
// Stops at the first chunk that fails; a length of 0 succeeds.
template <typename WriteChunk>
bool WriteInChunks(const uint8_t* bytes, uint32_t length, uint32_t chunkSize, WriteChunk writeChunk)
{
    for (uint32_t done = 0; done < length;) {
        const uint32_t n = length - done < chunkSize ? length - done : chunkSize;
        if (!writeChunk(bytes + done, n))
            return false;
        done += n;
    }
    return true;
}
