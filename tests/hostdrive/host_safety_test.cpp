// Recorder paths that would leave their root, counts beyond the ceiling,
// and links inside a root: each request is refused with its own failure
// status and nothing outside the root is touched.

#include "hostdrive/host_fixture.h"

namespace fs = std::filesystem;

namespace {

// One path that must be refused. The label also becomes part of the test's name, so it holds
// letters only, while the path may contain blanks, backslashes and control characters.
struct HostileCase {
    const char* label;
    std::string rest;  // after "0:/"
};

// GoogleTest finds this function through the type's namespace and prints the label in its
// messages, which keeps the control characters of some paths out of the output.
void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.label;
}

// Moves drive 0 one level down inside the temporary folder. A path that climbs out then meets a
// real file that the test can check, and an escape still ends within the temporary folder.
class HostilePaths : public HostDrivesTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override
    {
        HostDrivesTest::SetUp();
        // Drive 0 is a folder inside the temporary one; a victim file sits
        // beside it, outside the root.
        fs::create_directory(temp.Path() / "root");
        fs::create_directory(temp.Path() / "root" / "A");
        drives.SetRoot(0, temp.Root() + "root/");
        WriteWholeFile(temp.Path() / "VICTIM.TXT", {42});
    }
};

// Sends the same path through the requests that take a name. The refusal uses the status of the
// request's own kind: 91 for open and search, 93 for remove, create and rename, 185 for describe.
// Mode 1 would create a missing file, so a path let through would show there too.
TEST_P(HostilePaths, AreRefusedWithEachRequestsFailureStatus)
{
    const std::string path = "0:/" + GetParam().rest;
    EXPECT_EQ(Run(Named(1, path, 1)).status, 91) << "open";
    EXPECT_EQ(Run(Named(1, path, 0)).status, 91) << "open for reading";
    EXPECT_EQ(Run(Named(6, path)).status, 91) << "search";
    EXPECT_EQ(Run(Named(9, path)).status, 93) << "remove";
    EXPECT_EQ(Run(Named(11, path)).status, 93) << "create folder";
    EXPECT_EQ(Run(Named(12, path)).status, 185) << "describe";
    sim::AHostCall rename = Call(10);
    rename.nameFlags = 2;
    // The source exists, so only the target can be the reason for the refusal; the folder must
    // still be in place at the end.
    rename.first = "0:/A";
    rename.second = path;
    EXPECT_EQ(Run(rename).status, 93) << "rename into it";
    rename.first = path;
    rename.second = "0:/B";
    EXPECT_EQ(Run(rename).status, 93) << "rename from it";

    EXPECT_EQ(ReadWholeFile(temp.Path() / "VICTIM.TXT"), std::vector<uint8_t>{42});
    EXPECT_TRUE(fs::is_directory(temp.Path() / "root" / "A"));
    EXPECT_EQ(drives.OpenFileCount(), 0u);
    EXPECT_EQ(drives.OpenSearchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Host, HostilePaths,
    ::testing::Values(HostileCase{"parent", "../VICTIM.TXT"}, HostileCase{"deepParent", "A/../../VICTIM.TXT"},
                      HostileCase{"backslashParent", "A\\..\\..\\VICTIM.TXT"},
                      HostileCase{"dotThenParent", "./../VICTIM.TXT"}, HostileCase{"parentOnly", ".."},
                      HostileCase{"driveLetter", "C:/VICTIM.TXT"}, HostileCase{"driveRelative", "C:VICTIM.TXT"},
                      HostileCase{"stream", "A:stream"}, HostileCase{"rooted", "/VICTIM.TXT"},
                      HostileCase{"rootedBackslash", "\\VICTIM.TXT"}, HostileCase{"unc", "\\\\server\\share\\x"},
                      HostileCase{"uncSlashes", "//server/share/x"}, HostileCase{"control", "A\x01" "B"},
                      HostileCase{"delete", "A\x7F"}, HostileCase{"con", "CON"}, HostileCase{"nulExtension", "nul.txt"},
                      HostileCase{"comSpace", "A/COM1 "}, HostileCase{"lptLower", "lpt9.log"},
                      HostileCase{"conout", "CONOUT$"}, HostileCase{"auxDots", "aux.."},
                      // The digit 0 and the code page's superscript one, two
                      // and three name ports too.
                      HostileCase{"comZero", "COM0"}, HostileCase{"lptZeroExtension", "lpt0.txt"},
                      HostileCase{"comSuperscriptOne", "COM\xB9"}, HostileCase{"lptSuperscriptTwo", "LPT\xB2.wav"},
                      HostileCase{"comSuperscriptThreeInAFolder", "A/com\xB3"},
                      HostileCase{"lptSuperscriptOneBlanks", "A/LPT\xB9  .log"},
                      // The system leaves off the dots and blanks at a name's
                      // end: these would read as the parent, the folder
                      // itself or no name at all.
                      HostileCase{"parentBlank", ".. /VICTIM.TXT"}, HostileCase{"threeDots", ".../VICTIM.TXT"},
                      HostileCase{"deepThreeDots", "A/..../../VICTIM.TXT"}, HostileCase{"dotBlankDot", ". ."},
                      HostileCase{"blanksOnly", "A/  "}, HostileCase{"parentBlankDotLast", "A/.. ."}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostDrivesTest, TheRootItselfIsNeverRemovedRenamedOrMade)
{
    // Two roots side by side: drive 0 empty, drive 1 holding a file. The
    // recorder may empty a root but not take the folder itself away.
    fs::create_directory(temp.Path() / "zero");
    fs::create_directory(temp.Path() / "one");
    WriteWholeFile(temp.Path() / "one" / "KEEP.TXT", {9});
    drives.SetRoot(0, temp.Root() + "zero/");
    drives.SetRoot(1, temp.Root() + "one/");
    for (const char* root : {"0:/", "0:/.", "0:/A/..", "1:/", "1:/./"}) {
        EXPECT_EQ(Run(Named(9, root)).status, 93) << "remove " << root;
        EXPECT_EQ(Run(Named(11, root)).status, 93) << "create " << root;
        sim::AHostCall rename = Call(10);
        rename.nameFlags = 2;
        rename.first = root;
        rename.second = "0:/MOVED";
        EXPECT_EQ(Run(rename).status, 93) << "rename " << root;
        rename.first = "1:/KEEP.TXT";
        rename.second = root;
        EXPECT_EQ(Run(rename).status, 93) << "rename onto " << root;
    }
    EXPECT_TRUE(fs::is_directory(temp.Path() / "zero"));
    EXPECT_FALSE(fs::exists(temp.Path() / "zero" / "MOVED"));
    EXPECT_EQ(ReadWholeFile(temp.Path() / "one" / "KEEP.TXT"), std::vector<uint8_t>{9});
    // What is inside a root is the recorder's to change.
    EXPECT_EQ(Run(Named(11, "0:/NEW")).status, 0);
    sim::AHostCall rename = Call(10);
    rename.nameFlags = 2;
    rename.first = "0:/NEW";
    rename.second = "0:/OLD";
    EXPECT_EQ(Run(rename).status, 0);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "zero" / "OLD"));
    EXPECT_EQ(Run(Named(9, "1:/KEEP.TXT")).status, 0);
    EXPECT_FALSE(fs::exists(temp.Path() / "one" / "KEEP.TXT"));
}

TEST_F(HostDrivesTest, InnerParentsThatStayInsideAreServed)
{
    fs::create_directory(temp.Path() / "A");
    WriteWholeFile(temp.Path() / "B.TXT", {7});
    const uint32_t f = Open("0:/A/../B.TXT", 0);
    EXPECT_EQ(Read(f, 5).returned, std::vector<uint8_t>{7});
    // Names that only look like device names are files.
    EXPECT_NE(Open("0:/CONSOLE.TXT", 1), 0u);
    EXPECT_NE(Open("0:/COM10", 1), 0u);
    EXPECT_NE(Open("0:/LPT\xB4", 1), 0u) << "an accent is no digit";
    EXPECT_NE(Open("0:/COM^", 1), 0u);
    // Dots that are part of a name are no step up.
    EXPECT_NE(Open("0:/..A", 1), 0u);
    EXPECT_NE(Open("0:/A/.B..", 1), 0u);
}

TEST_F(HostDrivesTest, CountsAboveTheCeilingFailWithoutAllocatingOrMoving)
{
    // Open for both directions, so a refusal below can only come from the count.
    const uint32_t f = Open("0:/C.BIN", 0x202);
    TakeTransfers();
    // The first count above the ceiling, then the largest signed and the largest unsigned 32-bit
    // number, which would show a signed comparison or an overflowing sum.
    for (uint32_t count : {kMaxHostTransfer + 1, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        sim::AHostCall w = Call(4, f);
        w.fetchCount = count;
        const sim::AHostCall wrote = Run(w);
        EXPECT_EQ(wrote.status, 187);
        EXPECT_EQ(wrote.value, 0u);
        sim::AHostCall r = Call(3, f);
        r.returnCount = count;
        const sim::AHostCall read = Run(r);
        EXPECT_EQ(read.status, 187);
        EXPECT_TRUE(read.returned.empty());
    }
    EXPECT_TRUE(TakeTransfers().empty()) << "nothing was fetched or returned";
    EXPECT_TRUE(ReadWholeFile(temp.Path() / "C.BIN").empty());
    // The ceiling itself is served.
    sim::AHostCall big = Call(3, f);
    // The file is empty, so no bytes move; status 0 is enough to show that the ceiling itself
    // passes the check.
    big.returnCount = kMaxHostTransfer;
    EXPECT_EQ(Run(big).status, 0);
}

// Puts a link once in the middle of a path, as a folder, and once at its end, as a file. Both are
// refused with the request's usual failure status, and the file behind them keeps its content.
TEST_F(HostDrivesTest, LinksInsideTheRootAreNotFollowed)
{
    ATempFolder outside;
    WriteWholeFile(outside.Path() / "SECRET.TXT", {9});
    ASSERT_TRUE(MakeLink(outside.Path(), temp.Path() / "OUT", true));
    ASSERT_TRUE(MakeLink(outside.Path() / "SECRET.TXT", temp.Path() / "LINK.TXT", false));
    EXPECT_EQ(Run(Named(1, "0:/OUT/SECRET.TXT", 0)).status, 91);
    EXPECT_EQ(Run(Named(1, "0:/LINK.TXT", 2)).status, 91);
    EXPECT_EQ(Run(Named(9, "0:/OUT/SECRET.TXT")).status, 93);
    EXPECT_EQ(Run(Named(6, "0:/OUT/*.*")).status, 91);
    EXPECT_EQ(ReadWholeFile(outside.Path() / "SECRET.TXT"), std::vector<uint8_t>{9});
    // A search of the root still lists the links as entries.
    const sim::AHostCall search = Run(Named(6, "0:/*.*"));
    EXPECT_EQ(search.status, 0);
}

}  // namespace
