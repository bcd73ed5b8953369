// The main window's arithmetic: the change dispatch and the start-up box
// text.

#include "change_table.h"
#include "change_dispatch.h"
#include "change_wake.h"
#include "device_link.h"
#include "engine.h"
#include "startup_box.h"
#include "window_messages.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// Beyond the listed bits the window takes the project name (17), the frame
// rate (11) and the two display offsets (19, 23): each of them alone changes
// a text of the strip.
TEST(ChangeDispatch, MaskHoldsExactlyTheWindowsBits)
{
    const uint32_t subscribed[] = {0,  1,  2,  3,  6,  7,  8,  9,  10, 11, 12, 13,
                                   15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 27, 28};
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
        // The fetch's progress redraws the cache bar and nothing else.
        {ChangeMask(ChangeWaveProgress), V{}},
        {ChangeMask(ChangeWaveProgress) | ChangeMask(ChangeCycle), V{MsgRefreshStatus}},
        {ChangeMask(ChangeTempoMap), V{MsgRedrawTimeline, MsgRefreshStatus}},
        {ChangeMask(ChangeBarsDisplay) | ChangeMask(ChangeLocatePoints) | ChangeMask(ChangeTrackNames),
         V{MsgRefreshDialogs, MsgRefreshLocator, MsgRedrawTrackNames, MsgRefreshStatus, MsgRedrawTimeline}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DispatchChanges(c.bits).posts, c.posts) << std::hex << c.bits;
}

// A rename or a frame-rate change on its own reaches the strip at once;
// what the lanes' or the ruler's pictures show (In and Out, the frame rate
// and the display offsets the labels are made with) rebuilds them too.
TEST(ChangeDispatch, ARenameOrAFrameRateAloneRefreshesTheStrip)
{
    using V = std::vector<unsigned>;
    EXPECT_EQ(DispatchChanges(ChangeMask(ChangeProjectName) & MainWindowChangeMask()).posts, V{MsgRefreshStatus});
    for (uint32_t bit : {ChangeInPoint, ChangeOutPoint, ChangeFrameRate, ChangeRelativeDisplay, ChangeRelativeOffset,
                         ChangeAbsoluteOrigin})
        EXPECT_EQ(DispatchChanges(ChangeMask(bit) & MainWindowChangeMask()).posts,
                  (V{MsgRefreshStatus, MsgRedrawTimeline}))
            << bit;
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

// The dispatch's timer parks after a round that found nothing; a change the
// window waits for, raised on another thread, then wakes it with one posted
// message, however many changes follow; other changes, and changes while
// the timer runs, post nothing.
TEST(ChangeWake, ARoundWithoutChangesParksTheTimerAndAChangeWakesItOnce)
{
    ADeviceLink link;
    AEngine engine{link, 16};
    const HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const auto raise = [&](uint32_t bit) { std::thread([&] { engine.NotifyChange(bit, true); }).join(); };
    const auto wakesPosted = [&] {
        int n = 0;
        MSG message;
        while (PeekMessageA(&message, window, MsgChangesWaiting, MsgChangesWaiting, PM_REMOVE))
            ++n;
        return n;
    };
    AChangeWake wake;
    wake.Start(window, engine, ChangeMask(ChangeCycle), 50);
    raise(ChangeCycle);
    EXPECT_EQ(wakesPosted(), 0) << "a running timer was posted to";
    EXPECT_FALSE(wake.Woken()) << "the timer runs until a round finds nothing";
    EXPECT_EQ(engine.FetchChanges(ChangeMask(ChangeCycle)), ChangeMask(ChangeCycle));
    wake.RoundDone(true);
    EXPECT_FALSE(wake.Woken());
    wake.RoundDone(false);
    EXPECT_EQ(KillTimer(window, TimerChanges), FALSE) << "the round without changes left the timer running";
    raise(ChangeMeters);
    EXPECT_EQ(wakesPosted(), 0) << "a change the window does not take woke it";
    raise(ChangeCycle);
    raise(ChangeCycle);
    EXPECT_EQ(wakesPosted(), 1);
    EXPECT_TRUE(wake.Woken());
    EXPECT_FALSE(wake.Woken()) << "woken once";
    EXPECT_NE(KillTimer(window, TimerChanges), FALSE) << "the woken dispatch runs its timer again";

    // A change pending as the dispatch parks (raised after its round's
    // fetch) wakes it at once.
    wake.RoundDone(false);
    EXPECT_EQ(wakesPosted(), 1);
    EXPECT_TRUE(wake.Woken());

    wake.End();
    engine.FetchChanges(~uint64_t{0});
    wake.RoundDone(false);
    raise(ChangeCycle);
    EXPECT_EQ(wakesPosted(), 0) << "a window that went was posted to";
    DestroyWindow(window);
}
