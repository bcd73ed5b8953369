// The simulated recorder's project: takes recorded over existing regions,
// the goto command's cues, and the project control lines.

#include "project_commands.h"
#include "link/sim_fixture.h"
#include "edit_effects.h"
#include "project_data.h"
#include "sim_control.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the simulated recorder over the PC link, by text control lines and by direct calls to the
// edit code, then checks the regions and change reports that result. Recorder state is written
// inside Change and read back through State, while the edit tests build a bare state and hand it
// to FinishOperation. The fixture opens the link first and clears the flags and changes
// afterwards, so exact change counts hold only what a test itself caused. In a change, kind 1 adds
// a region, 2 removes one, 3 alters one and 4 clears the list.
struct ProjectSimTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        recorder.Change([](sim::AState& s) {
            s.updateFlags = 0;
            s.data.changes.clear();
        });
    }
};

TEST_F(ProjectSimTest, ATakeOverARegionSplitsItAndIsReportedAsChanges)
{
    recorder.Change([](sim::AState& s) {
        // Fields are track, start, length, source offset and id. The first region covers 1000 to
        // 100000 on track 0, the second 50000 to 51000 on track 1.
        s.data.regions = {{0, 1000, 99000, 500, 1}, {1, 50000, 1000, 0, 2}};
        // Bits 0 and 1 arm tracks 0 and 1, so the one take lands on both.
        s.project.armed = 0x3;
        // With the clock frozen the position is moved by hand, which makes the take exactly 40000
        // to 60000. The locate must come before 'R', and the new position before 'X', because they
        // fix its two ends.
        s.behaviour.frozenClock = true;
        sim::Locate(s, 40000);
        sim::SetMotion(s, 'R', sim::kNormalSpeed);
        s.transport.position = 60000;
        sim::SetMotion(s, 'X', 0);
    });
    const sim::AState s = recorder.State();
    EXPECT_NE(s.updateFlags & sim::kFlagRegions, 0u);
    struct Expected {
        uint8_t kind, track;
        uint32_t start, length, offset;
    };
    // Order matters here: each track reports what happened to its old region before the take
    // itself. The tail begins 59000 after the old start, so its source offset is 500 + 59000 =
    // 59500.
    const Expected expected[] = {
        {3, 0, 1000, 39000, 500},     // the head keeps its place
        {1, 0, 60000, 40000, 59500},  // the tail, with its source offset
        {1, 0, 40000, 20000, 0},      // the take
        {2, 1, 50000, 1000, 0},       // inside the take: removed
        {1, 1, 40000, 20000, 0},
    };
    // Stops the test on a wrong count, since the loop indexes both lists together.
    ASSERT_EQ(s.data.changes.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const sim::ARegionChangeData& c = s.data.changes[i];
        EXPECT_EQ(c.kind, expected[i].kind) << i;
        EXPECT_EQ(c.region.track, expected[i].track) << i;
        EXPECT_EQ(c.region.start, expected[i].start) << i;
        EXPECT_EQ(c.region.length, expected[i].length) << i;
        EXPECT_EQ(c.region.offset, expected[i].offset) << i;
    }
    // Head, tail and take on track 0, and the take alone on track 1.
    EXPECT_EQ(s.data.regions.size(), 4u);
}

TEST_F(ProjectSimTest, GotoTakesPointsAndTheNextAndPreviousCue)
{
    recorder.Change([](sim::AState& s) { s.behaviour.frozenClock = true; });
    const uint32_t second = 48000;
    struct Step {
        uint32_t id, result, position;
    };
    // Each step starts where the previous one left the position. Id 100 goes to the next cue and
    // 101 to the previous one: from 8 s back to 2 s, then result 1, because a cue at the current
    // position does not count as previous. A step with result 1 leaves the position alone, as the
    // unknown id 300 also shows.
    for (const Step step : {Step{100, 0, 2 * second}, Step{100, 0, 8 * second}, Step{101, 0, 2 * second},
                            Step{101, 1, 2 * second}, Step{2, 0, 40 * second}, Step{259, 0, 16 * second},
                            Step{300, 1, 16 * second}}) {
        EXPECT_EQ(GotoLocatePoint(step.id, &link), step.result) << step.id;
        EXPECT_EQ(recorder.State().transport.position, step.position) << step.id;
    }
}

// The recorder reports its two cue points among the others, so a PC that
// locates through the reported points finds them.
TEST_F(ProjectSimTest, TheCuePointsAreReportedBetweenTheEndAndTheMemories)
{
    std::vector<uint32_t> ids;
    ALocatePointRecord record;
    // The call returns the index of the point it found, which may lie beyond the one asked for, so
    // the search resumes at found + 1.
    for (uint32_t next = 0, found = 0; (found = GetLocatePoint(next, record, &link)) != kNoLocatePoint;
         next = found + 1)
        ids.push_back(record.id);
    ASSERT_GE(ids.size(), 6u);
    EXPECT_EQ(std::vector<uint32_t>(ids.begin(), ids.begin() + 6), (std::vector<uint32_t>{1, 2, 5, 6, 100, 101}));
    EXPECT_EQ(ids[6], 256u);
}

TEST(ProjectSimControl, LinesSetTheAnswersAndBoundTheirNumbers)
{
    sim::ARecorder recorder;
    bool quit = false;
    EXPECT_EQ(sim::RunControlLine(recorder, "project short 2 100", quit), "ok");
    EXPECT_EQ(recorder.State().data.behaviour.shortWaves, 2u);
    EXPECT_EQ(recorder.State().data.behaviour.shortPoints, 100u);
    EXPECT_EQ(sim::RunControlLine(recorder, "project names off", quit), "ok");
    EXPECT_TRUE(recorder.State().data.behaviour.namesUnavailable);
    EXPECT_EQ(sim::RunControlLine(recorder, "project refuse 3", quit), "ok");
    EXPECT_EQ(recorder.State().data.behaviour.refuseWaves, 3u);
    recorder.Change([](sim::AState& s) { s.data.regions = {{1, 500, 10, 0, 1}, {1, 100, 20, 0, 2}, {0, 0, 5, 0, 3}}; });
    // Control lines count tracks from 1, so this asks for track 1 of the data. The answer gives
    // start+length sorted by start, not in stored order.
    EXPECT_EQ(sim::RunControlLine(recorder, "project regions 2", quit), "ok 100+20 500+10");
    // A track without regions is no error; the answer is a bare "ok".
    EXPECT_EQ(sim::RunControlLine(recorder, "project regions 24", quit), "ok");
    recorder.Change([](sim::AState& s) { s.data.memories = {{12, {700, ""}}, {3, {96000, "Verse 2"}}}; });
    // Memories come out by ascending number, and an empty name is still quoted.
    EXPECT_EQ(sim::RunControlLine(recorder, "project memories", quit), "ok 3:96000:\"Verse 2\" 12:700:\"\"");
    recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
    EXPECT_EQ(sim::RunControlLine(recorder, "project trackname 24 Lead  Vox 2", quit), "ok");
    // The run of two spaces becomes one, and the name is padded with spaces to 16 characters.
    EXPECT_EQ(recorder.State().data.trackNames[23], "Lead Vox 2      ");
    EXPECT_EQ(recorder.State().updateFlags & sim::kFlagTrackNames, sim::kFlagTrackNames);
    EXPECT_EQ(sim::RunControlLine(recorder, "project trackname 1 " + std::string(16, 'n'), quit), "ok");
    EXPECT_EQ(recorder.State().data.trackNames[0], std::string(16, 'n'));
    recorder.Change([](sim::AState& s) { s.data.waves.resize(3); });
    EXPECT_EQ(sim::RunControlLine(recorder, "project discard", quit), "ok");
    EXPECT_TRUE(recorder.State().data.waves.empty());
    // A dense project: every track anew, all reported with a clearing first.
    EXPECT_EQ(sim::RunControlLine(recorder, "project dense 3 512 768", quit), "ok");
    EXPECT_EQ(sim::RunControlLine(recorder, "project regions 24", quit), "ok 0+512 768+512 1536+512");
    // Three regions on each of 24 tracks give 72; with the clearing in front that makes the 73
    // changes counted below.
    EXPECT_EQ(recorder.State().data.regions.size(), 3u * 24);
    EXPECT_EQ(recorder.State().data.changes.front().kind, 4);
    EXPECT_EQ(recorder.State().data.changes.size(), 1u + 3 * 24);
    EXPECT_EQ(sim::RunControlLine(recorder, "project changes", quit), "ok 73");
    // Several of these sit just past a limit. 89479 s at 48000 samples per second is 4294992000,
    // beyond 32 bits, while 89478 s would still fit. A dense step of 9 is shorter than the region
    // length of 10, so regions would overlap. In the last line the final region would start at
    // 65535 x 100000, again beyond 32 bits.
    for (const char* bad : {"project short 1 257", "project refuse", "project names maybe", "project delay -1",
                            "project regions 0", "project regions 25", "project discard 1", "project memories 1",
                            "project trackname 0 Bass", "project trackname 25 Bass", "project trackname 2",
                            "project trackname 2 Seventeen chars!!", "project large 0 60", "project large 10 0",
                            "project large 1000001 60", "project large 24 89479", "project large 24",
                            "project dense 0 1 1", "project dense 65537 1 1", "project dense 2 0 1",
                            "project dense 2 10 9", "project dense 2 10", "project dense 65536 10 100000"})
        EXPECT_EQ(sim::RunControlLine(recorder, bad, quit).rfind("error", 0), 0u) << bad;
}

TEST(ProjectSimControl, ALargeProjectDealsItsRegionsToTheTracksEndToEndAndReportsThemAnew)
{
    sim::ARecorder recorder;
    bool quit = false;
    // Emptied first so that the 51 changes expected below come from this command alone.
    recorder.Change([](sim::AState& s) { s.data.changes.clear(); });
    ASSERT_EQ(sim::RunControlLine(recorder, "project large 50 10", quit), "ok");
    const sim::AState s = recorder.State();
    ASSERT_EQ(s.data.regions.size(), 50u);
    // 50 over 24 tracks: tracks 1 and 2 hold three, the others two, each
    // within the track's ten seconds and in order.
    EXPECT_EQ(sim::RunControlLine(recorder, "project regions 1", quit), "ok 0+144000 160000+144000 320000+144000");
    // Ten seconds are 480000 samples. Two regions get slots of 240000 and three get 160000, and
    // each region fills nine tenths of its slot: 216000 or 144000.
    EXPECT_EQ(sim::RunControlLine(recorder, "project regions 24", quit), "ok 0+216000 240000+216000");
    // A clear, then every region.
    ASSERT_EQ(s.data.changes.size(), 51u);
    EXPECT_EQ(s.data.changes.front().kind, 4);
    EXPECT_NE(s.updateFlags & sim::kFlagRegions, 0u);
}

}  // namespace

namespace {

using Spans = std::vector<std::pair<uint32_t, uint32_t>>;

// Reduces a track to sorted start and length pairs, so comparisons do not depend on storage order,
// ids or source offsets.
Spans SpansOf(const sim::AState& s, uint8_t track)
{
    Spans spans;
    for (const sim::ARegionData& r : s.data.regions)
        if (r.track == track)
            spans.emplace_back(r.start, r.length);
    std::sort(spans.begin(), spans.end());
    return spans;
}

// Selects track 0 alone through the mask 0x1. The repeat count keeps its default, and tests that
// need repeats set it afterwards.
sim::ALongOperation Edit(uint8_t action, uint32_t in, uint32_t out, uint32_t position = 0)
{
    sim::ALongOperation op;
    op.edit = true;
    op.action = action;
    op.in = in;
    op.out = out;
    op.position = position;
    op.tracks = 0x1;
    return op;
}

sim::AState TwoTracks()
{
    sim::AState s;
    s.data.regions = {{0, 0, 1000, 0, 1}, {0, 2000, 1000, 0, 2}, {1, 0, 3000, 0, 3}};
    // Follows the highest id used above, so that pieces made by an edit can get ids of their own.
    s.data.nextRegionId = 4;
    return s;
}

TEST(ProjectSimEdits, ChangeTheRegionsOfTheSelectedTracksOnly)
{
    struct Case {
        const char* label;
        sim::ALongOperation op;
        Spans track0;
    };
    // The range 500 to 2500 takes the second half of the first region and the first half of the
    // second. Cut also closes the gap, so the rest at 2500 moves to 500. Action 6 puts the in
    // point at 10000, a shift of 9500; action 5 puts the out point there, a shift of 7500, so 500
    // lands at 8000.
    const Case cases[] = {
        {"copy", Edit(0, 500, 2500), {{0, 1000}, {2000, 1000}}},
        {"erase", Edit(2, 500, 2500), {{0, 500}, {2500, 500}}},
        {"cut", Edit(1, 500, 2500), {{0, 500}, {500, 500}}},
        {"move in to now", Edit(6, 500, 2500, 10000), {{0, 500}, {2500, 500}, {10000, 500}, {11500, 500}}},
        {"move out to now", Edit(5, 500, 2500, 10000), {{0, 500}, {2500, 500}, {8000, 500}, {9500, 500}}},
    };
    for (const Case& c : cases) {
        sim::AState s = TwoTracks();
        sim::FinishOperation(s, c.op);
        EXPECT_EQ(SpansOf(s, 0), c.track0) << c.label;
        EXPECT_EQ(SpansOf(s, 1), (Spans{{0, 3000}})) << c.label;
        // Copy must report no change at all, and every other action here must report some.
        EXPECT_EQ(s.data.changes.empty(), c.op.action == 0) << c.label;
    }
}

TEST(ProjectSimEdits, InsertPutsTheClipboardInAtThePositionAndMovesTheRestLater)
{
    sim::AState s = TwoTracks();
    sim::FinishOperation(s, Edit(0, 0, 1000));  // copy A
    // Twice at 2500, inside B: B splits there and its second half moves on
    // by two clipboard lengths.
    sim::ALongOperation insert = Edit(3, 10, 20, 2500);
    insert.count = 2;
    sim::FinishOperation(s, insert);
    // The clipboard length of 1000 comes from the copy, not from the insert's own 10 to 20. Two
    // copies fill 2500 to 4500, and the second half of B moves from 2500 to 4500.
    EXPECT_EQ(SpansOf(s, 0), (Spans{{0, 1000}, {2000, 500}, {2500, 1000}, {3500, 1000}, {4500, 500}}));
    EXPECT_EQ(SpansOf(s, 1), (Spans{{0, 3000}})) << "a track not selected";
}

TEST(ProjectSimEdits, PasteRepeatsTheClipboardAndUndoRedoGoBackAndForth)
{
    sim::AState s = TwoTracks();
    sim::FinishOperation(s, Edit(0, 0, 1000));  // copy A
    sim::ALongOperation paste = Edit(4, 0, 1, 5000);
    paste.count = 2;
    sim::FinishOperation(s, paste);
    const Spans pasted{{0, 1000}, {2000, 1000}, {5000, 1000}, {6000, 1000}};
    EXPECT_EQ(SpansOf(s, 0), pasted);

    // Undo and redo carry only an action number; their edit flag stays at its default.
    sim::ALongOperation undo;
    undo.action = 15;
    sim::ALongOperation redo;
    redo.action = 16;
    // Cleared so that the first change found below is the one undo reported, not one left from the
    // paste.
    s.data.changes.clear();
    sim::FinishOperation(s, undo);
    // A single undo removes both repeats, since the whole paste counts as one step.
    EXPECT_EQ(SpansOf(s, 0), (Spans{{0, 1000}, {2000, 1000}}));
    ASSERT_FALSE(s.data.changes.empty());
    EXPECT_EQ(s.data.changes.front().kind, 4) << "the PC is told the whole list again";
    sim::FinishOperation(s, redo);
    EXPECT_EQ(SpansOf(s, 0), pasted);
    sim::FinishOperation(s, redo);
    EXPECT_EQ(SpansOf(s, 0), pasted) << "nothing more to redo";
}

}  // namespace
