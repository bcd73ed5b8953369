// The simulated recorder's transport and buttons, driven through the
// program's own commands over the in-process link.

#include "function_commands.h"
#include "poll_commands.h"
#include "link/sim_fixture.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

// One function and what it must leave behind. The check is a plain function pointer, so the
// lambdas in the table cannot capture anything and see only the state passed to them.
struct FunctionCase {
    const char* label;
    uint32_t number;
    uint32_t argument;
    uint32_t flags;  // update flags the recorder raises
    void (*check)(const sim::AState&);
};

void PrintTo(const FunctionCase& c, std::ostream* os)
{
    *os << c.label;
}

// The fixture supplies the link and the recorder. Only the parameter interface is added, because
// TestWithParam would bring in a second ::testing::Test base.
class SimFunctions : public SimLinkTest, public ::testing::WithParamInterface<FunctionCase> {};

TEST_P(SimFunctions, ChangeTheRecorderAndRaiseTheirFlag)
{
    ASSERT_TRUE(link.Open());
    // Gives each case the same start: a position for "inHere" to pick up, a clock that does not
    // move it during play, and no update flags, so that the flags can be compared exactly
    // afterwards.
    recorder.Change([](sim::AState& s) {
        s.transport.position = 4800;
        s.behaviour.frozenClock = true;
        s.updateFlags = 0;
    });
    AFunctionRecord f;
    // The code sent is one above the function's number, so "stop", number 0, goes out as 1.
    f.code = static_cast<uint16_t>(GetParam().number + 1);
    f.argument = GetParam().argument;
    EXPECT_EQ(RemoteFunction(f, &link), 0);
    // Reads the flags straight from the recorder, since a status poll would hand them over and
    // clear them.
    const sim::AState s = recorder.State();
    EXPECT_EQ(s.updateFlags, GetParam().flags);
    GetParam().check(s);
}

// Setting changes raise 0x08 and track changes 0x20, while transport moves raise nothing.
// "selectRange" takes a bit mask, but "selectTrack" and "armTrack" take a track index from 0:
// track 3 becomes 1 << 3, or 0x8. Index 24 is one past the last track and is ignored without a
// flag. "speaker" on track 0 clears bit 0 of the 24 active tracks, leaving 0x00FFFFFE.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimFunctions,
    ::testing::Values(
        FunctionCase{"stop", 0, 0, 0, [](const sim::AState& s) { EXPECT_EQ(s.transport.state, 'X'); }},
        FunctionCase{"play", 1, 0, 0,
                     [](const sim::AState& s) {
                         EXPECT_EQ(s.transport.state, 'P');
                         EXPECT_EQ(s.transport.speed, sim::kNormalSpeed);
                     }},
        FunctionCase{"record", 2, 1, 0, [](const sim::AState& s) { EXPECT_EQ(s.transport.state, 'R'); }},
        FunctionCase{"fastForward", 3, 0, 0, [](const sim::AState& s) { EXPECT_EQ(s.transport.state, 'F'); }},
        FunctionCase{"rewind", 4, 0, 0, [](const sim::AState& s) { EXPECT_LT(s.transport.speed, 0); }},
        FunctionCase{"inHere", 12, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.inPoint, 4800u); }},
        FunctionCase{"outAt", 20, 96000, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.outPoint, 96000u); }},
        FunctionCase{"preroll", 16, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.options, 0x20); }},
        FunctionCase{"cycle", 17, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.options, 0x10); }},
        FunctionCase{"locate", 18, 777, 0, [](const sim::AState& s) { EXPECT_EQ(s.transport.position, 777u); }},
        FunctionCase{"bars", 21, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.options, 0x08); }},
        FunctionCase{"relative", 22, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.options, 0x04); }},
        FunctionCase{"extTimecode", 23, 0, 0x08, [](const sim::AState& s) { EXPECT_EQ(s.project.options, 0x01); }},
        FunctionCase{"selectRange", 25, 0x5, 0x20, [](const sim::AState& s) { EXPECT_EQ(s.project.selected, 0x5u); }},
        FunctionCase{"selectTrack", 28, 3, 0x20, [](const sim::AState& s) { EXPECT_EQ(s.project.selected, 0x8u); }},
        FunctionCase{"armTrack", 30, 2, 0x20, [](const sim::AState& s) { EXPECT_EQ(s.project.armed, 0x4u); }},
        FunctionCase{"armPastTheTracks", 30, 24, 0, [](const sim::AState& s) { EXPECT_EQ(s.project.armed, 0u); }},
        FunctionCase{"speaker", 31, 0, 0x20,
                     [](const sim::AState& s) { EXPECT_EQ(s.project.active, 0x00FFFFFEu); }},
        FunctionCase{"autoRecord", 33, 0, 0, [](const sim::AState& s) { EXPECT_TRUE(s.transport.autoRecordArmed); }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(SimLinkTest, PlayingMovesThePositionOnTheClock)
{
    ASSERT_TRUE(link.Open());
    AFunctionRecord play;
    play.code = 2;
    RemoteFunction(play, &link);
    // sleep_for waits at least this long, which is what makes the lower bound below dependable;
    // only the upper one needs slack.
    std::this_thread::sleep_for(60ms);
    StatusRecord status;
    ASSERT_EQ(PollState(status, &link), 0);
    // 60 ms at 48 kHz is 2880 samples; the bound only says it moves and
    // does not run away.
    EXPECT_GE(status.position, 2880u);
    // Five seconds' worth, 240000 samples, so a heavily delayed poll still passes.
    EXPECT_LT(status.position, 48000u * 5);
    EXPECT_NE(status.updateFlags & sim::kFlagMeters, 0u) << "the meters move while playing";
    AMeterRecord meters;
    GetMeters(meters, &link);
    EXPECT_GT(meters.levels[12], 0u);
}

TEST_F(SimLinkTest, RecordingEatsDiskSpaceOfTheArmedTracks)
{
    ASSERT_TRUE(link.Open());
    // Arms tracks 0 and 1 directly in the state. This comes before the first disk space reading,
    // so that the two readings differ only by the recording in between.
    recorder.Change([](sim::AState& s) { s.project.armed = 0b11; });
    ADiskSpaceRecord before;
    GetDiskSpace(before, &link);
    AFunctionRecord record;
    record.code = 3;
    record.argument = 1;
    RemoteFunction(record, &link);
    std::this_thread::sleep_for(50ms);
    ADiskSpaceRecord after;
    GetDiskSpace(after, &link);
    EXPECT_LT(after.freeSpace, before.freeSpace);
    // Only the free space may shrink; the size of the disk must stay the same.
    EXPECT_EQ(after.diskSize, before.diskSize);
    StatusRecord status;
    PollState(status, &link);
    EXPECT_EQ(status.transportState, 'R');
    // The recorder must also announce the change in its status, not just answer with a smaller
    // number when asked.
    EXPECT_NE(status.updateFlags & sim::kFlagDiskSpace, 0u);
}

TEST_F(SimLinkTest, AnUnknownFunctionIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(link.Open());
    AFunctionRecord f;
    // Number 24 is a gap in the table above, between "extTimecode" and "selectRange".
    f.code = 25;  // number 24
    EXPECT_EQ(RemoteFunction(f, &link), 1);
    // Code 2 is "play" in the default class, so this refusal can only come from the class. Had it
    // been carried out, the state below would be 'P' rather than 'X'.
    f.functionClass = 3;
    f.code = 2;
    EXPECT_EQ(RemoteFunction(f, &link), 1);
    EXPECT_EQ(recorder.State().transport.state, 'X');
}

}  // namespace
