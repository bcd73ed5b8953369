// "AutoLocator Memory"'s working copy: new, edited and deleted memories and
// exactly what Store sends.

#include "autolocator_model.h"
#include "dialogs/point_recorder.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

namespace {

struct AutoLocator : ::testing::Test {
    ATestTimeSettings settings;
    APointRecorder owner;
    AAutoLocatorModel model{owner};
    void SetUp() override { settings.SetRate(48000); }
    void LoadNumbers(std::initializer_list<int> numbers)
    {
        std::vector<ALocatePoint> points;
        for (int n : numbers)
            points.push_back(owner.Memory(n, uint32_t(n) * kSecond, std::string("M").append(std::to_string(n))));
        model.Load(points);
    }
};

TEST_F(AutoLocator, NewTakesTheFirstFreeNumberAtTheCurrentPosition)
{
    LoadNumbers({0, 1, 3});
    const int line = model.New(65 * kSecond);
    EXPECT_EQ(line, 2);
    ASSERT_EQ(model.Lines().size(), 4u);
    EXPECT_EQ(model.Lines()[2], "02\tMemory 02\t00:01:05:00");
    EXPECT_EQ(model.Lines()[3].substr(0, 2), "03");
    EXPECT_EQ(model.Store(), 1);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].id, 258u);
    EXPECT_EQ(owner.stored[0].name, "Memory 02");
    EXPECT_EQ(owner.stored[0].position, 65 * kSecond);
}

TEST_F(AutoLocator, NewAfterTheLastAndWhenAllHundredAreTaken)
{
    LoadNumbers({0, 1});
    EXPECT_EQ(model.New(0), 2);
    std::vector<ALocatePoint> all;
    for (int n = 0; n < 100; ++n)
        all.push_back(owner.Memory(n, 0, ""));
    model.Load(all);
    EXPECT_EQ(model.New(0), -1);
    EXPECT_EQ(model.Lines().size(), 100u);
    EXPECT_EQ(model.Store(), 0);
}

TEST_F(AutoLocator, OnlyChangedMemoriesAreSentWithWhatChanged)
{
    LoadNumbers({4, 5, 6});
    const ALocatorLine shown = model.Shown(1);
    EXPECT_EQ(shown.label, "05");
    model.Commit(1, "Bridge", shown.position, true, false);
    EXPECT_EQ(model.Store(), 1);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].id, 261u);
    EXPECT_EQ(owner.stored[0].name, "Bridge");
    EXPECT_EQ(owner.stored[0].position, 5 * kSecond);
    EXPECT_EQ(model.Store(), 0) << "a second Store has nothing left to send";
}

// The marks of one line add up over several commits: the name edited, then
// another line, then the position of the first.
TEST_F(AutoLocator, EditsOfOneLineAddUpAcrossCommits)
{
    LoadNumbers({1, 2});
    model.Commit(0, "Intro", model.Shown(0).position, true, false);
    model.Commit(1, model.Shown(1).name, model.Shown(1).position, false, false);
    model.Commit(0, "Intro", "00:02:00:00", false, true);
    model.Store();
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].name, "Intro");
    EXPECT_EQ(owner.stored[0].position, 120 * kSecond);
}

// A typed position is shown back in the display form, and Store sends the
// position that text names.
TEST_F(AutoLocator, TypedPositionsShowAsTheyAreMeantAndStoreWhatTheyShow)
{
    LoadNumbers({0});
    settings.frameRateCode = 2;
    model.Commit(0, "Hit", "00:00:90:00", false, true);
    EXPECT_EQ(model.Shown(0).position, "00:01:30:00");
    model.Commit(0, "A name far longer than the thirty-one characters a memory keeps", "00:00:01:13", true, true);
    EXPECT_EQ(model.Shown(0).name, "A name far longer than the thir");
    EXPECT_EQ(model.Shown(0).position, "00:00:01:13");
    model.Store();
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].position, kSecond + 13 * 48000 / 25);
    EXPECT_EQ(owner.stored[0].name, "A name far longer than the thir");
}

// A typed position the recorder does not take is refused as a whole:
// nothing of the commit is taken, nothing is marked for Store.
TEST_F(AutoLocator, APositionOutOfRangeIsRefusedAndNothingIsTaken)
{
    LoadNumbers({0, 1});
    EXPECT_FALSE(model.Commit(1, "Far", "99:99:99:99", true, true));
    EXPECT_EQ(model.Shown(1).name, "M1");
    EXPECT_EQ(model.Shown(1).position, "00:00:01:00");
    EXPECT_EQ(model.Store(), 0);
    EXPECT_TRUE(model.Commit(1, "Far", "99:99:99:99", true, false)) << "the position was not edited";
    EXPECT_EQ(model.Shown(1).name, "Far");
}

TEST_F(AutoLocator, DeletedMemoriesAreSentEmptyAndCancelSendsNothing)
{
    LoadNumbers({6, 7, 8});
    EXPECT_EQ(model.Delete(1), 1);
    EXPECT_EQ(model.Lines().size(), 2u);
    EXPECT_EQ(model.Delete(1), 0) << "the last line gone: the new last line is selected";
    EXPECT_EQ(model.Delete(0), -1);
    model.Load({owner.Memory(7, kSecond, "Seven")});
    model.Delete(0);
    EXPECT_EQ(model.Store(), 1);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].id, 263u);
    EXPECT_EQ(owner.stored[0].position, 0u);
    EXPECT_EQ(owner.stored[0].name, "");
    EXPECT_EQ(owner.stored[0].kind, kLocateOther);

    owner.stored.clear();
    model.Load({owner.Memory(7, kSecond, "Seven")});
    model.Delete(0);
    // Cancel drops the model: nothing was sent by the deletion itself.
    EXPECT_TRUE(owner.stored.empty());
}

// A number deleted and made again in the same session is one memory: it is
// sent once, with the new line's name and position, not also as deleted.
TEST_F(AutoLocator, ANumberDeletedAndMadeAgainIsSentOnceAsTheNewMemory)
{
    LoadNumbers({0, 1});
    model.Delete(1);
    EXPECT_EQ(model.New(30 * kSecond), 1);
    model.Commit(1, "Again", model.Shown(1).position, true, false);
    EXPECT_EQ(model.Store(), 1);
    ASSERT_EQ(owner.stored.size(), 1u);
    EXPECT_EQ(owner.stored[0].id, 257u);
    EXPECT_EQ(owner.stored[0].name, "Again");
    EXPECT_EQ(owner.stored[0].position, 30 * kSecond);
    EXPECT_EQ(owner.stored[0].kind, kLocateMemory);
}

// A refresh while the dialog is open keeps every memory renamed, made or
// deleted here and not yet stored, and takes the others as the recorder now
// has them: changed, gone or new.
TEST_F(AutoLocator, ARefreshKeepsWhatIsEditedHereAndTakesTheRest)
{
    LoadNumbers({0, 1, 3, 5});
    model.Commit(1, "Renamed", model.Shown(1).position, true, false);
    model.Delete(2);  // 03
    EXPECT_EQ(model.New(50 * kSecond), 2);
    model.Refresh({owner.Memory(0, 9 * kSecond, "Zero"), owner.Memory(1, kSecond, "M1"),
                   owner.Memory(3, 3 * kSecond, "M3"), owner.Memory(7, 7 * kSecond, "Seven")});
    EXPECT_EQ(model.Lines(), (std::vector<std::string>{"00\tZero\t00:00:09:00", "01\tRenamed\t00:00:01:00",
                                                       "02\tMemory 02\t00:00:50:00", "07\tSeven\t00:00:07:00"}));
    EXPECT_EQ(model.LineOf("02"), 2);
    EXPECT_EQ(model.LineOf("05"), -1) << "gone from the recorder";
    EXPECT_EQ(model.LineOf(""), -1);
    EXPECT_EQ(model.Store(), 3);
    ASSERT_EQ(owner.stored.size(), 3u);
    EXPECT_EQ(owner.stored[0].id, 257u);
    EXPECT_EQ(owner.stored[0].name, "Renamed");
    EXPECT_EQ(owner.stored[1].id, 258u);
    EXPECT_EQ(owner.stored[1].position, 50 * kSecond);
    EXPECT_EQ(owner.stored[2].id, 259u);
    EXPECT_EQ(owner.stored[2].kind, kLocateOther) << "the deletion was kept";
}

}  // namespace
