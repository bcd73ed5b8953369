#pragma once
// Opening and closing the conversation with the recorder, its notification
// mode and time-out, and its version text. Each command goes through the
// given link (the current link when none is given); a failed exchange reads
// as zeros.

#include "device_link.h"

#include <cstdint>

enum ConnectionOpcode : uint16_t {
    kOpHandshake = 0x00,
    kOpDisconnect = 0x01,
    kOpRemoteClose = 0x40,
    kOpRemoteOpen = 0x42,
    kOpGetRecorderVersion = 0x47,
    kOpRemoteReady = 0x56,
    kOpSetTimeout = 0x7C,
    kOpGetStatus = 0x8C,
    kOpSendModeFlags = 0x8E,
};

// What the PC offers in the handshake and the only answer it accepts.
constexpr uint8_t kProtocolVersion = 2;
constexpr uint8_t kProtocolRevision = 2;
// The recorder's version text is this many bytes, NUL-padded and not
// terminated when full.
constexpr uint32_t kRecorderVersionSize = 50;

// Sends version, revision and status; the recorder's answer replaces all
// three. Returns its accepted flag (false when the exchange failed).
bool Handshake(uint8_t& version, uint8_t& revision, uint8_t& status, ADeviceLink* link);
void Disconnect(ADeviceLink* link);
void RemoteClose(ADeviceLink* link);
void RemoteOpen(ADeviceLink* link);
void RemoteReady(ADeviceLink* link);
void SetTimeout(uint32_t milliseconds, ADeviceLink* link);
void SendModeFlags(uint32_t flags, ADeviceLink* link);
uint32_t GetStatus(ADeviceLink* link);
// Copies the version text up to its first NUL and at most 50 characters,
// always terminated; empty when the exchange failed.
void GetRecorderVersion(char (&text)[kRecorderVersionSize + 1], ADeviceLink* link);
