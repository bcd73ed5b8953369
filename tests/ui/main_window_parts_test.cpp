// The main window's arithmetic: status-strip texts, the Auto Rec LED, the
// traffic averages, the change dispatch and the start-up box text.

#include "change_table.h"
#include "change_dispatch.h"
#include "startup_box.h"
#include "status_texts.h"
#include "window_messages.h"

#include <gtest/gtest.h>

#include <vector>

TEST(StatusTexts, SampleRateShowsOnlyTheDigitsItNeeds)
{
    const struct {
        uint32_t rate;
        const char* text;
    } cases[] = {{48000, "48 kHz"}, {44100, "44.1 kHz"}, {44056, "44.056 kHz"}, {96000, "96 kHz"},
                 {88200, "88.2 kHz"}, {0, "0 kHz"},     {22050, "22.050 kHz"}};
    for (const auto& c : cases)
        EXPECT_EQ(SampleRateText(c.rate), c.text) << c.rate;
}

TEST(StatusTexts, FormatAndRelativeSwitch)
{
    EXPECT_EQ(FormatText(24, "25 fps"), "24 Bit, 25 fps");
    EXPECT_EQ(FormatText(16, ""), "16 Bit, ");
    EXPECT_STREQ(RelativeText(true, false), "Relative");
    EXPECT_STREQ(RelativeText(false, false), "Absolute");
    EXPECT_STREQ(RelativeText(true, true), "");
    EXPECT_STREQ(RelativeText(false, true), "");
}

TEST(StatusTexts, AutoRecordLedFollowsRecordingArmingAndBlink)
{
    using L = AAutoRecordLed;
    const struct {
        bool recording, armed, phase;
        L led;
    } cases[] = {{true, false, false, L::RedOn},  {true, true, false, L::RedOn},   {false, false, true, L::GreenOff},
                 {false, true, true, L::RedOn},   {false, true, false, L::GreenOn}};
    for (const auto& c : cases)
        EXPECT_EQ(AutoRecordLed(c.recording, c.armed, c.phase), c.led) << c.recording << c.armed << c.phase;
    EXPECT_TRUE(KeyboardForwarding(true, false));
    EXPECT_FALSE(KeyboardForwarding(true, true));
    EXPECT_FALSE(KeyboardForwarding(false, false));
}

TEST(StatusTexts, TrafficAverageHalvesAndSaturates)
{
    EXPECT_EQ(AddTraffic(0, 300), 150u);
    EXPECT_EQ(AddTraffic(0, 50000), kTrafficFull);
    EXPECT_EQ(AddTraffic(150, 0), 75u);
    EXPECT_EQ(AddTraffic(20480, 20479), 20479u);  // just below the full sum
    EXPECT_EQ(AddTraffic(20480, 20480), kTrafficFull);
    EXPECT_EQ(AddTraffic(20480, 0xFFFFFFFFu), kTrafficFull);  // no wrap-around
}

TEST(ChangeDispatch, MaskHoldsExactlyTheWindowsBits)
{
    const uint32_t subscribed[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 13, 15, 16, 18, 20, 22, 24, 25, 27, 28};
    uint64_t expected = 0;
    for (uint32_t bit : subscribed)
        expected |= ChangeMask(bit);
    EXPECT_EQ(MainWindowChangeMask(), expected);
}

TEST(ChangeDispatch, PostsInOrderAndRedrawsTheTimelineOnce)
{
    using V = std::vector<unsigned>;
    const struct {
        uint64_t bits;
        V posts;
    } cases[] = {
        {0, V{}},
        {ChangeMask(ChangeSampleRate) | ChangeMask(ChangeTrackMasks),
         V{MsgRescaleTimeline, MsgRefreshTracks, MsgRefreshStatus, MsgRedrawTimeline}},
        {ChangeMask(ChangeCycle), V{MsgRefreshStatus}},
        {ChangeMask(ChangeTempoMap), V{MsgRedrawTimeline, MsgRefreshStatus}},
        {ChangeMask(ChangeBarsDisplay) | ChangeMask(ChangeLocatePoints) | ChangeMask(ChangeTrackNames),
         V{MsgRefreshDialogs, MsgRefreshLocator, MsgRedrawTrackNames, MsgRefreshStatus, MsgRedrawTimeline}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DispatchChanges(c.bits).posts, c.posts) << std::hex << c.bits;
}

TEST(ChangeDispatch, RedrawsTheSmallElementsAtOnce)
{
    EXPECT_TRUE(DispatchChanges(ChangeMask(ChangeBitDepth)).redrawDiskBar);
    EXPECT_TRUE(DispatchChanges(ChangeMask(ChangeDiskSpace)).redrawDiskBar);
    EXPECT_TRUE(DispatchChanges(ChangeMask(ChangeWaveProgress)).redrawCacheBar);
    for (uint32_t bit : {ChangeTransportState, ChangeRecording, ChangeDirection})
        EXPECT_TRUE(DispatchChanges(ChangeMask(bit)).redrawTransportName) << bit;
    const AChangeActions none = DispatchChanges(ChangeMask(ChangeCycle));
    EXPECT_FALSE(none.redrawDiskBar || none.redrawCacheBar || none.redrawTransportName);
}

TEST(StartupBox, ShowsBothVersionsWithTheRecorderTextCutAtFifty)
{
    EXPECT_EQ(StartupText("Quill24 O/S 1.21"), " Tovex Version 1.21.00\n Quill Version : Quill24 O/S 1.21");
    const std::string longText(60, 'x');
    EXPECT_EQ(StartupText(longText), " Tovex Version 1.21.00\n Quill Version : " + std::string(50, 'x'));
}
