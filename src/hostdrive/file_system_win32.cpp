// The Win32 file system behind the host drives: the C runtime's buffered
// file calls, FindFirstFile/FindNextFile, FileTimeToSystemTime, and
// GetDriveType, GetDiskFreeSpace and GetVolumeInformation for a drive, all
// in their wide forms, so a root may be named in any script.

#include "file_system.h"

#include "stdio_file.h"
#include "utf8_text.h"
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

void Take(const WIN32_FIND_DATAW& data, AFoundEntry& entry)
{
    entry = AFoundEntry{};
    entry.name = Utf8FromWide(data.cFileName);
    entry.created = ToDateTime(data.ftCreationTime);
    entry.written = ToDateTime(data.ftLastWriteTime);
    entry.folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

class AWin32Search : public AHostSearch {
public:
    explicit AWin32Search(HANDLE find) : find_(find) {}

    bool Next(AFoundEntry& entry) override
    {
        WIN32_FIND_DATAW data;
        if (!FindNextFileW(find_.Get(), &data))
            return false;
        Take(data, entry);
        return true;
    }

private:
    AFindHandle find_;
};

// The conversions the ANSI calls made on their way to the wide ones and
// back: every byte maps to some character, and a character the code page
// lacks comes back as its default character.
class ACodePageNames : public ARecorderNames {
public:
    explicit ACodePageNames(UINT codePage) : codePage_(codePage) {}

    bool ToPc(const std::string& bytes, std::string& pcName) const override
    {
        pcName.clear();
        if (bytes.empty())
            return true;
        const int size = static_cast<int>(bytes.size());
        const int n = MultiByteToWideChar(codePage_, 0, bytes.data(), size, nullptr, 0);
        if (n <= 0)
            return false;
        std::wstring wide(static_cast<size_t>(n), L'\0');
        if (MultiByteToWideChar(codePage_, 0, bytes.data(), size, wide.data(), n) != n)
            return false;
        pcName = Utf8FromWide(wide);
        return true;
    }

    std::string ToRecorder(const std::string& pcName) const override
    {
        const std::wstring wide = WideFromUtf8(pcName);
        if (wide.empty())
            return {};
        const int size = static_cast<int>(wide.size());
        const int n = WideCharToMultiByte(codePage_, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
        if (n <= 0)
            return {};
        std::string bytes(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(codePage_, 0, wide.data(), size, bytes.data(), n, nullptr, nullptr);
        return bytes;
    }

private:
    UINT codePage_;
};

std::wstring Wide(const std::string& path)
{
    return WideFromUtf8(path);
}

}  // namespace

const ARecorderNames& SystemRecorderNames()
{
    static const ACodePageNames names(CP_ACP);
    return names;
}

std::unique_ptr<ARecorderNames> CodePageRecorderNames(unsigned codePage)
{
    return std::make_unique<ACodePageNames>(codePage);
}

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

std::unique_ptr<AHostFile> OpenHostFile(const std::string& path, AOpenMode mode)
{
    const std::string narrowMode = StdioMode(mode);
    const std::wstring wideMode(narrowMode.begin(), narrowMode.end());
    FILE* file = _wfopen(Wide(path).c_str(), wideMode.c_str());
    if (!file)
        return nullptr;
    return std::make_unique<AStdioFile>(file, mode);
}

std::unique_ptr<AHostSearch> StartHostSearch(const std::string& pattern, AFoundEntry& first)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Wide(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return nullptr;
    Take(data, first);
    return std::make_unique<AWin32Search>(find);
}

bool RemoveHostFile(const std::string& path)
{
    return DeleteFileW(Wide(path).c_str()) != 0;
}

bool RenameHostEntry(const std::string& from, const std::string& to)
{
    return MoveFileW(Wide(from).c_str(), Wide(to).c_str()) != 0;
}

bool CreateHostFolder(const std::string& path)
{
    return CreateDirectoryW(Wide(path).c_str(), nullptr) != 0;
}

bool IsHostLink(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

AEntryKind HostEntryKind(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return AEntryKind::kMissing;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? AEntryKind::kFolder : AEntryKind::kOther;
}

AVolumeFacts DescribeHostVolume(const std::string& root)
{
    AVolumeFacts facts;
    const std::wstring wideRoot = Wide(root);
    wchar_t label[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(wideRoot.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
        facts.labelRead = true;
        facts.label = Utf8FromWide(label);
    } else {
        facts.labelError = GetLastError();
    }
    facts.rawKind = GetDriveTypeW(wideRoot.c_str());
    switch (facts.rawKind) {
    case DRIVE_FIXED: facts.kind = ADriveKind::kFixed; break;
    case DRIVE_REMOVABLE: facts.kind = ADriveKind::kRemovable; break;
    case DRIVE_REMOTE: facts.kind = ADriveKind::kRemote; break;
    case DRIVE_CDROM: facts.kind = ADriveKind::kCdRom; break;
    case DRIVE_RAMDISK: facts.kind = ADriveKind::kRamDisk; break;
    default: facts.kind = ADriveKind::kUnknown; break;
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (GetDiskFreeSpaceW(wideRoot.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) {
        facts.spaceRead = true;
        facts.sectorsPerCluster = sectorsPerCluster;
        facts.bytesPerSector = bytesPerSector;
        facts.freeClusters = freeClusters;
        facts.totalClusters = totalClusters;
    }
    return facts;
}
