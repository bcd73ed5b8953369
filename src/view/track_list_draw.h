#pragma once
// The 24 track lanes under the ruler: regions as coloured blocks with their
// waveform overviews, the In-Out part of selected tracks, the recording
// progress of armed tracks, an optional name column, and below the lanes a
// marker row with the In and Out flags and the memories. Like the ruler,
// the lanes live in a picture wider than the window (3072 columns): each
// play-position tick shows a shifted slice of it, and "WaitBuild" renders
// only the strips that come into range. The mouse over the lanes selects
// ranges and tracks and, with Ctrl, drags marks.
//
// Locks: the drawing lock guards the pictures, their bookkeeping and the
// drag state; it comes after the timeline's picture lock and before the
// state model's and the tracks' locks. The name lock guards the names.

#include "event.h"
#include "lane_picture.h"
#include "lane_selection.h"
#include "locate_point.h"
#include "lock.h"
#include "thread.h"
#include "timeline_control.h"
#include "track_lane.h"
#include "win32_owners.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class AEngine;
class ATimeLine;

inline constexpr const char* kTrackLanesClass = "ATrackLanes";

class ATrackListDraw : public ATrackListControl {
public:
    explicit ATrackListDraw(AEngine& engine);
    ~ATrackListDraw() override;
    ATrackListDraw(const ATrackListDraw&) = delete;
    ATrackListDraw& operator=(const ATrackListDraw&) = delete;

    // The lanes' window over the client area of `placeholder`, mouse input
    // going on to `mainWindow`.
    bool Create(HWND mainWindow, HWND placeholder, int32_t laneHeight);
    void SetTimeLine(ATimeLine* timeline);
    void SetScale(double pixelsPerSample);
    // Shows the lanes at play position p.
    void Draw(int64_t p);
    void ForceRebuild();
    void RequestBuild() { buildEvent_.Set(); }
    // A strip rendered, or a whole redraw asked for, that Draw has not shown.
    bool HasUnshown() const { return stripRendered_.load() != 0 || fullRedrawPending_.load() != 0; }
    // The regions were cleared: every lane forgets what it found last.
    void ClearDrawingState();
    HWND Window() const { return window_; }

    // Set when there is something new to show: the scrolling thread draws
    // the lanes, and while the transport stands it waits for this instead
    // of ticking. Auto-reset.
    AHandle DrawWake() const { return drawWake_.Handle(); }

    void RequestRedraw() override
    {
        fullRedrawPending_.fetch_add(1);
        WakeDrawing();
    }
    void RefreshShades() override;
    void RedrawTrackNames() override
    {
        namesChanged_.fetch_add(1);
        WakeDrawing();
    }
    bool NamesShown() override;
    void SetNamesShown(bool shown) override;
    int32_t WaveGain() override;
    void SetWaveGain(int32_t gain) override;

    bool HitTest(POINT screen, int64_t& position) override;
    bool PositionAt(POINT screen, int64_t& position) override;
    bool InLaneArea(POINT screen) override;
    bool FindMarkerAt(POINT screen, ALocatePoint& point) override;
    bool BeginDrag(POINT screen, bool ctrl) override;
    void DragTo(POINT screen) override;
    ALaneDragMode EndDrag(POINT screen, ALaneSelection& selection, void (*beforeStore)(void*), void* context) override;
    void CancelDrag() override;
    ALaneDragMode DragMode() override;

    // One build of "WaitBuild": re-centre, then render the next strip.
    void Build();
    // Renders samples [from, to) at column x, width columns wide, with the
    // given locate points (also for the benchmark).
    void Render(const AStrip& strip, bool waveformsOn, const std::vector<ALocatePoint>& points);

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static int BuildMain(AThread& thread, void* lanes);
    POINT ToClient(POINT screen) const;
    int64_t DrawnPosition();
    bool InMarkerRow(POINT client) const;
    bool InLanes(POINT client) const;
    int64_t PositionAtColumn(int32_t x) const { return picture_.PositionAt(x, display_.left); }
    int32_t LanesLeft() const;
    void DrawMarks(HDC dc, const AStrip& strip, double pps, uint32_t inPoint, uint32_t outPoint,
                   const std::vector<ALocatePoint>& points);
    void DrawNames(HDC dc);
    // The lanes without regions (black, each visible lane's gradient),
    // columns [left, right).
    void DrawBlankLanes(HDC dc, int32_t left, int32_t right);
    // One piece of a strip, composed in the staging picture from its
    // column 0 on.
    void ComposePiece(const AStrip& piece, double pps, ALaneStripContext& context,
                      const std::vector<ALocatePoint>& points);
    // What the recording progress needs, read outside the drawing lock.
    struct ARecordingView {
        bool on = false;
        uint32_t armed = 0;
        uint32_t start[24] = {};
    };
    // The press and release of a selection, resolved outside the lock.
    struct ASelectFrom {
        int32_t anchorY;
        int64_t anchorSample;
        int32_t y;
        int64_t sample;
        double pixelsPerSample;
    };
    void DrawRecording(HDC dc, int64_t p, const ARecordingView& recording);
    void DrawOverlays(HDC dc, int64_t delta);
    void CopyFromPicture(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void DrawMark(HDC dc, int32_t column, HBITMAP mark, const std::string& label, bool combine);
    HFONT NamesFont();
    HFONT MarkFont();
    static bool Take(std::atomic<int32_t>& flag) { return flag.exchange(0) != 0; }
    void WakeDrawing() { drawWake_.Set(); }
    // The regions' shades from the active tracks (build thread).
    void ApplyShades();

    AEngine& engine_;
    ATimeLine* timeline_ = nullptr;
    HWND mainWindow_ = nullptr;
    HWND window_ = nullptr;
    int32_t laneHeight_ = 1;
    // The lanes' DPI: marks, fonts and the drawn lengths below are at it.
    int dpi_ = 96;
    // A length drawn for 96 DPI, at the lanes' DPI.
    int32_t Px(int32_t pixels) const;
    RECT display_ = {};
    RECT laneArea_ = {};
    RECT markerRow_ = {};
    ALaneRows rows_;

    ALock drawingLock_;
    ALanePicture picture_;
    double scale_ = 1.0 / 256;  // the scale the next anchoring takes
    int64_t lastDrawn_ = 0;
    bool waveformsOn_ = true;
    int32_t waveGain_ = 1;
    std::vector<std::unique_ptr<ATrackLane>> lanes_;

    ALock nameLock_;
    bool namesShown_ = false;
    int32_t namesWidth_ = 0;

    std::atomic<int32_t> fullRedrawPending_{0};
    std::atomic<int32_t> rerenderPending_{0};
    std::atomic<int32_t> stripRendered_{0};
    std::atomic<int32_t> rescalePending_{0};
    std::atomic<int32_t> namesChanged_{0};
    std::atomic<int32_t> shadesPending_{0};
    AEvent drawWake_;

    ABitmap lanePicture_;
    ABitmap stagingPicture_;
    APixelRows stagingPixels_;  // the staging picture's own
    ABitmap inFlag_;
    ABitmap outFlag_;
    ABitmap memoryMark_;
    ABrush bandBrush_;
    AFont namesFont_;
    AFont markFont_;
    AMemoryDC laneDC_;  // after the pictures: the DCs go first
    AMemoryDC stagingDC_;
    AMemoryDC markDC_;

    // The drag (under the drawing lock).
    ALaneDragMode mode_ = ALaneDragMode::None;
    POINT anchor_ = {};
    POINT current_ = {};
    int64_t anchorSample_ = 0;
    int32_t markerLineX_ = 0;
    int32_t previousLineX_ = 0;
    ALocatePoint dragged_;
    bool overlayShown_ = false;
    RECT previousBand_ = {};

    AEvent buildEvent_;
    AThread buildThread_;
};
