// Roots typed by the user: what is refused, what is stored, and that a
// refusal stores nothing at all.

#include "hostdrive/host_fixture.h"
#include "host_root_check.h"

namespace {

// Makes real folders and files and gives back the text a user would type for them. temp.Root()
// already ends with a slash, so the name is simply appended.
struct HostRootCheck : ::testing::Test {
    ATempFolder temp;
    std::string Folder(const char* name)
    {
        std::filesystem::create_directories(temp.Path() / name);
        return temp.Root() + name;
    }
    std::string File(const char* name)
    {
        WriteWholeFile(temp.Path() / name, Pattern(4));
        return temp.Root() + name;
    }
};

// Runs each text through CheckHostRoot and, for a refusal, looks for a piece of the message, so
// the wording around that piece may change freely.
TEST_F(HostRootCheck, RefusesWhatIsNoFolderOrWhatThePathCheckWouldRefuse)
{
    const std::string folder = Folder("Sessions");
    struct Case {
        std::string text;
        bool accepted;
        const char* because;  // a piece of the refusal
    };
    // Folder and File have created their entries by the time the loop starts, so the accepted
    // cases and the "is a file" case meet something real on disk.
    const Case cases[] = {
        {folder, true, ""},
        {folder + "/", true, ""},
        {temp.Root(), true, ""},
        {folder + "/missing", false, "does not exist"},
        {File("take1.wav"), false, "is a file, not a folder"},
        {folder + "/NUL", false, "\"NUL\" is the name of a device"},
        {folder + "/com3.txt/", false, "\"com3.txt\" is the name of a device"},
        // Roots are Unicode: the superscript one is two bytes here.
        {folder + "/COM\xC2\xB9", false, "\"COM\xC2\xB9\" is the name of a device"},
        {"CON", false, "\"CON\" is the name of a device"},
        {folder + "/a\tb", false, "control character"},
        {folder + ":stream", false, "may only follow the drive letter"},
        {"", false, "needs a folder"},
        {"   ", false, "needs a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ARootVerdict verdict = CheckHostRoot(3, c.text);
        EXPECT_EQ(verdict.accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(verdict.refusal, "");
            // The stored form ends with a slash whether or not one was typed: the first two cases
            // differ only in that.
            EXPECT_EQ(verdict.root.back(), '/');
        } else {
            EXPECT_NE(verdict.refusal.find(c.because), std::string::npos) << verdict.refusal;
            // For the empty and the blank text the message is not required to name the drive; for
            // the other refusals it has to say which one is meant.
            if (!c.text.empty() && c.text != "   ") {
                EXPECT_NE(verdict.refusal.find("host drive 3"), std::string::npos) << verdict.refusal;
            }
        }
    }
}

#ifdef _WIN32
// The same folder typed with backslashes must pass, and so must a bare drive root in either case
// and with either slash. A path into the device namespace is refused.
TEST_F(HostRootCheck, BackslashesAndDriveRootsPassOnWindows)
{
    std::string windows = Folder("Mix");
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    EXPECT_TRUE(CheckHostRoot(0, windows).accepted);
    EXPECT_TRUE(CheckHostRoot(0, "c:/").accepted);
    EXPECT_TRUE(CheckHostRoot(0, "C:\\").accepted);
    EXPECT_FALSE(CheckHostRoot(0, "\\\\.\\COM1").accepted);
}
#endif

// The link is built from the recorder, and members are initialised in the order of their
// declaration, so the recorder has to stay above it.
struct HostRootApply : HostRootCheck {
    sim::ARecorder recorder;
    ASimLink link{recorder};
    AMemoryRootStore store;
};

// Starts from the present roots and changes two texts, of which only drive 1 is a real change.
// "1:/SONG.WAV" then translates to the new folder without anything being reopened.
TEST_F(HostRootApply, StoresTheChangedRootsAndTheTranslationUsesThemAtOnce)
{
    AHostDrives drives(link, store);
    std::string texts[kHostDriveCount];
    for (uint32_t i = 0; i < kHostDriveCount; ++i)
        texts[i] = drives.GetRoot(i);
    texts[1] = Folder("One");
    texts[7] = "J:\\";  // the default in other letters: unchanged, not checked
    // 99 is no drive's number. It must still be there after an accepted call, as refused is set
    // only when a root is turned down.
    uint32_t refused = 99;
    const ARootVerdict verdict = ApplyHostRoots(drives, texts, refused);
    EXPECT_TRUE(verdict.accepted) << verdict.refusal;
    EXPECT_EQ(refused, 99u);
    // One write to the store covers the whole set of roots.
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(store.stored[1], temp.Root() + "One/");
    EXPECT_EQ(drives.TranslatePath("1:/SONG.WAV"), temp.Root() + "One/SONG.WAV");
    EXPECT_EQ(drives.GetRoot(7), "j:/");
}

// The good root for drive 2 comes before the bad one for drive 5. Storing each root as soon as it
// passes would already have changed drive 2, so all of them must be checked before the first is
// stored.
TEST_F(HostRootApply, OneBadRootStoresNothing)
{
    AHostDrives drives(link, store);
    std::string texts[kHostDriveCount];
    for (uint32_t i = 0; i < kHostDriveCount; ++i)
        texts[i] = drives.GetRoot(i);
    texts[2] = Folder("Two");
    texts[5] = temp.Root() + "LPT1";
    uint32_t refused = 99;
    const ARootVerdict verdict = ApplyHostRoots(drives, texts, refused);
    EXPECT_FALSE(verdict.accepted);
    EXPECT_EQ(refused, 5u);
    EXPECT_NE(verdict.refusal.find("LPT1"), std::string::npos);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(drives.GetRoot(2), "e:/") << "the good root waits for the bad one to be mended";
    EXPECT_EQ(drives.GetRoot(5), "h:/");
}

}  // namespace
