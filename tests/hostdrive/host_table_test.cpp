// The eight roots, the translation of recorder paths, and the records sent
// for folder entries and drives.

#include "hostdrive/host_fixture.h"
#include "support/trace_capture.h"

#include <cstring>

namespace {

// Supplies what an AHostDrives needs, with the roots kept in memory. The tests build the drives
// themselves, so they can fill the store beforehand, and the store's count of writes tells a saved
// root from one that was only read.
struct HostTable : ::testing::Test {
    sim::ARecorder recorder;
    ASimLink link{recorder};
    AMemoryRootStore store;
};

TEST_F(HostTable, RootsDefaultToDriveLettersAndLoadFromTheStore)
{
    // The store is filled before the drives are built, because the roots are loaded during
    // construction.
    store.stored[3] = "x:/loaded/";
    store.stored[5] = "d:/x";
    AHostDrives drives(link, store);
    EXPECT_EQ(drives.GetRoot(0), "c:/");
    // The default letter is "c" plus the drive's number, so drive 7 gets "j". Number 8 is past the
    // last drive and gives an empty text.
    EXPECT_EQ(drives.GetRoot(7), "j:/");
    EXPECT_EQ(drives.GetRoot(3), "x:/loaded/");
    EXPECT_EQ(drives.GetRoot(8), "");
    // A stored root without its slash still gets exactly one.
    EXPECT_EQ(drives.TranslatePath("5:/A.TXT"), "d:/x/A.TXT");
    EXPECT_EQ(store.writes, 0);
}

// Follows the count of writes: the new root for drive 4 is the first, "C:/" equals the default
// apart from case and adds none, the empty text for drive 1 becomes "/" and is the second, and
// drive 8 does not exist and is ignored.
TEST_F(HostTable, SetRootStoresSlashesAndWritesOnlyChanges)
{
    AHostDrives drives(link, store);
    drives.SetRoot(4, "e:\\music");
    EXPECT_EQ(drives.GetRoot(4), "e:/music/");
    EXPECT_EQ(store.stored[4], "e:/music/");
    EXPECT_EQ(store.writes, 1);
    drives.SetRoot(0, "C:/");
    EXPECT_EQ(drives.GetRoot(0), "c:/");
    EXPECT_EQ(store.writes, 1) << "equal ignoring case: nothing written";
    drives.SetRoot(1, "");
    EXPECT_EQ(drives.GetRoot(1), "/");
    drives.SetRoot(8, "z:/");
    EXPECT_EQ(drives.GetRoot(8), "");
    EXPECT_EQ(store.writes, 2);
}

struct TranslateCase {
    const char* path;
    const char* expected;
};

TEST_F(HostTable, TranslatePathFollowsTheDrivePrefix)
{
    AHostDrives drives(link, store);
    drives.SetRoot(1, "d:/audio/");
    const TranslateCase cases[] = {
        {"1:/SONGS/MIX1.WAV", "d:/audio/SONGS/MIX1.WAV"},
        {"/A.TXT", "c:/A.TXT"},
        {"A.TXT", "c:/A.TXT"},
        {"9:/X", "c:/X"},
        {"12:/FILE", "c:/FILE"},
        {"99999999999999999999:/FILE", "c:/FILE"},
        {"X:/FILE", "c:/FILE"},
        {"2:", "e:/"},
        {"1:SONGS", "d:/audio/SONGS"},
        {"1://TWO", "d:/audio//TWO"},
    };
    for (const TranslateCase& c : cases)
        EXPECT_EQ(drives.TranslatePath(c.path), c.expected) << c.path;
}

// The checked form also resolves dots: "A/./B/../C.TXT" loses the single dot, and the parent step
// cancels B, leaving "A/C.TXT". "A/../.." climbs one level above the root and is refused.
TEST_F(HostTable, CheckedPathsAreNormalisedInsideTheRoot)
{
    AHostDrives drives(link, store);
    std::string pc;
    ASSERT_TRUE(drives.TranslateCheckedPath("0:/A/./B/../C.TXT", false, pc));
    EXPECT_EQ(pc, "c:/A/C.TXT");
    ASSERT_TRUE(drives.TranslateCheckedPath("0:/A\\B", false, pc));
    EXPECT_EQ(pc, "c:/A/B");
    ASSERT_TRUE(drives.TranslateCheckedPath("3:", false, pc));
    EXPECT_EQ(pc, "f:/");
    EXPECT_FALSE(drives.TranslateCheckedPath("0:/A/../..", false, pc));
}

TEST(HostRecords, EntryNamesAreCutAt255)
{
    AFoundEntry found;
    found.name = std::string(300, 'n');
    found.folder = false;
    const ADirEntry entry = MakeDirEntry(17, found);
    EXPECT_EQ(entry.handle, 17u);
    // The name field has 256 bytes, so 300 characters are cut to 255 and the closing NUL still
    // fits.
    EXPECT_EQ(std::strlen(entry.name), 255u);
    EXPECT_EQ(entry.attributes, 0x66);
    found.folder = true;
    EXPECT_EQ(MakeDirEntry(1, found).attributes, 0x64);
}

TEST_F(HostTable, AnEntryNameOf255ArrivesWhole)
{
    // Over the wire: the 256-byte field keeps the NUL after 255 characters.
    ASSERT_TRUE(link.Open());
    recorder.Change([](sim::AState& s) {
        sim::AHostCall c;
        c.code = 7;
        sim::QueueHostCall(s, c);
    });
    StatusRecord record;
    PollState(record, &link);
    AFoundEntry found;
    found.name = std::string(300, 'x');
    // Sent with the request's id and without any drives object; the recorder files the entry under
    // the request it handed out, which stays open because no completion follows.
    EXPECT_TRUE(SendDirEntry(record.hostRequest.requestId, MakeDirEntry(5, found), &link));
    const sim::AState s = recorder.State();
    ASSERT_EQ(s.host.handed.size(), 1u);
    ASSERT_EQ(s.host.handed[0].entries.size(), 1u);
    EXPECT_EQ(s.host.handed[0].entries[0].name, std::string(255, 'x'));
}

// A kind of drive with the type code and flags its record must carry.
struct VolumeCase {
    const char* label;
    ADriveKind kind;
    uint8_t typeCode;
    bool known, removable, cdRom;
};

// Gives all kinds the same label and sizes, so a difference in the type code or flags can only
// come from the kind.
TEST(HostRecords, VolumeInfoFollowsTheDriveKind)
{
    const VolumeCase cases[] = {
        {"fixed", ADriveKind::kFixed, 0, true, false, false},
        {"removable", ADriveKind::kRemovable, 0, true, true, false},
        {"remote", ADriveKind::kRemote, 0, true, false, false},
        {"ram", ADriveKind::kRamDisk, 0, true, false, false},
        {"cd", ADriveKind::kCdRom, 5, true, true, true},
        {"unknown", ADriveKind::kUnknown, 31, false, false, false},
    };
    for (const VolumeCase& c : cases) {
        AVolumeFacts facts;
        facts.kind = c.kind;
        facts.rawKind = 1;
        facts.label = "LONGLABEL1234";
        facts.spaceRead = true;
        facts.sectorsPerCluster = 8;
        facts.bytesPerSector = 512;
        facts.freeClusters = 1000;
        facts.totalClusters = 3000;
        AVolumeInfo info;
        // Created anew in each round, so a message from one kind cannot be mistaken for the next
        // one's.
        TraceCapture trace;
        ASSERT_TRUE(MakeVolumeInfo("c:/", facts, info)) << c.label;
        EXPECT_EQ(info.typeCode, c.typeCode) << c.label;
        EXPECT_EQ(info.typeKnown != 0, c.known) << c.label;
        EXPECT_EQ(info.removable != 0, c.removable) << c.label;
        EXPECT_EQ(info.cdRom != 0, c.cdRom) << c.label;
        // The label is cut to nine characters, which drops the "1234".
        EXPECT_STREQ(info.label, "LONGLABEL");
        EXPECT_EQ(info.bytesPerSector, 512u);
        // 3000 clusters of 8 sectors make 24000 sectors. The byte counts multiply by 512 as well:
        // 4,096,000 free of 12,288,000, worked out in 64 bits.
        EXPECT_EQ(info.totalSectors, 24000u);
        EXPECT_EQ(info.freeBytes, 1000ull * 8 * 512);
        EXPECT_EQ(info.totalBytes, 3000ull * 8 * 512);
        // Comparing for equality also demands that the message is absent for the known kinds.
        EXPECT_EQ(trace.Contains("Unknown drive type 1 for 'c:/'\n"), c.kind == ADriveKind::kUnknown) << c.label;
    }
}

// Both parts are missing at once: the label failed with error 21 and no space was read. Each gets
// its own line, so the first failure does not hide the second.
TEST(HostRecords, MissingLabelAndSpaceAreLogged)
{
    AVolumeFacts facts;
    facts.kind = ADriveKind::kFixed;
    facts.labelError = 21;
    AVolumeInfo info;
    TraceCapture trace;
    EXPECT_FALSE(MakeVolumeInfo("q:/", facts, info));
    EXPECT_TRUE(trace.Contains("Cannot get volume info for 'q:/', error 21\n"));
    EXPECT_TRUE(trace.Contains("Failed to get disk info for q:/\n"));
}

// A path that begins with a drive letter is cut after its first slash. One without a letter has no
// such part and is handed back whole.
TEST(HostRecords, TheVolumeRootIsTheDriveOrTheWholePath)
{
    EXPECT_EQ(VolumeRootOf("d:/audio/SONGS"), "d:/");
    EXPECT_EQ(VolumeRootOf("/tmp/root/x"), "/tmp/root/x");
}

// Asks about the real drive under the temporary folder, whose sizes are unknown, so only relations
// that hold for whatever drive it is are checked.
TEST_F(HostDrivesTest, DescribingADriveSendsItsVolumeInfo)
{
    const sim::AHostCall c = Run(Named(12, "0:/"));
    EXPECT_EQ(c.status, 0);
    ASSERT_EQ(c.volumes.size(), 1u);
    const sim::AHostVolume& v = c.volumes[0];
    EXPECT_TRUE(v.wellFormed);
    EXPECT_TRUE(v.typeKnown);
    EXPECT_GT(v.bytesPerSector, 0u);
    EXPECT_GT(v.totalBytes, 0u);
    EXPECT_LE(v.freeBytes, v.totalBytes);
}

// Calls the single commands directly, without the drives that normally order them: poll, names,
// data, completion. The second request queued here is not polled for; it must come back in the
// reply to the first one's completion.
TEST(HostCommands, CompletionAndTransfersGoOutAsTheTablesSay)
{
    sim::ARecorder recorder;
    ASimLink link{recorder};
    ASSERT_TRUE(link.Open());
    recorder.Change([](sim::AState& s) {
        sim::AHostCall c;
        c.code = 4;
        c.fetchCount = 3;
        c.data = {7, 8, 9};
        c.first = "0:/NAME";
        c.second = "0:/OTHER";
        sim::QueueHostCall(s, c);
        sim::AHostCall next;
        next.code = 12;
        // Four different bytes, so a wrong byte order would show.
        next.arguments[3] = 0x11223344;
        next.nameFlags = 1;
        sim::QueueHostCall(s, next);
    });
    StatusRecord record;
    PollState(record, &link);
    const AHostRequest& r = record.hostRequest;
    EXPECT_EQ(r.code, 4u);
    EXPECT_EQ(r.fetchCount, 3u);
    char first[kHostNameSize], second[kHostNameSize];
    EXPECT_TRUE(GetRequestNames(first, second, &link));
    EXPECT_STREQ(first, "0:/NAME");
    EXPECT_STREQ(second, "0:/OTHER");
    uint8_t data[kLargeBlockSize] = {};
    EXPECT_EQ(FetchDataSmall(r.requestId, 3, data, &link), 3u);
    EXPECT_EQ(data[2], 9);
    // The recorder keeps track of what has been fetched, so asking again for the same three bytes
    // yields 0 and does not repeat them.
    EXPECT_EQ(FetchDataSmall(r.requestId, 3, data, &link), 0u) << "nothing left";
    AHostRequest next;
    EXPECT_TRUE(CompleteRequest(r.requestId, 3, 0, true, next, &link));
    EXPECT_EQ(next.code, 12u);
    EXPECT_EQ(next.arguments[3], 0x11223344u);
    EXPECT_EQ(next.nameFlags, 1);
    const sim::AState state = recorder.State();
    const sim::AHostCall* done = sim::FindDoneCall(state, r.requestId);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->value, 3u);
    EXPECT_TRUE(done->continueServing);
}

}  // namespace
