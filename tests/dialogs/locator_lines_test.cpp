// The memory lists' lines, the Goto locates and lastGotoPosition, in the
// display forms the dialogs show.

#include "goto_model.h"
#include "locator_lines.h"
#include "dialogs/point_recorder.h"
#include "shown_time.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

namespace {

// Points built in these tests carry a pointer to owner, which notes their locates. As a fixture
// member it outlives the points and models that are local to a test.
struct LocatorLines : ::testing::Test {
    ATestTimeSettings settings;
    APointRecorder owner;
    void SetUp() override { settings.SetRate(48000); }
};

TEST_F(LocatorLines, OnlyLabelledMemoriesAreListedInNumberOrder)
{
    // The memories come in as 12 and 3 to show the sorting, mixed with two points that are no
    // memories. With the unlabelled one added below, five points go in and two lines come out.
    std::vector<ALocatePoint> points = {
        owner.Memory(12, 60 * kSecond, "Chorus"),
        ALocatePoint(kLocateInId, kSecond, "", &owner),
        owner.Memory(3, 90 * kSecond + 48000 / 25 * 7, "Verse\tone"),
        ALocatePoint(7, 0, "cue", &owner),
    };
    ALocatePoint unlabelled = owner.Memory(4, 0, "x");
    // The label decides: this is a memory with a name and a number, yet without a label it gets no
    // line.
    unlabelled.label.clear();
    points.push_back(unlabelled);
    const std::vector<std::string> lines = MemoryLines(points);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "03\tVerse one\t00:01:30:07") << "a tab in a name cannot shift the columns";
    EXPECT_EQ(lines[1], "12\tChorus\t00:01:00:00");
    const ALocatorLine split = SplitLine(lines[1]);
    EXPECT_EQ(split.label, "12");
    EXPECT_EQ(split.name, "Chorus");
    EXPECT_EQ(split.position, "00:01:00:00");
}

TEST_F(LocatorLines, LinesFollowTheDisplayForm)
{
    const std::vector<ALocatePoint> points = {owner.Memory(0, 48000 * 3, "Bar two")};
    // The point at 3 s lies 2 s after the first beat. At 120 bpm that is four beats, one full 4/4
    // bar, so it shows as bar 2, beat 1.
    settings.tempoMap = ExampleTempoMap();  // first beat at 1 s, 120 bpm 4/4
    settings.barsDisplay = true;
    EXPECT_EQ(MemoryLines(points)[0], "00\tBar two\t0002.01.01");
    settings.barsDisplay = false;
    settings.relativeDisplay = true;
    // Relative display adds the offset to what is shown: 3 s + 10 s gives 00:00:13:00.
    settings.relativeOffset = 10 * kSecond;
    EXPECT_EQ(MemoryLines(points)[0], "00\tBar two\t00:00:13:00");
}

TEST_F(LocatorLines, LineNumbersAreTheLabelsDigits)
{
    // The part before the first tab, or the whole line if there is none, has to be all digits and
    // fit an int. That is why "42" counts, while "1a" and "9999999999" give -1, as an empty label
    // does.
    const std::pair<const char*, int> cases[] = {
        {"07\tName\t00:00:00:00", 7}, {"99\t\t", 99}, {"", -1}, {"\tName", -1},
        {kNoMarkersLine, -1},         {"1a\tx", -1},  {"42", 42}, {"9999999999\tx", -1},
    };
    for (const auto& [line, number] : cases)
        EXPECT_EQ(LineNumber(line), number) << line;
}

TEST_F(LocatorLines, GotoLocatesToTheLinesMemoryOrToNothing)
{
    // An empty list still shows one line, the notice that there are no markers, and choosing it
    // must not locate anywhere.
    AGotoModel model;
    model.Load({});
    ASSERT_EQ(model.Lines().size(), 1u);
    EXPECT_EQ(model.Lines()[0], kNoMarkersLine);
    EXPECT_FALSE(model.LocateLine(model.Lines()[0]));

    // The cue point gets no line of its own but stays loaded, which is how LocateId finds it
    // below.
    model.Load({owner.Memory(5, kSecond, "A"), ALocatePoint(kLocateNextCueId, 0, "", &owner)});
    ASSERT_EQ(model.Lines().size(), 1u);
    EXPECT_TRUE(model.LocateLine(model.Lines()[0]));
    EXPECT_FALSE(model.LocateLine("06\tgone\t00:00:00:00"));
    EXPECT_TRUE(model.LocateId(kLocateNextCueId));
    EXPECT_TRUE(model.LocateId(kLocateNextCueId));
    EXPECT_FALSE(model.LocateId(kLocateProjectEndId)) << "no such point: nothing sent";
    // Of the six attempts the three that found a point are noted, in order: memory 5 as 256 + 5 =
    // 261, then the next cue twice.
    EXPECT_EQ(owner.located, (std::vector<uint32_t>{261, 100, 100}));
}

TEST_F(LocatorLines, GotoKeysLocateAndOnlyTheCueKeysKeepTheDialogOpen)
{
    // The keys are Windows virtual-key codes: 0x23 is End, 0x24 Home, 0x6B and 0x6D the plus and
    // minus of the number pad.
    const struct {
        unsigned key;
        uint32_t id;
        bool closes;
    } cases[] = {{0x23, 6, true}, {0x24, 5, true}, {'I', 1, true}, {'O', 2, true}, {0x6B, 100, false}, {0x6D, 101, false}};
    for (const auto& c : cases) {
        // Made anew for each key, so a target left from the case before cannot pass for this
        // one's.
        AGotoKey target{};
        ASSERT_TRUE(GotoKeyTarget(c.key, target)) << c.key;
        EXPECT_EQ(target.id, c.id);
        EXPECT_EQ(target.closes, c.closes);
    }
    AGotoKey target{};
    EXPECT_FALSE(GotoKeyTarget(0x28, target)) << "Down stays the list's";
    EXPECT_FALSE(GotoKeyTarget('G', target));
}

TEST_F(LocatorLines, GotoTimecodeKeepsWhatWasTypedInDisplaySamples)
{
    uint32_t position = 0;
    ASSERT_TRUE(AcceptGotoText("00:01:00:00", position));
    EXPECT_EQ(position, 60 * kSecond);
    EXPECT_EQ(LastGotoPosition(), 60 * kSecond);
    EXPECT_EQ(LastGotoText(), "00:01:00:00");
    // Relative display: the shown value stays, the located one moves.
    settings.relativeDisplay = true;
    settings.relativeOffset = 30 * kSecond;
    ASSERT_TRUE(AcceptGotoText("00:01:00:00", position));
    EXPECT_EQ(position, 30 * kSecond);
    EXPECT_EQ(LastGotoText(), "00:01:00:00");
    // Before the project start: refused, nothing kept.
    position = 7;
    EXPECT_FALSE(AcceptGotoText("00:00:10:00", position));
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(LastGotoText(), "00:01:00:00");
    // Only 11 characters are read.
    settings.relativeDisplay = false;
    ASSERT_TRUE(AcceptGotoText("00:00:01:0012345", position));
    EXPECT_EQ(position, kSecond);
    // Past the end: refused, nothing kept.
    EXPECT_FALSE(AcceptGotoText("99:99:99:99", position));
    EXPECT_EQ(LastGotoPosition(), kSecond);
}

// A typed time names a position only within what the recorder takes
// (0 .. 2^32 - 1 samples) and the labels show (timecode starts again after
// 24 hours); outside it is refused, and the user is told the range.
TEST_F(LocatorLines, TypedTimesOutsideTheRecordersRangeAreRefused)
{
    settings.frameRateCode = 2;
    const struct {
        const char* text;
        bool taken;
        uint32_t position;
    } cases[] = {
        {"00:00:00:00", true, 0},
        {"00:00:10:00", true, 10 * kSecond},
        {"23:59:59:24", true, 86399u * kSecond + 24 * 1920},
        {"24:00:00:00", false, 0},
        {"24:51:18:12", false, 0},  // still below 2^32 samples, but shown as 00:51:18:12
        {"99:99:99:99", false, 0},
    };
    for (const auto& c : cases) {
        uint32_t position = 12345;
        EXPECT_EQ(TypedPosition(c.text, position), c.taken) << c.text;
        EXPECT_EQ(position, c.taken ? c.position : 12345u) << c.text;
    }
    EXPECT_EQ(OutOfRangeText("99:99:99:99"),
              "99:99:99:99 is out of range.\n\nPositions run from 00:00:00:00 to 23:59:59:24.");
    // Bar.beat.clock has no 24 hours: the end is the recorder's, 2^32 - 1.
    settings.barsDisplay = true;
    settings.tempoMap = ExampleTempoMap();
    uint32_t far = 0;
    EXPECT_TRUE(TypedPosition(ShownTime(30u * 3600 * kSecond), far));
    EXPECT_EQ(ShownTime(far), ShownTime(30u * 3600 * kSecond));
    settings.barsDisplay = false;
    // Relative display: before the offset is before the start.
    settings.relativeDisplay = true;
    settings.relativeOffset = 30 * kSecond;
    uint32_t position = 0;
    EXPECT_FALSE(TypedPosition("00:00:29:24", position));
    EXPECT_TRUE(TypedPosition("00:00:30:00", position));
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(OutOfRangeText("00:00:10:00").substr(0, 60),
              "00:00:10:00 is out of range.\n\nPositions run from 00:00:30:00");
}

// What a dialog shows, typed back, lands on the position that showed it:
// at the first sample of every frame around a spread of positions, in each
// display form.
TEST_F(LocatorLines, ATimeTypedAsShownLocatesToThePositionThatShowedIt)
{
    struct Form {
        uint8_t frameRateCode;
        bool bars;
        bool relative;
    };
    // 25, 25 relative, 24, 30, bars, 29.97 drop-frame, 30 drop-frame relative.
    const Form forms[] = {{2, false, false}, {2, false, true},  {1, false, false}, {5, false, false},
                          {2, true, false},  {4, false, false}, {6, false, true}};
    for (const Form& form : forms) {
        settings.frameRateCode = form.frameRateCode;
        settings.barsDisplay = form.bars;
        settings.tempoMap = ExampleTempoMap();
        settings.relativeDisplay = form.relative;
        // The extra 17 samples put the offset off the frame grid, so the shown frames do not begin
        // at whole multiples of a frame's length.
        settings.relativeOffset = form.relative ? 3 * kSecond + 17 : 0;
        // The starts reach from zero to ten hours; the odd 1234 and 77 samples keep the later two
        // from falling on a full second.
        for (uint32_t start : {0u, kSecond, 3599u * kSecond + 1234u, 36000u * kSecond + 77u}) {
            // The 21 steps end at 1940 samples, a little more than one frame of 1920 at 25 a
            // second, so at that rate positions in at least two frames are tried.
            for (uint32_t step = 0; step < 2000; step += 97) {
                const uint32_t position = start + step;
                // Before the first beat there are no bars of their own: all
                // of it shows as the first bar's start.
                if (form.bars && position < settings.tempoMap.firstBeat)
                    continue;
                // A shown time drops what lies within the frame: at 25 frames a second without an
                // offset, position 97 shows as 00:00:00:00, which reads back as 0. The result may
                // therefore be earlier than the position but has to show the same text.
                const std::string shown = ShownTime(position);
                const uint32_t typed = PositionOfShown(shown);
                SCOPED_TRACE(shown);
                EXPECT_LE(typed, position) << "a typed time never lands after the position it was read from";
                EXPECT_EQ(ShownTime(typed), shown);
                EXPECT_EQ(PositionOfShown(ShownTime(typed)), typed) << "a frame's first sample is a fixed point";
            }
        }
    }
}

// A name too wide for its column is cut to fit, ending in "...", so the
// position keeps its column; the label and the position are never touched.
TEST_F(LocatorLines, ANameTooWideForItsColumnIsCutWithAnEllipsis)
{
    // One unit a character, three for a W.
    const auto width = [](std::string_view text) {
        int n = 0;
        for (char c : text)
            n += c == 'W' ? 3 : 1;
        return n;
    };
    const struct {
        const char* line;
        int nameWidth;
        const char* shown;
    } cases[] = {
        {"00\tIntro\t00:00:02:00", 10, "00\tIntro\t00:00:02:00"},
        {"00\tExactlyTen\t00:00:02:00", 10, "00\tExactlyTen\t00:00:02:00"},
        {"00\tElevenChars\t00:00:02:00", 10, "00\tElevenC...\t00:00:02:00"},
        {"05\tWWWW\t00:01:00:00", 10, "05\tWW...\t00:01:00:00"},
        {"05\tAb  cdefghijkl\t00:01:00:00", 7, "05\tAb...\t00:01:00:00"},  // no blank before the dots
        {"05\tLong name\t00:01:00:00", 2, "05\t...\t00:01:00:00"},
        {"12\t\t00:00:30:00", 0, "12\t\t00:00:30:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListedLine(c.line, c.nameWidth, width), c.shown) << c.line;
}

}  // namespace
