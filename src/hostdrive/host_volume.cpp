// The records the recorder receives for a folder entry and for a drive.

#include "host_drives.h"

#include "debug_print.h"

#include <cstring>

ADirEntry MakeDirEntry(uint32_t handle, const AFoundEntry& found)
{
    ADirEntry entry;
    entry.handle = handle;
    // A long name is cut to kEntryNameSize - 1 bytes. memcpy adds no terminator, so the bytes
    // after the name stay as ADirEntry starts them.
    const size_t n = found.name.size() < kEntryNameSize - 1 ? found.name.size() : kEntryNameSize - 1;
    std::memcpy(entry.name, found.name.data(), n);
    entry.created = found.created;
    entry.written = found.written;
    entry.attributes = found.folder ? kEntryFolder : kEntryFile;
    return entry;
}

std::string VolumeRootOf(const std::string& pcPath)
{
    // "d:/music/a.wav" gives "d:/"; a path without a colon comes back whole.
    const size_t colon = pcPath.find(':');
    if (colon == std::string::npos)
        return pcPath;
    return pcPath.substr(0, colon + 1) + "/";
}

bool MakeVolumeInfo(const std::string& root, const AVolumeFacts& facts, AVolumeInfo& info)
{
    // Label and type are filled in before the space figures are looked at, so a false return still
    // leaves them usable in info, with the size fields as AVolumeInfo starts them.
    info = AVolumeInfo{};
    const size_t labelLength = facts.label.size() < kVolumeLabelSize - 1 ? facts.label.size() : kVolumeLabelSize - 1;
    std::memcpy(info.label, facts.label.data(), labelLength);
    // An empty label is only traced and does not make the call fail.
    if (labelLength == 0)
        DebugPrint("Cannot get volume info for '%s', error %lu\n", root.c_str(),
                   static_cast<unsigned long>(facts.labelError));

    switch (facts.kind) {
    case ADriveKind::kFixed:
    case ADriveKind::kRemote:
    case ADriveKind::kRamDisk: info.typeCode = kVolumeTypeFixed; break;
    case ADriveKind::kRemovable:
        // A removable drive shares the fixed type code; the removable flag alone tells the two
        // apart.
        info.typeCode = kVolumeTypeFixed;
        info.removable = 1;
        break;
    case ADriveKind::kCdRom:
        info.typeCode = kVolumeTypeCdRom;
        info.removable = 1;
        info.cdRom = 1;
        break;
    case ADriveKind::kUnknown:
        DebugPrint("Unknown drive type %u for '%s'\n", facts.rawKind, root.c_str());
        info.typeCode = kVolumeTypeUnknown;
        break;
    }
    info.typeKnown = facts.kind != ADriveKind::kUnknown;

    if (!facts.spaceRead) {
        DebugPrint("Failed to get disk info for %s\n", root.c_str());
        return false;
    }
    // The casts make these products 64-bit. With 8 sectors of 512 bytes a cluster is 4096 bytes;
    // 1,000,000,000 such clusters are 8,000,000,000 sectors, held at 4,294,967,295 below, while
    // totalBytes comes from the clusters and still reads 4,096,000,000,000.
    const uint64_t clusterBytes = uint64_t(facts.sectorsPerCluster) * facts.bytesPerSector;
    const uint64_t sectors = uint64_t(facts.sectorsPerCluster) * facts.totalClusters;
    info.bytesPerSector = facts.bytesPerSector;
    // The wire field is 32 bits; a larger count is held at its largest.
    info.totalSectors = sectors > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(sectors);
    info.freeBytes = uint64_t(facts.freeClusters) * clusterBytes;
    info.totalBytes = uint64_t(facts.totalClusters) * clusterBytes;
    return true;
}
