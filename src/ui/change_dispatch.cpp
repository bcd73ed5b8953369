#include "change_dispatch.h"

#include "change_table.h"
#include "window_messages.h"

uint64_t MainWindowChangeMask()
{
    static constexpr uint32_t kBits[] = {
        ChangeAutoRecord,  ChangeBarsDisplay,    ChangeTempoMap,    ChangeBitDepth,        ChangeCycle,
        ChangeDirection,   ChangeDiskSpace,      ChangeExtWordClock, ChangeExtTimecode,    ChangeInPoint,
        ChangeLocatePoints, ChangeOutPoint,      ChangePreroll,     ChangeRecording,       ChangeSampleRate,
        ChangeRelativeDisplay, ChangeTrackMasks, ChangeTransportState, ChangeTrackNames,   ChangeWaveProgress,
        // What the status strip's texts show beyond the bits above: the
        // project's name, its frame rate, and the offsets the In and Out
        // times are shown through. Without them a change of only one of
        // these would wait for an unrelated bit to reach the window.
        ChangeProjectName, ChangeFrameRate, ChangeRelativeOffset, ChangeAbsoluteOrigin,
    };
    uint64_t mask = 0;
    for (uint32_t bit : kBits)
        mask |= ChangeMask(bit);
    return mask;
}

AChangeActions DispatchChanges(uint64_t bits)
{
    AChangeActions actions;
    const auto has = [bits](uint32_t bit) { return (bits & ChangeMask(bit)) != 0; };
    bool redraw = false;
    if (has(ChangeSampleRate)) {
        actions.posts.push_back(MsgRescaleTimeline);
        redraw = true;
    }
    if (has(ChangeBarsDisplay)) {
        actions.posts.push_back(MsgRefreshDialogs);
        redraw = true;
    }
    actions.redrawDiskBar = has(ChangeDiskSpace) || has(ChangeBitDepth);
    if (has(ChangeTrackMasks)) {
        actions.posts.push_back(MsgRefreshTracks);
        redraw = true;
    }
    if (has(ChangeTempoMap))
        actions.posts.push_back(MsgRedrawTimeline);
    if (has(ChangeLocatePoints)) {
        actions.posts.push_back(MsgRefreshLocator);
        redraw = true;
    }
    if (has(ChangeTrackNames))
        actions.posts.push_back(MsgRedrawTrackNames);
    // The lanes' In-Out fill and flags, and the ruler's labels (the frame
    // rate and the display offsets make them), are in their pictures: only
    // a rebuild shows them anew.
    if (has(ChangeInPoint) || has(ChangeOutPoint) || has(ChangeFrameRate) || has(ChangeRelativeDisplay) ||
        has(ChangeRelativeOffset) || has(ChangeAbsoluteOrigin))
        redraw = true;
    actions.redrawCacheBar = has(ChangeWaveProgress);
    actions.redrawTransportName = has(ChangeTransportState) || has(ChangeRecording) || has(ChangeDirection);
    // The overview fetch's progress is the cache bar alone, drawn above; it
    // moves at every round while a fetch runs, and a refresh of the whole
    // strip for it (every LED and text asked again) would keep the window
    // busy for nothing.
    if ((bits & ~ChangeMask(ChangeWaveProgress)) != 0)
        actions.posts.push_back(MsgRefreshStatus);
    if (redraw)
        actions.posts.push_back(MsgRedrawTimeline);
    return actions;
}
