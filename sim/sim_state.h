#pragma once
// What the simulated recorder holds. It grows with the command families;
// each family reads and changes its own part.

#include "project_data.h"
#include "host_state.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// The recorder's answer to the PC's handshake.
struct AHandshakeAnswer {
    uint8_t version = 2;
    uint8_t revision = 2;
    uint8_t status = 0;
    bool accepted = true;
};

// The transport as the status poll reports it. The position runs on the
// steady clock at the device rate times the speed (see sim/transport.h).
struct ATransport {
    char state = 'X';
    uint32_t position = 0;
    int32_t speed = 0;  // 16.16, 65536 is normal play
    int16_t varispeed = 0;
    uint32_t deviceRate = 48000;
    bool autoRecordArmed = false;
    // Where the clock last moved the position, and the fraction of a sample
    // it has not shown yet.
    std::chrono::steady_clock::time_point advancedAt = std::chrono::steady_clock::now();
    double pendingSamples = 0;
};

// Option bits of the settings record.
enum AOption : uint8_t {
    kOptExtTimecode = 0x01,
    kOptExtWordClock = 0x02,
    kOptRelative = 0x04,
    kOptBars = 0x08,
    kOptCycle = 0x10,
    kOptPreroll = 0x20,
};

// One tempo or meter segment of the project's tempo map.
struct ATempoSegment {
    uint32_t clockStart;  // 24 clocks a quarter note, bar 1 at clock 1
    uint32_t sampleStart;
    uint16_t barStart;
    uint16_t tempo;       // tenths of beats per minute
    uint8_t beatsPerBar;
    uint8_t beatUnit;     // 0 whole .. 6 sixty-fourth
};

struct AProject {
    std::string name = "Demo Session";
    uint32_t sampleRate = 48000;
    uint8_t bitDepthCode = 3;  // 24 bits
    uint8_t frameRateCode = 2;
    uint8_t options = 0;
    uint32_t inPoint = 48000 * 10;
    uint32_t outPoint = 48000 * 40;
    int64_t origin = 0;
    int64_t offset = 0;
    // Tracks 1 to 24 as bits 0 to 23.
    uint32_t armed = 0;
    uint32_t selected = 0;
    uint32_t active = 0x00FFFFFF;
    uint64_t diskSize = 250ull * 1000 * 1000 * 1000;
    uint64_t freeSpace = 180ull * 1000 * 1000 * 1000;
    // 4/4 at 120 for eight bars, then 3/4 at 90.
    uint32_t firstBeat = 0;
    std::vector<ATempoSegment> tempo = {{1, 0, 1, 1200, 4, 2}, {769, 768000, 9, 900, 3, 2}};
};

// An edit, undo or redo the recorder is working on.
struct ALongOperation {
    uint32_t handle = 0;
    bool edit = false;
    std::chrono::steady_clock::time_point started;
    uint32_t durationMs = 0;
    // What it does to the regions once done (sim/edit_effects.h): an edit
    // operation 0 .. 6 over the range, or function code 15 undo / 16 redo.
    uint8_t action = 0;
    uint32_t in = 0, out = 0, position = 0, tracks = 0, count = 1;
};

// Answers the PC can ask for from the control pipe or a test.
struct ABehaviour {
    bool busy = false;            // status flag bit 31 on every poll
    bool refuseEdits = false;     // EditStart answers status 1
    bool refuseUndo = false;      // StartFunction answers status 3
    bool refuseFunctions = false; // RemoteFunction answers result 1, does nothing
    uint32_t editDurationMs = 2000;
    uint32_t undoDurationMs = 1500;
    uint8_t pollResult = 0;       // a status answer whose result is not 0 is void
    uint32_t fixedMeterLevel = 0; // when not 0, every meter shows this level
    uint32_t fixedMeterPeak = 0;  // and this peak
    bool frozenClock = false;     // the transport does not move (fixed frames)
};

constexpr size_t kVersionTextSize = 50;
// The project name on the wire, its NUL included.
constexpr size_t kProjectNameSize = 65;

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
    AProject project;
    ABehaviour behaviour;
    std::vector<ALongOperation> operations;
    uint32_t nextHandle = 0x100;
    // Raised by the families when something the PC mirrors changes; the
    // status poll hands them over once.
    uint32_t updateFlags = 0;
    // Regions, locate points, names and overview answers.
    AProjectData data = DemoProjectData(48000);
    AHostSide host;
};

} // namespace sim
