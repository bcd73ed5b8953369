// The six operation models: which template, picture, title and code, what
// they fill in, and what they start.

#include "edit_operation.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <map>

// Samples in one second at the rate the fixture's SetUp sets; the two must change together, or the
// expected time texts no longer match.
constexpr uint32_t kSecond = 48000;

namespace {

// Stands in for the dialog's controls: it keeps what a model writes, by control id, and a case
// sets count and automation directly to play the user.
class AFakeFields : public AEditFields {
public:
    void SetTimeScheme(int id, int scheme) override { schemes[id] = scheme; }
    void SetTime(int id, const std::string& text) override
    {
        times[id] = text;
        // Counts writes even when the text is the same, which the times map alone could not show.
        ++timeWrites;
    }
    void SetAutomation(int choice) override { automation = choice; }
    int Automation() override { return automation; }
    void SetCount(uint32_t value) override { count = value; }
    uint32_t Count() override { return count; }

    std::map<int, int> schemes;
    std::map<int, std::string> times;
    int timeWrites = 0;
    int automation = -1;
    uint32_t count = 0;
};

// Records each start instead of running it and answers with the status a case sets. The remembered
// choice goes round through here: Perform sets it, State hands it to the next dialog's Fill.
class AFakeRunner : public AEditRunner {
public:
    uint8_t PerformEdit(uint8_t code, uint32_t count, uint8_t automation) override
    {
        calls.push_back({code, count, automation});
        return status;
    }
    uint8_t EditProgress() override { return 0; }
    void SetAutomationChoice(uint8_t value) override { choice = value; }
    AEditState State() const
    {
        AEditState state;
        state.automation = choice;
        return state;
    }
    uint8_t choice = 0;
    struct ACall {
        uint8_t code;
        uint32_t count;
        uint8_t automation;
    };
    std::vector<ACall> calls;
    uint8_t status = 0;
};

struct EditOperation : ::testing::Test {
    ATestTimeSettings settings;
    AFakeFields fields;
    AFakeRunner runner;
    void SetUp() override { settings.SetRate(48000); }
};

TEST_F(EditOperation, EachTemplateHasItsPictureTitleAndCodes)
{
    // A code of -1 means the button starts nothing. Move is the odd one: button 1 gives -1, while
    // 112 and 113 give 5 and 6.
    const struct {
        int templateId, picture;
        const char* title;
        bool count;
        int codeOf1, codeOf112, codeOf113;
    } cases[] = {
        {133, 155, "Edit:Copy", false, 0, -1, -1},   {134, 156, "Edit:Cut", false, 1, -1, -1},
        {135, 160, "Edit:Erase", false, 2, -1, -1},  {136, 157, "Edit:Insert", true, 3, -1, -1},
        {137, 158, "Edit:Paste", true, 4, -1, -1},   {138, 159, "Edit:Move", false, -1, 5, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.templateId);
        auto model = MakeEditOperation(c.templateId);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->TemplateId(), c.templateId);
        EXPECT_EQ(model->PictureId(), c.picture);
        EXPECT_STREQ(model->FailureTitle(), c.title);
        EXPECT_EQ(model->HasCount(), c.count);
        EXPECT_EQ(model->CodeFor(1), c.codeOf1);
        EXPECT_EQ(model->CodeFor(112), c.codeOf112);
        EXPECT_EQ(model->CodeFor(113), c.codeOf113);
        EXPECT_EQ(model->CodeFor(2), -1);
        EXPECT_TRUE(model->Ready());
    }
    EXPECT_EQ(MakeEditOperation(139), nullptr);
    EXPECT_EQ(MakeEditOperation(138)->ActionButtons(), (std::vector<int>{112, 113}));
}

TEST_F(EditOperation, FieldsShowTheRangeInTheirColours)
{
    auto model = MakeEditOperation(136);
    model->SetupFields(fields);
    EXPECT_EQ(fields.schemes, (std::map<int, int>{{1137, 5}, {1139, 5}, {1138, 4}, {1140, 3}}));
    // The state holds In, Out and the current position, in that order. A frame is 48000 / 25 =
    // 1920 samples, so Out is 1:12 and 3 frames, and field 1138 shows Out minus In, 1:02 and 3
    // frames.
    model->Fill(fields, {10 * kSecond, 72 * kSecond + 48000 / 25 * 3, 5 * kSecond});
    EXPECT_EQ(fields.times[1137], "00:00:10:00");
    EXPECT_EQ(fields.times[1139], "00:01:12:03");
    EXPECT_EQ(fields.times[1138], "00:01:02:03");
    EXPECT_EQ(fields.times[1140], "00:00:05:00");
    EXPECT_EQ(fields.count, 1u);
    // In = Out and Out before In: no length (the refreshes while open).
    model->Refresh(fields, {kSecond, kSecond, 0});
    EXPECT_EQ(fields.times[1138], "00:00:00:00");
    model->Refresh(fields, {2 * kSecond, kSecond, 0});
    EXPECT_EQ(fields.times[1138], "00:00:00:00");
}

TEST_F(EditOperation, NowFollowsOnlyWhenTheShownPositionChanges)
{
    auto model = MakeEditOperation(138);
    model->Refresh(fields, {0, 0, kSecond});
    // The refresh has already written times, so the check compares with this count and not with
    // zero.
    const int writes = fields.timeWrites;
    EXPECT_FALSE(model->FollowNow(fields, kSecond));
    EXPECT_EQ(fields.timeWrites, writes);
    EXPECT_TRUE(model->FollowNow(fields, 2 * kSecond));
    EXPECT_EQ(fields.times[1140], "00:00:02:00");
}

// The count and the automation choice come from the dialog; the choice is
// remembered for the next dialog, and a refresh while the dialog is open
// leaves what the user changed without starting.
TEST_F(EditOperation, PerformTakesCountAndAutomationAndRemembersTheChoice)
{
    auto paste = MakeEditOperation(137);
    paste->Fill(fields, runner.State());
    // Set after Fill, which would otherwise put its own starting values over them.
    fields.count = 7;
    fields.automation = 2;
    // Perform hands the runner's status back unchanged; StepAfterStart reads 2 as running.
    runner.status = 2;
    EXPECT_EQ(paste->Perform(fields, runner, 1), 2);
    // Stops the case here if nothing was recorded, since calls[0] would then read past the end.
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].code, 4);
    EXPECT_EQ(runner.calls[0].count, 7u);
    EXPECT_EQ(runner.calls[0].automation, 2);
    EXPECT_EQ(runner.choice, 2);

    auto cut = MakeEditOperation(134);
    // The state now carries the 2 that Paste left in the runner.
    cut->Fill(fields, runner.State());
    EXPECT_EQ(fields.automation, 2) << "the next dialog starts with the remembered choice";
    EXPECT_EQ(fields.count, 1u);
    fields.count = 9;  // Cut has no count: the model's stays 1
    fields.automation = 1;
    cut->Perform(fields, runner, 1);
    EXPECT_EQ(runner.calls[1].count, 1u);
    EXPECT_EQ(runner.calls[1].automation, 1);

    auto insert = MakeEditOperation(136);
    insert->Fill(fields, runner.State());
    fields.count = 150;  // beyond the up-down's range
    // The typed 150 is limited to 99 on its way to the runner.
    insert->Perform(fields, runner, 1);
    EXPECT_EQ(runner.calls[2].count, 99u);
    fields.count = 42;
    fields.automation = 0;
    // The runner still remembers 1 from the performs above, so the picked 0 would turn into 1 if
    // the refresh wrote the choice.
    insert->Refresh(fields, {kSecond, 2 * kSecond, 0, runner.choice});
    EXPECT_EQ(fields.count, 42u) << "a refresh put the model's count over the one typed";
    EXPECT_EQ(fields.automation, 0) << "a refresh put the remembered choice over the one picked";
    EXPECT_EQ(fields.times[1139], "00:00:02:00") << "the refresh did not show the new Out";
}

TEST_F(EditOperation, MoveStartsOnlyFromItsTwoButtons)
{
    auto move = MakeEditOperation(138);
    // The 0 returned here equals the status of an edit that finished at once, so only the empty
    // call list proves that nothing was started.
    EXPECT_EQ(move->Perform(fields, runner, 1), 0);
    EXPECT_TRUE(runner.calls.empty());
    move->Perform(fields, runner, 112);
    move->Perform(fields, runner, 113);
    ASSERT_EQ(runner.calls.size(), 2u);
    EXPECT_EQ(runner.calls[0].code, 5);
    EXPECT_EQ(runner.calls[1].code, 6);
}

// An edit over no track is refused with the reason before anything is
// sent; a track bit beyond the 24 does not count as one.
TEST_F(EditOperation, NoTrackSelectedIsRefusedWithTheReason)
{
    // Tracks is a mask with one bit per track: 0x800000 is bit 23, the last of the 24, and
    // 0x1000000 is bit 24, the first that does not count.
    const struct {
        int templateId, button;
        uint32_t tracks;
        bool refused;
    } cases[] = {{134, 1, 0, true},          {134, 1, 1, false},     {134, 1, 0x800000, false},
                 {134, 1, 0x1000000, true},  {138, 112, 0, true},    {138, 113, 4, false},
                 {138, 1, 0, false},  // Move's 1 starts nothing, so there is nothing to refuse
                 {137, 1, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.templateId << " " << c.button << " " << c.tracks);
        // The model is a temporary not kept past this statement, while the text is compared below,
        // so RefusalFor must return text that outlives its model.
        const char* why = MakeEditOperation(c.templateId)->RefusalFor(c.button, c.tracks);
        if (c.refused)
            EXPECT_STREQ(why, "Select at least one track");
        else
            EXPECT_EQ(why, nullptr);
    }
}

TEST_F(EditOperation, StepsAfterTheStartAndEachPoll)
{
    // A start answers 0 for done at once and 2 for running; the other values tried, 1 and 255, are
    // failures.
    const std::pair<uint8_t, AEditStep> starts[] = {
        {0, AEditStep::kDone}, {2, AEditStep::kRunning}, {1, AEditStep::kFailed}, {255, AEditStep::kFailed}};
    // The cast prints the status as a number; a uint8_t would come out as a character.
    for (const auto& [status, step] : starts)
        EXPECT_EQ(StepAfterStart(status), step) << int(status);
    // Progress reads differently from a start status: 0 is still running here, not done. Running
    // lasts up to 99, values from 100 to 254 are done, and 255 alone is the failure.
    const std::pair<uint8_t, AEditStep> polls[] = {
        {0, AEditStep::kRunning},  {37, AEditStep::kRunning}, {99, AEditStep::kRunning}, {100, AEditStep::kDone},
        {180, AEditStep::kDone},   {254, AEditStep::kDone},   {255, AEditStep::kFailed}};
    for (const auto& [progress, step] : polls)
        EXPECT_EQ(StepAfterProgress(progress), step) << int(progress);
}

}  // namespace
