// Random sequences of opens, writes, seeks, reads and closes on several
// handles at once, every answer and the files on disk held against a model
// of the files kept in memory. Now and then the recorder side stops part
// way through a fetch or a return: half the time its reply to one transfer
// is broken (it answers no request), half the time it refuses the transfer.
// Fixed seeds and a bounded number of steps; a difference names its seed
// and its step, and the step's seed reproduces it.

#include "hostdrive/host_fixture.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSteps = 300;
constexpr size_t kMostOpen = 6;
const char* const kNames[] = {"F0.BIN", "F1.BIN", "F2.BIN", "SUB/F3.BIN", "SUB/F4.BIN"};
constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
constexpr uint32_t kModes[] = {0, 0x200, 1, 0x201, 2, 0x202};

struct AModelHandle {
    std::string name;
    bool readable = false;
    bool writable = false;
    uint64_t position = 0;
};

// Where the recorder side stops a transfer, if it does.
struct ACut {
    enum AKind { kNone, kBroken, kRefused } kind = kNone;
    // kBroken: the transfer exchange (0 the first) whose reply answers no
    // request. kRefused: the bytes the recorder lets move before it refuses.
    size_t at = 0;
    sim::AFaultKind spoil = sim::AFaultKind::WrongOpcode;
};

std::string Describe(const ACut& cut)
{
    switch (cut.kind) {
    case ACut::kNone: return "";
    case ACut::kBroken:
        return ", the reply to transfer " + std::to_string(cut.at) + " broken (" + sim::FaultName(cut.spoil) + ")";
    case ACut::kRefused: return ", refused after " + std::to_string(cut.at) + " bytes";
    }
    return "";
}

template <typename T>
std::string Differs(const char* what, const T& got, const T& expected)
{
    std::ostringstream text;
    text << what << " is " << got << ", the model says " << expected;
    return text.str();
}

class HostModel : public HostDrivesTest, public ::testing::WithParamInterface<uint32_t> {
protected:
    void SetUp() override
    {
        HostDrivesTest::SetUp();
        random_.seed(GetParam());
        fs::create_directory(temp.Path() / "SUB");
        for (const char* name : {"F0.BIN", "SUB/F3.BIN"}) {
            std::vector<uint8_t> bytes = Bytes(Below(6000));
            WriteWholeFile(temp.Path() / name, bytes);
            files_[name] = std::move(bytes);
        }
    }

    // mt19937's sequence is fixed by the standard, so a seed gives the same
    // steps in both builds.
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : uint32_t(random_() % n); }
    std::vector<uint8_t> Bytes(size_t n)
    {
        std::vector<uint8_t> bytes(n);
        for (uint8_t& b : bytes)
            b = uint8_t(random_());
        return bytes;
    }
    // Counts around both block sizes and past several blocks.
    uint32_t Count()
    {
        switch (Below(8)) {
        case 0: return 0;
        case 1:
        case 2: return 1 + Below(240);
        case 3:
        case 4: return 241 + Below(1920 - 240);
        default: return 1921 + Below(5000);
        }
    }
    ACut MaybeCut(size_t bytes)
    {
        ACut cut;
        if (bytes == 0 || Below(5) != 0)
            return cut;
        if (Below(2) == 0) {
            cut.kind = ACut::kBroken;
            cut.at = Below(uint32_t((bytes + sim::kHostLargeBlock - 1) / sim::kHostLargeBlock));
            // A reply to another request, or without the reply bit: whole, but
            // no answer. (A reply whose header is unreadable ends the link.)
            cut.spoil = Below(2) == 0 ? sim::AFaultKind::WrongOpcode : sim::AFaultKind::NoReplyBit;
        } else {
            cut.kind = ACut::kRefused;
            cut.at = Below(uint32_t(bytes));
        }
        return cut;
    }
    // An open handle at random, or 0 when none is open.
    uint32_t AnyHandle()
    {
        if (handles_.empty())
            return 0;
        auto it = handles_.begin();
        std::advance(it, Below(uint32_t(handles_.size())));
        return it->first;
    }
    // A handle the service does not hold: one it closed, or one it never gave.
    uint32_t StaleHandle() { return closed_.empty() ? 0xDEAD0000u + Below(100) : closed_[Below(uint32_t(closed_.size()))]; }

    // Serves one call with the recorder side stopping as cut says; the
    // call as the recorder saw it completed, or an error.
    std::string Serve(sim::AHostCall call, const ACut& cut, sim::AHostCall& done)
    {
        uint32_t id = 0;
        recorder.Change([&](sim::AState& s) {
            id = sim::QueueHostCall(s, std::move(call));
            if (cut.kind == ACut::kRefused) {
                s.host.failFetchAfter = int64_t(cut.at);
                s.host.failReturnAfter = int64_t(cut.at);
            }
        });
        StatusRecord record;
        PollState(record, &link);
        if (!drives.QueueRequest(record.hostRequest))
            return "the request was not queued";
        if (cut.kind == ACut::kBroken) {
            // A call without names starts with its transfers. Delays of 0 ms
            // leave the replies before the broken one as they are.
            if (cut.at > 0)
                recorder.InjectFault({sim::AFaultKind::Delay, uint32_t(cut.at), 0});
            recorder.InjectFault({cut.spoil, 1, 0});
        }
        const bool passOk = drives.ServeRequests();
        const size_t unused = recorder.PendingFaults();
        recorder.ClearFaults();
        bool found = false;
        recorder.Change([&](sim::AState& s) {
            s.host.failFetchAfter = -1;
            s.host.failReturnAfter = -1;
            if (const sim::AHostCall* c = sim::FindDoneCall(s, id)) {
                done = *c;
                found = true;
            }
        });
        if (!found || !done.completed)
            return "the request was not completed";
        if (unused != 0)
            return "the recorder side's break was never reached";
        if (passOk != (cut.kind == ACut::kNone))
            return passOk ? "the pass reports no failed transfer" : "the pass reports a failed transfer";
        if (!done.protocolErrors.empty())
            return done.protocolErrors;
        return {};
    }

    std::string Step(std::string& what)
    {
        const uint32_t pick = Below(100);
        if (pick < 18 || handles_.empty())
            return StepOpen(what);
        if (pick < 30)
            return StepClose(what);
        if (pick < 52)
            return StepWrite(what);
        if (pick < 76)
            return StepRead(what);
        return StepSeek(what);
    }

    std::string StepOpen(std::string& what)
    {
        const std::string name = kNames[Below(kNameCount)];
        const uint32_t mode = kModes[Below(6)];
        AModelHandle h;
        h.name = name;
        h.readable = mode != 1 && mode != 0x201;
        h.writable = mode != 0 && mode != 0x200;
        const bool creates = mode == 1 || mode == 0x201 || mode == 0x202;
        what = "open " + name + " mode " + std::to_string(mode);
        // Each handle reads ahead into a buffer of its own, as the runtime
        // does, so a file is never written through one handle while another
        // holds it: what that other one read ahead is not the model's.
        bool held = false, written = false;
        for (const auto& [key, other] : handles_)
            if (other.name == name) {
                held = true;
                written = written || other.writable;
            }
        if (handles_.size() >= kMostOpen || (h.writable && held) || written) {
            what += " (left out)";
            return {};
        }
        sim::AHostCall done;
        if (std::string error = Serve(Named(1, "0:/" + name, mode), {}, done); !error.empty())
            return error;
        if (!creates && files_.count(name) == 0) {
            if (done.status != 91)
                return Differs("the status", int(done.status), 91);
            return {};
        }
        if (done.status != 0)
            return Differs("the status", int(done.status), 0);
        if (done.value == 0 || handles_.count(done.value) != 0)
            return "the handle " + std::to_string(done.value) + " is not a new one";
        if (creates)
            files_[name].clear();
        handles_[done.value] = h;
        what += " as " + std::to_string(done.value);
        return {};
    }

    std::string StepClose(std::string& what)
    {
        sim::AHostCall done;
        if (Below(8) == 0) {
            const uint32_t stale = StaleHandle();
            what = "close the stale " + std::to_string(stale);
            if (std::string error = Serve(Call(2, stale), {}, done); !error.empty())
                return error;
            return done.status == 106 ? std::string() : Differs("the status", int(done.status), 106);
        }
        const uint32_t handle = AnyHandle();
        what = "close " + std::to_string(handle) + " (" + handles_[handle].name + ")";
        if (std::string error = Serve(Call(2, handle), {}, done); !error.empty())
            return error;
        handles_.erase(handle);
        closed_.push_back(handle);
        return done.status == 0 ? std::string() : Differs("the status", int(done.status), 0);
    }

    std::string StepWrite(std::string& what)
    {
        const bool stale = Below(12) == 0;
        const uint32_t handle = stale ? StaleHandle() : AnyHandle();
        const std::vector<uint8_t> bytes = Bytes(Count());
        const ACut cut = MaybeCut(bytes.size());
        sim::AHostCall call = Call(4, handle);
        call.fetchCount = uint32_t(bytes.size());
        call.data = bytes;
        what = "write " + std::to_string(bytes.size()) + " bytes to " + std::to_string(handle);
        if (!stale)
            what += " (" + handles_[handle].name + " at " + std::to_string(handles_[handle].position) + ")";
        what += Describe(cut);
        sim::AHostCall done;
        if (std::string error = Serve(call, cut, done); !error.empty())
            return error;
        // A transfer stopped part way: the write never ran.
        if (cut.kind != ACut::kNone)
            return done.status != 185 ? Differs("the status", int(done.status), 185)
                   : done.value != 0  ? Differs("the value", done.value, 0u)
                                      : std::string();
        if (stale)
            return done.status == 106 ? std::string() : Differs("the status", int(done.status), 106);
        AModelHandle& h = handles_[handle];
        const uint32_t expected = h.writable ? uint32_t(bytes.size()) : 0;
        if (done.status != 0)
            return Differs("the status", int(done.status), 0);
        if (done.value != expected)
            return Differs("the value", done.value, expected);
        if (expected > 0) {
            std::vector<uint8_t>& file = files_[h.name];
            if (file.size() < h.position + expected)
                file.resize(h.position + expected, 0);
            std::copy(bytes.begin(), bytes.end(), file.begin() + ptrdiff_t(h.position));
            h.position += expected;
        }
        return {};
    }

    std::string StepRead(std::string& what)
    {
        const bool stale = Below(12) == 0;
        const uint32_t handle = stale ? StaleHandle() : AnyHandle();
        const uint32_t count = Count();
        sim::AHostCall call = Call(3, handle);
        call.returnCount = count;
        what = "read " + std::to_string(count) + " bytes from " + std::to_string(handle);
        if (stale) {
            sim::AHostCall done;
            if (std::string error = Serve(call, {}, done); !error.empty())
                return error;
            if (done.status != 106)
                return Differs("the status", int(done.status), 106);
            return done.returned.empty() ? std::string() : "a stale handle returned bytes";
        }
        AModelHandle& h = handles_[handle];
        const std::vector<uint8_t>& file = files_[h.name];
        const size_t left = h.position < file.size() ? size_t(file.size() - h.position) : 0;
        const size_t n = h.readable ? std::min<size_t>(count, left) : 0;
        const ACut cut = MaybeCut(n);
        what += " (" + h.name + " at " + std::to_string(h.position) + ")" + Describe(cut);
        sim::AHostCall done;
        if (std::string error = Serve(call, cut, done); !error.empty())
            return error;
        const auto from = file.begin() + ptrdiff_t(std::min<uint64_t>(h.position, file.size()));
        // What the PC may count as delivered, and what reached the recorder
        // (a block whose reply broke did arrive).
        size_t delivered = n, arrived = n;
        if (cut.kind == ACut::kRefused)
            delivered = arrived = cut.at / sim::kHostLargeBlock * sim::kHostLargeBlock;
        if (cut.kind == ACut::kBroken) {
            delivered = cut.at * sim::kHostLargeBlock;
            arrived = std::min(n, delivered + sim::kHostLargeBlock);
        }
        const uint8_t status = cut.kind == ACut::kNone ? 0 : 185;
        if (done.status != status)
            return Differs("the status", int(done.status), int(status));
        if (done.value != delivered)
            return Differs("the value", size_t(done.value), delivered);
        if (done.returned != std::vector<uint8_t>(from, from + ptrdiff_t(arrived)))
            return "the bytes returned (" + std::to_string(done.returned.size()) + ") are not the file's " +
                   std::to_string(arrived) + " from " + std::to_string(h.position);
        // The read itself ran, whatever became of its return.
        h.position += n;
        return {};
    }

    std::string StepSeek(std::string& what)
    {
        const uint32_t handle = AnyHandle();
        AModelHandle& h = handles_[handle];
        const uint32_t origin = Below(10) == 0 ? 3 + Below(3) : Below(3);
        const int64_t size = int64_t(files_[h.name].size());
        const int64_t base = origin == 1 ? int64_t(h.position) : origin == 2 ? size : 0;
        int64_t offset = 0;
        switch (Below(5)) {
        case 0: offset = -base - 1 - Below(3000); break;  // before the start
        case 1: offset = INT32_MIN; break;
        default: offset = int64_t(Below(uint32_t(size + 600))) - 300 - base; break;  // around the file
        }
        what = "seek " + std::to_string(handle) + " (" + h.name + " at " + std::to_string(h.position) + ", " +
               std::to_string(size) + " bytes) by " + std::to_string(offset) + " from " + std::to_string(origin);
        sim::AHostCall done;
        if (std::string error = Serve(Call(5, handle, uint32_t(int32_t(offset)), origin), {}, done); !error.empty())
            return error;
        if (done.status != 0)
            return Differs("the status", int(done.status), 0);
        const int64_t target = base + offset;
        if (origin > 2 || target < 0)
            return done.value == 0xFFFFFFFFu ? std::string() : Differs("the value", done.value, 0xFFFFFFFFu);
        if (done.value != uint32_t(target))
            return Differs("the value", done.value, uint32_t(target));
        h.position = uint64_t(target);
        return {};
    }

    // Every file on disk holds what the model says, and no other is there.
    std::string CheckDisk()
    {
        for (const char* name : kNames) {
            const fs::path path = temp.Path() / name;
            const auto it = files_.find(name);
            if (it == files_.end()) {
                if (fs::exists(path))
                    return std::string(name) + " exists, the model has no such file";
                continue;
            }
            const std::vector<uint8_t> disk = ReadWholeFile(path);
            if (disk != it->second) {
                size_t first = 0;
                while (first < disk.size() && first < it->second.size() && disk[first] == it->second[first])
                    ++first;
                return std::string(name) + " on disk (" + std::to_string(disk.size()) + " bytes) differs from the model (" +
                       std::to_string(it->second.size()) + " bytes) from byte " + std::to_string(first);
            }
        }
        return {};
    }

    std::mt19937 random_;
    std::map<std::string, std::vector<uint8_t>> files_;
    std::map<uint32_t, AModelHandle> handles_;
    std::vector<uint32_t> closed_;
};

TEST_P(HostModel, AnswersAndFilesFollowTheModel)
{
    for (uint32_t step = 0; step < kSteps; ++step) {
        std::string what;
        std::string error = Step(what);
        if (error.empty())
            error = CheckDisk();
        if (!error.empty()) {
            ADD_FAILURE() << "seed " << GetParam() << ", step " << step << ": " << what << ": " << error;
            return;
        }
    }
    for (const auto& [handle, h] : handles_) {
        sim::AHostCall done;
        const std::string error = Serve(Call(2, handle), {}, done);
        EXPECT_TRUE(error.empty()) << "seed " << GetParam() << ", closing " << handle << ": " << error;
        EXPECT_EQ(done.status, 0) << "seed " << GetParam() << ", closing " << handle << " (" << h.name << ")";
    }
    handles_.clear();
    EXPECT_EQ(CheckDisk(), "") << "seed " << GetParam() << ", after the last close";
    EXPECT_EQ(drives.OpenFileCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Host, HostModel, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

}  // namespace
