#pragma once
// The recorder's own track edits, undo and redo, as the window side asks
// for them. The recorder does the work; the program starts a job and polls
// it until the recorder says it is done. One edit runs at a time: a second
// one asked for while the first runs is refused without reaching the
// recorder, never queued behind it. A job the recorder stops moving is not
// waited for without end: an edit whose progress stands still for a minute
// counts as failed, and an undo or redo unfinished after two minutes is
// given up, so the window and its dialogs never hang on a stuck recorder.

#include "function_commands.h"

#include <chrono>
#include <cstdint>

class AEngine;

// The edit record of one request, built afresh from the current state.
struct AEditParams {
    uint32_t in = 0;
    uint32_t out = 0;
    uint32_t now = 0;
    uint32_t tracks = 0;
    uint32_t count = 1;      // 1..99 repetitions (Insert and Paste)
    uint8_t automation = 0;  // 0 "Off", 1 "Selected", 2 "All"
};

// Answer of PerformEdit while an earlier edit still runs (the recorder's
// own refusals are other values neither done nor running).
constexpr uint8_t kEditAlreadyRunning = 0xBF;

// Progress answers of EditProgress beyond the percentages 0..99.
constexpr uint8_t kEditProgressDone = 100;  // and anything above, up to 253
constexpr uint8_t kEditProgressNoInformation = 254;
constexpr uint8_t kEditProgressFailed = 255;

// Status of a finished undo or redo poll.
constexpr uint8_t kUndoFinished = 1;

enum class AEditOutcome { Running, Done, Failed };
// What a progress answer means for the job.
AEditOutcome EditOutcomeOf(uint8_t progress);

constexpr std::chrono::milliseconds kEditStallLimit{60000};
constexpr std::chrono::milliseconds kUndoTimeLimit{120000};

class AEditOperations {
public:
    explicit AEditOperations(AEngine& engine, std::chrono::milliseconds editStallLimit = kEditStallLimit,
                             std::chrono::milliseconds undoTimeLimit = kUndoTimeLimit)
        : engine_(engine), editStallLimit_(editStallLimit), undoTimeLimit_(undoTimeLimit)
    {
    }

    // In, Out, Now and the selected tracks as the recorder reported them.
    AEditParams CurrentParams(uint32_t count, uint8_t automation);

    // Starts edit `code` (0 Copy .. 6 MoveIn2Now). 0: done; 2: running,
    // follow it with EditProgress; anything else: refused or failed.
    uint8_t PerformEdit(uint8_t code, const AEditParams& params);
    // The running edit's progress; a done or failed answer ends the job.
    // Progress that has not moved for the stall limit reads as failed.
    uint8_t EditProgress();
    bool EditRunning() const { return editRunning_; }

    // 0: done; 2: running, poll it with UndoProgress; anything else: refused.
    uint8_t StartUndo();
    uint8_t StartRedo();
    // The running undo's or redo's status; 1 ends it.
    uint8_t UndoProgress();
    bool UndoRunning() const { return undoRunning_; }
    // It runs and has run longer than the time limit; the job is then
    // given up.
    bool UndoOverdue();

    // The "Automation Edit" choice the edit dialogs share for the run.
    uint8_t AutomationChoice() const { return automation_; }
    void SetAutomationChoice(uint8_t choice) { automation_ = choice; }

private:
    using AClock = std::chrono::steady_clock;
    uint8_t StartUndoOrRedo(uint32_t function);

    AEngine& engine_;
    std::chrono::milliseconds editStallLimit_;
    std::chrono::milliseconds undoTimeLimit_;
    bool editRunning_ = false;
    uint8_t lastProgress_ = 0;
    AClock::time_point lastMove_{};
    bool undoRunning_ = false;
    AClock::time_point undoStarted_{};
    uint8_t automation_ = 0;
};
