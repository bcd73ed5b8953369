// The simulator's control lines: what each changes, and that a bad line is
// answered with an error and changes nothing.

#include "sim_control.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Runs one line for the tests that do not look at the quit flag, which is dropped here. Tests that
// check the flag call RunControlLine themselves.
std::string Line(sim::ARecorder& recorder, const std::string& line)
{
    bool quit = false;
    return sim::RunControlLine(recorder, line, quit);
}

TEST(SimControl, LinesChangeTheRecorder)
{
    sim::ARecorder recorder;
    EXPECT_EQ(Line(recorder, "ping"), "ok");
    // The fields are version, revision, status and accepted, and both decimal and 0x numbers are
    // read.
    EXPECT_EQ(Line(recorder, "handshake 3 0x1 7 0"), "ok");
    EXPECT_EQ(Line(recorder, "status 0xDEADBEEF"), "ok");
    // Blanks before the command are skipped, one space after it is the separator and the carriage
    // return is dropped. The other spaces belong to the text, so one stays in front and two at the
    // end.
    EXPECT_EQ(Line(recorder, "  version  Quill24 O/S 1.21.00  \r"), "ok");
    const sim::AState s = recorder.State();
    EXPECT_EQ(s.handshake.version, 3);
    EXPECT_EQ(s.handshake.revision, 1);
    EXPECT_EQ(s.handshake.status, 7);
    EXPECT_FALSE(s.handshake.accepted);
    EXPECT_EQ(s.statusWord, 0xDEADBEEFu);
    EXPECT_EQ(s.versionText, " Quill24 O/S 1.21.00  ") << "the text is the rest of the line";
    // A version line without text is accepted and clears the version. Fifty characters are still
    // taken below; the table of bad lines tries 51.
    EXPECT_EQ(Line(recorder, "version"), "ok");
    EXPECT_EQ(recorder.State().versionText, "");
    EXPECT_EQ(Line(recorder, "version " + std::string(50, 'v')), "ok");

    EXPECT_EQ(Line(recorder, "state"),
              "ok connected=0 remote=0 ready=0 modeflags=0x0 timeout=0 status=0xDEADBEEF handshake=3,1,7,0 faults=0 "
              "version=\"" +
                  std::string(50, 'v') + "\"");
}

// Pending faults add up over the kinds: magic without a count is armed once, delay three times and
// oversize twice, which makes 6. The 250 is the delay's value and does not count. One clear drops
// them all.
TEST(SimControl, FaultsAreArmedAndCleared)
{
    sim::ARecorder recorder;
    EXPECT_EQ(Line(recorder, "fault magic"), "ok");
    EXPECT_EQ(Line(recorder, "fault delay 3 250"), "ok");
    EXPECT_EQ(Line(recorder, "fault oversize 2"), "ok");
    EXPECT_EQ(recorder.PendingFaults(), 6u);
    EXPECT_EQ(Line(recorder, "fault clear"), "ok");
    EXPECT_EQ(recorder.PendingFaults(), 0u);
}

TEST(SimControl, TheLogIsReadAsOneLine)
{
    sim::ARecorder recorder;
    EXPECT_EQ(Line(recorder, "log"), "ok 0");
    const uint8_t timeout[20] = {0xA5, 0, 0x7C, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x27, 0, 0};
    sim::AReplyPlan plan;
    // Answer logs the message as entry 1 and Note adds entry 2. Reading the log adds no entry of
    // its own.
    recorder.Answer(timeout, sizeof timeout, {20}, plan);
    recorder.Note("closed");
    const std::string log = Line(recorder, "log");
    // The times after t= are not known beforehand, so the line is checked in pieces around them.
    // The piece at the end is seven characters, a space and "closed".
    EXPECT_EQ(log.rfind("ok 2 | #1 t=", 0), 0u) << log;
    EXPECT_NE(log.find(" 0x7C SetTimeout milliseconds=10000 | #2 t="), std::string::npos) << log;
    EXPECT_EQ(log.substr(log.size() - 7), " closed") << log;
    // A count asks for the newest entries, and they keep their numbers: the single entry returned
    // is still #2.
    EXPECT_EQ(Line(recorder, "log 1").rfind("ok 1 | #2 ", 0), 0u);
    EXPECT_EQ(Line(recorder, "log clear"), "ok");
    EXPECT_EQ(Line(recorder, "log"), "ok 0");
}

TEST(SimControl, QuitIsAnsweredAndReported)
{
    sim::ARecorder recorder;
    bool quit = false;
    EXPECT_EQ(sim::RunControlLine(recorder, "quit", quit), "ok bye");
    EXPECT_TRUE(quit);
    // The flag is written on a refused line too: the true left by the quit before becomes false.
    EXPECT_EQ(sim::RunControlLine(recorder, "quit now", quit).rfind("error", 0), 0u);
    EXPECT_FALSE(quit);
}

// The text in says must appear in the answer, so a line has to fail for the reason meant and not
// just fail. The line is a std::string because some cases hold a NUL or bytes that are not text.
struct BadLine {
    const char* name;
    std::string line;
    const char* says;
};

// GoogleTest finds this overload through the namespace of BadLine, so it has to stay beside the
// type. It prints the name in place of the raw contents of the case.
void PrintTo(const BadLine& c, std::ostream* os)
{
    *os << c.name;
}

class SimControlError : public ::testing::TestWithParam<BadLine> {};

TEST_P(SimControlError, IsAnsweredWithAnErrorAndChangesNothing)
{
    sim::ARecorder recorder;
    const sim::AState before = recorder.State();
    // Starts as true so that the check below shows the flag being set to false, not merely left
    // alone.
    bool quit = true;
    const std::string answer = sim::RunControlLine(recorder, GetParam().line, quit);
    EXPECT_EQ(answer.rfind("error ", 0), 0u) << answer;
    EXPECT_NE(answer.find(GetParam().says), std::string::npos) << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    EXPECT_FALSE(quit);
    const sim::AState after = recorder.State();
    EXPECT_EQ(after.handshake.version, before.handshake.version);
    EXPECT_EQ(after.handshake.accepted, before.handshake.accepted);
    EXPECT_EQ(after.statusWord, before.statusWord);
    EXPECT_EQ(after.versionText, before.versionText);
    EXPECT_EQ(recorder.PendingFaults(), 0u);
}

// Many cases sit just past a limit: 256 for the version, 0x100000000 for 32 bits, 0x1000000 for
// the armed mask, whose last track is bit 23. The line of 5000 characters meets the limit of 4096
// on the whole line before the version's own limit of 50. The NUL case gives its length, 11,
// because a string built from the literal alone would end at the NUL. The names become part of the
// test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, SimControlError,
    ::testing::Values(BadLine{"empty", "", "empty line"}, BadLine{"blank", "   \r", "empty line"},
                      BadLine{"unknownCommand", "reboot", "unknown command \"reboot\""},
                      BadLine{"handshakeMissingField", "handshake 2 2 0", "handshake takes"},
                      BadLine{"handshakeOutOfRange", "handshake 256 2 0 1", "version must be"},
                      BadLine{"handshakeAcceptedNotABool", "handshake 2 2 0 2", "accepted must be"},
                      BadLine{"handshakeNegative", "handshake -1 2 0 1", "version must be"},
                      BadLine{"statusNotANumber", "status 12abc", "status must be"},
                      BadLine{"statusTooLarge", "status 0x100000000", "status must be"},
                      BadLine{"statusHugeDecimal", "status 99999999999999999999999", "status must be"},
                      BadLine{"statusMissing", "status", "status takes"},
                      BadLine{"versionTooLong", "version " + std::string(51, 'v'), "longer than 50"},
                      BadLine{"versionWithNul", std::string("version a\0b", 11), "NUL"},
                      BadLine{"faultUnknown", "fault meltdown", "unknown fault \"meltdown\""},
                      BadLine{"faultCountZero", "fault magic 0", "at least 1"},
                      BadLine{"faultValueOnMagic", "fault magic 1 5", "magic takes no value"},
                      BadLine{"faultOversizeTooSmall", "fault oversize 1 2048", "oversize value must be"},
                      BadLine{"faultTooManyWords", "fault delay 1 2 3", "fault takes"},
                      BadLine{"faultMissingKind", "fault", "fault takes"},
                      BadLine{"logBadCount", "log many", "count must be"},
                      BadLine{"pingWithArgument", "ping pong", "ping takes nothing"},
                      BadLine{"lineTooLong", "version " + std::string(5000, 'v'), "line longer than 4096"},
                      BadLine{"binary", std::string("\x01\x02\xff", 3), "unknown command"},
                      BadLine{"busyNotABool", "busy 2", "busy must be"},
                      BadLine{"refuseWhat", "refuse everything 1", "refuse takes"},
                      BadLine{"pollresultTooLarge", "pollresult 256", "result must be"},
                      BadLine{"durationTooLong", "duration edit 600001", "milliseconds must be"},
                      BadLine{"transportWithArgument", "transport now", "transport takes nothing"},
                      BadLine{"transportTwoMotions", "transport play stop", "transport takes nothing"},
                      BadLine{"locateMissing", "locate", "locate takes"},
                      BadLine{"locateBeyond32Bits", "locate 0x100000000", "sample must be"},
                      BadLine{"armedBeyondTrack24", "armed 0x1000000", "mask must be"},
                      BadLine{"metersThreeValues", "meters 1 2 3", "meters takes"},
                      BadLine{"projectNameTooLong", "project name " + std::string(65, 'n'), "at most 64"},
                      BadLine{"projectFrameRateZero", "project framerate 0", "project takes"},
                      BadLine{"projectFrameRateTen", "project framerate 10", "project takes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimControl, BehaviourLinesDriveTheRecordersAnswers)
{
    sim::ARecorder recorder;
    EXPECT_EQ(Line(recorder, "busy 1"), "ok");
    EXPECT_EQ(Line(recorder, "refuse edit 1"), "ok");
    EXPECT_EQ(Line(recorder, "refuse undo 1"), "ok");
    EXPECT_EQ(Line(recorder, "refuse function 1"), "ok");
    // The word memory is not one that refuse takes, so this is an error, unlike edit, undo and
    // function.
    EXPECT_EQ(Line(recorder, "refuse memory 1").rfind("error", 0), 0u);
    EXPECT_EQ(Line(recorder, "pollresult 3"), "ok");
    EXPECT_EQ(Line(recorder, "meters 0x400000"), "ok");
    EXPECT_EQ(Line(recorder, "duration undo 250"), "ok");
    const sim::AState s = recorder.State();
    EXPECT_TRUE(s.behaviour.busy);
    EXPECT_TRUE(s.behaviour.refuseEdits);
    EXPECT_TRUE(s.behaviour.refuseUndo);
    EXPECT_TRUE(s.behaviour.refuseFunctions);
    EXPECT_EQ(s.behaviour.pollResult, 3);
    EXPECT_EQ(s.behaviour.fixedMeterLevel, 0x400000u);
    EXPECT_EQ(s.behaviour.undoDurationMs, 250u);
    EXPECT_EQ(Line(recorder, "transport").rfind("ok state=X position=0 speed=0 ", 0), 0u) << Line(recorder, "transport");
}

// The strip's end-to-end tests drive the transport, the armed tracks, the
// meters and the project's settings from the control pipe; each change is
// flagged to the PC as the recorder would flag it.
TEST(SimControl, StripLinesChangeTheRecorderAndFlagIt)
{
    sim::ARecorder recorder;
    // Play runs at 65536, so forward and rewind are eight times as fast, rewind with a minus sign.
    // Stop comes last and leaves the transport stopped for the locate that follows.
    const struct {
        const char* motion;
        char letter;
        int32_t speed;
    } motions[] = {{"play", 'P', 65536}, {"record", 'R', 65536}, {"forward", 'F', 8 * 65536},
                   {"rewind", 'W', -8 * 65536}, {"stop", 'X', 0}};
    for (const auto& m : motions) {
        EXPECT_EQ(Line(recorder, std::string("transport ") + m.motion), "ok");
        EXPECT_EQ(recorder.State().transport.state, m.letter) << m.motion;
        EXPECT_EQ(recorder.State().transport.speed, m.speed) << m.motion;
    }
    // A locate moves the position and leaves the motion as it was.
    EXPECT_EQ(Line(recorder, "locate 480000"), "ok");
    EXPECT_EQ(recorder.State().transport.position, 480000u);
    // Repeats the locate while rewinding, since from a stop it could not be seen whether a locate
    // halts the motion.
    EXPECT_EQ(Line(recorder, "transport rewind"), "ok");
    EXPECT_EQ(Line(recorder, "locate 0x7FFFFFFF"), "ok");
    EXPECT_EQ(recorder.State().transport.state, 'W');
    EXPECT_EQ(recorder.State().transport.speed, -8 * 65536);
    EXPECT_EQ(recorder.State().transport.position, 0x7FFFFFFFu);
    EXPECT_EQ(Line(recorder, "transport stop"), "ok");
    // Cleared so that the flag found after the next line comes from that line. The same is done
    // before the name and the disk lines.
    recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
    EXPECT_EQ(Line(recorder, "armed 0x4"), "ok");
    EXPECT_EQ(recorder.State().project.armed, 4u);
    EXPECT_NE(recorder.State().updateFlags & sim::kFlagTrackState, 0u);

    EXPECT_EQ(Line(recorder, "meters 0x100000 0x7FFFFF"), "ok");
    EXPECT_NE(recorder.State().updateFlags & sim::kFlagMeters, 0u) << "fixed meters are flagged when stopped too";
    uint32_t levels[60], peaks[60];
    sim::ComputeMeters(recorder.State(), levels, peaks);
    EXPECT_EQ(levels[7], 0x100000u);
    EXPECT_EQ(peaks[7], 0x7FFFFFu);
    // A single value replaces both: the peak of 0x7FFFFF set before is gone. Index 59 is the last
    // of the sixty, so the fill is seen to reach the end.
    EXPECT_EQ(Line(recorder, "meters 0x200000"), "ok");
    sim::ComputeMeters(recorder.State(), levels, peaks);
    EXPECT_EQ(peaks[59], 0x200000u) << "without a peak the peak is the level";

    recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
    // Unlike the version text, a project name is put together from words, so the double space
    // becomes one.
    EXPECT_EQ(Line(recorder, "project name Late  Night Mix"), "ok");
    EXPECT_EQ(recorder.State().project.name, "Late Night Mix");
    EXPECT_NE(recorder.State().updateFlags & sim::kFlagSettings, 0u);
    EXPECT_EQ(Line(recorder, "project framerate 5"), "ok");
    EXPECT_EQ(recorder.State().project.frameRateCode, 5);
    recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
    EXPECT_EQ(Line(recorder, "project disk 100000000 60000000"), "ok");
    EXPECT_EQ(recorder.State().project.diskSize, 100000000u);
    EXPECT_EQ(recorder.State().project.freeSpace, 60000000u);
    EXPECT_NE(recorder.State().updateFlags & sim::kFlagDiskSpace, 0u);
}

} // namespace
