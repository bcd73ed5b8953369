// The recorder's file requests served from a temporary root: transfers in
// both block forms, files, seeks, folders, searches, handles, failures part
// way and the cancel at shutdown.

#include "hostdrive/host_fixture.h"

#include <chrono>

namespace fs = std::filesystem;

namespace {

using Transfers = std::vector<std::pair<uint16_t, uint32_t>>;
// In the cases of this file the small forms carry blocks of 1 to 240 bytes and the other two carry
// 241 to 1920. The size of each block decides the form, so one request can mix both: 2000 bytes go
// as 1920 in the large form and 80 in the small one.
constexpr uint16_t kFetch = 0x82, kReturn = 0x83, kFetchSmall = 0x85, kReturnSmall = 0x86;

// The read asks for 5000 bytes of a file of 3000. The value and the returned bytes stop at 3000,
// which travel as 1920 + 1080; the 1080 left over is above 240 and so keeps the large form.
TEST_F(HostDrivesTest, ReadingMoreThanTheFileHoldsReturnsWhatItHolds)
{
    const std::vector<uint8_t> bytes = Pattern(3000);
    WriteWholeFile(temp.Path() / "R.BIN", bytes);
    const uint32_t f = Open("0:/R.BIN", 0);
    // Drops what was logged up to here, so that the comparison below sees the read's transfers
    // alone.
    TakeTransfers();
    const sim::AHostCall c = Read(f, 5000);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.value, 3000u);
    EXPECT_EQ(c.returned, bytes);
    EXPECT_EQ(TakeTransfers(), (Transfers{{kReturn, 1920}, {kReturn, 1080}}));
    EXPECT_TRUE(c.protocolErrors.empty()) << c.protocolErrors;
}

// A transfer size and the blocks expected for it, written in the fetch opcodes. The same list
// serves for the way back once its opcodes are swapped.
struct SizeCase {
    uint32_t size;
    Transfers fetches;
};

class WriteSizes : public HostDrivesTest, public ::testing::WithParamInterface<SizeCase> {};

// Writes the bytes through the recorder's requests, compares the file on disk, then reads it back.
// The block list is checked in both directions, so a change to how blocks are split must hold for
// fetches and returns alike.
TEST_P(WriteSizes, AreFetchedInTheRightFormsAndLandByteForByte)
{
    const uint32_t f = Open("0:/W.BIN", 1);
    const std::vector<uint8_t> bytes = Pattern(GetParam().size, GetParam().size);
    TakeTransfers();
    const sim::AHostCall c = Write(f, bytes);
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.value, GetParam().size);
    EXPECT_TRUE(c.protocolErrors.empty()) << c.protocolErrors;
    EXPECT_EQ(TakeTransfers(), GetParam().fetches);
    // The close comes before the look at the disk, so the comparison does not depend on when an
    // open file's bytes get there.
    EXPECT_EQ(Run(Call(2, f)).status, 0);
    EXPECT_EQ(ReadWholeFile(temp.Path() / "W.BIN"), bytes);

    // And the same bytes come back in the same forms.
    const uint32_t r = Open("0:/W.BIN", 0);
    TakeTransfers();
    const sim::AHostCall back = Read(r, GetParam().size);
    EXPECT_EQ(back.returned, bytes);
    // Only the opcode changes, not the sizes: {kFetch, 1920}, {kFetchSmall, 80} becomes {kReturn,
    // 1920}, {kReturnSmall, 80}.
    Transfers returns = GetParam().fetches;
    for (auto& t : returns)
        t.first = t.first == kFetch ? kReturn : kReturnSmall;
    EXPECT_EQ(TakeTransfers(), returns);
}

// The sizes sit on both sides of each limit: 240 and 241 around the small form, 1919 and 1920
// around a full block. 2161 leaves 241 after one full block, just too much for the small form, and
// 4000 leaves 160 after two. Size 0 must succeed without any transfer.
INSTANTIATE_TEST_SUITE_P(
    Host, WriteSizes,
    ::testing::Values(SizeCase{0, {}}, SizeCase{1, {{kFetchSmall, 1}}}, SizeCase{240, {{kFetchSmall, 240}}},
                      SizeCase{241, {{kFetch, 241}}}, SizeCase{1919, {{kFetch, 1919}}},
                      SizeCase{1920, {{kFetch, 1920}}}, SizeCase{2000, {{kFetch, 1920}, {kFetchSmall, 80}}},
                      SizeCase{2161, {{kFetch, 1920}, {kFetch, 241}}},
                      SizeCase{4000, {{kFetch, 1920}, {kFetch, 1920}, {kFetchSmall, 160}}}),
    [](const auto& info) { return "bytes" + std::to_string(info.param.size); });

// Each mode is judged by what is left on disk as well as by the statuses, and each file is closed
// (code 2) before its bytes are read there.
TEST_F(HostDrivesTest, OpenModesReadWriteCreateAndTruncate)
{
    WriteWholeFile(temp.Path() / "M.BIN", {1, 2, 3, 4});
    // 2: an existing file for reading and writing, not truncated.
    uint32_t f = Open("0:/M.BIN", 2);
    EXPECT_EQ(Read(f, 2).returned, (std::vector<uint8_t>{1, 2}));
    // The read has moved the position to 2, so the 9 replaces the 3 and the file becomes 1, 2, 9,
    // 4. The read and the write share one position.
    EXPECT_EQ(Write(f, {9}).value, 1u) << "a write after a read lands at the position";
    EXPECT_EQ(Run(Call(2, f)).status, 0);
    EXPECT_EQ(ReadWholeFile(temp.Path() / "M.BIN"), (std::vector<uint8_t>{1, 2, 9, 4}));
    // 0x201: created or truncated for writing.
    f = Open("0:/M.BIN", 0x201);
    EXPECT_EQ(Read(f, 4).value, 0u) << "a file opened for writing reads nothing";
    Run(Call(2, f));
    EXPECT_TRUE(ReadWholeFile(temp.Path() / "M.BIN").empty());
    // 0x202: created for reading and writing.
    f = Open("0:/NEW.BIN", 0x202);
    Write(f, {5, 6, 7});
    // Back to the start first: the write left the position at 3, the end of the file, where a read
    // would find nothing.
    EXPECT_EQ(Run(Call(5, f, 0, 0)).value, 0u);
    EXPECT_EQ(Read(f, 10).returned, (std::vector<uint8_t>{5, 6, 7}));
    Run(Call(2, f));
    // 0 and 2 do not create.
    EXPECT_EQ(Run(Named(1, "0:/NONE.BIN", 0)).status, 91);
    EXPECT_EQ(Run(Named(1, "0:/NONE.BIN", 2)).status, 91);
    EXPECT_FALSE(fs::exists(temp.Path() / "NONE.BIN"));
}

// Mode 3 sets both of the low bits that modes 1 and 2 set singly, and 0x203 adds the bit that
// creates. The refusal must come before the file is touched, or the second mode would leave
// BOTH.BIN behind.
TEST_F(HostDrivesTest, BothAccessBitsAreRefusedAndOpenNothing)
{
    for (uint32_t mode : {3u, 0x203u}) {
        const sim::AHostCall c = Run(Named(1, "0:/BOTH.BIN", mode));
        EXPECT_EQ(c.status, 185);
        EXPECT_EQ(c.value, 0u);
    }
    EXPECT_EQ(drives.OpenFileCount(), 0u);
    EXPECT_FALSE(fs::exists(temp.Path() / "BOTH.BIN"));
}

// Code 5 takes an offset and an origin: 0 counts from the start, 1 from the current position, 2
// from the end. The steps build on each other, since each read also moves the position.
TEST_F(HostDrivesTest, SeekMovesAndReportsThePosition)
{
    const std::vector<uint8_t> bytes = Pattern(1000);
    WriteWholeFile(temp.Path() / "S.BIN", bytes);
    const uint32_t f = Open("0:/S.BIN", 0);
    EXPECT_EQ(Run(Call(5, f, 0, 2)).value, 1000u);
    // The offset travels as an unsigned number, so -10 goes out as 0xFFFFFFF6 and has to be taken
    // as signed: 1000 - 10 gives 990.
    EXPECT_EQ(Run(Call(5, f, uint32_t(-10), 1)).value, 990u);
    EXPECT_EQ(Read(f, 10).returned, std::vector<uint8_t>(bytes.begin() + 990, bytes.end()));
    EXPECT_EQ(Run(Call(5, f, 5, 0)).value, 5u);
    EXPECT_EQ(Read(f, 1).returned, std::vector<uint8_t>{bytes[5]});
    // A failed move reports the platform's non-zero result, status 0.
    const sim::AHostCall before = Run(Call(5, f, uint32_t(-2000), 1));
    EXPECT_EQ(before.status, 0);
    EXPECT_NE(before.value, 0u);
    // 7 is none of the three origins. The failure shows in the value alone, so a caller that looks
    // only at the status would miss it.
    const sim::AHostCall origin = Run(Call(5, f, 0, 7));
    EXPECT_EQ(origin.status, 0);
    EXPECT_EQ(origin.value, 0xFFFFFFFFu);
}

// The steps depend on their order: the folder has to exist before the file can be renamed into it,
// and each request is then repeated to show that it fails once its work is done.
TEST_F(HostDrivesTest, RemoveRenameAndCreateFolder)
{
    WriteWholeFile(temp.Path() / "A.TXT", {1});
    EXPECT_EQ(Run(Named(11, "0:/SUB")).status, 0);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "SUB"));
    EXPECT_EQ(Run(Named(11, "0:/SUB")).status, 93) << "it exists";
    // A rename needs two names, the source in first and the target in second. The target may lie
    // in another folder of the drive.
    sim::AHostCall rename = Call(10);
    rename.first = "0:/A.TXT";
    rename.second = "0:/SUB/B.TXT";
    rename.nameFlags = 2;
    EXPECT_EQ(Run(rename).status, 0);
    EXPECT_FALSE(fs::exists(temp.Path() / "A.TXT"));
    EXPECT_EQ(ReadWholeFile(temp.Path() / "SUB" / "B.TXT"), std::vector<uint8_t>{1});
    EXPECT_EQ(Run(rename).status, 93) << "the source is gone";
    EXPECT_EQ(Run(Named(9, "0:/SUB/B.TXT")).status, 0);
    EXPECT_FALSE(fs::exists(temp.Path() / "SUB" / "B.TXT"));
    EXPECT_EQ(Run(Named(9, "0:/SUB/B.TXT")).status, 93);
}

// Lists a folder with code 6 to begin, code 7 for each entry and code 8 to end. The entries are
// gathered by name because the file system promises no order.
TEST_F(HostDrivesTest, FolderEntriesCarryTheirKindAndUtcTimes)
{
    fs::create_directory(temp.Path() / "DIR");
    WriteWholeFile(temp.Path() / "F.TXT", {1, 2});
    WriteWholeFile(temp.Path() / "RO.TXT", {1});
    using namespace std::chrono;
    const sys_days day = year(2021) / March / 4;
    // The file's time is set through the file clock, whose epoch may differ from the system
    // clock's; from_sys converts 2021-03-04 05:06:07 UTC so that the expected bytes do not depend
    // on the local time zone.
    const auto stamp = file_clock::from_sys(sys_time<seconds>(day + hours(5) + minutes(6) + seconds(7)));
    fs::last_write_time(temp.Path() / "F.TXT", stamp);
    fs::permissions(temp.Path() / "RO.TXT", fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    const sim::AHostCall open = Run(Named(6, "0:/*.*"));
    ASSERT_EQ(open.status, 0);
    std::map<std::string, sim::AHostEntry> seen;
    // The bound of 10 leaves room for more than the three entries made here and still ends the
    // loop if status 91 never comes.
    for (int i = 0; i < 10; ++i) {
        const sim::AHostCall c = Run(Call(7, open.value));
        if (c.status == 91)
            break;
        ASSERT_EQ(c.status, 0);
        ASSERT_EQ(c.entries.size(), 1u);
        EXPECT_EQ(c.entries[0].handle, open.value);
        seen[c.entries[0].name] = c.entries[0];
    }
    // Running out of entries does not close the search: its handle still answers 91 here, and code
    // 8 below must still succeed.
    EXPECT_EQ(Run(Call(7, open.value)).status, 91) << "still no more entries";
    ASSERT_EQ(seen.count("DIR"), 1u);
    ASSERT_EQ(seen.count("F.TXT"), 1u);
    ASSERT_EQ(seen.count("RO.TXT"), 1u);
    EXPECT_EQ(seen["DIR"].attributes, 0x64);
    EXPECT_EQ(seen["F.TXT"].attributes, 0x66);
    // Losing its write permission does not show in the attributes: the file is sent with the same
    // 0x66 as the writable one, and only the folder differs.
    EXPECT_EQ(seen["RO.TXT"].attributes, 0x66);
    // Seconds, minutes, hours, a zero, day, month, then the year with its low byte first: 2021 is
    // 0x07E5, so E5 and then 07.
    const uint8_t written[8] = {7, 6, 5, 0, 4, 3, 2021 & 0xFF, 2021 >> 8};
    EXPECT_EQ(std::vector<uint8_t>(seen["F.TXT"].written, seen["F.TXT"].written + 8),
              std::vector<uint8_t>(written, written + 8));
    // Byte 7 is the high byte of the year, which is not zero for any year from 256 on. The exact
    // creation time is up to the system.
    EXPECT_NE(seen["F.TXT"].created[7], 0) << "a creation year is sent";
    EXPECT_EQ(Run(Call(8, open.value)).status, 0);
    EXPECT_EQ(drives.OpenSearchCount(), 0u);
    // Gives back the write permission taken away above, since a read-only file can resist deletion
    // on Windows.
    fs::permissions(temp.Path() / "RO.TXT", fs::perms::owner_write, fs::perm_options::add);
}

// Steps two searches of the same pattern in turns. If they shared one place in the folder, the
// second would carry on where the first stood instead of beginning again.
TEST_F(HostDrivesTest, TwoSearchesKeepTheirOwnPlaces)
{
    for (const char* name : {"A.BIN", "B.BIN", "C.BIN"})
        WriteWholeFile(temp.Path() / name, {0});
    const uint32_t s1 = Run(Named(6, "0:/*.BIN")).value;
    const uint32_t s2 = Run(Named(6, "0:/*.BIN")).value;
    ASSERT_NE(s1, s2);
    // Gives the entry's name, or the status in angle brackets when no entry came, so that the end
    // of a search reads as "<91>".
    auto next = [&](uint32_t s) {
        const sim::AHostCall c = Run(Call(7, s));
        return c.entries.empty() ? std::string("<") + std::to_string(c.status) + ">" : c.entries[0].name;
    };
    // Declarators in one declaration are evaluated from left to right, so a1 is the first entry
    // and b1 the second. The two searches are compared with each other and not with fixed names,
    // as the order of entries is the system's.
    const std::string a1 = next(s1), b1 = next(s1);
    const std::string a2 = next(s2);
    const std::string c1 = next(s1);
    const std::string b2 = next(s2), c2 = next(s2);
    EXPECT_EQ(a1, a2);
    EXPECT_EQ(b1, b2);
    EXPECT_EQ(c1, c2);
    EXPECT_NE(a1, b1);
    EXPECT_EQ(next(s1), "<91>");
    EXPECT_EQ(Run(Named(6, "0:/*.NONE")).status, 91) << "nothing matches";
}

// Tries a handle that was closed, zero and a number never given out against each request that
// takes a handle. One file and one search stay open meanwhile, to show that no refusal closes or
// changes them.
TEST_F(HostDrivesTest, StaleAndForeignHandlesTouchNothing)
{
    const std::vector<uint8_t> bytes = Pattern(100);
    WriteWholeFile(temp.Path() / "K.BIN", bytes);
    const uint32_t file = Open("0:/K.BIN", 2);
    const uint32_t search = Run(Named(6, "0:/*.*")).value;
    const uint32_t stale = Open("0:/K.BIN", 0);
    EXPECT_EQ(Run(Call(2, stale)).status, 0);
    for (uint32_t bad : {stale, 0u, 0xDEADBEEFu}) {
        EXPECT_EQ(Run(Call(2, bad)).status, 106);
        const sim::AHostCall r = Read(bad, 50);
        EXPECT_EQ(r.status, 106);
        EXPECT_TRUE(r.returned.empty());
        EXPECT_EQ(Write(bad, {1, 2, 3}).status, 106);
        EXPECT_EQ(Run(Call(5, bad, 0, 2)).status, 106);
        EXPECT_EQ(Run(Call(7, bad)).status, 106);
        EXPECT_EQ(Run(Call(8, bad)).status, 106);
    }
    // A file handle is no search handle and the other way round.
    EXPECT_EQ(Run(Call(7, file)).status, 106);
    EXPECT_EQ(Read(search, 10).status, 106);
    EXPECT_EQ(ReadWholeFile(temp.Path() / "K.BIN"), bytes);
    EXPECT_EQ(drives.OpenFileCount(), 1u);
    EXPECT_EQ(drives.OpenSearchCount(), 1u);
}

// A request with an unknown code still returns the count it was asked for, 500 bytes, but as
// zeros. Without clearing, the first 500 of the 600 bytes the earlier read left behind would go to
// the recorder.
TEST_F(HostDrivesTest, AnUnknownCodeFailsAndSendsZerosBack)
{
    // A read first leaves the file's bytes in the return buffer.
    WriteWholeFile(temp.Path() / "Z.BIN", Pattern(600));
    Read(Open("0:/Z.BIN", 0), 600);
    sim::AHostCall c = Call(13);
    c.returnCount = 500;
    const sim::AHostCall done = Run(c);
    EXPECT_EQ(done.status, 185);
    EXPECT_EQ(done.returned, std::vector<uint8_t>(500, 0));
}

// The fetch breaks before all 10000 bytes are in. The file must stay empty, so the write may begin
// only when the whole of its data has been fetched, not block by block.
TEST_F(HostDrivesTest, AFetchThatFailsPartWayWritesNothingAndIsNoSuccess)
{
    const uint32_t f = Open("0:/P.BIN", 1);
    recorder.Change([](sim::AState& s) { s.host.failFetchAfter = 5000; });
    // The request is queued by hand to keep its id and to see what the serving pass itself
    // returns.
    uint32_t id = 0;
    sim::AHostCall w = Call(4, f);
    w.data = Pattern(10000);
    w.fetchCount = 10000;
    recorder.Change([&](sim::AState& s) { id = sim::QueueHostCall(s, w); });
    EXPECT_FALSE(Serve()) << "the pass tells of the failed transfer";
    // Kept in a named variable so that the result found in it can be used in the lines that
    // follow.
    const sim::AState state = recorder.State();
    const sim::AHostCall* found = sim::FindDoneCall(state, id);
    ASSERT_NE(found, nullptr);
    const sim::AHostCall& done = *found;
    EXPECT_EQ(done.status, 185);
    EXPECT_EQ(done.value, 0u);
    Run(Call(2, f));
    EXPECT_TRUE(ReadWholeFile(temp.Path() / "P.BIN").empty());
}

// 5000 bytes need blocks of 1920, 1920 and 1160, and the fault lets only the first through. Unlike
// a failed fetch, which reports 0, a failed return reports the bytes that did arrive.
TEST_F(HostDrivesTest, AReturnThatFailsPartWayIsNoSuccess)
{
    WriteWholeFile(temp.Path() / "Q.BIN", Pattern(5000));
    const uint32_t f = Open("0:/Q.BIN", 0);
    recorder.Change([](sim::AState& s) { s.host.failReturnAfter = 1920; });
    const sim::AHostCall c = Read(f, 5000);
    EXPECT_EQ(c.status, 185);
    EXPECT_EQ(c.value, 1920u) << "the value says how much arrived";
    EXPECT_EQ(c.returned.size(), 1920u);
}

// An empty name gets the same status as any other failure of that request: 93 for the remove, 91
// for the open. N.BIN shows that an empty name is not taken for the root's contents.
TEST_F(HostDrivesTest, MissingNamesFailTheRequestWithoutRunningIt)
{
    WriteWholeFile(temp.Path() / "N.BIN", {1});
    sim::AHostCall c = Named(9, "");
    EXPECT_EQ(Run(c).status, 93);
    c = Named(1, "", 1);
    EXPECT_EQ(Run(c).status, 91);
    EXPECT_EQ(drives.OpenFileCount(), 0u);
    EXPECT_TRUE(fs::exists(temp.Path() / "N.BIN"));
}

// Had these two closes been run, they would have failed with 106 for their unknown handles; 188
// shows that they were cancelled instead. The cancel must still complete each request towards the
// recorder, not just empty the queue.
TEST_F(HostDrivesTest, ShutdownCancelsEveryQueuedRequest)
{
    recorder.Change([](sim::AState& s) {
        sim::QueueHostCall(s, Call(2, 1));
        sim::QueueHostCall(s, Call(2, 2));
    });
    // Each poll brings one request, so two are needed to have both in the queue.
    StatusRecord first, second;
    PollState(first, &link);
    PollState(second, &link);
    ASSERT_NE(first.hostRequest.code, 0u);
    ASSERT_NE(second.hostRequest.code, 0u);
    drives.QueueRequest(first.hostRequest);
    drives.QueueRequest(second.hostRequest);
    // Drops the two polls from the log, so that the count below is that of the completions alone.
    TakeRequests();
    drives.CancelRequests();
    EXPECT_EQ(drives.QueuedCount(), 0u);
    const sim::AState s = recorder.State();
    for (uint32_t id : {first.hostRequest.requestId, second.hostRequest.requestId}) {
        const sim::AHostCall* c = sim::FindDoneCall(s, id);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->value, 0xFFFFFFFFu);
        EXPECT_EQ(c->status, 188);
        EXPECT_FALSE(c->continueServing);
    }
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 2u) << "nothing but the two completions";
    EXPECT_EQ(requests[0].opcode, 0x84);
    EXPECT_NE(requests[0].fields.find("wait=20"), std::string::npos);
}

// A link that sets the serving pass's stop as one opcode goes out, so the
// stop comes in the middle of a transfer.
class AStopAtLink : public ASimLink {
public:
    // The event is held by reference and must outlive the link. The opcode is fixed for the link's
    // whole life.
    AStopAtLink(sim::ARecorder& recorder, uint16_t opcode, AEvent& stop)
        : ASimLink(recorder), opcode_(opcode), stop_(stop)
    {
    }
    bool Write(const uint8_t* bytes, uint32_t length) override
    {
        // The opcode is in bytes 2 and 3, low byte first, so 82 00 reads as 0x82. The length test
        // keeps shorter messages from being read past their end.
        if (length >= 4 && uint16_t(bytes[2] | bytes[3] << 8) == opcode_)
            stop_.Set();
        // The message still goes out after the stop is set, which makes this block the last one
        // allowed rather than one that is lost.
        return ASimLink::Write(bytes, length);
    }

private:
    const uint16_t opcode_;
    AEvent& stop_;
};

// What to run and how it must end. stopAt is both the opcode that sets the stop and the one
// counted afterwards, so it has to be the one that the request's code moves its data with.
struct StopCase {
    const char* label;
    uint16_t stopAt;
    uint32_t code;
    uint8_t status;
    uint32_t value;
    bool continueServing;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StopCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostStopInATransfer : public ::testing::TestWithParam<StopCase> {};

// A long transfer in hand when the pass must stop is not moved to its end:
// a write not yet fetched has not run and is cancelled as the queued ones
// are; a read has run, and the rest of its result is not returned, which
// fails it with the count that did arrive. The next request stays queued.
TEST_P(HostStopInATransfer, EndsItAfterTheBlockOnTheWay)
{
    const StopCase& c = GetParam();
    sim::ARecorder recorder;
    AEvent stop;
    ASSERT_TRUE(stop.Create(true, false));
    AStopAtLink link(recorder, c.stopAt, stop);
    ATempFolder temp;
    AMemoryRootStore store;
    AHostDrives drives(link, store);
    drives.SetRoot(0, temp.Root());
    ASSERT_TRUE(link.Open());
    // 100000 bytes make 53 blocks, so a pass that ignored the stop would show up plainly in the
    // count.
    WriteWholeFile(temp.Path() / "S.BIN", Pattern(100000));
    // The recorder asks for call (and then for a close of a stale handle,
    // when next is set); one poll and one pass.
    const auto serve = [&](sim::AHostCall call, bool next) {
        uint32_t id = 0;
        recorder.Change([&](sim::AState& st) {
            id = sim::QueueHostCall(st, std::move(call));
            if (next)
                sim::QueueHostCall(st, HostDrivesTest::Call(2, 12345));
        });
        StatusRecord record;
        EXPECT_EQ(PollState(record, &link), 0);
        drives.QueueRequest(record.hostRequest);
        drives.ServeRequests(stop.Handle());
        // The result is copied out while Change still runs, so no pointer into the recorder's
        // state is used after it.
        sim::AHostCall done;
        recorder.Change([&](sim::AState& st) {
            if (const sim::AHostCall* d = sim::FindDoneCall(st, id))
                done = *d;
        });
        return done;
    };
    // The open goes through the same link and the same stop event, which must still be unset after
    // it. The write case opens with mode 2, which does not truncate the file.
    const sim::AHostCall open = serve(HostDrivesTest::Named(1, "0:/S.BIN", c.code == 4 ? 2 : 0), false);
    ASSERT_EQ(open.status, 0);
    sim::AHostCall call = HostDrivesTest::Call(c.code, open.value);
    if (c.code == 4) {
        call.fetchCount = 100000;
        call.data = Pattern(100000, 2);
    } else {
        call.returnCount = 100000;
    }
    // Only the blocks of the request under test are to be counted, not what the open has logged.
    recorder.ClearLog();
    const sim::AHostCall done = serve(call, true);
    EXPECT_TRUE(done.completed);
    EXPECT_EQ(done.status, c.status);
    EXPECT_EQ(done.value, c.value);
    EXPECT_EQ(done.continueServing, c.continueServing);
    size_t transfers = 0;
    for (const auto& e : recorder.Log())
        transfers += e.request && e.opcode == c.stopAt;
    EXPECT_EQ(transfers, 1u) << "the transfer went on after the stop";
    // One poll was made after both requests were queued, so the second came with the first one's
    // completion. It must be kept in the queue although the pass has stopped.
    EXPECT_EQ(drives.QueuedCount(), 1u) << "the next request was served or lost";
}

// The write is stopped after its first fetch and has not run, so it ends as cancelled. The read
// has one block of 1920 through, fails with that count and lets the serving go on.
INSTANTIATE_TEST_SUITE_P(Host, HostStopInATransfer,
                         ::testing::Values(StopCase{"write", kFetch, 4, kHostCancelled, kHostCancelledValue, false},
                                           StopCase{"read", kReturn, 3, kHostFailed, 1920, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The five closes fail for want of an open handle, but that does not matter here: each completion
// brings the next request, and one pass has to go on until none is left, waiting or handed over.
TEST_F(HostDrivesTest, ACompletionsNextRequestIsServedInTheSamePass)
{
    recorder.Change([](sim::AState& s) {
        for (uint32_t i = 0; i < 5; ++i)
            sim::QueueHostCall(s, Call(2, 0xFFFF0000u + i));
    });
    EXPECT_TRUE(Serve());
    const sim::AState s = recorder.State();
    EXPECT_EQ(s.host.completions, 5u);
    EXPECT_TRUE(s.host.waiting.empty());
    EXPECT_TRUE(s.host.handed.empty());
}

// The request needs 3000 bytes over a link that is closed, so neither its data nor its completion
// can pass. It must leave the queue all the same, or the pass would meet it again and again.
TEST_F(HostDrivesTest, WithTheLinkDownThePassStillEnds)
{
    AHostRequest request;
    request.code = 4;
    request.fetchCount = 3000;
    request.requestId = 7;
    drives.QueueRequest(request);
    link.Close();
    EXPECT_FALSE(drives.ServeRequests());
    EXPECT_EQ(drives.QueuedCount(), 0u);
}

// The status poll's reply and a completion's carry the recorder's next
// request. When such a reply cannot be read (a reply to another request, or
// without the reply bit), the request is lost to both sides unless the
// session ends: the link closes, and the recorder counts the request lost
// with the connection instead of waiting for it.
TEST_F(HostDrivesTest, AnUnreadableReplyThatCarriesARequestEndsTheSession)
{
    for (const bool inACompletion : {false, true})
        for (const sim::AFaultKind fault : {sim::AFaultKind::WrongOpcode, sim::AFaultKind::NoReplyBit}) {
            SCOPED_TRACE(std::string(inACompletion ? "completion " : "poll ") + sim::FaultName(fault));
            ASSERT_TRUE(link.Open());
            // The four rounds share one recorder and its count keeps growing, so each round
            // compares with the count at its start.
            const uint64_t lostBefore = recorder.State().host.lost;
            recorder.Change([&](sim::AState& s) {
                sim::QueueHostCall(s, Call(2, 999));  // closes nothing: no names, no data
                if (inACompletion)
                    sim::QueueHostCall(s, Call(2, 998));  // handed over in the completion's reply
            });
            StatusRecord record;
            if (inACompletion) {
                ASSERT_EQ(PollState(record, &link), 0);
                ASSERT_TRUE(drives.QueueRequest(record.hostRequest));
                Arm(fault);  // the next reply is the completion's
                EXPECT_FALSE(drives.ServeRequests());
            } else {
                Arm(fault);
                PollState(record, &link);
                // The poll must not hand on a request taken from a reply it could not read.
                EXPECT_EQ(record.hostRequest.code, 0u);
            }
            EXPECT_FALSE(link.IsOpen()) << "the session went on without the request the reply carried";
            ASSERT_TRUE(link.Open());
            const sim::AState s = recorder.State();
            EXPECT_TRUE(s.host.handed.empty());
            EXPECT_TRUE(s.host.waiting.empty());
            // One request is lost in either case: the polled one itself, or the second one,
            // carried by the reply to the first one's completion. The first had been completed by
            // then and does not count.
            EXPECT_EQ(s.host.lost, lostBefore + 1);
            EXPECT_EQ(s.host.strayCompletions, 0u);
        }
}

// Opening one file many times fills the table, as each open takes a place of its own. The open
// after the last place fails with 187, and a single close makes room for one more.
TEST_F(HostDrivesTest, HandlesAreSmallKeysAndTheTablesHaveRoom)
{
    WriteWholeFile(temp.Path() / "H.BIN", {1});
    std::vector<uint32_t> handles;
    for (size_t i = 0; i < kMaxHostFiles; ++i)
        handles.push_back(Open("0:/H.BIN", 0));
    for (uint32_t h : handles)
        EXPECT_LT(h, 0x10000u);
    const sim::AHostCall full = Run(Named(1, "0:/H.BIN", 0));
    EXPECT_EQ(full.status, 187);
    EXPECT_EQ(Run(Call(2, handles[0])).status, 0);
    EXPECT_EQ(Run(Named(1, "0:/H.BIN", 0)).status, 0) << "room again";
}

}  // namespace
