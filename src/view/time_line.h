#pragma once
// The time ruler above the lanes and the owner of the view's zoom. The
// ruler is a picture three window widths wide (plus two labels) centred on
// the play position; while the recorder plays the window only copies a
// different slice of it, and the "BuildBitmap" thread redraws it when the
// play position comes within half a window of either end. It sets the
// scale the lanes and the overview fetch use.
//
// Locks: the scale lock guards the zoom, the scale and the scrolling
// level; the picture lock the picture, the span and the drawing. They are
// never held together; the picture lock comes before the lanes' drawing
// lock.

#include "event.h"
#include "frame_pacer.h"
#include "lock.h"
#include "ruler_look.h"
#include "ruler_ticks.h"
#include "thread.h"
#include "timeline_control.h"
#include "timeline_scale.h"
#include "win32_owners.h"

#include <atomic>
#include <vector>

class ARecorderState;
class ATrackListDraw;

inline constexpr const char* kTimeLineClass = "ATimeLine";
// The ruler picture's height at 96 DPI (RulerLookAt gives it at others).
inline constexpr int32_t kRulerHeight = 50;

class ATimeLine : public ATimeLineControl, private ATextWidth {
public:
    // Over the client area of `placeholder`; reads "Zoom", "Scroll" and
    // "TrackNames".
    ATimeLine(HWND placeholder, ATrackListDraw& lanes, ARecorderState& state);
    // Writes the three settings back.
    ~ATimeLine() override;
    ATimeLine(const ATimeLine&) = delete;
    ATimeLine& operator=(const ATimeLine&) = delete;

    void Rescale() override;
    void ZoomIn() override { Zoom(-1); }
    void ZoomOut() override { Zoom(+1); }
    void FullRebuildAndRedraw(bool copy) override;
    void ScrollTo(int64_t position) override { Follow(position, true); }
    // ScrollTo, with the copies to the screen held to the display's frames
    // (`paced`) or made at once.
    void Follow(int64_t position, bool paced);
    void ForceLanes() override;
    int32_t ZoomLevel() override;
    double PixelsPerSample() override;
    int32_t ScrollLevel() override;
    void SetScrollLevel(int32_t level) override;
    bool ScrollingEnabled() override { return true; }

    // The last play position given to ScrollTo.
    int64_t Centre() const { return centre_.load(); }
    // Whether the screen is behind: the ruler or the lanes hold a picture
    // not shown yet, or `position` falls on another column than the one
    // last shown.
    bool Behind(int64_t position);
    void BuildBitmaps();
    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static int BuildMain(AThread& thread, void* timeline);
    int Width(std::string_view text) override;
    void Zoom(int32_t direction);
    struct AScale {
        double pixelsPerSample;
        double visibleSeconds;
    };
    AScale Scale();
    void DrawRuler(const AScale& scale);
    // Copies the slice at the play position, unless it is on the screen
    // already and `always` is false.
    void BlitRuler(bool always);
    void Blit();

    ATrackListDraw& lanes_;
    ARecorderState& state_;
    HWND window_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    // Its ticks, labels and picture at the ruler window's DPI.
    ARulerLook look_;

    ALock scaleLock_;
    int32_t zoomLevel_ = kDefaultZoom;
    int32_t scrollLevel_ = 1;
    double pixelsPerSample_ = 1.0 / 256;
    double visibleSeconds_ = 0;

    ALock pictureLock_;
    std::atomic<int64_t> centre_{0};
    // The play position the last copies to the screen showed.
    std::atomic<int64_t> shownCentre_{INT64_MIN};
    ASpan span_;
    int32_t labelWidth_ = 0;
    int32_t pictureWidth_ = 0;
    AFont font_;
    ABitmap picture_;
    AMemoryDC pictureDC_;  // after the picture: it goes first
    std::vector<ARulerTick> ticks_;
    bool rulerChanged_ = true;  // drawn since it was last copied
    int32_t shownOffset_ = -1;

    // The scrolling thread's copies, at the display's refresh at most.
    AFramePacer pacer_{0};

    AEvent buildEvent_;
    AThread buildThread_;
};
