// Names in any script. A root is the PC user's folder and may be named in
// any script; the recorder's own names are bytes that keep the PC names the
// system's ANSI calls always gave them; and the path checks judge a name as
// the system will see it, whatever bytes carried it.

#include "hostdrive/host_fixture.h"
#include "host_root_check.h"

#include <algorithm>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

// Chinese, Greek and accented letters in one folder name.
const std::u8string kScriptFolder = u8"音乐 Ωμέγα Café";

std::string Utf8(const std::u8string& text)
{
    return std::string(text.begin(), text.end());
}

// The map a system with a UTF-8 code page applies (natively the names are
// UTF-8 already).
const ARecorderNames& Utf8CodePageNames()
{
#ifdef _WIN32
    static const std::unique_ptr<ARecorderNames> names = CodePageRecorderNames(CP_UTF8);
    return *names;
#else
    return SystemRecorderNames();
#endif
}

// The names a search lists, without the dot entries.
std::vector<std::string> SearchNames(HostDrivesTest& test, const std::string& pattern)
{
    std::vector<std::string> names;
    const sim::AHostCall search = test.Run(HostDrivesTest::Named(6, pattern));
    if (search.status != 0)
        return names;
    for (;;) {
        const sim::AHostCall entry = test.Run(HostDrivesTest::Call(7, search.value));
        if (entry.status != 0 || entry.entries.size() != 1)
            break;
        if (entry.entries[0].name != "." && entry.entries[0].name != "..")
            names.push_back(entry.entries[0].name);
    }
    test.Run(HostDrivesTest::Call(8, search.value));
    return names;
}

TEST_F(HostDrivesTest, ARootNamedInAnyScriptIsAcceptedAndServesWritesAndReads)
{
    fs::create_directory(temp.Path() / kScriptFolder);
    const std::string root = temp.Root() + Utf8(kScriptFolder) + "/";
    uint32_t refused = 0;
    std::string texts[kHostDriveCount];
    for (uint32_t d = 0; d < kHostDriveCount; ++d)
        texts[d] = drives.GetRoot(d);
    texts[2] = root;
    const ARootVerdict verdict = ApplyHostRoots(drives, texts, refused);
    ASSERT_TRUE(verdict.accepted) << verdict.refusal;
    EXPECT_EQ(drives.GetRoot(2), root);
    EXPECT_EQ(store.stored[2], root) << "stored as it was typed";

    const std::vector<uint8_t> take = Pattern(5000, 7);
    const uint32_t f = Open("2:/TAKE1.WAV", 1);
    EXPECT_EQ(Write(f, take).value, 5000u);
    EXPECT_EQ(Run(Call(2, f)).status, 0);
    EXPECT_EQ(ReadWholeFile(temp.Path() / kScriptFolder / "TAKE1.WAV"), take) << "the PC sees it in that folder";

    const uint32_t g = Open("2:/TAKE1.WAV", 0);
    EXPECT_EQ(Read(g, 6000).returned, take);
    EXPECT_EQ(Run(Call(2, g)).status, 0);
    EXPECT_EQ(SearchNames(*this, "2:/*.WAV"), std::vector<std::string>{"TAKE1.WAV"});
    EXPECT_EQ(Run(Named(11, "2:/MIXES")).status, 0);
    EXPECT_TRUE(fs::is_directory(temp.Path() / kScriptFolder / "MIXES"));
}

TEST_F(HostDrivesTest, TheRecordersBytesKeepThePcNamesTheAnsiCallsGaveThem)
{
    // The PC side makes and reads its files through the narrow C++ file
    // calls, which name them as the system's ANSI calls do.
    const std::string accented = "\xC5NGEL \xE9t\xE9.TXT";
    {
        std::ofstream out(temp.Root() + accented, std::ios::binary);
        out << "made on the PC";
    }
    const uint32_t f = Open("0:/" + accented, 0);
    const std::vector<uint8_t> read = Read(f, 100).returned;
    EXPECT_EQ(std::string(read.begin(), read.end()), "made on the PC");
    Run(Call(2, f));

    const std::string written = "MIX \xFC\xDF.WAV";
    const uint32_t g = Open("0:/" + written, 1);
    EXPECT_EQ(Write(g, {1, 2, 3}).value, 3u);
    Run(Call(2, g));
    std::ifstream in(temp.Root() + written, std::ios::binary);
    EXPECT_TRUE(in.good()) << "the PC finds it under the name it always had";

    std::vector<std::string> names = SearchNames(*this, "0:/*.*");
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = {accented, written};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << "the recorder lists the bytes it wrote";
}

// Under a UTF-8 code page a superscript digit arrives as two bytes; the
// name the system sees is still a port.
TEST_F(HostDrivesTest, DeviceNamesAreJudgedAsTheSystemWillSeeThem)
{
    AHostDrives utf8{link, store, Utf8CodePageNames()};
    utf8.SetRoot(0, temp.Root());
    for (const char* rest : {"COM\xC2\xB9", "lpt\xC2\xB2.txt", "A/Com\xC2\xB3  .log", "LPT\xC2\xB9 "}) {
        SCOPED_TRACE(rest);
        EXPECT_EQ(Run(Named(1, std::string("0:/") + rest, 1), utf8).status, 91);
        EXPECT_EQ(Run(Named(11, std::string("0:/") + rest), utf8).status, 93);
    }
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "nothing was made";
    // A letter that only looks like a digit names a file.
    const sim::AHostCall accent = Run(Named(1, "0:/COM\xC2\xB4", 1), utf8);
    EXPECT_EQ(accent.status, 0);
    Run(Call(2, accent.value), utf8);
    EXPECT_TRUE(fs::exists(temp.Path() / u8"COM´"));
}

#ifdef _WIN32
// A name the map cannot give is refused; taken as empty it would be the
// root itself.
TEST_F(HostDrivesTest, ANameTheMapCannotGiveIsRefusedNotTakenForTheRoot)
{
    const std::unique_ptr<ARecorderNames> none = CodePageRecorderNames(12345);  // no such code page
    AHostDrives unnamed{link, store, *none};
    unnamed.SetRoot(0, temp.Root());
    EXPECT_EQ(Run(Named(12, "0:/A"), unnamed).status, 185) << "described the root";
    EXPECT_EQ(Run(Named(6, "0:/*.*"), unnamed).status, 91) << "listed the root";
}
#endif

}  // namespace
