// Arbitrary request records served by the host-drive service: the first
// record, the names, the data and every reply (the next records a
// completion carries among them) come from the fuzzer. Whatever arrives,
// every record with a code is completed once with one of the service's
// statuses, nothing is left queued, the tables stay within their bounds,
// and nothing outside the root is touched: every drive serves the folder
// "root" beside a file that must stay as it is.

#include "host_drives.h"
#include "host_root_store.h"
#include "device_link.h"
#include "host_commands.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeaderSize = 16;

// Reads the fuzzer's bytes in order; zeros once they run out.
class AInput {
public:
    AInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
    bool Empty() const { return at_ >= size_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A name as the recorder might send it: one of a few drive prefixes, then
// characters that matter to the path rules, or any byte with the high bit
// (code-page letters, superscripts, UTF-8 pieces).
void PutName(AInput& in, uint8_t* field)
{
    static const char* const kPrefixes[] = {"0:/", "1:/", "7:/", "12:/", "0:", "/", "", "3:\\"};
    static const char kAlphabet[] = "AB./\\: *?$CONULPTM1~\x01";
    std::string name = kPrefixes[in.Next() % std::size(kPrefixes)];
    const size_t length = in.Next() % 48;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t b = in.Next();
        name.push_back((b & 0x80) != 0 ? char(b) : kAlphabet[b % (sizeof kAlphabet - 1)]);
    }
    name.resize(std::min<size_t>(name.size(), kHostNameSize - 1));
    std::memcpy(field, name.data(), name.size());
}

void Put32(uint8_t* at, uint32_t value)
{
    std::memcpy(at, &value, 4);
}

uint32_t Next32(AInput& in)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= uint32_t(in.Next()) << (8 * i);
    return value;
}

// A request record in its wire form (nine words and the name flags). Most
// are shaped like the recorder's own, with a known code, small counts and
// a mode or handle near the ones in use; the rest are any 33 bytes.
void PutRecord(AInput& in, uint8_t* record)
{
    const uint8_t shape = in.Next();
    if (shape >= 0xE0) {
        for (uint32_t i = 0; i < kHostRequestWireSize; ++i)
            record[i] = in.Next();
        return;
    }
    const uint8_t counts = in.Next();
    Put32(record, shape % 14);
    Put32(record + 4, (counts & 1) != 0 ? in.Next() * 37u : 0);
    Put32(record + 8, (counts & 2) != 0 ? in.Next() * 29u : 0);
    Put32(record + 12, in.Next());
    static const uint32_t kArguments[] = {0, 1, 2, 3, 0x200, 0x201, 0x202, 0x203};
    for (int i = 0; i < 4; ++i) {
        const uint8_t a = in.Next();
        Put32(record + 16 + 4 * i, (a & 0x80) != 0 ? Next32(in) : (a & 0x40) != 0 ? a & 0x3F : kArguments[a & 7]);
    }
    record[32] = in.Next() % 4;
}

class AFuzzLink : public ADeviceLink {
public:
    explicit AFuzzLink(AInput& in) : in_(in) {}
    ~AFuzzLink() override { Close(); }

    bool IsOpen() override { return true; }
    bool Exchange(const uint8_t* request, uint32_t, uint8_t* reply, uint32_t replyLength) override
    {
        std::memset(reply, 0, replyLength);
        if (replyLength < kHeaderSize)
            return true;
        uint16_t opcode = 0;
        std::memcpy(&opcode, request + 2, 2);
        reply[0] = 0xA5;
        const uint16_t answer = uint16_t(opcode | 0x8000);
        const uint16_t length = uint16_t(replyLength);
        std::memcpy(reply + 2, &answer, 2);
        std::memcpy(reply + 4, &length, 2);
        uint8_t* body = reply + kHeaderSize;
        const size_t bodySize = replyLength - kHeaderSize;
        if (opcode == kOpGetRequestName || opcode == kOpGetRequestNames) {
            const size_t names = opcode == kOpGetRequestNames ? 2 : 1;
            if (bodySize >= names * kHostNameSize + 1) {
                for (size_t n = 0; n < names; ++n)
                    PutName(in_, body + n * kHostNameSize);
                body[names * kHostNameSize] = 1;
            }
            return true;
        }
        if (opcode == kOpCompleteRequest && bodySize >= kHostRequestWireSize + 1) {
            // The request's status is after its id and value; the reply
            // carries the next record, its code first, and then ok.
            statuses.push_back(request[kHeaderSize + 8]);
            if (!in_.Empty()) {
                PutRecord(in_, body);
                body[kHostRequestWireSize] = in_.Next();
            }
            uint32_t nextCode = 0;
            std::memcpy(&nextCode, body, 4);
            if (nextCode != 0)
                ++carried;
            return true;
        }
        for (size_t i = 0; i < bodySize; ++i)
            body[i] = in_.Next();
        return true;
    }

    std::vector<uint8_t> statuses;
    size_t carried = 0;

private:
    AInput& in_;
};

struct APlace {
    fs::path outer;
    fs::path root;
    fs::path victim;
    ~APlace()
    {
        std::error_code ignored;
        fs::remove_all(outer, ignored);
    }
};

const APlace& Place()
{
    static const APlace place = [] {
        APlace p;
        p.outer = fs::temp_directory_path() / ("q24-host-request-fuzz-" + std::to_string(::getpid()));
        p.root = p.outer / "root";
        p.victim = p.outer / "VICTIM.TXT";
        fs::create_directories(p.root);
        std::ofstream(p.victim, std::ios::binary) << "victim";
        return p;
    }();
    return place;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool KnownStatus(uint8_t status)
{
    switch (status) {
    case kHostOk:
    case kHostNotFound:
    case kHostNotChanged:
    case kHostBadHandle:
    case kHostFailed:
    case kHostNoRoom: return true;
    default: return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const APlace& place = Place();
    AInput in(data, size);
    uint8_t wire[kHostRequestWireSize] = {};
    PutRecord(in, wire);
    AHostRequest first;
    std::memcpy(&first.code, wire, 4);
    std::memcpy(&first.fetchCount, wire + 4, 4);
    std::memcpy(&first.returnCount, wire + 8, 4);
    std::memcpy(&first.requestId, wire + 12, 4);
    std::memcpy(first.arguments, wire + 16, 16);
    first.nameFlags = wire[32];

    AFuzzLink link(in);
    AMemoryRootStore store;
    {
        AHostDrives drives(link, store);
        std::string root = place.root.generic_string() + "/";
        for (uint32_t drive = 0; drive < kHostDriveCount; ++drive)
            drives.SetRoot(drive, root);
        if (!drives.QueueRequest(first))
            std::abort();
        drives.ServeRequests();
        if (drives.QueuedCount() != 0 || drives.OpenFileCount() > kMaxHostFiles ||
            drives.OpenSearchCount() > kMaxHostSearches)
            std::abort();
        drives.EndSession();
    }
    const size_t records = (first.code != 0 ? 1 : 0) + link.carried;
    if (link.statuses.size() != records)
        std::abort();
    for (const uint8_t status : link.statuses)
        if (!KnownStatus(status))
            std::abort();

    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(place.outer)) {
        ++entries;
        if (entry.path() != place.root && entry.path() != place.victim)
            std::abort();
    }
    if (entries != 2 || ReadAll(place.victim) != "victim")
        std::abort();
    for (const auto& entry : fs::directory_iterator(place.root))
        fs::remove_all(entry.path());
    return 0;
}
