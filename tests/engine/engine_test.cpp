#include "engine.h"
#include "engine/engine_fixtures.h"

#include "link/sim_fixture.h"
#include "support/wait_until.h"
#include "host_family.h"
#include "transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Fixture with an open link, no flags raised and an empty request log. A test that calls
// engine.Start() closes the link again first.
struct EngineTest : SimLinkTest {
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests need not check the
        // link again.
        ASSERT_TRUE(link.Open());
        // The recorder flags its whole project once the PC is ready; these
        // tests raise the flags they look at themselves.
        recorder.Change([](sim::AState& s) { s.updateFlags = 0; });
        // Opening the link sends requests of its own; they are dropped here so that a test can
        // expect an empty log or an exact count.
        TakeRequests();
    }
    // Adds to the flags already raised in the simulator. The engine learns of them at its next
    // PollStatus, not here.
    void RaiseFlags(uint32_t flags)
    {
        recorder.Change([&](sim::AState& s) { s.updateFlags |= flags; });
    }
    // As a member of the derived fixture it is built after the base's link and destroyed before
    // it, so the link it refers to outlives it.
    ATestEngine engine{link, 16};
};

TEST_F(EngineTest, FlagsForTheStateThreadAloneWakeNoUpdate)
{
    // 0x202 shares no bit with 0x1EC, the flags that the "all" case below turns into reads. The
    // poll must still hand both bits to its caller.
    RaiseFlags(0x202);
    uint32_t flags = 0;
    ASSERT_TRUE(engine.PollStatus(flags));
    EXPECT_EQ(flags, 0x202u);
    // Drops the poll's own request; otherwise the check for an empty log would fail on it.
    TakeRequests();
    engine.RunOneUpdateCycle();
    EXPECT_TRUE(TakeOpcodes().empty()) << "nothing was pending";
}

// What the window shows first: after a fresh connection the recorder's
// flags make one update cycle read the whole project.
struct FreshConnection : SimLinkTest {
    // This fixture does not build on EngineTest, whose SetUp clears the flags: here those raised
    // by the connection must survive until the first poll.
    ATestEngine engine{link, 16};
};

TEST_F(FreshConnection, OneUpdateCycleReadsTheWholeProject)
{
    ASSERT_TRUE(link.Open());
    uint32_t flags = 0;
    ASSERT_TRUE(engine.PollStatus(flags));
    engine.RunOneUpdateCycle();
    ARecorderState& state = engine.State();
    EXPECT_EQ(state.ProjectName(), "Demo Session");
    EXPECT_EQ(state.SampleRate(), 48000u);
    EXPECT_EQ(state.BitDepth(), 24u);
    // The low 24 bits are set, one for each active track.
    EXPECT_EQ(state.ActiveTracks(), 0x00FFFFFFu);
    EXPECT_GT(state.DiskSizeBytes(), 0u);
    // The flags are handed over once.
    ASSERT_TRUE(engine.PollStatus(flags));
    // 0x1E0 is 0x100, 0x80, 0x40 and 0x20 together: the project, disk, tracks and tempo flags of
    // the cases below.
    EXPECT_EQ(flags & 0x1E0u, 0u);
}

// One row of the table: the flags to raise and the opcodes the update cycle must then send, in
// exactly this order.
struct FlagCase {
    const char* label;
    uint32_t flags;
    std::vector<uint16_t> opcodes;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in a failure instead of
// the bytes of the struct.
void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << c.label;
}

// Takes its SetUp from EngineTest, so each case starts with no flags but those it raises.
class UpdateFlags : public EngineTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(UpdateFlags, ReadWhatTheyNameInOrder)
{
    RaiseFlags(GetParam().flags);
    uint32_t flags = 0;
    // Without this poll the cycle would have nothing to do: raising a flag in the simulator does
    // not reach the engine by itself.
    ASSERT_TRUE(engine.PollStatus(flags));
    TakeRequests();
    engine.RunOneUpdateCycle();
    // Compares whole lists, so a missing, repeated or misplaced read fails the case.
    EXPECT_EQ(TakeOpcodes(), GetParam().opcodes);
}

// The demo project's locate points: In, Out, start, end, the two cues and
// five memories, then the ask that finds no more.
const std::vector<uint16_t> kLocateReads(12, 0x72);

// Joins two opcode lists. The first is taken by value, so the caller's list stays as it was.
std::vector<uint16_t> Then(std::vector<uint16_t> first, const std::vector<uint16_t>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// "all" raises the six other flags at once: 0x04 + 0x08 + 0x20 + 0x40 + 0x80 + 0x100 = 0x1EC.
// Project, settings and disk each ask for 0x45, yet it is expected once, so shared reads are
// merged. The locate reads come last, after the tempo. The labels become part of the test names,
// so they must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Engine, UpdateFlags,
    ::testing::Values(FlagCase{"project", 0x100, Then({0x43, 0x45}, kLocateReads)}, FlagCase{"settings", 0x08, {0x43, 0x45}},
                      FlagCase{"ack", 0x04, {0x46}}, FlagCase{"disk", 0x80, {0x45}},
                      FlagCase{"tracks", 0x20, {0x49}}, FlagCase{"tempo", 0x40, {0x4C, 0x4D, 0x4D}},
                      FlagCase{"all", 0x1EC, Then({0x46, 0x43, 0x45, 0x49, 0x4C, 0x4D, 0x4D}, kLocateReads)}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(EngineTest, AStatusWithAResultChangesNothing)
{
    // Gives the simulator a motion, a position and a flag that would all show in the model if the
    // reply were used in spite of its result.
    recorder.Change([](sim::AState& s) {
        s.behaviour.pollResult = 1;
        sim::SetMotion(s, 'P', sim::kNormalSpeed);
        s.transport.position = 96000;
        s.updateFlags = 0x08;
    });
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    uint32_t flags = 0;
    EXPECT_FALSE(engine.PollStatus(flags));
    // 'X' is what the model holds before any status has been taken in; a failed restart leaves 0
    // instead.
    EXPECT_EQ(engine.State().TransportState(), 'X');
    EXPECT_EQ(engine.State().Position(), 0u);
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    TakeRequests();
    engine.RunOneUpdateCycle();
    EXPECT_TRUE(TakeOpcodes().empty()) << "no flags were merged";
}

TEST_F(EngineTest, MeterRepliesRaiseTheBitOnlyForANewReading)
{
    recorder.Change([](sim::AState& s) { s.behaviour.fixedMeterLevel = 4000000; });
    // The first call claims the caller's record and reports nothing; the later calls report what
    // changed since the one before.
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    engine.PollMeters();
    // The second poll brings the same level. Both come before the fetch, which must show the meter
    // bit and no other.
    engine.PollMeters();
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), ChangeMask(ChangeMeters));
    engine.PollMeters();
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    int32_t levels[kMeterCount], peaks[kMeterCount];
    engine.ReadMeters(levels, peaks);
    EXPECT_EQ(levels[0], -6) << "4000000 is about -6.4 dB";

    // A reply to another request is no reading: the meters stand.
    Arm(sim::AFaultKind::WrongOpcode);
    engine.PollMeters();
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    engine.ReadMeters(levels, peaks);
    EXPECT_EQ(levels[0], -6);
}

// The levels of a lost session fall at the restart, whether or not the
// window had read them, and the recorder that comes back stopped sends no
// reading of its own.
TEST_F(EngineTest, ARestartSilencesTheMeters)
{
    recorder.Change([](sim::AState& s) { s.behaviour.fixedMeterLevel = 4000000; });
    int32_t levels[kMeterCount], peaks[kMeterCount];
    for (const bool readBefore : {true, false}) {
        SCOPED_TRACE(readBefore ? "read before the loss" : "not read before the loss");
        if (!link.IsOpen()) {
            ASSERT_TRUE(link.Open());
        }
        engine.PollMeters();
        if (readBefore) {
            engine.ReadMeters(levels, peaks);
            ASSERT_EQ(levels[0], -6);
        }
        engine.FetchChanges(~uint64_t{0});
        ASSERT_TRUE(engine.Restart());
        EXPECT_NE(engine.FetchChanges(~uint64_t{0}) & ChangeMask(ChangeMeters), 0u);
        engine.ReadMeters(levels, peaks);
        for (uint32_t i = 0; i < kMeterCount; ++i) {
            EXPECT_EQ(levels[i], -65) << i;
            EXPECT_EQ(peaks[i], -65) << i;
        }
        engine.Stop();
        engine.FetchChanges(~uint64_t{0});
    }
    // Nothing to silence: no change.
    ASSERT_TRUE(engine.Restart());
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}) & ChangeMask(ChangeMeters), 0u);
    engine.Stop();
}

TEST_F(EngineTest, RefusedFunctionNumbersSendNothing)
{
    // Numbers the engine turns down itself: the log must stay empty. 33, just below the refused
    // 34, is sent further down.
    for (uint32_t n : {24u, 34u, 1000u}) {
        EXPECT_EQ(engine.SendControl(n, 0), kRefusedFunction) << n;
    }
    EXPECT_EQ(engine.StartUndoRedo(13, 0), kRefusedFunction);
    EXPECT_TRUE(TakeOpcodes().empty());
    EXPECT_EQ(engine.SendControl(33, 0), 0);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].opcode, 0x70);
    // The code on the wire is the function number plus one: 33 goes out as 34, and the locate's 18
    // as 19.
    EXPECT_EQ(requests[0].fields, "class=4 code=34 argument=0");
}

TEST_F(EngineTest, LocateSendsFunction18WithThePosition)
{
    EXPECT_EQ(engine.LocateTo(123456), 0);
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].fields, "class=4 code=19 argument=123456");
    uint32_t flags;
    engine.PollStatus(flags);
    EXPECT_EQ(engine.State().Position(), 123456u);
}

TEST_F(EngineTest, StartWhileRunningIsRefusedAfterTheTimeout)
{
    // SetUp has opened the link already; it is closed so that Start makes the connection itself.
    link.Close();
    ASSERT_TRUE(engine.Start());
    // Also empties the log, so a version request 0x47 found later could come from the second Start
    // alone.
    const auto opcodes = TakeOpcodes();
    ASSERT_GE(opcodes.size(), 2u);
    EXPECT_NE(std::find(opcodes.begin(), opcodes.end(), 0x47), opcodes.end());
    EXPECT_EQ(engine.RecorderInfo(), "Quill24 O/S 1.21.00 (simulator)");

    // The refused start still sends 0x7C with 20000 milliseconds, but must not go through the
    // version read again.
    EXPECT_FALSE(engine.Start());
    bool sawTimeout = false;
    for (const auto& r : TakeRequests())
        if (r.opcode == 0x7C && r.fields == "milliseconds=20000")
            sawTimeout = true;
        else
            EXPECT_NE(r.opcode, 0x47) << "the version is not read again";
    EXPECT_TRUE(sawTimeout);
    engine.Stop();
    EXPECT_FALSE(engine.IsConnected());
}

TEST_F(EngineTest, PlayShowsInTheModelAtTheNextPoll)
{
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}), 0u);
    ASSERT_EQ(engine.SendControl(1, 0), 0);
    uint32_t flags = 0;
    ASSERT_TRUE(engine.PollStatus(flags));
    EXPECT_EQ(engine.State().TransportState(), 'P');
    EXPECT_DOUBLE_EQ(engine.State().Speed(), 1.0);
    EXPECT_EQ(engine.State().Direction(), 1);
    const uint64_t changes = engine.FetchChanges(~uint64_t{0});
    EXPECT_NE(changes & ChangeMask(ChangeTransportState), 0u);
    EXPECT_NE(changes & ChangeMask(ChangeSpeed), 0u);
    // The mask is checked bit by bit because the poll may report other changes too, but playing
    // must not look like recording.
    EXPECT_EQ(changes & ChangeMask(ChangeRecording), 0u);
}

TEST_F(EngineTest, PlayReachesTheModelWithinTwoPolls)
{
    link.Close();
    ASSERT_TRUE(engine.Start());
    // Has to come before the function is sent, or the changes made by play would have no record to
    // show up in.
    EXPECT_EQ(engine.FetchChanges(~uint64_t{0}) & ChangeMask(ChangeSpeed), 0u);  // claims a record
    TakeRequests();

    ASSERT_EQ(engine.SendControl(1, 0), 0);
    ASSERT_TRUE(WaitUntil([&] { return engine.State().TransportState() == 'P'; }));
    EXPECT_DOUBLE_EQ(engine.State().Speed(), 1.0);
    const uint64_t changes = engine.FetchChanges(~uint64_t{0});
    EXPECT_NE(changes & ChangeMask(ChangeTransportState), 0u);
    EXPECT_NE(changes & ChangeMask(ChangeSpeed), 0u);

    int pollsAfterPlay = 0;
    bool afterPlay = false;
    for (const auto& r : TakeRequests()) {
        // 0x70 carries the function. Status polls, 0x79, are counted from there on, since those
        // before it could not have seen play.
        if (r.opcode == 0x70)
            afterPlay = true;
        else if (afterPlay && r.opcode == 0x79)
            ++pollsAfterPlay;
    }
    EXPECT_GE(pollsAfterPlay, 1);
    // The model changed at the first poll after the function; a few more may
    // have run while this thread looked.
    EXPECT_TRUE(WaitUntil([&] { return engine.State().Position() > 0; }));
    engine.Unsubscribe();
    engine.Stop();
}

TEST_F(EngineTest, AnEditAnsweredRunningIsFollowedToTheEnd)
{
    recorder.Change([](sim::AState& s) { s.behaviour.editDurationMs = 200; });
    AEditRecord record;
    record.inPoint = 48000;
    record.outPoint = 96000;
    record.trackMask = 0b11;
    // With 200 ms to run, the edit cannot be finished in its first reply, so the engine has to
    // keep a handle to ask after.
    ASSERT_EQ(engine.StartEdit(kEditCopy, record, true), kLongOperationRunning);
    EXPECT_NE(engine.EditHandle(), 0u);
    uint8_t progress = 0;
    ASSERT_TRUE(WaitUntil([&] {
        progress = engine.PollEdit();
        return progress >= 100;
    }));
    // The wait also ends on a value above 100, so this tells a finished edit from any other
    // answer.
    EXPECT_EQ(progress, 100);

    recorder.Change([](sim::AState& s) { s.behaviour.refuseEdits = true; });
    const uint32_t before = engine.EditHandle();
    // A refusal comes back as 1, not as kLongOperationRunning, and there is nothing new to follow.
    EXPECT_EQ(engine.StartEdit(kEditCut, record, true), 1);
    EXPECT_EQ(engine.EditHandle(), before) << "a refusal leaves the handle";
}

// A query's reply that does not answer (a reply to another request) is no
// news of the operation: its handle stays, and the next query follows the
// edit or the undo to its end instead of asking after handle 0, which the
// recorder answers as failed.
TEST_F(EngineTest, AQueryReplyThatDoesNotAnswerKeepsFollowingTheOperation)
{
    // Long enough that the operation should still be running when the spoiled query is over and
    // the next one asks again.
    recorder.Change([](sim::AState& s) {
        s.behaviour.editDurationMs = 400;
        s.behaviour.undoDurationMs = 400;
    });
    for (const bool anEdit : {true, false}) {
        SCOPED_TRACE(anEdit ? "edit" : "undo");
        AEditRecord record;
        record.inPoint = 48000;
        record.outPoint = 96000;
        record.trackMask = 0b1;
        ASSERT_EQ(anEdit ? engine.StartEdit(kEditCopy, record, true) : engine.StartUndoRedo(14, 0),
                  kLongOperationRunning);
        const uint32_t handle = anEdit ? engine.EditHandle() : engine.UndoHandle();
        ASSERT_NE(handle, 0u);
        Arm(sim::AFaultKind::WrongOpcode);
        // The answer is dropped on purpose: what counts is the handle afterwards.
        anEdit ? engine.PollEdit() : engine.PollUndoRedo();
        EXPECT_EQ(anEdit ? engine.EditHandle() : engine.UndoHandle(), handle);
        uint8_t answer = 0;
        ASSERT_TRUE(WaitUntil([&] {
            answer = anEdit ? engine.PollEdit() : engine.PollUndoRedo();
            // The two polls answer differently: an edit gives its progress up to 100, an undo
            // gives kLongOperationRunning until it is over and then a result, 1 for done.
            return anEdit ? answer >= 100 : answer != kLongOperationRunning;
        }));
        EXPECT_EQ(answer, anEdit ? 100 : 1) << "the operation was taken for failed";
    }
}

TEST_F(EngineTest, UndoIsStartedAndPolledUntilDone)
{
    recorder.Change([](sim::AState& s) { s.behaviour.undoDurationMs = 100; });
    ASSERT_EQ(engine.StartUndoRedo(14, 0), kLongOperationRunning);
    EXPECT_NE(engine.UndoHandle(), 0u);
    ASSERT_TRUE(WaitUntil([&] { return engine.PollUndoRedo() == 1; }));
    // Once done, the undo's handle goes back to 0, so a later poll has no old operation to ask
    // after.
    EXPECT_EQ(engine.UndoHandle(), 0u);
}

// A lost link is no news of the recorder's: the model keeps the transport
// as it last was (a reconnect within a moment shows nothing), and shows it
// at rest, where it last stood, once a restart finds the recorder away.
TEST_F(EngineTest, ALostLinkHoldsTheModelUntilARestartFails)
{
    link.Close();
    recorder.Change([](sim::AState& s) { sim::SetMotion(s, 'P', sim::kNormalSpeed); });
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(WaitUntil([&] { return engine.State().TransportState() == 'P'; }));
    Arm(sim::AFaultKind::ClosePipes);
    ASSERT_TRUE(WaitUntil([&] { return !engine.IsConnected(); }));
    EXPECT_FALSE(engine.Start()) << "the threads still run";
    engine.Stop();
    uint32_t flags = 0;
    EXPECT_FALSE(engine.PollStatus(flags)) << "a poll on a closed link is no status";
    EXPECT_EQ(engine.State().TransportState(), 'P');
    const uint32_t lastKnown = engine.State().Position();
    EXPECT_NE(lastKnown, 0u);
    EXPECT_DOUBLE_EQ(engine.State().Speed(), 1.0);

    recorder.Change([](sim::AState& s) { s.handshake.accepted = false; });
    EXPECT_FALSE(engine.Restart());
    EXPECT_EQ(engine.State().TransportState(), 0);
    EXPECT_EQ(engine.State().Position(), lastKnown);
    EXPECT_DOUBLE_EQ(engine.State().Speed(), 0.0);
    EXPECT_DOUBLE_EQ(engine.State().Varispeed(), 1.0);
}

// One spoiled status reply during play ends the session, and the model
// shows nothing of it: not the project's start, not a stopped transport.
TEST_F(EngineTest, ASpoiledStatusReplyLeavesTheModelAsItWas)
{
    for (const sim::AFaultKind fault :
         {sim::AFaultKind::Short, sim::AFaultKind::WrongMagic, sim::AFaultKind::WrongOpcode}) {
        SCOPED_TRACE(sim::FaultName(fault));
        // Each fault closes the link, so every round opens it again and sets the motion and
        // position anew.
        ASSERT_TRUE(link.Open());
        recorder.Change([](sim::AState& s) {
            sim::SetMotion(s, 'P', sim::kNormalSpeed);
            s.transport.position = 96000;
        });
        uint32_t flags = 0;
        ASSERT_TRUE(engine.PollStatus(flags));
        const uint32_t position = engine.State().Position();
        // The transport is playing, so the position may have moved past 96000 by the time of the
        // poll. The value read is kept for the comparison after the fault.
        ASSERT_GE(position, 96000u);
        Arm(fault);
        EXPECT_FALSE(engine.PollStatus(flags));
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(engine.State().TransportState(), 'P');
        EXPECT_EQ(engine.State().Position(), position);
        EXPECT_DOUBLE_EQ(engine.State().Speed(), 1.0);
    }
}

TEST_F(EngineTest, ThreadsAndAReaderRunTogether)
{
    link.Close();
    recorder.Change([](sim::AState& s) {
        sim::SetMotion(s, 'P', sim::kNormalSpeed);
        s.updateFlags = 0x1EC;
    });
    engine.SetMeterPollEnabled(true);
    ASSERT_TRUE(engine.Start());
    std::atomic<bool> done{false};
    std::atomic<int> meterReads{0};
    std::thread reader([&] {
        while (!done) {
            const uint64_t changes = engine.FetchChanges(~uint64_t{0});
            if ((changes & ChangeMask(ChangeMeters)) != 0) {
                int32_t levels[kMeterCount], peaks[kMeterCount];
                engine.ReadMeters(levels, peaks);
                ++meterReads;
            }
            ALockGuard guard(engine.State().Lock());
            (void)engine.State().Position();
            (void)engine.State().ProjectName();
            std::this_thread::sleep_for(2ms);
        }
        engine.Unsubscribe();
    });
    for (int i = 0; i < 10; ++i) {
        engine.SendControl(static_cast<uint32_t>(i % 2 == 0 ? 30 : 17), static_cast<uint32_t>(i));
        std::this_thread::sleep_for(30ms);
    }
    EXPECT_TRUE(WaitUntil([&] { return meterReads.load() > 0; }));
    // The name arrives with the update thread's settings read, which a
    // loaded machine may run long after the first meters: the thread runs
    // below normal, a nice value here, and a machine whose every core is
    // busy gives it little time (seen past 30 s beside eight builds).
    EXPECT_TRUE(WaitUntil([&] { return engine.State().ProjectName() == "Demo Session"; }, 90s));
    done = true;
    reader.join();
    engine.Stop();
}

}  // namespace

namespace {

TEST_F(EngineTest, ATempoMapLongerThanAHundredSegmentsIsReadToTheHundredth)
{
    // 250 segments, well past the limit, so that a read without one would show as a count above
    // 100.
    recorder.Change([](sim::AState& s) {
        s.project.tempo.clear();
        for (uint32_t i = 0; i < 250; ++i)
            s.project.tempo.push_back({1 + 96 * i, 48000 * 2 * i, uint16_t(1 + i), 1200, 4, 2});
    });
    // Called directly on the model with the link; no flag, poll or update cycle is needed.
    engine.State().ReadTempoMap(&link);
    int entries = 0;
    for (uint16_t opcode : TakeOpcodes())
        entries += opcode == 0x4D;
    EXPECT_EQ(entries, 100);
    ALockGuard guard(engine.State().Lock());
    EXPECT_EQ(engine.State().TempoMap().count, 100);
    // The last segment kept is the one made with i = 99, whose third field is 1 + 99 = 100.
    EXPECT_EQ(engine.State().TempoMap().segments[99].barStart, 100);
}

}  // namespace

namespace {

TEST_F(EngineTest, StoppingReleasesTheBusyCountsTheUpdateThreadHeld)
{
    link.Close();
    // The simulator stays busy to the end of the test, so the count cannot fall because the
    // recorder became free.
    recorder.Change([](sim::AState& s) { s.behaviour.busy = true; });
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(WaitUntil([&] { return engine.BusyCount() > 0; })) << "the busy bit raises the count";
    engine.Stop();
    // Stop itself has to give back what the update thread had counted, or the engine would look
    // busy with no thread left to lower the count.
    EXPECT_EQ(engine.BusyCount(), 0);
}

}  // namespace

namespace {

// A host-drive service that only counts what the engine's threads ask of it.
struct ACountingService : AHostRequestService {
    std::atomic<int> queued{0};
    std::atomic<int> passes{0};
    bool QueueRequest(const AHostRequest& request) override
    {
        if (request.code != 0)
            ++queued;
        return true;
    }
    bool ServeRequests(AHandle) override
    {
        ++passes;
        return true;
    }
    void CancelRequests() override {}
    void EndSession() override {}
};

// At rest the serving thread sleeps: status replies without a request do
// not wake it, the first one with a request does.
TEST_F(EngineTest, OnlyAStatusReplyWithARequestWakesTheServingThread)
{
    ACountingService service;
    engine.AttachHostRequestService(&service);
    link.Close();
    ASSERT_TRUE(engine.Start());
    int polls = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (uint16_t opcode : TakeOpcodes())
            polls += opcode == 0x79;
        return polls >= 5;
    }));
    EXPECT_EQ(service.passes.load(), 0) << "replies without a request woke a pass";
    recorder.Change([](sim::AState& s) {
        sim::AHostCall call;
        call.code = 2;
        sim::QueueHostCall(s, call);
    });
    EXPECT_TRUE(WaitUntil([&] { return service.passes.load() > 0; }));
    EXPECT_EQ(service.queued.load(), 1);
    engine.Stop();
    engine.AttachHostRequestService(nullptr);
}

}  // namespace
