#pragma once
// Messages written out by hand from the wire tables, byte by byte. Both the
// program's marshalling and the simulator's are held to them.

#include <cstdint>
#include <vector>

namespace golden {

// The 9 reserved header bytes.
#define Q24_RESERVED 0, 0, 0, 0, 0, 0, 0, 0, 0

// Handshake request: version 2, revision 2, status 0 (19 bytes).
inline const std::vector<uint8_t> kHandshakeRequest = {
    0xA5, 0x00, 0x00, 0x00, 0x13, 0x00, 0x00, Q24_RESERVED, 0x02, 0x02, 0x00};

// Handshake reply: version 2, revision 1, status 0, accepted (20 bytes).
inline const std::vector<uint8_t> kHandshakeReply = {
    0xA5, 0x00, 0x00, 0x80, 0x14, 0x00, 0x00, Q24_RESERVED, 0x02, 0x01, 0x00, 0x01};

// SetTimeout 60000 = 0x0000EA60 (20 bytes).
inline const std::vector<uint8_t> kSetTimeoutRequest = {
    0xA5, 0x00, 0x7C, 0x00, 0x14, 0x00, 0x00, Q24_RESERVED, 0x60, 0xEA, 0x00, 0x00};

// SendModeFlags 3 (20 bytes).
inline const std::vector<uint8_t> kSendModeFlagsRequest = {
    0xA5, 0x00, 0x8E, 0x00, 0x14, 0x00, 0x00, Q24_RESERVED, 0x03, 0x00, 0x00, 0x00};

// RemoteClose: the header alone (16 bytes).
inline const std::vector<uint8_t> kRemoteCloseRequest = {0xA5, 0x00, 0x40, 0x00, 0x10, 0x00, 0x00, Q24_RESERVED};

// GetStatus reply with the word 0x12345678 (20 bytes).
inline const std::vector<uint8_t> kGetStatusReply = {
    0xA5, 0x00, 0x8C, 0x80, 0x14, 0x00, 0x00, Q24_RESERVED, 0x78, 0x56, 0x34, 0x12};

// GetRecorderVersion reply "V1.2": the text NUL-padded to 50 bytes, 66 in
// all (0x42).
inline std::vector<uint8_t> VersionReply()
{
    std::vector<uint8_t> m = {0xA5, 0x00, 0x47, 0x80, 0x42, 0x00, 0x00, Q24_RESERVED, 'V', '1', '.', '2'};
    m.resize(66, 0x00);
    return m;
}

#undef Q24_RESERVED

} // namespace golden
