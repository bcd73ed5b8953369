// The POSIX file system behind the host drives, for the native build: the
// same buffered calls, readdir with a Windows-style wildcard match standing
// in for the folder search, and statvfs for the drive.

#include "file_system.h"

#include "stdio_file.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

ADateTime ToDateTime(const struct timespec& t)
{
    ADateTime d;
    struct tm fields;
    const time_t seconds = t.tv_sec;
    if (gmtime_r(&seconds, &fields) == nullptr || fields.tm_year + 1900 < 1601 || fields.tm_year + 1900 > 30827)
        return d;
    d.second = uint8_t(fields.tm_sec);
    d.minute = uint8_t(fields.tm_min);
    d.hour = uint8_t(fields.tm_hour);
    d.day = uint8_t(fields.tm_mday);
    d.month = uint8_t(fields.tm_mon + 1);
    d.year = uint16_t(fields.tm_year + 1900);
    return d;
}

bool Describe(const std::string& path, AFoundEntry& entry)
{
    struct statx sx;
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    const struct statx_timestamp& born = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime;
    entry.created = ToDateTime({time_t(born.tv_sec), long(born.tv_nsec)});
    entry.written = ToDateTime({time_t(sx.stx_mtime.tv_sec), long(sx.stx_mtime.tv_nsec)});
    entry.folder = S_ISDIR(sx.stx_mode);
    return true;
}

class APosixSearch : public AHostSearch {
public:
    APosixSearch(DIR* dir, std::string folder, std::string pattern)
        : dir_(dir), folder_(std::move(folder)), pattern_(std::move(pattern))
    {
    }
    ~APosixSearch() override { closedir(dir_); }

    bool Next(AFoundEntry& entry) override
    {
        while (struct dirent* d = readdir(dir_)) {
            if (fnmatch(pattern_.c_str(), d->d_name, FNM_CASEFOLD) != 0)
                continue;
            entry = AFoundEntry{};
            entry.name = d->d_name;
            // An entry that vanished since the listing is still listed,
            // without its times.
            Describe(folder_ + d->d_name, entry);
            return true;
        }
        return false;
    }

private:
    DIR* dir_;
    std::string folder_;
    std::string pattern_;
};

// The system's names are bytes, and so are the recorder's.
class AByteNames : public ARecorderNames {
public:
    bool ToPc(const std::string& bytes, std::string& pcName) const override
    {
        pcName = bytes;
        return true;
    }
    std::string ToRecorder(const std::string& pcName) const override { return pcName; }
};

}  // namespace

const ARecorderNames& SystemRecorderNames()
{
    static const AByteNames names;
    return names;
}

int SeekStdio(FILE* file, int64_t offset, int whence)
{
    return fseeko(file, off_t(offset), whence);
}

int64_t TellStdio(FILE* file)
{
    return int64_t(ftello(file));
}

int64_t LengthStdio(FILE* file)
{
    struct stat st;
    return fstat(fileno(file), &st) == 0 ? int64_t(st.st_size) : -1;
}

std::unique_ptr<AHostFile> OpenHostFile(const std::string& path, AOpenMode mode)
{
    FILE* file = std::fopen(path.c_str(), StdioMode(mode));
    if (!file)
        return nullptr;
    struct stat st;
    // A folder opens for reading on POSIX but is no file to the recorder.
    if (fstat(fileno(file), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<AStdioFile>(file, mode);
}

std::unique_ptr<AHostSearch> StartHostSearch(const std::string& pattern, AFoundEntry& first)
{
    // The service's patterns always name their folder ("root/...").
    const size_t cut = pattern.rfind('/') + 1;
    const std::string folder(pattern, 0, cut);
    std::string wildcards(pattern, cut);
    // "*.*" is every entry to a Windows search, also those without a dot.
    if (wildcards.empty() || wildcards == "*.*")
        wildcards.assign(1, '*');
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return nullptr;
    auto search = std::make_unique<APosixSearch>(dir, folder, wildcards);
    if (!search->Next(first))
        return nullptr;
    return search;
}

bool RemoveHostFile(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool RenameHostEntry(const std::string& from, const std::string& to)
{
    // Like MoveFile: an existing target is not replaced.
    struct stat st;
    if (lstat(to.c_str(), &st) == 0)
        return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateHostFolder(const std::string& path)
{
    return mkdir(path.c_str(), 0777) == 0;
}

bool IsHostLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

AEntryKind HostEntryKind(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return AEntryKind::kMissing;
    return S_ISDIR(st.st_mode) ? AEntryKind::kFolder : AEntryKind::kOther;
}

AVolumeFacts DescribeHostVolume(const std::string& root)
{
    AVolumeFacts facts;
    // POSIX volumes carry no label the service could read.
    facts.labelError = uint32_t(ENOTSUP);
    facts.kind = ADriveKind::kFixed;
    facts.rawKind = 3;
    struct statvfs vfs;
    if (statvfs(root.c_str(), &vfs) != 0)
        return facts;
    // Clusters of one block; the counts are 32 bits as the platform's
    // cluster counts are, held at the largest value beyond that.
    facts.spaceRead = true;
    facts.sectorsPerCluster = 1;
    facts.bytesPerSector = uint32_t(vfs.f_frsize);
    facts.freeClusters = vfs.f_bavail > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(vfs.f_bavail);
    facts.totalClusters = vfs.f_blocks > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(vfs.f_blocks);
    return facts;
}
