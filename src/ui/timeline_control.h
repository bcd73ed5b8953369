#pragma once
// What the window side asks of the timeline ruler and the track lanes. The
// view library, a layer above this one, implements these; the application
// assembly hands the main view a factory for them, and the main window
// makes them when it lays out its lanes. Until then (and after the window
// is gone) the main view has none, and every caller skips them.

#include "locate_point.h"
#include "timeline_commands.h"

#include <windows.h>

#include <cstdint>
#include <memory>

// The ruler and the view's scale.
class ATimeLineControl {
public:
    virtual ~ATimeLineControl() = default;
    // Recomputes the scale from the zoom and the sample rate.
    virtual void Rescale() = 0;
    // One zoom step closer or wider; nothing at the limits.
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    // Redraws the ruler and re-renders the lanes; copies them to the screen
    // when asked.
    virtual void FullRebuildAndRedraw(bool copy) = 0;
    // The play position moved (or not): shows the slice around it.
    virtual void ScrollTo(int64_t position) = 0;
    virtual void ForceLanes() = 0;
    virtual int32_t ZoomLevel() = 0;
    virtual double PixelsPerSample() = 0;
    // The scrolling level (1 finest) the scrolling threads adapt.
    virtual int32_t ScrollLevel() = 0;
    virtual void SetScrollLevel(int32_t level) = 0;
    virtual bool ScrollingEnabled() = 0;
};

// What a lane selection gave when the button went up.
struct ALaneSelection {
    bool completed = false;  // a selection ended (not a marker drag)
    uint32_t in = 0;
    uint32_t out = 0;
    uint32_t tracks = 0;
    bool plainClick = false;  // no rubber band was drawn
};

enum class ALaneDragMode : int32_t { None = 0, Select = 1, MoveMarker = 2 };

// The lanes: what they show and the mouse operations over them. Points
// are in screen coordinates.
class ATrackListControl {
public:
    virtual ~ATrackListControl() = default;
    virtual void RequestRedraw() = 0;
    // The track masks changed: the regions' shades follow activeTracks.
    virtual void RefreshShades() = 0;
    virtual void RedrawTrackNames() = 0;
    virtual bool NamesShown() = 0;
    virtual void SetNamesShown(bool shown) = 0;
    // Waveform gain, a power of two from 1 to 256.
    virtual int32_t WaveGain() = 0;
    virtual void SetWaveGain(int32_t gain) = 0;

    // True in the marker row; the position under the point either way.
    virtual bool HitTest(POINT screen, int64_t& position) = 0;
    // True inside the lanes (the rows of the visible tracks and the marker
    // row), with the position under the point.
    virtual bool PositionAt(POINT screen, int64_t& position) = 0;
    virtual bool InLaneArea(POINT screen) = 0;
    virtual bool FindMarkerAt(POINT screen, ALocatePoint& point) = 0;
    // Starts a selection in the lane area, or (with Ctrl) a marker drag in
    // the marker row; false when nothing started.
    virtual bool BeginDrag(POINT screen, bool ctrl) = 0;
    virtual void DragTo(POINT screen) = 0;
    // Ends the drag; a selection's result goes to `selection`. A moved
    // marker is stored on the recorder after `beforeStore` ran.
    virtual ALaneDragMode EndDrag(POINT screen, ALaneSelection& selection, void (*beforeStore)(void*),
                                  void* context) = 0;
    virtual void CancelDrag() = 0;
    virtual ALaneDragMode DragMode() = 0;
};

// The two together, with the threads that scroll them while the recorder
// plays, and the window's commands on them.
class ATimelineViews : public ATimelineCommands {
public:
    virtual ~ATimelineViews() = default;
    virtual ATimeLineControl& TimeLine() = 0;
    virtual ATrackListControl& TrackList() = 0;
    // "TimeDraw".
    virtual bool StartScrolling() = 0;
    virtual void StopScrolling() = 0;
    // The 40 ms status poll's look: while the transport stands the
    // scrolling threads sleep, and a position moved meanwhile wakes them.
    virtual void PollPosition() = 0;
};

class ATimelineFactory {
public:
    virtual ~ATimelineFactory() = default;
    // The lanes over `lanes`, the ruler over `ruler` (placeholder controls
    // of `mainWindow`), lanes `laneHeight` pixels apart.
    virtual std::unique_ptr<ATimelineViews> Create(HWND mainWindow, HWND ruler, HWND lanes, int laneHeight) = 0;
};
