#pragma once
// The commands that serve one host-drive request: the PC pulls the
// request's names and data, pushes result data, entries and volume
// descriptions back, and completes the request, whose reply may carry the
// next one. Every command but the name commands sends the request id first.
//
// Data fields always have their full size on the wire (1920 bytes in the
// large form, 240 in the small one); the count says how many are valid.

#include "device_link.h"
#include "host_request.h"

#include <cstdint>

enum HostOpcode : uint16_t {
    kOpFetchData = 0x82,
    kOpReturnData = 0x83,
    kOpCompleteRequest = 0x84,
    kOpFetchDataSmall = 0x85,
    kOpReturnDataSmall = 0x86,
    kOpSendDirEntry = 0x87,
    kOpSendVolumeInfo = 0x88,
    kOpGetRequestName = 0x96,
    kOpGetRequestNames = 0x97,
};

constexpr uint32_t kHostNameSize = 256;
constexpr uint32_t kLargeBlockSize = 1920;
constexpr uint32_t kSmallBlockSize = 240;
// The recorder's wait in every completion.
constexpr uint32_t kCompleteWaitMs = 20;

// The block of a transfer with n bytes still to move: 1920 from 1920 up,
// n itself below that (the small form at 240 and less).
inline uint32_t BlockCount(uint32_t remaining)
{
    return remaining < kLargeBlockSize ? remaining : kLargeBlockSize;
}
inline bool IsSmallBlock(uint32_t count)
{
    return count <= kSmallBlockSize;
}

struct ADateTime {
    uint8_t second = 0;
    uint8_t minute = 0;
    uint8_t hour = 0;
    uint8_t zero = 0;
    uint8_t day = 0;
    uint8_t month = 0;  // 1-12
    uint16_t year = 0;
};

constexpr uint8_t kEntryFolder = 0x64;
constexpr uint8_t kEntryFile = 0x66;
constexpr uint32_t kEntryNameSize = 256;

struct ADirEntry {
    uint32_t handle = 0;
    char name[kEntryNameSize] = {};  // at most 255 characters, NUL-padded
    ADateTime created;
    ADateTime written;
    uint8_t attributes = 0;
};

constexpr uint32_t kDirEntryWireSize = 277;

constexpr uint8_t kVolumeTypeFixed = 0;
constexpr uint8_t kVolumeTypeCdRom = 5;
constexpr uint8_t kVolumeTypeUnknown = 31;
constexpr uint32_t kVolumeLabelSize = 10;

struct AVolumeInfo {
    uint32_t typeKnown = 0;
    uint8_t typeCode = 0;
    uint32_t removable = 0;
    uint32_t bytesPerSector = 0;
    uint32_t totalSectors = 0;
    uint32_t cdRom = 0;
    char label[kVolumeLabelSize] = {};  // at most 9 characters, terminated
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
};

constexpr uint32_t kVolumeInfoWireSize = 116;

// The names of the request being served; both buffers are cleared first.
// A name with no NUL within its field is left empty. The ok flags are
// returned but the service does not rely on them.
bool GetRequestName(char (&name)[kHostNameSize], ADeviceLink* link);
bool GetRequestNames(char (&first)[kHostNameSize], char (&second)[kHostNameSize], ADeviceLink* link);

// Fetch count bytes (241-1920 large, 1-240 small) into data; returns the
// number delivered, never more than asked, and 0 when the exchange failed.
uint32_t FetchData(uint32_t requestId, uint32_t count, uint8_t* data, ADeviceLink* link);
uint32_t FetchDataSmall(uint32_t requestId, uint32_t count, uint8_t* data, ADeviceLink* link);
// The large form sends 1920 bytes from data and the small one 240: data
// must hold that many whatever the count.
bool ReturnData(uint32_t requestId, uint32_t count, const uint8_t* data, ADeviceLink* link);
bool ReturnDataSmall(uint32_t requestId, uint32_t count, const uint8_t* data, ADeviceLink* link);

bool SendDirEntry(uint32_t requestId, const ADirEntry& entry, ADeviceLink* link);
bool SendVolumeInfo(uint32_t requestId, const AVolumeInfo& info, ADeviceLink* link);

// Completes a request; next receives the request the reply carries (code 0
// for none, also when the exchange failed).
bool CompleteRequest(uint32_t requestId, uint32_t value, uint8_t status, bool continueServing, AHostRequest& next,
                     ADeviceLink* link);
