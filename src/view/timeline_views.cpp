/*
 * Creates the lane window before the ruler that is handed the lanes, and the scroller last because
 * it refers to both.
 */
#include "timeline_views.h"

#include "engine.h"

AMainTimeline::AMainTimeline(AEngine& engine, HWND mainWindow, HWND ruler, HWND lanes, int laneHeight)
    : lanes_(engine)
{
    lanes_.Create(mainWindow, lanes, laneHeight);
    timeline_ = std::make_unique<ATimeLine>(ruler, lanes_, engine.State());
    scroller_ = std::make_unique<ATimeScroller>(engine, *timeline_, lanes_);
}

AMainTimeline::~AMainTimeline()
{
    scroller_.reset();
    timeline_.reset();
}
