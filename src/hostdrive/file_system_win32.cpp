// The Win32 file system behind the host drives: the C runtime's buffered
// file calls, FindFirstFile/FindNextFile, FileTimeToSystemTime, and
// GetDriveType, GetDiskFreeSpace and GetVolumeInformation for a drive.

#include "file_system.h"

#include "stdio_file.h"
#include "win32_owners.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace {

// The fields stay in UTC, since FileTimeToSystemTime makes no change to local time. A time it
// cannot convert gives the default ADateTime, with no other sign of the failure.
ADateTime ToDateTime(const FILETIME& time)
{
    ADateTime d;
    SYSTEMTIME t;
    if (!FileTimeToSystemTime(&time, &t))
        return d;
    d.second = uint8_t(t.wSecond);
    d.minute = uint8_t(t.wMinute);
    d.hour = uint8_t(t.wHour);
    d.day = uint8_t(t.wDay);
    d.month = uint8_t(t.wMonth);
    d.year = t.wYear;
    return d;
}

// Both StartHostSearch and Next go through here, so the first match and later ones are filled in
// the same way.
void Take(const WIN32_FIND_DATAA& data, AFoundEntry& entry)
{
    // The caller may pass the same entry again and again, so it is reset before the new fields go
    // in.
    entry = AFoundEntry{};
    entry.name = data.cFileName;
    entry.created = ToDateTime(data.ftCreationTime);
    entry.written = ToDateTime(data.ftLastWriteTime);
    entry.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// FindFirstFile has already delivered the first match when this object is made, so Next starts
// with the second one.
class AWin32Search : public AHostSearch {
public:
    explicit AWin32Search(HANDLE find) : find_(find) {}

    bool Next(AFoundEntry& entry) override
    {
        WIN32_FIND_DATAA data;
        // The end of the listing and a failed call both give false here, and the entry keeps its
        // previous content.
        if (!FindNextFileA(find_.Get(), &data))
            return false;
        Take(data, entry);
        return true;
    }

private:
    AFindHandle find_;
};

}  // namespace

int SeekStdio(FILE* file, int64_t offset, int whence)
{
    // A long has 32 bits on Windows, so plain fseek could not take an offset of 2 GB or more.
    return _fseeki64(file, offset, whence);
}

int64_t TellStdio(FILE* file)
{
    return _ftelli64(file);
}

int64_t LengthStdio(FILE* file)
{
    // This asks the descriptor, so bytes still waiting in the stream's buffer are not counted; a
    // failure gives -1.
    return _filelengthi64(_fileno(file));
}

// No folder check is needed after the open, because the Windows runtime's fopen already fails on a
// folder.
std::unique_ptr<AHostFile> OpenHostFile(const std::string& path, AOpenMode mode)
{
    FILE* file = std::fopen(path.c_str(), StdioMode(mode));
    if (!file)
        return nullptr;
    return std::make_unique<AStdioFile>(file, mode);
}

std::unique_ptr<AHostSearch> StartHostSearch(const std::string& pattern, AFoundEntry& first)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    // A folder that is missing and a pattern without a match both end here, and first is left as
    // it was.
    if (find == INVALID_HANDLE_VALUE)
        return nullptr;
    Take(data, first);
    return std::make_unique<AWin32Search>(find);
}

bool RemoveHostFile(const std::string& path)
{
    return DeleteFileA(path.c_str()) != 0;
}

bool RenameHostEntry(const std::string& from, const std::string& to)
{
    // MoveFileA fails when the target exists, so nothing is replaced.
    return MoveFileA(from.c_str(), to.c_str()) != 0;
}

bool CreateHostFolder(const std::string& path)
{
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool IsHostLink(const std::string& path)
{
    // The attributes are those of the link itself, not of its target. A path that does not exist
    // counts as no link, which lets the name of a file yet to be created through.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

AEntryKind HostEntryKind(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return AEntryKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? AEntryKind::kFolder : AEntryKind::kOther;
}

AVolumeFacts DescribeHostVolume(const std::string& root)
{
    AVolumeFacts facts;
    char label[MAX_PATH + 1] = {};
    if (GetVolumeInformationA(root.c_str(), label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0)) {
        facts.labelRead = true;
        facts.label = label;
    } else {
        // The error code is read at once, before another API call can overwrite it.
        facts.labelError = GetLastError();
    }
    facts.rawKind = GetDriveTypeA(root.c_str());
    switch (facts.rawKind) {
    case DRIVE_FIXED: facts.kind = ADriveKind::kFixed; break;
    case DRIVE_REMOVABLE: facts.kind = ADriveKind::kRemovable; break;
    case DRIVE_REMOTE: facts.kind = ADriveKind::kRemote; break;
    case DRIVE_CDROM: facts.kind = ADriveKind::kCdRom; break;
    case DRIVE_RAMDISK: facts.kind = ADriveKind::kRamDisk; break;
    default: facts.kind = ADriveKind::kUnknown; break;
    }
    // The counts multiply: 8 sectors of 512 bytes make a cluster of 4096 bytes, so 1000 free
    // clusters are 4,096,000 bytes.
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (GetDiskFreeSpaceA(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
        facts.spaceRead = true;
        facts.sectorsPerCluster = sectorsPerCluster;
        facts.bytesPerSector = bytesPerSector;
        facts.freeClusters = freeClusters;
        facts.totalClusters = totalClusters;
    }
    return facts;
}
