// The in/out history against the in-process recorder: what it keeps, what
// stepping sends, and the traces it writes.

#include "in_out_history.h"

#include "engine.h"
#include "link/sim_fixture.h"
#include "support/trace_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct InOutHistoryTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        TakeRequests();
    }
    // The recorder's selection as the state poll would have brought it.
    void Select(const InOutEntry& e)
    {
        engine.State().SetInPoint(e.in);
        engine.State().SetOutPoint(e.out);
        engine.State().SetSelectedTracks(e.tracks);
    }
    void SelectAndStore(const InOutEntry& e)
    {
        Select(e);
        history.Store();
    }
    // The In, Out and tracks the window sent since the last call, in order,
    // one entry per three functions 19, 20, 25.
    std::vector<InOutEntry> TakeApplied()
    {
        std::vector<InOutEntry> applied;
        std::vector<std::string> fields;
        for (const auto& r : TakeRequests())
            if (r.name == "RemoteFunction")
                fields.push_back(r.fields);
        EXPECT_EQ(fields.size() % 3, 0u);
        for (size_t i = 0; i + 2 < fields.size(); i += 3) {
            InOutEntry e;
            EXPECT_EQ(sscanf(fields[i].c_str(), "class=4 code=20 argument=%u", &e.in), 1) << fields[i];
            EXPECT_EQ(sscanf(fields[i + 1].c_str(), "class=4 code=21 argument=%u", &e.out), 1) << fields[i + 1];
            EXPECT_EQ(sscanf(fields[i + 2].c_str(), "class=4 code=26 argument=%u", &e.tracks), 1) << fields[i + 2];
            applied.push_back(e);
        }
        return applied;
    }

    AEngine engine{link, 16};
    AInOutHistory history{engine};
};

const InOutEntry E1{100, 200, 0x1}, E2{300, 400, 0x3}, E3{500, 600, 0x7}, X{700, 800, 0xF};

}  // namespace

TEST_F(InOutHistoryTest, KeepsOneOfTwoEqualSelectionsAndNeverAnEmptyOne)
{
    Select(E1);
    EXPECT_TRUE(history.Store());
    EXPECT_FALSE(history.Store()) << "the same selection twice";
    Select({0, 0, 0});
    EXPECT_FALSE(history.Store()) << "nothing selected";
    // One field differing is a new selection.
    Select({100, 200, 0x2});
    EXPECT_TRUE(history.Store());
    EXPECT_EQ(history.Ring().Cursor(), 2u);
    EXPECT_TRUE(TakeApplied().empty()) << "storing sends nothing";
}

TEST_F(InOutHistoryTest, KeepsTheLastTwentyAndStepsBackToTheOldestOfThem)
{
    for (uint32_t i = 1; i <= 25; ++i)
        SelectAndStore({i * 10, i * 10 + 5, i});
    // The current selection is the newest stored one: nothing new is kept
    // and the first step applies it.
    for (int i = 0; i < 20; ++i)
        history.StepBack();
    const std::vector<InOutEntry> applied = TakeApplied();
    ASSERT_EQ(applied.size(), 20u);
    EXPECT_EQ(applied.front(), (InOutEntry{250, 255, 25}));
    EXPECT_EQ(applied.back(), (InOutEntry{60, 65, 6})) << "the oldest kept of 25";
    history.StepBack();
    EXPECT_TRUE(TakeApplied().empty()) << "a 21st step";
}

TEST_F(InOutHistoryTest, StepBackKeepsTheCurrentSelectionForNext)
{
    TraceCapture trace;
    for (const auto& e : {E1, E2, E3})
        SelectAndStore(e);
    Select(X);
    history.StepBack();
    EXPECT_EQ(TakeApplied(), std::vector<InOutEntry>{E3});
    EXPECT_TRUE(trace.Contains("Storing 700/800/0000000f\n"));
    EXPECT_TRUE(trace.Contains("Undo: 500/600/00000007\n"));
    history.StepForward();
    EXPECT_EQ(TakeApplied(), std::vector<InOutEntry>{X});
    EXPECT_TRUE(trace.Contains("Redo: 700/800/0000000f\n"));
    history.StepForward();
    EXPECT_TRUE(TakeApplied().empty()) << "forward from the newest";
}

TEST_F(InOutHistoryTest, StepBackOnTheNewestEntryAppliesItFirst)
{
    for (const auto& e : {E1, E2, E3})
        SelectAndStore(e);
    history.StepBack();
    history.StepBack();
    EXPECT_EQ(TakeApplied(), (std::vector<InOutEntry>{E3, E2}));
}

TEST_F(InOutHistoryTest, AStoreAfterSteppingBackForgetsWhatLayAhead)
{
    for (const auto& e : {E1, E2, E3})
        SelectAndStore(e);
    history.StepBack();
    history.StepBack();
    TakeApplied();
    // The recorder now shows E2; the user changes the selection to X (the
    // window stores the selection before every change).
    SelectAndStore(E2);
    Select(X);
    history.StepForward();
    EXPECT_TRUE(TakeApplied().empty()) << "E3 lay ahead and is gone";
    history.StepBack();
    history.StepBack();
    history.StepBack();
    history.StepForward();
    history.StepForward();
    history.StepForward();
    EXPECT_EQ(TakeApplied(), (std::vector<InOutEntry>{E2, E1, E2, X}));
}

TEST_F(InOutHistoryTest, StepsOnAnEmptyHistoryWithNothingSelectedSendNothing)
{
    history.StepBack();
    history.StepForward();
    EXPECT_TRUE(TakeApplied().empty());
}
