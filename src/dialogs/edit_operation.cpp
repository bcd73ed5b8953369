/*
 * Holds what differs between the edits and the steps they share, without touching a window.
 * MakeEditOperation picks the model for a template; SetupFields and Fill prepare its dialog, then
 * Refresh and FollowNow keep the times current. On a click RefusalFor is asked first, and Perform
 * then reads the dialog and starts the edit. The status and progress bytes that come back are
 * turned into running, done or failed by the two Step functions.
 */
#include "edit_operation.h"

#include "shown_time.h"
#include "function_commands.h"
#include "resource_ids.h"
#include "time_settings.h"

#include <algorithm>

namespace {

// The field colours: green In and Out, grey length, amber Now.
constexpr int kInOutScheme = 5;
constexpr int kLengthScheme = 4;
constexpr int kNowScheme = 3;

// An edit with a single action button, number 1, described entirely by its constructor arguments.
// The title is kept as a pointer, so it must be a string that outlives the model, as the literals
// in MakeEditOperation do.
class ARangeOperation : public AEditOperation {
public:
    ARangeOperation(int templateId, int pictureId, uint8_t code, const char* title, bool hasCount = false)
        : templateId_(templateId), pictureId_(pictureId), code_(code), title_(title), hasCount_(hasCount)
    {
    }
    int TemplateId() const override { return templateId_; }
    int PictureId() const override { return pictureId_; }
    const char* FailureTitle() const override { return title_; }
    bool HasCount() const override { return hasCount_; }
    int CodeFor(int buttonId) const override { return buttonId == 1 ? code_ : -1; }

private:
    int templateId_;
    int pictureId_;
    uint8_t code_;
    const char* title_;
    bool hasCount_;
};

class AMoveOperation : public AEditOperation {
public:
    int TemplateId() const override { return IDD_EDIT_MOVE; }
    int PictureId() const override { return IDB_EDIT_MOVE; }
    const char* FailureTitle() const override { return "Edit:Move"; }
    std::vector<int> ActionButtons() const override { return {IDC_MOVE_OUT_TO_NOW, IDC_MOVE_IN_TO_NOW}; }
    // Two buttons share one dialog here, so the button decides the code. Any other button gives
    // -1, which RefusalFor and Perform take as starting nothing.
    int CodeFor(int buttonId) const override
    {
        if (buttonId == IDC_MOVE_OUT_TO_NOW)
            return kEditMoveOutToNow;
        if (buttonId == IDC_MOVE_IN_TO_NOW)
            return kEditMoveInToNow;
        return -1;
    }
};

}  // namespace

void AEditOperation::SetupFields(AEditFields& fields)
{
    fields.SetTimeScheme(IDC_EDIT_IN, kInOutScheme);
    fields.SetTimeScheme(IDC_EDIT_OUT, kInOutScheme);
    fields.SetTimeScheme(IDC_EDIT_LENGTH, kLengthScheme);
    fields.SetTimeScheme(IDC_EDIT_NOW, kNowScheme);
}

void AEditOperation::Fill(AEditFields& fields, const AEditState& state)
{
    Refresh(fields, state);
    // A value outside 0..2 is ignored and the model keeps the choice it had, 0 at first.
    if (state.automation >= 0 && state.automation < 3)
        automation_ = static_cast<uint8_t>(state.automation);
    fields.SetAutomation(automation_);
    fields.SetCount(count_);
}

void AEditOperation::Refresh(AEditFields& fields, const AEditState& state)
{
    const int64_t in = ToDisplayPosition(state.inPoint);
    const int64_t out = ToDisplayPosition(state.outPoint);
    fields.SetTime(IDC_EDIT_IN, ShownTimeOfDisplay(in));
    fields.SetTime(IDC_EDIT_OUT, ShownTimeOfDisplay(out));
    // The length is the difference of the two converted positions, so it agrees with the times
    // shown. With In at 300 and Out at 1000 it is 700; with Out at or before In it is 0, never
    // negative.
    fields.SetTime(IDC_EDIT_LENGTH, ShownTimeOfDisplay(out > in ? out - in : 0));
    lastNow_ = ToDisplayPosition(state.position);
    fields.SetTime(IDC_EDIT_NOW, ShownTimeOfDisplay(lastNow_));
}

bool AEditOperation::FollowNow(AEditFields& fields, uint32_t position)
{
    const int64_t now = ToDisplayPosition(position);
    // Compared in display units: a move too small to change the converted position writes nothing,
    // which spares the field a redraw at every tick.
    if (now == lastNow_)
        return false;
    lastNow_ = now;
    fields.SetTime(IDC_EDIT_NOW, ShownTimeOfDisplay(now));
    return true;
}

const char* AEditOperation::RefusalFor(int buttonId, uint32_t selectedTracks) const
{
    constexpr uint32_t kTrackBits = 0xFFFFFF;  // tracks 0 .. 23
    if (CodeFor(buttonId) < 0)
        return nullptr;
    // Bits above track 23 do not count as a selection: 0x1000000 alone is refused, while 0x5,
    // tracks 0 and 2, passes.
    return (selectedTracks & kTrackBits) == 0 ? kNoTrackText : nullptr;
}

uint8_t AEditOperation::Perform(AEditFields& fields, AEditRunner& runner, int buttonId)
{
    const int code = CodeFor(buttonId);
    if (code < 0)
        return kLongOperationDone;
    const int automation = fields.Automation();
    // With nothing selected in the list the value is -1, and the earlier choice is sent instead.
    if (automation >= 0 && automation < 3)
        automation_ = static_cast<uint8_t>(automation);
    runner.SetAutomationChoice(automation_);
    // A count of 0 becomes 1 and 250 becomes 99. Without a count in the dialog count_ is left at
    // its initial 1, and that is what the runner gets.
    if (HasCount())
        count_ = std::clamp<uint32_t>(fields.Count(), 1, kEditCountLimit);
    return runner.PerformEdit(static_cast<uint8_t>(code), count_, automation_);
}

std::unique_ptr<AEditOperation> MakeEditOperation(int templateId)
{
    // The last argument of Insert and Paste turns the count on; for the other range edits it stays
    // off.
    switch (templateId) {
    case IDD_EDIT_COPY: return std::make_unique<ARangeOperation>(templateId, IDB_EDIT_COPY, kEditCopy, "Edit:Copy");
    case IDD_EDIT_CUT: return std::make_unique<ARangeOperation>(templateId, IDB_EDIT_CUT, kEditCut, "Edit:Cut");
    case IDD_EDIT_ERASE: return std::make_unique<ARangeOperation>(templateId, IDB_EDIT_ERASE, kEditErase, "Edit:Erase");
    case IDD_EDIT_INSERT:
        return std::make_unique<ARangeOperation>(templateId, IDB_EDIT_INSERT, kEditInsert, "Edit:Insert", true);
    case IDD_EDIT_PASTE:
        return std::make_unique<ARangeOperation>(templateId, IDB_EDIT_PASTE, kEditPaste, "Edit:Paste", true);
    case IDD_EDIT_MOVE: return std::make_unique<AMoveOperation>();
    default: return nullptr;
    }
}

AEditStep StepAfterStart(uint8_t status)
{
    if (status == kLongOperationRunning)
        return AEditStep::kRunning;
    return status == kLongOperationDone ? AEditStep::kDone : AEditStep::kFailed;
}

AEditStep StepAfterProgress(uint8_t progress)
{
    // Tested before the range below, which would otherwise take 255 for done. So 99 is still
    // running, while 100 and 254 are done.
    if (progress == 255)
        return AEditStep::kFailed;
    if (progress >= 100)
        return AEditStep::kDone;
    return AEditStep::kRunning;
}
