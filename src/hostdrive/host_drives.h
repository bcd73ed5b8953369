#pragma once
// The host-drive service: eight PC folders serve as the recorder's drives
// 0 to 7, and the recorder's file requests are run against them.
//
// The status poll (and each completion's reply) queues requests; the
// "SlaveCmd" thread serves the queue one request at a time: names and data
// are pulled from the recorder, the request runs, result data goes back and
// the request is completed with a status and a value. Every request is
// completed, whatever failed on the way.
//
// The lock guards the queue and the roots and is never held across an
// exchange. The handle tables and the buffers belong to the serving thread.
//
// Handles given to the recorder are keys into the service's own tables,
// never addresses: a stale or foreign one is simply not found.
//
// When a request cannot reach its handler it is still completed, with the
// value 0 and no data returned: a name it needs that did not arrive gives
// the status a path it cannot use would (91 open and search, 93 remove,
// rename and create folder, 185 otherwise); data not fetched in full gives
// 185; a count above the ceiling, or a buffer that cannot be had, gives
// 187. An open with both access bits set gives 185 and opens nothing.
// Result data that cannot all be returned turns the status into 185, with
// the value saying how many bytes did arrive.
//
// A pass asked to stop ends after the request in hand: a write whose data
// has not all been fetched is completed as cancelled (188, 0xFFFFFFFF,
// continue false), a read whose result has not all been returned as a
// return that failed; what is still queued is left for CancelRequests.

#include "host_request_service.h"
#include "lock.h"
#include "file_system.h"
#include "host_path.h"
#include "host_root_store.h"
#include "device_link.h"
#include "host_commands.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

enum HostRequestCode : uint32_t {
    kHostOpenFile = 1,
    kHostCloseFile = 2,
    kHostRead = 3,
    kHostWrite = 4,
    kHostSeek = 5,
    kHostOpenSearch = 6,
    kHostReadEntry = 7,
    kHostCloseSearch = 8,
    kHostRemove = 9,
    kHostRename = 10,
    kHostCreateFolder = 11,
    kHostDescribeDrive = 12,
};

enum HostStatus : uint8_t {
    kHostOk = 0,
    kHostNotFound = 91,     // not opened or found; no more entries
    kHostNotChanged = 93,   // remove, rename or create folder failed
    kHostBadHandle = 106,   // not in its table
    kHostFailed = 185,
    kHostNoRoom = 187,      // out of memory, no room for a handle
    kHostCancelled = 188,   // cancelled at shutdown
};

// The value a cancelled request is completed with.
constexpr uint32_t kHostCancelledValue = 0xFFFFFFFFu;

// The most a single request may move each way. Larger counts fail the
// request: nothing allocates on the recorder's word beyond this, and the
// buffer arithmetic (count + 1919) stays far from overflow.
constexpr uint32_t kMaxHostTransfer = 16u * 1024 * 1024;
// Open files and searches at once; one more answers "no room".
constexpr size_t kMaxHostFiles = 256;
constexpr size_t kMaxHostSearches = 256;
// Requests one cancelling completes, however many the recorder chains on,
// and the time it may take: a recorder that hands over one more with every
// cancellation must not hold the end of the run. The last one it handed
// over then stays uncompleted, as at a lost connection.
constexpr uint32_t kMaxCancelChain = 65536;
constexpr uint32_t kCancelBudgetMs = 1000;

using ABusyHook = void (*)(void* value);

class AHostDrives : public AHostRequestService {
public:
    // names maps the recorder's name bytes to the PC's names and back.
    AHostDrives(ADeviceLink& link, AHostRootStore& store, const ARecorderNames& names = SystemRecorderNames());
    ~AHostDrives() override;
    AHostDrives(const AHostDrives&) = delete;
    AHostDrives& operator=(const AHostDrives&) = delete;

    // The root of drive 0 to 7; empty for any other number.
    std::string GetRoot(uint32_t drive);
    // Stores a root with forward slashes and one trailing "/", and writes it
    // to the store when it differs (ignoring case) from the current one.
    void SetRoot(uint32_t drive, const std::string& text);
    // The PC path of a recorder path, as it is written (no checks): the
    // root and the PC's name for the rest.
    std::string TranslatePath(const std::string& recorderPath);
    // The PC path the service uses: the rest checked and normalised, and no
    // link inside the root on the way. False when the path is refused.
    bool TranslateCheckedPath(const std::string& recorderPath, bool pattern, std::string& pcPath);
    // The same for a path that must name an entry inside the root: the root
    // itself ("0:/", "0:/.", "0:/A/..") is the folder the PC's user chose,
    // which the recorder may fill and empty but never remove, rename, move
    // into another drive or make.
    bool TranslateEntryPath(const std::string& recorderPath, std::string& pcPath);

    bool QueueRequest(const AHostRequest& request) override;
    // One serving pass over the queue; false when any transfer or
    // allocation in it failed.
    bool ServeRequests(AHandle stop = nullptr) override;
    // Completes every queued request as cancelled (continue false).
    void CancelRequests() override;
    // Closes every file and search the recorder left open (a file is flushed
    // as it closes; one that cannot be is named in the debug trace).
    void EndSession() override;

    // Called at the start and at the end of every serving pass.
    void SetBusyHooks(ABusyHook start, void* startValue, ABusyHook end, void* endValue);

    size_t QueuedCount();
    size_t OpenFileCount() const { return files_.size(); }
    size_t OpenSearchCount() const { return searches_.size(); }

private:
    struct ASearch {
        std::unique_ptr<AHostSearch> search;
        bool firstPending = false;
        AFoundEntry current;
    };
    // One request on its way through the pass.
    struct AServed {
        AHostRequest request;
        char first[kHostNameSize] = {};
        char second[kHostNameSize] = {};
        uint32_t value = 0;
        uint8_t status = kHostOk;
        // Stopped before it ran: completed as cancelled.
        bool cancelled = false;
    };
    class ABuffer {
    public:
        // At least size bytes; a smaller buffer is replaced. False when the
        // memory is not there.
        bool Reserve(size_t size);
        uint8_t* Data() { return data_.get(); }

    private:
        std::unique_ptr<uint8_t[]> data_;
        size_t size_ = 0;
    };

    bool TakeRequest(AHostRequest& request);
    void CallHook(bool start);
    // Names, buffers and data before the handler; false (with the status
    // set) when the handler cannot run.
    bool Prepare(AServed& served, bool& transferFailed);
    void Run(AServed& served);
    // False when the data could not all be returned.
    bool ReturnResult(AServed& served);

    void OpenFile(AServed& s);
    void CloseFile(AServed& s);
    void ReadFile(AServed& s);
    void WriteFile(AServed& s);
    void SeekFile(AServed& s);
    void OpenSearch(AServed& s);
    void ReadEntry(AServed& s);
    void CloseSearch(AServed& s);
    void RemoveEntry(AServed& s);
    void RenameEntry(AServed& s);
    void CreateFolder(AServed& s);
    void DescribeDrive(AServed& s);

    uint32_t NewHandle();
    AHostFile* FindFile(uint32_t handle);

    ADeviceLink& link_;
    AHostRootStore& store_;
    const ARecorderNames& names_;
    // Held while one request is served, from taking it to completing it,
    // and by the shutdown's cancelling: a cancel waits for the request in
    // hand, so the recorder sees its requests completed in the order it
    // handed them. Taken before lock_ and before the link's lock.
    ALock serving_;
    ALock lock_;
    std::string roots_[kHostDriveCount];
    std::deque<AHostRequest> queue_;
    ABusyHook startHook_ = nullptr;
    void* startValue_ = nullptr;
    ABusyHook endHook_ = nullptr;
    void* endValue_ = nullptr;

    // The serving thread's own.
    std::map<uint32_t, std::unique_ptr<AHostFile>> files_;
    std::map<uint32_t, ASearch> searches_;
    uint32_t nextHandle_ = 1;
    ABuffer fetchBuffer_;
    ABuffer returnBuffer_;
    // The running pass's stop request (null: none).
    AHandle stop_ = nullptr;
};

// The entry the recorder receives for a found one: the name cut at 255
// characters, folders 0x64 and everything else 0x66.
ADirEntry MakeDirEntry(uint32_t handle, const AFoundEntry& found);

// The drive description from what the platform told; logs what it lacks.
// False when the space is unknown (nothing is sent then).
bool MakeVolumeInfo(const std::string& root, const AVolumeFacts& facts, AVolumeInfo& info);

// The root a drive is described by: the path up to its first ":" and a "/",
// or the whole path when it has no ":".
std::string VolumeRootOf(const std::string& pcPath);
