#include "host_drives.h"

#include "debug_print.h"
#include "host_root_check.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Gives the last, partly filled block a whole block of room. With blocks of 1920 bytes, 1 becomes
// 1920, 1920 stays 1920 and 1921 becomes 3840.
uint32_t RoundUpToBlock(uint32_t count)
{
    return (count + kLargeBlockSize - 1) / kLargeBlockSize * kLargeBlockSize;
}

}  // namespace

AHostDrives::AHostDrives(ADeviceLink& link, AHostRootStore& store, const ARecorderNames& names)
    : link_(link), store_(store), names_(names)
{
    for (uint32_t drive = 0; drive < kHostDriveCount; ++drive) {
        const std::string fallback = DefaultRoot(drive);
        roots_[drive] = store_.LoadRoot(drive, fallback);
        if (roots_[drive].empty())
            roots_[drive] = fallback;
    }
}

AHostDrives::~AHostDrives() = default;

std::string AHostDrives::GetRoot(uint32_t drive)
{
    if (drive >= kHostDriveCount)
        return {};
    ALockGuard guard(lock_);
    return roots_[drive];
}

void AHostDrives::SetRoot(uint32_t drive, const std::string& text)
{
    if (drive >= kHostDriveCount)
        return;
    const std::string root = NormaliseRoot(text);
    {
        ALockGuard guard(lock_);
        // A change of case alone ends here, so the old spelling stays both in memory and in the
        // store.
        if (SameRoot(root, roots_[drive]))
            return;
        roots_[drive] = root;
    }
    // Saving happens after lock_ is released, so a slow store does not hold up the threads that
    // queue requests.
    store_.SaveRoot(drive, root);
}

std::string AHostDrives::TranslatePath(const std::string& recorderPath)
{
    const ARecorderPath split = SplitRecorderPath(recorderPath);
    // Unchecked, as written: bytes the map cannot name stay as they came.
    std::string rest;
    if (!names_.ToPc(split.rest, rest))
        rest = split.rest;
    ALockGuard guard(lock_);
    return JoinRoot(roots_[split.drive], rest);
}

bool AHostDrives::TranslateCheckedPath(const std::string& recorderPath, bool pattern, std::string& pcPath)
{
    const ARecorderPath split = SplitRecorderPath(recorderPath);
    // The checks judge the name the system will be handed, not the bytes.
    std::string pcRest, rest;
    if (!names_.ToPc(split.rest, pcRest) || !NormaliseRest(pcRest, rest))
        return false;
    const std::string root = GetRoot(split.drive);
    pcPath = JoinRoot(root, rest);
    // Every folder on the way below the root, and the entry itself unless
    // it is a search's wildcards, must be no link: a link could lead out.
    std::string walked = root;
    size_t start = 0;
    while (start < rest.size()) {
        const size_t slash = rest.find('/', start);
        const bool last = slash == std::string::npos;
        walked = JoinRoot(root, rest.substr(0, last ? rest.size() : slash));
        if (!(last && pattern) && IsHostLink(walked))
            return false;
        if (last)
            break;
        start = slash + 1;
    }
    return true;
}

bool AHostDrives::TranslateEntryPath(const std::string& recorderPath, std::string& pcPath)
{
    if (!TranslateCheckedPath(recorderPath, false, pcPath))
        return false;
    return pcPath != JoinRoot(GetRoot(SplitRecorderPath(recorderPath).drive), "");
}

bool AHostDrives::QueueRequest(const AHostRequest& request)
{
    // Code 0 stands for no request, so a completion's next can be passed in without a test by the
    // caller.
    if (request.code == 0)
        return true;
    ALockGuard guard(lock_);
    try {
        queue_.push_back(request);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

size_t AHostDrives::QueuedCount()
{
    ALockGuard guard(lock_);
    return queue_.size();
}

bool AHostDrives::TakeRequest(AHostRequest& request)
{
    ALockGuard guard(lock_);
    if (queue_.empty())
        return false;
    request = queue_.front();
    queue_.pop_front();
    return true;
}

void AHostDrives::SetBusyHooks(ABusyHook start, void* startValue, ABusyHook end, void* endValue)
{
    ALockGuard guard(lock_);
    startHook_ = start;
    startValue_ = startValue;
    endHook_ = end;
    endValue_ = endValue;
}

void AHostDrives::CallHook(bool start)
{
    // The hook runs with lock_ held, so another thread's SetBusyHooks waits until a running hook
    // is done with its value. A slow hook holds up queueing for as long.
    ALockGuard guard(lock_);
    ABusyHook hook = start ? startHook_ : endHook_;
    if (hook)
        hook(start ? startValue_ : endValue_);
}

// The old block is freed before the new one is asked for, so the two never take up memory together
// and old content is not kept. Because size_ is 0 in between, a failed allocation leaves a
// consistent empty buffer.
bool AHostDrives::ABuffer::Reserve(size_t size)
{
    if (size_ >= size)
        return true;
    data_.reset();
    size_ = 0;
    data_.reset(new (std::nothrow) uint8_t[size]);
    if (!data_)
        return false;
    size_ = size;
    return true;
}

bool AHostDrives::ServeRequests(AHandle stop)
{
    // The polling thread wakes a pass after every status reply: one over
    // an empty queue serves nothing, and raising the busy count for it
    // would pause the overview fetch at every poll.
    {
        ALockGuard guard(lock_);
        if (queue_.empty())
            return true;
    }
    CallHook(true);
    stop_ = stop;
    bool allMoved = true;
    AServed served;
    // A recorder may chain requests for good: the stop is looked at before
    // each one, so the pass ends whatever it does.
    while (!IsEventSet(stop_)) {
        ALockGuard serving(serving_);
        if (!TakeRequest(served.request))
            break;
        served.value = 0;
        served.status = kHostOk;
        served.cancelled = false;
        bool transferFailed = false;
        if (Prepare(served, transferFailed)) {
            Run(served);
            if (!ReturnResult(served))
                transferFailed = true;
        }
        if (transferFailed)
            allMoved = false;
        // The next request this reply carries is queued before a status
        // reply on the polling thread can queue a later one.
        ALockGuard replyOrder(link_.Lock());
        AHostRequest next;
        if (!CompleteRequest(served.request.requestId, served.value, served.status, !served.cancelled, next, &link_))
            allMoved = false;
        if (!QueueRequest(next))
            allMoved = false;
    }
    stop_ = nullptr;
    CallHook(false);
    return allMoved;
}

void AHostDrives::CancelRequests()
{
    ALockGuard serving(serving_);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCancelBudgetMs);
    AHostRequest request;
    for (uint32_t n = 0; n < kMaxCancelChain && std::chrono::steady_clock::now() < deadline && TakeRequest(request);
         ++n) {
        ALockGuard replyOrder(link_.Lock());
        AHostRequest next;
        CompleteRequest(request.requestId, kHostCancelledValue, kHostCancelled, false, next, &link_);
        QueueRequest(next);
    }
}

void AHostDrives::EndSession()
{
    ALockGuard serving(serving_);
    // The counts are kept for the trace line, since the tables are empty by the time it is
    // printed. nextHandle_ is not set back, so a handle from the ended session does not soon turn
    // up again for another file.
    const size_t files = files_.size();
    const size_t searches = searches_.size();
    for (auto& [handle, file] : files_)
        if (!file->Close())
            DebugPrint("Host drive file %u lost data when it was closed\n", static_cast<unsigned>(handle));
    files_.clear();
    searches_.clear();
    if (files != 0 || searches != 0)
        DebugPrint("Host drives: closed %u files and %u searches the recorder left open\n",
                   static_cast<unsigned>(files), static_cast<unsigned>(searches));
}

bool AHostDrives::Prepare(AServed& s, bool& transferFailed)
{
    AHostRequest& r = s.request;
    std::memset(s.first, 0, sizeof s.first);
    std::memset(s.second, 0, sizeof s.second);
    if (r.nameFlags & 2)
        GetRequestNames(s.first, s.second, &link_);
    else if (r.nameFlags & 1)
        GetRequestName(s.first, &link_);

    // A name the request needs that did not arrive fails it as a path that
    // cannot be used would.
    const bool namesMissing = ((r.nameFlags & 3) != 0 && s.first[0] == 0) || ((r.nameFlags & 2) != 0 && s.second[0] == 0);
    if (namesMissing) {
        transferFailed = true;
        s.status = r.code == kHostOpenFile || r.code == kHostOpenSearch            ? kHostNotFound
                   : r.code >= kHostRemove && r.code <= kHostCreateFolder ? kHostNotChanged
                                                                          : kHostFailed;
        r.returnCount = 0;
        return false;
    }

    if (r.fetchCount > kMaxHostTransfer || r.returnCount > kMaxHostTransfer ||
        (r.fetchCount != 0 && !fetchBuffer_.Reserve(RoundUpToBlock(r.fetchCount))) ||
        (r.returnCount != 0 && !returnBuffer_.Reserve(size_t(r.returnCount) + kLargeBlockSize - 1))) {
        transferFailed = true;
        s.status = kHostNoRoom;
        r.returnCount = 0;
        return false;
    }

    for (uint32_t done = 0; done < r.fetchCount;) {
        // A long write is not fetched to its end once the pass must stop:
        // it has not run, so it is cancelled as the queued ones are.
        if (IsEventSet(stop_)) {
            transferFailed = true;
            s.cancelled = true;
            s.status = kHostCancelled;
            s.value = kHostCancelledValue;
            r.returnCount = 0;
            return false;
        }
        const uint32_t n = BlockCount(r.fetchCount - done);
        uint8_t* at = fetchBuffer_.Data() + done;
        const uint32_t got =
            IsSmallBlock(n) ? FetchDataSmall(r.requestId, n, at, &link_) : FetchData(r.requestId, n, at, &link_);
        if (got == 0) {
            transferFailed = true;
            s.status = kHostFailed;
            r.returnCount = 0;
            return false;
        }
        done += got;
    }
    return true;
}

bool AHostDrives::ReturnResult(AServed& s)
{
    const AHostRequest& r = s.request;
    for (uint32_t done = 0; done < r.returnCount;) {
        const uint32_t n = BlockCount(r.returnCount - done);
        const uint8_t* at = returnBuffer_.Data() + done;
        // Once the pass must stop, the rest of a long read is not returned.
        const bool ok = !IsEventSet(stop_) && (IsSmallBlock(n) ? ReturnDataSmall(r.requestId, n, at, &link_)
                                                               : ReturnData(r.requestId, n, at, &link_));
        if (!ok) {
            // Part of the result never arrived: the recorder must not take
            // it for a success. The value says how much did arrive.
            s.status = kHostFailed;
            s.value = done;
            return false;
        }
        done += n;
    }
    return true;
}

void AHostDrives::Run(AServed& s)
{
    AHostRequest& r = s.request;
    // Only a read fills the return buffer; anything else sends zeros where
    // a return count was asked for, never an older request's bytes.
    if (r.code != kHostRead && r.returnCount != 0)
        std::memset(returnBuffer_.Data(), 0, r.returnCount);
    switch (r.code) {
    case kHostOpenFile: OpenFile(s); break;
    case kHostCloseFile: CloseFile(s); break;
    case kHostRead: ReadFile(s); break;
    case kHostWrite: WriteFile(s); break;
    case kHostSeek: SeekFile(s); break;
    case kHostOpenSearch: OpenSearch(s); break;
    case kHostReadEntry: ReadEntry(s); break;
    case kHostCloseSearch: CloseSearch(s); break;
    case kHostRemove: RemoveEntry(s); break;
    case kHostRename: RenameEntry(s); break;
    case kHostCreateFolder: CreateFolder(s); break;
    case kHostDescribeDrive: DescribeDrive(s); break;
    default: s.status = kHostFailed; break;
    }
}

// After 0xFFFFFFFF the counter wraps to 0, which is skipped. The search for a free key ends soon,
// as the two tables together hold at most 512 entries.
uint32_t AHostDrives::NewHandle()
{
    // Keys are never 0 and never one still in use in either table, so a
    // file handle is no search handle and the other way round.
    for (;;) {
        const uint32_t key = nextHandle_++;
        if (key != 0 && files_.count(key) == 0 && searches_.count(key) == 0)
            return key;
    }
}

// The table keeps ownership; the pointer is good until the entry is erased by CloseFile or
// EndSession.
AHostFile* AHostDrives::FindFile(uint32_t handle)
{
    const auto it = files_.find(handle);
    return it == files_.end() ? nullptr : it->second.get();
}
