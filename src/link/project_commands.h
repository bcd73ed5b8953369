#pragma once
// The project data the engine mirrors: region changes, locate points, track
// names, and the waveform overview requests and their answers. Everything a
// reply carries is the recorder's word: counts are bounded and texts cut at
// their field here, before anything uses them.

#include "device_link.h"

#include <cstdint>
#include <string>

enum ProjectOpcode : uint16_t {
    kOpGetRegionChanges = 0x50,
    kOpRequestWaveform = 0x54,
    kOpGetWaveformAnswer = 0x55,
    kOpGetLocatePoint = 0x72,
    kOpSetLocatePoint = 0x73,
    kOpGotoLocatePoint = 0x75,
    kOpGetTrackName = 0x7B,
};

enum RegionChangeKind : uint8_t {
    kRegionChangeNothing = 0,
    kRegionChangeAdd = 1,
    kRegionChangeRemove = 2,
    kRegionChangeUpdate = 3,
    kRegionChangeClearAll = 4,  // every region of every track
};

struct RegionChange {
    uint8_t track = 0;
    uint32_t start = 0;   // samples
    uint32_t length = 0;  // samples
    uint32_t offset = 0;  // kept with the region
    uint32_t id = 0;
    uint8_t kind = kRegionChangeNothing;
};

constexpr uint32_t kRegionChangeWireSize = 18;
constexpr uint32_t kRegionChangesPerReply = 16;

constexpr uint32_t kLocateNameSize = 32;
// The recorder sends at most this many characters of a locate point's name.
constexpr uint32_t kLocateNameLength = kLocateNameSize - 1;

struct ALocatePointRecord {
    uint32_t id = 0;
    uint32_t position = 0;  // samples
    char name[kLocateNameSize] = {};
};

constexpr uint32_t kLocatePointRecordWireSize = 40;
// Found ids that mean "there is no further point".
constexpr uint32_t kNoLocatePoint = 0;
constexpr uint32_t kNoLocatePointFill = 0xCCCCCCCCu;

constexpr uint32_t kTrackNameSize = 17;
// The slot a track-name answer gives while the recorder has no names yet.
constexpr uint32_t kTrackNamesUnavailable = 0xFFFFFFFFu;

constexpr uint32_t kWavePointsPerBlock = 256;
constexpr uint32_t kWavePointBytes = 2;

struct AWaveAnswer {
    uint32_t validPoints = 0;  // as sent: more than a block holds makes the answer void
    uint8_t points[kWavePointsPerBlock * kWavePointBytes] = {};
};

// Fills up to 16 changes and returns how many of them are to be applied:
// the reply's count, bounded to the 16 records a reply carries.
uint32_t GetRegionChanges(RegionChange (&changes)[kRegionChangesPerReply], ADeviceLink* link);

// The first point whose id is not below `id`: its record (the name always
// NUL-terminated within 31 characters) and, returned, its id. 0 or
// 0xCCCCCCCC: there is none. `answered`, when given, says whether the reply
// answered (one that did not reads as 0, which is no end of the list).
uint32_t GetLocatePoint(uint32_t id, ALocatePointRecord& record, ADeviceLink* link, bool* answered = nullptr);
// Stores the record under `id`; returns the recorder's result word.
uint32_t SetLocatePoint(uint32_t id, const ALocatePointRecord& record, ADeviceLink* link);
uint32_t GotoLocatePoint(uint32_t id, ADeviceLink* link);

// The name of track `track` (0 .. 23) up to its terminator or the end of its
// 17-byte field, and, returned, the name-table slot it sits in. `answered`,
// when given, says whether the reply answered (one that did not reads as an
// empty name in slot 0).
uint32_t GetTrackName(uint32_t track, std::string& name, ADeviceLink* link, bool* answered = nullptr);

// Asks for one block of overview points; returns the accepted byte (0: the
// recorder did not take the request). The answers name no request and are
// matched only by their order, so a reply that does not answer (the
// recorder may have taken the request all the same) ends the session, and
// `answered`, when given, says so.
uint8_t RequestWaveform(uint8_t track, uint32_t position, uint32_t step, uint32_t pointCount,
                        ADeviceLink* link, bool* answered = nullptr);
// The oldest prepared answer; returns its status (0: none is ready). The
// recorder hands each answer over once: a reply that does not answer ends
// the session, and `answered`, when given, says so.
uint8_t GetWaveformAnswer(AWaveAnswer& answer, ADeviceLink* link, bool* answered = nullptr);
