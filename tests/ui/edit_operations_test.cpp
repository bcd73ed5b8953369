// Edits, undo and redo against the in-process recorder: what reaches the
// recorder, how a job is followed to its end, and the refusals.

#include "edit_operations.h"

#include "engine.h"
#include "link/sim_fixture.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Runs the operations against the simulated recorder that SimLinkTest brings. SetUp opens the link
// and selects 48000 to 96000 on tracks 1 and 3 (bits 0 and 2), so every test starts from the same
// parameters.
struct EditOperationsTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        recorder.Change([](sim::AState& s) {
            // Half of the 300 ms limits given to operations, so an ordinary job ends well before
            // it counts as stuck.
            s.behaviour.editDurationMs = 150;
            s.behaviour.undoDurationMs = 150;
        });
        engine.State().SetInPoint(48000);
        engine.State().SetOutPoint(96000);
        engine.State().SetSelectedTracks(0x0F000005);  // bits above track 24 are no tracks
        // Drops what opening the link sent; the tests count the requests from here on.
        TakeRequests();
    }
    // Polls the edit like the dialog does until it ends; the answers seen.
    std::vector<uint8_t> FollowEdit()
    {
        std::vector<uint8_t> answers;
        // The cap of 1000 answers ends the loop even if the edit never does; with 20 ms sleeps
        // that is 20 seconds or more.
        while (operations.EditRunning() && answers.size() < 1000) {
            std::this_thread::sleep_for(20ms);
            answers.push_back(operations.EditProgress());
        }
        return answers;
    }

    AEngine engine{link, 16};
    AEditOperations operations{engine, 300ms, 300ms};
};

}  // namespace

TEST_F(EditOperationsTest, AnEditSendsTheSelectionAndRunsToCompletion)
{
    TraceCapture trace;
    const AEditParams params = operations.CurrentParams(3, 2);
    EXPECT_EQ(params.in, 48000u);
    EXPECT_EQ(params.out, 96000u);
    EXPECT_EQ(params.tracks, 0x5u);
    ASSERT_EQ(operations.PerformEdit(kEditInsert, params), kLongOperationRunning);
    EXPECT_TRUE(trace.Contains("Edit Insert operation returned 2\n"));
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].name, "EditStart");
    // Count 3 and automation 2 are the two arguments of CurrentParams above; tracks=0x5 shows that
    // bits 24 to 27 of the selection were dropped before sending.
    EXPECT_NE(requests[0].fields.find("operation=3 in=48000 out=96000 position=0 tracks=0x5 count=3 automation=2 flag=1"),
              std::string::npos)
        << requests[0].fields;

    const std::vector<uint8_t> answers = FollowEdit();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(EditOutcomeOf(answers.back()), AEditOutcome::Done);
    for (size_t i = 0; i + 1 < answers.size(); ++i)
        EXPECT_LT(answers[i], 100u) << "only the last answer ends the job";
    EXPECT_FALSE(operations.EditRunning());
}

TEST_F(EditOperationsTest, ASecondEditWhileOneRunsIsRefusedWithoutReachingTheRecorder)
{
    ASSERT_EQ(operations.PerformEdit(kEditCopy, operations.CurrentParams(1, 0)), kLongOperationRunning);
    // Takes the first edit's own request away, so that an empty list below proves the second one
    // sent nothing.
    TakeRequests();
    EXPECT_EQ(operations.PerformEdit(kEditCut, operations.CurrentParams(1, 0)), kEditAlreadyRunning);
    EXPECT_TRUE(TakeRequests().empty());
    // The first edit has to be polled to its end here, or the next PerformEdit would get
    // kEditAlreadyRunning as well.
    FollowEdit();
    EXPECT_EQ(operations.PerformEdit(kEditCut, operations.CurrentParams(1, 0)), kLongOperationRunning)
        << "the next edit after the first ended";
}

TEST_F(EditOperationsTest, RefusedEditsEndAtOnce)
{
    recorder.Change([](sim::AState& s) { s.behaviour.refuseEdits = true; });
    const uint8_t status = operations.PerformEdit(kEditErase, operations.CurrentParams(1, 0));
    EXPECT_NE(status, kLongOperationDone);
    EXPECT_NE(status, kLongOperationRunning);
    EXPECT_FALSE(operations.EditRunning());
}

TEST_F(EditOperationsTest, ProgressThatStandsStillEndsAsFailed)
{
    // About 28 hours, so the progress does not reach the end while the test runs and the stall
    // limit decides.
    recorder.Change([](sim::AState& s) { s.behaviour.editDurationMs = 100000000; });
    ASSERT_EQ(operations.PerformEdit(kEditCopy, operations.CurrentParams(1, 0)), kLongOperationRunning);
    const std::vector<uint8_t> answers = FollowEdit();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), kEditProgressFailed);
    // 300 ms at 20 ms a poll makes about 15 answers; the bound of 10 leaves room for sleeps that
    // run longer.
    EXPECT_GE(answers.size(), 10u) << "given up only after the stall limit";
    EXPECT_FALSE(operations.EditRunning());
}

TEST_F(EditOperationsTest, UndoAndRedoStartAndArePolledUntilFinished)
{
    // Both rounds use the same operations object, so the redo also shows that a finished undo
    // leaves the way free.
    for (bool redo : {false, true}) {
        SCOPED_TRACE(redo);
        TakeRequests();
        ASSERT_EQ(redo ? operations.StartRedo() : operations.StartUndo(), kLongOperationRunning);
        const auto requests = TakeRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].name, "StartFunction");
        EXPECT_NE(requests[0].fields.find(redo ? "code=16 argument=0" : "code=15 argument=0"), std::string::npos);
        int polls = 0;
        while (operations.UndoProgress() != kUndoFinished && polls < 500) {
            ++polls;
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_LT(polls, 500);
        EXPECT_FALSE(operations.UndoRunning());
        EXPECT_FALSE(operations.UndoOverdue());
    }
}

TEST_F(EditOperationsTest, ARefusedUndoIsNotPolledAndAStuckOneIsGivenUp)
{
    recorder.Change([](sim::AState& s) { s.behaviour.refuseUndo = true; });
    const uint8_t refused = operations.StartUndo();
    EXPECT_NE(refused, kLongOperationDone);
    EXPECT_NE(refused, kLongOperationRunning);
    EXPECT_FALSE(operations.UndoRunning());

    recorder.Change([](sim::AState& s) {
        s.behaviour.refuseUndo = false;
        s.behaviour.undoDurationMs = 100000000;
    });
    ASSERT_EQ(operations.StartRedo(), kLongOperationRunning);
    EXPECT_FALSE(operations.UndoOverdue());
    // 50 ms past the 300 ms limit. The poll that follows still does not say finished, yet
    // afterwards the job is overdue and no longer running, which is how a caller tells giving up
    // from success.
    std::this_thread::sleep_for(350ms);
    EXPECT_NE(operations.UndoProgress(), kUndoFinished);
    EXPECT_TRUE(operations.UndoOverdue());
    EXPECT_FALSE(operations.UndoRunning());
}
