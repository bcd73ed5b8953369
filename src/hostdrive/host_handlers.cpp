// What each request code does with the PC's file system.

#include "host_drives.h"


namespace {

// Keeps the two access bits and 0x200, and drops the others: 0x8202 becomes 0x202, which is
// kCreateReadWrite. With read or write access alone, 0x200 makes no difference to the mode chosen.
constexpr uint32_t kModeMask = 0x203;

// The recorder's mode bits; false for both access bits at once.
bool ModeOf(uint32_t bits, AOpenMode& mode)
{
    switch (bits & kModeMask) {
    case 0:
    case 0x200: mode = AOpenMode::kRead; return true;
    case 1:
    case 0x201: mode = AOpenMode::kWrite; return true;
    case 2: mode = AOpenMode::kReadWrite; return true;
    case 0x202: mode = AOpenMode::kCreateReadWrite; return true;
    default: return false;
    }
}

}  // namespace

void AHostDrives::OpenFile(AServed& s)
{
    AOpenMode mode;
    // Both access bits: refused, and nothing is opened, so no handle the
    // recorder does not know of is left open.
    if (!ModeOf(s.request.arguments[0], mode)) {
        s.status = kHostFailed;
        return;
    }
    std::string path;
    if (!TranslateCheckedPath(s.first, false, path)) {
        s.status = kHostNotFound;
        return;
    }
    // Tested before the open, so a request without room for its handle neither opens nor creates a
    // file.
    if (files_.size() >= kMaxHostFiles) {
        s.status = kHostNoRoom;
        return;
    }
    std::unique_ptr<AHostFile> file = OpenHostFile(path, mode);
    if (!file) {
        s.status = kHostNotFound;
        return;
    }
    const uint32_t handle = NewHandle();
    files_[handle] = std::move(file);
    s.value = handle;
}

void AHostDrives::CloseFile(AServed& s)
{
    const auto it = files_.find(s.request.arguments[0]);
    if (it == files_.end()) {
        s.status = kHostBadHandle;
        return;
    }
    // Buffered bytes that could not be written out are lost data: the
    // recorder hears of it.
    const bool closed = it->second->Close();
    // The handle is gone even when closing failed, so a second close of it answers kHostBadHandle.
    files_.erase(it);
    if (!closed)
        s.status = kHostFailed;
}

void AHostDrives::ReadFile(AServed& s)
{
    AHostFile* file = FindFile(s.request.arguments[0]);
    if (!file) {
        s.status = kHostBadHandle;
        // With the count at 0, ReturnResult sends none of the bytes an earlier request left in the
        // buffer.
        s.request.returnCount = 0;
        return;
    }
    const uint32_t n = s.request.returnCount == 0 ? 0 : file->Read(returnBuffer_.Data(), s.request.returnCount);
    // A short read is a success: if 1000 bytes are asked for and the file has 300 left, 300 are
    // sent and the value is 300. A read that yields nothing gives 0 with kHostOk.
    s.request.returnCount = n;
    s.value = n;
}

void AHostDrives::WriteFile(AServed& s)
{
    AHostFile* file = FindFile(s.request.arguments[0]);
    if (!file) {
        s.status = kHostBadHandle;
        return;
    }
    if (s.request.fetchCount == 0)
        return;
    bool flushed = true;
    // The value is the count that Write reports. A count below fetchCount does not change the
    // status by itself; a failed flush does.
    s.value = file->Write(fetchBuffer_.Data(), s.request.fetchCount, flushed);
    if (!flushed)
        s.status = kHostFailed;
}

void AHostDrives::SeekFile(AServed& s)
{
    AHostFile* file = FindFile(s.request.arguments[0]);
    if (!file) {
        s.status = kHostBadHandle;
        return;
    }
    const uint32_t origin = s.request.arguments[2];
    // An origin the platform does not know is its error result, -1; it is
    // never handed to the runtime, which may stop the program for it.
    if (origin > 2) {
        s.value = 0xFFFFFFFFu;
        return;
    }
    uint64_t position = 0;
    uint32_t error = 0;
    // The offset is signed, so 0xFFFFFFFC moves back by 4. The recorder gets the low 32 bits of
    // the position: 0x100000010 comes back as 0x10. A failed seek keeps kHostOk and shows in the
    // value alone.
    if (file->Seek(int32_t(s.request.arguments[1]), origin, position, error))
        s.value = uint32_t(position);
    else
        s.value = error;
}

void AHostDrives::OpenSearch(AServed& s)
{
    if (searches_.size() >= kMaxHostSearches) {
        s.status = kHostNoRoom;
        return;
    }
    std::string pattern;
    if (!TranslateCheckedPath(s.first, true, pattern)) {
        s.status = kHostNotFound;
        return;
    }
    ASearch search;
    // Starting a search already yields its first match, which is stored in current. firstPending
    // makes the first ReadEntry send that match instead of stepping past it.
    search.search = StartHostSearch(pattern, search.current);
    if (!search.search) {
        s.status = kHostNotFound;
        return;
    }
    search.firstPending = true;
    const uint32_t handle = NewHandle();
    searches_[handle] = std::move(search);
    s.value = handle;
}

void AHostDrives::ReadEntry(AServed& s)
{
    const uint32_t handle = s.request.arguments[0];
    const auto it = searches_.find(handle);
    if (it == searches_.end()) {
        s.status = kHostBadHandle;
        return;
    }
    ASearch& search = it->second;
    if (search.firstPending) {
        search.firstPending = false;
    } else if (!search.search->Next(search.current)) {
        s.status = kHostNotFound;
        return;
    }
    AFoundEntry entry = search.current;
    entry.name = names_.ToRecorder(entry.name);
    if (!SendDirEntry(s.request.requestId, MakeDirEntry(handle, entry), &link_))
        s.status = kHostFailed;
}

void AHostDrives::CloseSearch(AServed& s)
{
    // Erasing the table entry destroys the search object, which ends the platform's listing.
    if (searches_.erase(s.request.arguments[0]) == 0)
        s.status = kHostBadHandle;
}

void AHostDrives::RemoveEntry(AServed& s)
{
    std::string path;
    if (!TranslateEntryPath(s.first, path) || !RemoveHostFile(path))
        s.status = kHostNotChanged;
}

void AHostDrives::RenameEntry(AServed& s)
{
    std::string from, to;
    if (!TranslateEntryPath(s.first, from) || !TranslateEntryPath(s.second, to) ||
        !RenameHostEntry(from, to))
        s.status = kHostNotChanged;
}

void AHostDrives::CreateFolder(AServed& s)
{
    std::string path;
    if (!TranslateEntryPath(s.first, path) || !CreateHostFolder(path))
        s.status = kHostNotChanged;
}

void AHostDrives::DescribeDrive(AServed& s)
{
    std::string path;
    if (!TranslateCheckedPath(s.first, false, path)) {
        s.status = kHostFailed;
        return;
    }
    const std::string root = VolumeRootOf(path);
    AVolumeFacts facts = DescribeHostVolume(root);
    facts.label = names_.ToRecorder(facts.label);
    AVolumeInfo info;
    if (!MakeVolumeInfo(root, facts, info) || !SendVolumeInfo(s.request.requestId, info, &link_))
        s.status = kHostFailed;
}
