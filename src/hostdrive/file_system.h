#pragma once
// The PC's file system as the host-drive service uses it: buffered files,
// folder searches, entries removed, renamed and created, and what a drive
// is. One backend per platform; paths are the service's translated paths
// (forward slashes), in the PC's own names held as UTF-8, and so are the
// names and labels that come back.

#include "host_commands.h"

#include <cstdint>
#include <memory>
#include <string>

// The recorder's names are bytes; the PC's are the system's own. The map
// between them is the one the system's ANSI calls always applied (on
// Windows its ANSI code page), so an entry the recorder made keeps its PC
// name and comes back to the recorder under the bytes it was made with.
// Only the roots, which the PC user chooses, are outside that map.
class ARecorderNames {
public:
    virtual ~ARecorderNames() = default;
    // The PC's name (UTF-8) for the recorder's bytes; false when the system
    // gives none (the name is then refused, never taken as empty).
    virtual bool ToPc(const std::string& bytes, std::string& pcName) const = 0;
    // The recorder's bytes for a PC name; a character the map lacks comes
    // out as the map's stand-in, as the ANSI calls gave it.
    virtual std::string ToRecorder(const std::string& pcName) const = 0;
};

// The map of this system (natively the bytes are the names).
const ARecorderNames& SystemRecorderNames();

#ifdef _WIN32
// The map of one Windows code page (CP_ACP is the system's).
std::unique_ptr<ARecorderNames> CodePageRecorderNames(unsigned codePage);
#endif

// How a file is opened (the recorder's mode bits name one of these).
enum class AOpenMode {
    kRead,             // an existing file, reading
    kWrite,            // created or truncated, writing
    kReadWrite,        // an existing file, reading and writing
    kCreateReadWrite,  // created or truncated, reading and writing
};

// One open file, over the platform's buffered file calls.
class AHostFile {
public:
    virtual ~AHostFile() = default;
    // Nothing (0) from a file opened only for writing.
    virtual uint32_t Read(uint8_t* data, uint32_t count) = 0;
    // Writes and pushes the bytes to the system, so that a failure shows in
    // the count now and not only when the file is closed. Nothing (0, and
    // flushed) to a file opened only for reading.
    virtual uint32_t Write(const uint8_t* data, uint32_t count, bool& flushed) = 0;
    // origin 0 start, 1 current position, 2 end. True with the new
    // position, or false with the platform's non-zero error result; a
    // target before the start is refused with -1 and moves nothing.
    virtual bool Seek(int32_t offset, uint32_t origin, uint64_t& position, uint32_t& error) = 0;
    // False when buffered data could not be written out.
    virtual bool Close() = 0;
};

std::unique_ptr<AHostFile> OpenHostFile(const std::string& path, AOpenMode mode);

// A folder entry as the recorder receives it (without the handle).
struct AFoundEntry {
    std::string name;
    ADateTime created;
    ADateTime written;
    bool folder = false;
};

// One folder search over a pattern "folder/wildcards".
class AHostSearch {
public:
    virtual ~AHostSearch() = default;
    // The next match after the first; false when there is none.
    virtual bool Next(AFoundEntry& entry) = 0;
};

// Starts a search and takes its first match; null when nothing matches.
std::unique_ptr<AHostSearch> StartHostSearch(const std::string& pattern, AFoundEntry& first);

bool RemoveHostFile(const std::string& path);
bool RenameHostEntry(const std::string& from, const std::string& to);
bool CreateHostFolder(const std::string& path);

// True when the existing entry at path is a symbolic link, a junction or
// another reparse point: the service never follows one.
bool IsHostLink(const std::string& path);

// What is at a path, following links (a root the user names may be one).
enum class AEntryKind { kMissing, kFolder, kOther };
AEntryKind HostEntryKind(const std::string& path);

enum class ADriveKind { kFixed, kRemovable, kRemote, kCdRom, kRamDisk, kUnknown };

struct AVolumeFacts {
    bool labelRead = false;
    std::string label;
    uint32_t labelError = 0;   // the platform's error when the label was not read
    ADriveKind kind = ADriveKind::kUnknown;
    uint32_t rawKind = 0;      // the platform's own drive type code
    bool spaceRead = false;
    uint32_t sectorsPerCluster = 0;
    uint32_t bytesPerSector = 0;
    uint32_t freeClusters = 0;
    uint32_t totalClusters = 0;
};

// root is a drive root ("c:/") or, without a drive letter, any path on it.
AVolumeFacts DescribeHostVolume(const std::string& root);
