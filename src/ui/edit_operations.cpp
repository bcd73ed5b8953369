/*
 * Starts edits, undo and redo on the engine and turns its answers into running, done or failed.
 * PerformEdit raises a running flag that EditProgress lowers on an ending answer or a stall. Undo
 * and redo share a second flag, lowered by UndoProgress or UndoOverdue. The two time limits
 * differ: the edit clock restarts whenever the progress value changes, while the undo clock counts
 * from the start of the job.
 */
#include "edit_operations.h"

#include "debug_print.h"
#include "engine.h"
#include "lock.h"

namespace {

constexpr uint32_t kUndoFunction = 14;
constexpr uint32_t kRedoFunction = 15;
// The low 24 bits, one per track; CurrentParams clears the upper eight.
constexpr uint32_t kTrackBits = 0x00FFFFFF;

}  // namespace

AEditOutcome EditOutcomeOf(uint8_t progress)
{
    // 255 also lies above the done mark of 100, so failure has to be tested first.
    if (progress == kEditProgressFailed)
        return AEditOutcome::Failed;
    if (progress >= kEditProgressDone)
        return AEditOutcome::Done;
    return AEditOutcome::Running;
}

AEditParams AEditOperations::CurrentParams(uint32_t count, uint8_t automation)
{
    ARecorderState& state = engine_.State();
    AEditParams params;
    {
        // Held over all four reads, so the edit never mixes an In point from before a change with
        // an Out point from after it.
        ALockGuard guard(state.Lock());
        params.in = state.InPoint();
        params.out = state.OutPoint();
        params.now = state.Position();
        params.tracks = state.SelectedTracks() & kTrackBits;
    }
    params.count = count;
    params.automation = automation;
    return params;
}

uint8_t AEditOperations::PerformEdit(uint8_t code, const AEditParams& params)
{
    if (editRunning_)
        return kEditAlreadyRunning;
    AEditRecord record;
    record.inPoint = params.in;
    record.outPoint = params.out;
    record.position = params.now;
    record.trackMask = params.tracks;
    record.count = params.count;
    record.automation = params.automation;
    // The engine writes the trace of the answer.
    const uint8_t status = engine_.StartEdit(code, record, true);
    // Only the running status blocks the next edit; a job done at once or refused leaves the way
    // free.
    editRunning_ = status == kLongOperationRunning;
    lastProgress_ = 0;
    // The stall clock starts here, so an edit that never gets beyond 0 is also given up.
    lastMove_ = AClock::now();
    return status;
}

uint8_t AEditOperations::EditProgress()
{
    const uint8_t progress = engine_.PollEdit();
    if (EditOutcomeOf(progress) != AEditOutcome::Running) {
        editRunning_ = false;
        return progress;
    }
    const AClock::time_point now = AClock::now();
    // Without a running edit a poll only refreshes the mark and cannot count as a stall. With the
    // default limit, an edit that first reports 40 at 10 s and still reports 40 at 70 s fails.
    if (progress != lastProgress_ || !editRunning_) {
        lastProgress_ = progress;
        lastMove_ = now;
    } else if (now - lastMove_ >= editStallLimit_) {
        DebugPrint("Edit progress stands at %u: given up\n", static_cast<unsigned>(progress));
        editRunning_ = false;
        return kEditProgressFailed;
    }
    return progress;
}

uint8_t AEditOperations::StartUndoOrRedo(uint32_t function)
{
    // Any status other than running or done leaves the flag and start time alone, so a refusal
    // does not end the tracking of an earlier job.
    const uint8_t status = engine_.StartUndoRedo(function, 0);
    if (status == kLongOperationRunning) {
        undoRunning_ = true;
        undoStarted_ = AClock::now();
    } else if (status == kLongOperationDone) {
        undoRunning_ = false;
    }
    return status;
}

uint8_t AEditOperations::StartUndo()
{
    return StartUndoOrRedo(kUndoFunction);
}

uint8_t AEditOperations::StartRedo()
{
    return StartUndoOrRedo(kRedoFunction);
}

uint8_t AEditOperations::UndoProgress()
{
    const uint8_t status = engine_.PollUndoRedo();
    if (status == kUndoFinished)
        undoRunning_ = false;
    return status;
}

bool AEditOperations::UndoOverdue()
{
    // Lowering the flag below makes this answer true once per job; a job exactly at the limit is
    // already overdue.
    if (!undoRunning_ || AClock::now() - undoStarted_ < undoTimeLimit_)
        return false;
    DebugPrint("Undo/redo unfinished after %ld ms: given up\n", static_cast<long>(undoTimeLimit_.count()));
    undoRunning_ = false;
    return true;
}
