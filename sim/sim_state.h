#pragma once
// What the simulated recorder holds. It grows with the command families;
// each family reads and changes its own part.

#include <cstdint>
#include <string>

namespace sim {

// The recorder's answer to the PC's handshake.
struct AHandshakeAnswer {
    uint8_t version = 2;
    uint8_t revision = 2;
    uint8_t status = 0;
    bool accepted = true;
};

// The transport as the status poll reports it.
struct ATransport {
    char state = 'X';
    uint32_t position = 0;
    int32_t speed = 0;
    int16_t varispeed = 0;
    uint32_t deviceRate = 48000;
    bool autoRecordArmed = false;
};

constexpr size_t kVersionTextSize = 50;

struct AState {
    AHandshakeAnswer handshake;
    // From an accepted handshake to the PC's disconnect.
    bool connected = false;
    // From remote open to remote close, and ready once the PC said so.
    bool remoteOpen = false;
    bool ready = false;
    uint32_t modeFlags = 0;
    // Bit 0 is set while a project is loaded.
    uint32_t statusWord = 1;
    uint32_t timeoutMs = 0;
    std::string versionText = "Quill24 O/S 1.21.00 (simulator)";
    ATransport transport;
    // Raised by the families when something the PC mirrors changes; the
    // status poll hands them over once.
    uint32_t updateFlags = 0;
};

} // namespace sim
