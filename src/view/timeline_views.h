/*
 * Holds the ruler, the lanes and the scroller as one object, and a factory that makes it for the
 * engine it was given. Calls go on to the part concerned; switching the track names also asks the
 * lanes for a redraw.
 */
#pragma once
// The ruler, the lanes and their scrolling threads as the main window gets
// them: made together when the window lays out its lanes, gone together
// (threads first) when it goes.

#include "time_line.h"
#include "time_scroller.h"
#include "timeline_control.h"
#include "track_list_draw.h"

#include <memory>

class AEngine;

class AMainTimeline : public ATimelineViews {
public:
    AMainTimeline(AEngine& engine, HWND mainWindow, HWND ruler, HWND lanes, int laneHeight);
    ~AMainTimeline() override;

    ATimeLineControl& TimeLine() override { return *timeline_; }
    ATrackListControl& TrackList() override { return lanes_; }
    bool StartScrolling() override { return scroller_->Start(); }
    void StopScrolling() override { scroller_->Stop(); }
    void PollPosition() override { scroller_->Poll(); }

    // The reciprocal of the ruler's scale: at 0.01 pixels a sample, one pixel spans 100 samples.
    double SamplesPerPixel() override { return 1 / timeline_->PixelsPerSample(); }
    void ZoomIn() override { timeline_->ZoomIn(); }
    void ZoomOut() override { timeline_->ZoomOut(); }
    void ToggleTrackNames() override
    {
        lanes_.SetNamesShown(!lanes_.NamesShown());
        lanes_.RequestRedraw();
    }
    uint32_t WaveformScale() override { return static_cast<uint32_t>(lanes_.WaveGain()); }
    void SetWaveformScale(uint32_t scale) override { lanes_.SetWaveGain(static_cast<int32_t>(scale)); }

private:
    // Members are destroyed in reverse order, so the scroller goes first, then the ruler and the
    // lanes last; reordering these lines changes which part outlives which.
    ATrackListDraw lanes_;
    std::unique_ptr<ATimeLine> timeline_;
    std::unique_ptr<ATimeScroller> scroller_;
};

class AMainTimelineFactory : public ATimelineFactory {
public:
    explicit AMainTimelineFactory(AEngine& engine) : engine_(engine) {}
    std::unique_ptr<ATimelineViews> Create(HWND mainWindow, HWND ruler, HWND lanes, int laneHeight) override
    {
        return std::make_unique<AMainTimeline>(engine_, mainWindow, ruler, lanes, laneHeight);
    }

private:
    AEngine& engine_;
};
