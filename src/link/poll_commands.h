#pragma once
// The state the PC polls for: the 40 ms status, the settings, the track
// masks, the disk space and the meters. A failed exchange reads as zeros,
// so the commands with a result byte are used only when it is 0.

#include "device_link.h"
#include "host_request.h"

#include <cstdint>

enum PollOpcode : uint16_t {
    kOpGetSettings = 0x43,
    kOpGetDiskSpace = 0x45,
    kOpAckEvent = 0x46,
    kOpGetTrackState = 0x49,
    kOpGetMeters = 0x4A,
    kOpPollState = 0x79,
};

// Update flags of the status record: what else the PC should read.
enum UpdateFlag : uint32_t {
    kUpdateMeters = 0x02,
    kUpdateAckEvent = 0x04,
    kUpdateSettings = 0x08,
    kUpdateRegions = 0x10,
    kUpdateTrackState = 0x20,
    kUpdateTempoMap = 0x40,
    kUpdateDiskSpace = 0x80,
    kUpdateProject = 0x100,  // settings, disk space and locate points
    kUpdateIgnored = 0x200,
    kUpdateWaveAnswers = 0x400,
    kUpdateTrackNames = 0x2000,
    kUpdateBusy = 0x80000000u,
};

struct StatusRecord {
    uint8_t transportState = 0;  // transport letter: 'X' stop, 'R' record, ...
    uint32_t position = 0;       // samples
    int32_t speed = 0;           // 16.16 fixed point, 65536 is normal play
    uint32_t autoRecordArmed = 0;
    int16_t varispeed = 0;       // thousandths of deviation
    uint32_t deviceRate = 0;     // samples per second
    uint32_t updateFlags = 0;
    AHostRequest hostRequest;
};

constexpr uint32_t kStatusRecordWireSize = 53;

// Option bits of the settings record.
enum SettingsOption : uint8_t {
    kOptionExtTimecode = 0x01,
    kOptionExtWordClock = 0x02,
    kOptionRelativeDisplay = 0x04,
    kOptionBarsDisplay = 0x08,
    kOptionCycle = 0x10,
    kOptionPreroll = 0x20,
};

constexpr uint32_t kProjectNameSize = 65;

struct ASettingsRecord {
    uint8_t bitDepthCode = 0;  // 0: 16 bits, 3: 24 bits
    uint8_t options = 0;       // SettingsOption bits
    uint8_t frameRateCode = 0;
    uint32_t sampleRate = 0;
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint32_t originMagnitude = 0;
    uint32_t originNegative = 0;
    uint32_t offsetMagnitude = 0;
    uint32_t offsetNegative = 0;
    char projectName[kProjectNameSize] = {};  // NUL-padded, may fill all 65

    int64_t Origin() const;
    int64_t Offset() const;
};

constexpr uint32_t kSettingsRecordWireSize = 90;

struct ATrackStateRecord {
    uint32_t armed = 0;
    uint32_t selected = 0;
    uint32_t active = 0;
    uint8_t result = 0;
};

struct ADiskSpaceRecord {
    uint64_t diskSize = 0;
    uint64_t freeSpace = 0;
};

constexpr uint32_t kMeterValues = 60;

struct AMeterRecord {
    uint32_t levels[kMeterValues] = {};  // bank A
    uint32_t peaks[kMeterValues] = {};   // bank B
};

// Returns the result byte; the record is meant to be used only when it is 0.
uint8_t PollState(StatusRecord& record, ADeviceLink* link);
void AckEvent(uint8_t value, ADeviceLink* link);
// These return whether the reply answered; when it did not, its fields
// read as zeros, which are no state of the recorder's.
bool GetTrackState(ATrackStateRecord& record, ADeviceLink* link);
bool GetSettings(ASettingsRecord& record, ADeviceLink* link);
bool GetDiskSpace(ADiskSpaceRecord& record, ADeviceLink* link);
bool GetMeters(AMeterRecord& record, ADeviceLink* link);
