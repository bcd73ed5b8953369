#pragma once
// The six edit operations as their dialogs see them. The controller is the
// same for all six; an operation model supplies the template, the picture,
// the failure title, which buttons start which edit code and whether the
// count applies. The models fill and read the dialog through AEditFields,
// and start the edit through AEditRunner, so they hold no window code.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The dialog's controls as the models use them (ids from the templates).
class AEditFields {
public:
    virtual ~AEditFields() = default;
    // A time field's colour scheme, read-only, in the field font.
    virtual void SetTimeScheme(int id, int scheme) = 0;
    virtual void SetTime(int id, const std::string& text) = 0;
    // Refills the automation list ("Off", "Selected", "All") and selects one.
    virtual void SetAutomation(int choice) = 0;
    virtual int Automation() = 0;
    // The count's up-down control: position and range 1..99.
    virtual void SetCount(uint32_t count) = 0;
    virtual uint32_t Count() = 0;
};

// What the models read of the recorder's state.
struct AEditState {
    uint32_t inPoint = 0;
    uint32_t outPoint = 0;
    uint32_t position = 0;
    int automation = 0;  // the choice remembered from the last edit dialog
};

// Starting and following an edit on the recorder.
class AEditRunner {
public:
    virtual ~AEditRunner() = default;
    // Records the selection in the in/out history, then asks the recorder
    // for the edit over the current In, Out, Now and selected tracks;
    // returns its status (0 done, 2 running, anything else refused).
    virtual uint8_t PerformEdit(uint8_t code, uint32_t count, uint8_t automation) = 0;
    // 0..99 percent, 100 or more done, 254 done without progress, 255 failed.
    virtual uint8_t EditProgress() = 0;
    // Remembers the automation choice for the next edit dialog, for the run.
    virtual void SetAutomationChoice(uint8_t choice) = 0;
};

inline constexpr const char* kEditFailedText = "Edit operation failed";
inline constexpr const char* kNoTrackText = "Select at least one track";
inline constexpr const char* kAutomationChoices[] = {"Off", "Selected", "All"};
inline constexpr uint32_t kEditCountLimit = 99;

class AEditOperation {
public:
    virtual ~AEditOperation() = default;

    virtual int TemplateId() const = 0;
    virtual int PictureId() const = 0;
    virtual const char* FailureTitle() const { return "Edit Operation"; }
    // Insert and Paste take their count from the dialog.
    virtual bool HasCount() const { return false; }
    // The buttons that start an edit, and the code each one starts (-1: none).
    virtual std::vector<int> ActionButtons() const { return {1}; }
    virtual int CodeFor(int buttonId) const = 0;

    // The four time fields in their colours and read-only.
    void SetupFields(AEditFields& fields);
    // Fills the dialog as it opens: In, Out, the length, Now, the
    // automation list with the remembered choice, and the count.
    void Fill(AEditFields& fields, const AEditState& state);
    // Keeps In, Out, the length and Now current while the dialog is open.
    // The count and the automation choice stay as the user has set them:
    // the refreshes come with every change the recorder reports (the
    // overview cache's progress among them), and one arriving between a
    // count typed or a choice picked and the click would start the edit
    // with values the user did not choose.
    void Refresh(AEditFields& fields, const AEditState& state);
    bool Ready() { return true; }
    // Why the edit of a button cannot start with these tracks selected
    // (bit t for track t), told before anything is sent; null when it can.
    // Every edit acts on the selected tracks: with none the recorder only
    // answers that the edit failed, which does not say why.
    const char* RefusalFor(int buttonId, uint32_t selectedTracks) const;
    // Takes the automation choice (remembered through the runner) and the
    // count from the dialog and starts the edit of the button; 0 without
    // starting anything for a button that starts none.
    uint8_t Perform(AEditFields& fields, AEditRunner& runner, int buttonId);
    // Now follows the transport: shows the position when it changed.
    bool FollowNow(AEditFields& fields, uint32_t position);

    uint32_t Count() const { return count_; }

private:
    uint32_t count_ = 1;
    uint8_t automation_ = 0;
    int64_t lastNow_ = -1;
};

// The model of a template (133 to 138); null for any other.
std::unique_ptr<AEditOperation> MakeEditOperation(int templateId);

// Where an edit goes after its start or a progress poll.
enum class AEditStep { kRunning, kDone, kFailed };
AEditStep StepAfterStart(uint8_t status);
AEditStep StepAfterProgress(uint8_t progress);
