/*
 * Keeps a picture of the lanes wider than the window and shows the part around the play position.
 * The build thread waits for buildEvent_, renders the missing strip piece by piece in a staging
 * picture and copies it into the lane picture; Draw then scrolls the window and copies what was
 * uncovered. Requests from elsewhere raise a pending counter before they wake a thread, which
 * takes the counter when it gets there. The drawing lock guards the picture, its scale and offset
 * and the drag state, and calls that may wait for the engine or a track are made before it is
 * taken.
 */
#include "track_list_draw.h"

#include "dpi_scale.h"
#include "engine.h"
#include "offscreen.h"
#include "picture_set.h"
#include "pixel_picture.h"
#include "program.h"
#include "recorder_state.h"
#include "resource_ids.h"
#include "time_line.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"
#include "timeline_scale.h"
#include "view_placement.h"
#include "window_dpi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kTrackCount = 24;
constexpr int32_t kMinimumMarkerRow = 20;
constexpr int32_t kMarkerReach = 10;    // a press this close to a mark takes it
// Half the width of the marker row put back around a dragged mark's former column, at 96 DPI.
constexpr int32_t kOverlayRestore = 100;
constexpr int32_t kNamesPadding = 16;
constexpr int32_t kNameInset = 3;
// Lengths at 96 DPI (Px gives them at the lanes' DPI).
// More than half the widest memory label ("[NN] " and 31 characters in the
// mark font): a strip draws the marks that far beyond its ends too, so that
// a label across a strip's edge is drawn whole.
constexpr int32_t kMarkLabelReach = 256;
// More than half a flag's width and its line's.
constexpr int32_t kFlagReach = 8;
// The staging picture: as wide as the re-centring step, the strip that
// normal play renders.
constexpr int32_t kStagingWidth = kLaneRecentreStep;
constexpr COLORREF kLaneTop = RGB(0xBE, 0xBE, 0xBE);
constexpr COLORREF kNameFill = RGB(0xE6, 0xE6, 0xE6);

COLORREF Colour(uint32_t bgr) { return static_cast<COLORREF>(bgr); }

// A missing bitmap measures 0 by 0, which DrawMark takes as a sign to leave out the picture and
// write its label in white.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0)
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void FillSolid(HDC dc, const RECT& r, COLORREF colour)
{
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Shades from kLaneTop down to white. TRIVERTEX colours have 16 bits a channel with the value in
// the high byte, hence the shift: 0xBE becomes 0xBE00.
void Gradient(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    TRIVERTEX v[2] = {};
    v[0].x = left;
    v[0].y = top;
    v[0].Red = static_cast<COLOR16>(GetRValue(kLaneTop) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(kLaneTop) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(kLaneTop) << 8);
    v[1].x = right;
    v[1].y = bottom;
    v[1].Red = v[1].Green = v[1].Blue = 0xFF00;
    GRADIENT_RECT rect{0, 1};
    GradientFill(dc, v, 2, &rect, 1, GRADIENT_FILL_RECT_V);
}

std::string ShownTime(int64_t position)
{
    ATimePosition shown;
    shown.SetSamples(ToDisplayPosition(position));
    return FormatForDisplay(shown, false);
}

}  // namespace

// The thread starts last, since BuildMain waits on an event made above it. A build that runs
// before Create has made the window finds window_ null and returns.
ATrackListDraw::ATrackListDraw(AEngine& engine) : engine_(engine)
{
    buildEvent_.Create(false, false);
    drawWake_.Create(false, false);
    bandBrush_.Reset(CreateSolidBrush(Colour(kInOutGreen)));
    buildThread_.Start({"WaitBuild", &ATrackListDraw::BuildMain, this, 0, 0});
}

// The build thread is stopped before the window goes, since its builds draw with this object's
// pictures and lock.
ATrackListDraw::~ATrackListDraw()
{
    buildThread_.Stop(true);
    if (window_ != nullptr)
        DestroyWindow(window_);
}

bool ATrackListDraw::Create(HWND mainWindow, HWND placeholder, int32_t laneHeight)
{
    // The static makes the registration run once for the process; its result, a failure too, holds
    // for later calls.
    static const bool registered = [] {
        WNDCLASSEXA cls = {};
        cls.cbSize = sizeof cls;
        // Its own DC: the scrolling thread draws at every frame of the
        // display while playing, and a common DC is reset at every release.
        cls.style = CS_DBLCLKS | CS_OWNDC;
        cls.lpfnWndProc = &ATrackListDraw::WindowProcedure;
        cls.cbWndExtra = sizeof(LONG_PTR);
        cls.hInstance = ModuleInstance();
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.lpszClassName = kTrackLanesClass;
        return RegisterClassExA(&cls) != 0;
    }();
    if (!registered || placeholder == nullptr || laneHeight <= 0)
        return false;

    // Held to the end, because the build thread is already running and must not meet a window
    // without its pictures or lanes.
    ALockGuard guard(drawingLock_);
    mainWindow_ = mainWindow;
    laneHeight_ = laneHeight;
    dpi_ = WindowDpi(placeholder);
    // Dropped so that NamesFont and MarkFont make them anew at the DPI just read.
    namesFont_.Reset();
    markFont_.Reset();
    const RECT placed = PlaceOver(placeholder);
    display_ = RECT{0, 0, placed.right - placed.left, placed.bottom - placed.top};
    const int32_t height = display_.bottom - display_.top;
    // The lanes leave at least the minimum marker row below them: at 96 DPI a height of 500 with
    // lanes of 60 gives 480 / 60 = 8 lanes. A window too low for one lane still gets one, and more
    // than 24 are not laid out.
    const int32_t visible = std::clamp((height - Px(kMinimumMarkerRow)) / laneHeight, 1, kTrackCount);
    rows_ = ALaneRows{display_.top, laneHeight, visible, 0};
    laneArea_ = RECT{display_.left, display_.top, display_.right, display_.top + visible * laneHeight};
    // Starts one pixel below the lanes, which leaves a line of the black ground between them.
    markerRow_ = RECT{display_.left, laneArea_.bottom + 1, display_.right, display_.bottom};

    window_ = CreateWindowExA(0, kTrackLanesClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, placed.left, placed.top,
                              display_.right, height, GetParent(placeholder), nullptr, ModuleInstance(), nullptr);
    if (window_ == nullptr)
        return false;
    // Until this slot is filled WindowProcedure finds no owner and leaves the messages sent during
    // creation to DefWindowProcA.
    SetWindowLongPtrA(window_, kOwnerSlot, reinterpret_cast<LONG_PTR>(this));

    AWindowDC screen(window_);
    for (auto* dc : {&laneDC_, &stagingDC_, &markDC_})
        dc->Reset(CreateCompatibleDC(screen.Get()));
    // The strips are composed in a picture whose pixels the regions and
    // the waveform columns are written into directly, a piece as wide as the
    // re-centring step at a time (a wider strip goes in pieces); the lane
    // picture shares its format, so that copying stays a plain copy. The
    // blank lanes a piece starts from are drawn into it each time.
    picture_.width = LanePictureWidth(display_.right - display_.left);
    lanePicture_ = MakePixelPicture(screen.Get(), picture_.width, height, nullptr);
    stagingPicture_ = MakePixelPicture(screen.Get(), kStagingWidth, height, &stagingPixels_);
    SelectObject(laneDC_.Get(), lanePicture_.Get());
    SelectObject(stagingDC_.Get(), stagingPicture_.Get());
    inFlag_ = LoadPicture(IDB_IN_FLAG, dpi_);
    outFlag_ = LoadPicture(IDB_OUT_FLAG, dpi_);
    memoryMark_ = LoadPicture(IDB_MEMORY_MARK, dpi_);

    ATrackTable& tracks = engine_.Tracks();
    lanes_.clear();
    for (int32_t t = 0; t < kTrackCount; ++t) {
        // Tracks wrap round the visible rows: with 8 visible lanes track 9 gets row 1, the same as
        // track 1, so tracks that are shown together do not share a row as long as the first one
        // is a multiple of 8.
        const int32_t row = t % visible;
        const int32_t top = display_.top + row * laneHeight;
        lanes_.push_back(std::make_unique<ATrackLane>(t, tracks.Track(static_cast<uint32_t>(t)), top, top + laneHeight));
        lanes_.back()->SetWaveGain(waveGain_);
    }
    // Gives Draw blank lanes to show until the first strip is built.
    DrawBlankLanes(laneDC_.Get(), 0, picture_.width);
    // A rescale rather than a plain rebuild, because the picture has yet to take over scale_ and
    // be anchored on a position.
    rescalePending_.fetch_add(1);
    buildEvent_.Set();
    return true;
}

int32_t ATrackListDraw::Px(int32_t pixels) const
{
    return ScalePixels(pixels, dpi_);
}

// The ruler is not owned here. Build and DrawnPosition read the pointer under the same lock, so
// they use the new one once this returns; with null they fall back on lastDrawn_.
void ATrackListDraw::SetTimeLine(ATimeLine* timeline)
{
    ALockGuard guard(drawingLock_);
    timeline_ = timeline;
}

void ATrackListDraw::SetScale(double pixelsPerSample)
{
    // The picture keeps its scale until the build anchors it anew, so what
    // is shown and what the mouse reads always agree with what was rendered.
    ALockGuard guard(drawingLock_);
    if (scale_ == pixelsPerSample)
        return;
    scale_ = pixelsPerSample;
    rescalePending_.fetch_add(1);
    buildEvent_.Set();
}

void ATrackListDraw::ForceRebuild()
{
    ALockGuard guard(drawingLock_);
    // The counter goes up before the event is set, so the build that wakes finds the request.
    rerenderPending_.fetch_add(1);
    buildEvent_.Set();
}

void ATrackListDraw::ClearDrawingState()
{
    ALockGuard guard(drawingLock_);
    // This just sets a flag in the lanes; the lane drops its hint when it next draws, on the build
    // thread.
    for (auto& lane : lanes_)
        lane->ClearDrawingState();
}

void ATrackListDraw::RefreshShades()
{
    // The shades are set on the build thread: setting one takes its track's
    // lock, which the engine may hold across a slow exchange, and the window
    // thread that asks must not wait for that.
    shadesPending_.fetch_add(1);
    ForceRebuild();
}

void ATrackListDraw::ApplyShades()
{
    ARecorderState& state = engine_.State();
    ATrackTable& tracks = engine_.Tracks();
    for (uint32_t t = 0; t < tracks.Count(); ++t)
        if (ATrack* track = tracks.Track(t))
            track->SetShade(state.IsTrackActive(t) ? kShadeNormal : kShadeDimmed);
}

bool ATrackListDraw::NamesShown()
{
    return LockedCopy(nameLock_, namesShown_);
}

void ATrackListDraw::SetNamesShown(bool shown)
{
    {
        ALockGuard guard(nameLock_);
        namesShown_ = shown;
    }
    // Showing the names needs their width measured first, which Draw does when it takes
    // namesChanged_. Hiding them needs just the lanes copied over the column they filled.
    if (shown)
        namesChanged_.fetch_add(1);
    else
        fullRedrawPending_.fetch_add(1);
    WakeDrawing();
}

int32_t ATrackListDraw::WaveGain()
{
    return LockedCopy(drawingLock_, waveGain_);
}

void ATrackListDraw::SetWaveGain(int32_t gain)
{
    {
        ALockGuard guard(drawingLock_);
        // Gains outside 1 to 256 are ignored without a word to the caller, and the same gain again
        // costs no rebuild.
        if (gain == waveGain_ || gain < 1 || gain > 256)
            return;
        waveGain_ = gain;
        for (auto& lane : lanes_)
            lane->SetWaveGain(gain);
    }
    // Called after the block because ForceRebuild takes the drawing lock itself. A strip that was
    // being drawn with the old gain is rendered again by it.
    ForceRebuild();
}

int ATrackListDraw::BuildMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATrackListDraw*>(argument);
    AHandle handles[2] = {thread.StopEvent(), self->buildEvent_.Handle()};
    const AWaitList wait(handles, 2);
    // Runs on while the wait ends on handle 1, the build event; the stop event at index 0, or any
    // other result, ends the thread.
    while (wait.Wait(kInfinite) == 1)
        self->Build();
    return 0;
}

// One pass of the build thread: reads the engine's state, brings the picture's scale and offset up
// to date under the lock, renders at most one strip without it, and then wakes the drawing.
void ATrackListDraw::Build()
{
    // What the strip shows is read first, outside the drawing lock: the
    // engine may hold a track's or its own lock across a slow exchange, and
    // the window thread must never wait behind that for the lanes.
    if (Take(shadesPending_))
        ApplyShades();
    ARecorderState& state = engine_.State();
    const bool stopped = state.TransportState() == 'X';
    const double speed = state.Speed();
    const uint32_t rate = state.SampleRate();
    const double varispeed = state.Varispeed();
    AStrip strip;
    bool waveformsOn;
    {
        ALockGuard guard(drawingLock_);
        if (window_ == nullptr || !laneDC_)
            return;
        int32_t shift = 0;
        if (Take(rescalePending_)) {
            // The picture takes over the scale here, in the same locked step that anchors it, so
            // columns and samples are not converted at a scale the anchor does not belong to.
            picture_.pixelsPerSample = scale_;
            const int64_t centre = timeline_ != nullptr ? timeline_->Centre() : lastDrawn_;
            AnchorPicture(picture_, centre, display_.left, display_.right);
            // A move from the centre to itself yields the value that belongs to the new scale, so
            // the next Draw counts its pixels from where the picture was anchored.
            lastDrawn_ = PixelMove(centre, centre, picture_.pixelsPerSample).lastDrawn;
            fullRedrawPending_.fetch_add(1);
        } else {
            // When play has carried the offset too far from home the rendered pixels are moved
            // back within the picture, so that just the freed end has to be rendered.
            shift = RecentreShift(picture_.pictureOffset);
            if (shift != 0)
                ScrollDC(laneDC_.Get(), shift, 0, nullptr, nullptr, nullptr, nullptr);
        }
        // Moves the offset and rendered range along with the pixels. Both happen under one hold of
        // the lock, or Draw would copy from the wrong columns in between.
        ShiftPicture(picture_, shift);
        const bool wanted = WaveformsWanted(stopped, speed, rate, varispeed, picture_.pixelsPerSample);
        const bool changed = wanted != waveformsOn_;
        waveformsOn_ = wanted;
        // What was rendered is also given up when the shift is half the picture or more: in a
        // picture of 4000 columns that is a shift of 2000 either way.
        if (changed || Take(rerenderPending_) || picture_.NothingRendered() || std::abs(shift) >= picture_.width / 2)
            ForgetRendered(picture_);
        strip = NextStrip(picture_);
        waveformsOn = waveformsOn_;
    }
    if (strip.any) {
        std::vector<ALocatePoint> points;
        engine_.CopyLocatePoints(points);
        Render(strip, waveformsOn, points);
        // The build wakes itself for the rest instead of looping here, so BuildMain gets to wait
        // on the stop event between two strips.
        if (strip.moreToTheLeft)
            buildEvent_.Set();
    }
    // Counted even when there was nothing to render; Draw takes it at its next tick without
    // movement and copies the whole view.
    stripRendered_.fetch_add(1);
    WakeDrawing();
}

// Blackens the full height first, marker row included, and then lays the gradients over the
// visible lanes, so what lies below them stays black.
void ATrackListDraw::DrawBlankLanes(HDC dc, int32_t left, int32_t right)
{
    const int32_t height = display_.bottom - display_.top;
    FillSolid(dc, RECT{left, 0, right, height}, RGB(0, 0, 0));
    for (int32_t j = 0; j < rows_.visibleLanes; ++j)
        Gradient(dc, left, display_.top + j * laneHeight_, right, display_.top + (j + 1) * laneHeight_);
}

void ATrackListDraw::Render(const AStrip& strip, bool waveformsOn, const std::vector<ALocatePoint>& points)
{
    // Composed in the staging picture, which only this thread draws on,
    // without the drawing lock; only the copy into the lane picture takes it.
    if (!stagingDC_)
        return;
    // Only the build changes the picture's scale and rendered range, so they
    // hold still while it composes.
    double pps;
    {
        ALockGuard guard(drawingLock_);
        pps = picture_.pixelsPerSample;
    }
    // A whole number of samples a pixel at every zoom, so the pieces meet
    // on the same columns as one strip would.
    const auto spp = static_cast<int64_t>(WaveResolutionOf(pps));
    ARecorderState& state = engine_.State();
    ALaneStripContext context;
    context.inPoint = state.InPoint();
    context.outPoint = state.OutPoint();
    context.selectedTracks = state.SelectedTracks();
    context.activeTracks = state.ActiveTracks();
    context.waveformsOn = waveformsOn;
    context.samplesPerPixel = static_cast<uint32_t>(spp);
    context.pixels = stagingPixels_;
    // Works through the strip in pieces no wider than the staging picture. Were that 400 wide, a
    // strip of 1000 would go as 400, 400 and 200, the second piece starting 400 * spp samples in.
    for (int32_t done = 0; done < strip.width; done += kStagingWidth) {
        AStrip piece;
        piece.width = std::min(kStagingWidth, strip.width - done);
        piece.from = strip.from + done * spp;
        // The last piece ends on the strip's own end instead of a computed one, so what is drawn
        // agrees with the range that ExtendRendered records.
        piece.to = done + piece.width >= strip.width ? strip.to : piece.from + piece.width * spp;
        piece.x = 0;
        ComposePiece(piece, pps, context, points);
        // Taken anew for each piece, so Draw waits for one copy at most and not for the composing.
        ALockGuard guard(drawingLock_);
        BitBlt(laneDC_.Get(), strip.x + done, 0, piece.width, display_.bottom - display_.top, stagingDC_.Get(), 0, 0,
               SRCCOPY);
    }
    // GDI batches calls by thread; the flush brings this thread's copies into the picture before
    // the range counts as rendered.
    GdiFlush();
    ALockGuard guard(drawingLock_);
    // The range grows after the last piece is in place, since FindMarkerAt takes it as the part of
    // the picture whose marks can be pressed.
    ExtendRendered(picture_, strip);
    // A strip as wide as the picture has replaced what the window shows, so scrolling the old
    // pixels on would be wrong.
    if (strip.width >= picture_.width)
        fullRedrawPending_.fetch_add(1);
}

// Layers one piece from the bottom up: blank lanes, regions with their waveforms, then the marks.
// The order matters, as the marks are combined with what lies under them.
void ATrackListDraw::ComposePiece(const AStrip& piece, double pps, ALaneStripContext& context,
                                  const std::vector<ALocatePoint>& points)
{
    HDC dc = stagingDC_.Get();
    const int32_t height = display_.bottom - display_.top;
    DrawBlankLanes(dc, 0, piece.width);
    // The lanes write the staging picture's pixels directly.
    GdiFlush();
    context.dc = dc;
    context.strip = AStripScale{piece.from, piece.to, piece.x, pps, Px(1)};
    context.clip = ALaneRect{piece.x, 0, piece.x + piece.width, height};
    // Regions stay inside the piece.
    AGdiRegion clip(CreateRectRgn(piece.x, 0, piece.x + piece.width, height));
    SelectClipRgn(dc, clip.Get());
    for (int32_t j = 0; j < rows_.visibleLanes && j < static_cast<int32_t>(lanes_.size()); ++j)
        lanes_[static_cast<size_t>(rows_.firstTrack + j)]->DrawRegions(context);
    // The flags and lines of In and Out just beyond the piece are drawn too,
    // clipped to it: a piece's neighbour shows the rest of them.
    const auto spp = static_cast<int64_t>(context.samplesPerPixel);
    AStrip marks = piece;
    const int32_t reach = Px(kFlagReach);
    // Widens the strip on both sides without moving its samples: with a reach of 8 and 256 samples
    // a pixel it starts 8 columns and 2048 samples earlier and is 16 columns wider.
    marks.x = piece.x - reach;
    marks.from = piece.from - reach * spp;
    marks.to = piece.to + reach * spp;
    marks.width = piece.width + 2 * reach;
    DrawMarks(dc, marks, pps, context.inPoint, context.outPoint, points);
    // The clip must go before the next piece, which may be wider or narrower and blanks its lanes
    // through the same DC.
    SelectClipRgn(dc, nullptr);
    GdiFlush();
}

void ATrackListDraw::DrawMark(HDC dc, int32_t column, HBITMAP mark, const std::string& label, bool combine)
{
    const SIZE size = BitmapSize(mark);
    if (size.cx > 0) {
        ASelectedObject picture(markDC_.Get(), mark);
        // SRCPAINT ORs the picture into the ground, so its black parts let the ground show
        // through; SRCCOPY covers whatever was there, as a dragged mark needs.
        BitBlt(dc, column - size.cx / 2, markerRow_.top, size.cx, size.cy, markDC_.Get(), 0, 0,
               combine ? SRCPAINT : SRCCOPY);
    }
    if (label.empty())
        return;
    COLORREF colour = RGB(255, 255, 255);
    if (size.cx > 0) {
        ASelectedObject picture(markDC_.Get(), mark);
        // The label takes its colour from the mark itself, from the middle of its second row of
        // pixels.
        colour = GetPixel(markDC_.Get(), size.cx / 2, 1);
    }
    ASelectedObject font(dc, MarkFont());
    SIZE text = {};
    GetTextExtentPoint32A(dc, label.data(), static_cast<int>(label.size()), &text);
    // The label goes below the picture but is pushed up to end inside the row: in a row from 480
    // to 500 a picture of 10 and text of 14 would put it at 490, so it goes to 486.
    const int32_t top = std::min<int32_t>(markerRow_.top + size.cy, markerRow_.bottom - text.cy);
    SetTextColor(dc, colour);
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, combine ? TRANSPARENT : OPAQUE);
    TextOutA(dc, column - text.cx / 2, std::max<int32_t>(top, markerRow_.top), label.data(),
             static_cast<int>(label.size()));
}

void ATrackListDraw::DrawMarks(HDC dc, const AStrip& strip, double pps, uint32_t inPoint, uint32_t outPoint,
                               const std::vector<ALocatePoint>& points)
{
    const AStripScale scale{strip.from, strip.to, strip.x, pps};
    const ALaneRect row{markerRow_.left, markerRow_.top, markerRow_.right, markerRow_.bottom};
    const AInOutMarks marks = LayOutInOut(scale, strip.width, inPoint, outPoint, row);
    if (marks.band) {
        ASelectedObject brush(dc, bandBrush_.Get());
        // PATINVERT XORs the brush with the ground: over black it shows its own colour, and a
        // second pass over the same pixels would remove the band again.
        PatBlt(dc, marks.bandRect.left, marks.bandRect.top, marks.bandRect.right - marks.bandRect.left,
               marks.bandRect.bottom - marks.bandRect.top, PATINVERT);
    }
    const auto flag = [&](int32_t column, HBITMAP picture) {
        // A flag goes without a label; its line runs down the lanes, starting at the marked column
        // and going right.
        DrawMark(dc, column, picture, std::string(), true);
        const RECT line{column, laneArea_.top, column + Px(2), laneArea_.bottom};
        FillSolid(dc, line, Colour(kInOutGreen));
    };
    if (marks.inShown)
        flag(marks.inColumn, inFlag_.Get());
    if (marks.outShown)
        flag(marks.outColumn, outFlag_.Get());

    std::vector<AMarkPoint> marked;
    marked.reserve(points.size());
    ASelectedObject font(dc, MarkFont());
    for (const ALocatePoint& p : points) {
        AMarkPoint mark{p.position, static_cast<uint32_t>(p.kind), p.label, p.name};
        // Memory labels are measured here, with the mark font selected above, because the layout
        // gets widths and no DC to measure with.
        if (p.kind == kLocateMemory) {
            const std::string text = MemoryLabelText(mark);
            SIZE size = {};
            GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
            mark.labelWidth = size.cx;
        }
        marked.push_back(std::move(mark));
    }
    for (const AMemoryMark& mark : LayOutMemories(scale, marked, Px(kMarkLabelReach)))
        DrawMark(dc, mark.column, memoryMark_.Get(), mark.label, true);
}

// Made at first use and kept; Create drops it so that a new DPI takes effect.
HFONT ATrackListDraw::NamesFont()
{
    if (!namesFont_)
        namesFont_.Reset(MakeFont("Arial", 8, FW_NORMAL, dpi_));
    return namesFont_.Get();
}

HFONT ATrackListDraw::MarkFont()
{
    if (!markFont_)
        markFont_.Reset(MakeFont("Arial Bold", 10, FW_BOLD, dpi_));
    return markFont_.Get();
}

int32_t ATrackListDraw::LanesLeft() const
{
    return display_.left + namesWidth_;
}

// Copies a part of the window's view out of the lane picture; rows are the same in both, columns
// differ by pictureOffset. The part must be no wider than the picture.
void ATrackListDraw::CopyFromPicture(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (right <= left || bottom <= top)
        return;
    // With an offset of 500, columns 100 to 300 come from 600 on. In a picture of 2000 columns the
    // source is held to 0 to 1800, so the copy does not run off its end.
    const int32_t source = std::clamp(picture_.pictureOffset + left, 0, picture_.width - (right - left));
    BitBlt(dc, left, top, right - left, bottom - top, laneDC_.Get(), source, top, SRCCOPY);
}

// Brings the window to position p. It turns the way since the last call into whole pixels, moves
// the picture's offset by them, and then copies the whole view, scrolls it, or leaves it alone
// when nothing changed.
void ATrackListDraw::Draw(int64_t p)
{
    // The tracks' recorded spans are read before the drawing lock (a track's
    // lock may wait behind an exchange).
    ARecorderState& state = engine_.State();
    ARecordingView recording;
    // The red bars are for recording forwards. Otherwise the armed mask stays 0, which also ends
    // the loop below before it asks for a track's span.
    recording.on = state.Recording() && state.Direction() == 1;
    recording.armed = recording.on ? state.ArmedTracks() : 0;
    ATrackTable& tracks = engine_.Tracks();
    for (uint32_t t = 0; t < 24 && recording.armed != 0; ++t)
        if ((recording.armed >> t & 1) != 0)
            if (ATrack* track = tracks.Track(t))
                recording.start[t] = track->RecordingSpan().start;
    ALockGuard guard(drawingLock_);
    if (window_ == nullptr || !laneDC_)
        return;
    const APixelMove move = PixelMove(p, lastDrawn_, picture_.pixelsPerSample);
    lastDrawn_ = move.lastDrawn;
    // Limited to the picture's width so that the cast to 32 bits cannot overflow; the comparison
    // below notices when that cut something off.
    const auto d = static_cast<int32_t>(std::clamp<int64_t>(move.delta, -picture_.width, picture_.width));
    if (d != move.delta) {
        // A jump past the whole picture (a far locate): an offset moved by
        // only the picture's width would leave the lanes that far beside the
        // play position from then on. The picture anchors anew on it.
        rescalePending_.fetch_add(1);
        buildEvent_.Set();
    } else {
        picture_.pictureOffset += d;
    }
    // Far enough from home that Build should shift the picture back; until it does, the offset
    // simply runs on.
    if (std::abs(picture_.pictureOffset - kLaneHomeOffset) >= kLaneRecentreStep)
        buildEvent_.Set();

    bool shown;
    {
        ALockGuard names(nameLock_);
        shown = namesShown_;
    }
    const int32_t namesBefore = namesWidth_;
    // The request is taken just while names are shown, so one made with them hidden waits until
    // there is a column to measure for.
    if (shown && Take(namesChanged_)) {
        ALockGuard names(nameLock_);
        AWindowDC dc(window_);
        ASelectedObject font(dc.Get(), NamesFont());
        int32_t widest = 0;
        // Measures the names of all 24 tracks, not just the visible ones, so the column's width
        // does not depend on which lanes are shown.
        for (uint32_t t = 0; t < static_cast<uint32_t>(kTrackCount); ++t) {
            const std::string name = engine_.State().NameOfTrack(t);
            SIZE size = {};
            GetTextExtentPoint32A(dc.Get(), name.data(), static_cast<int>(name.size()), &size);
            widest = std::max<int32_t>(widest, size.cx);
        }
        namesWidth_ = widest + Px(kNamesPadding);
        fullRedrawPending_.fetch_add(1);
    }
    if (!shown && namesWidth_ != 0)
        namesWidth_ = 0;
    // A new width moves the left end of the lanes, so the view has to be copied whole.
    if (namesWidth_ != namesBefore)
        fullRedrawPending_.fetch_add(1);

    const int32_t left = LanesLeft();
    const int32_t width = display_.right - display_.left;
    // The counter is taken first, before the distance is looked at, so a far move does not leave
    // the request standing for another full copy.
    const bool full = Take(fullRedrawPending_) || std::abs(d) >= width / 2;
    // A finished strip is taken at a standstill. While the lanes move its new columns come in with
    // the scrolling, and the counter waits for the first tick without movement.
    const bool whole = full || (d == 0 && Take(stripRendered_));
    // Most ticks between two whole pixels of play change nothing.
    if (!whole && d == 0 && mode_ == ALaneDragMode::None)
        return;
    AWindowDC dc(window_);
    if (!dc)
        return;
    if (whole) {
        CopyFromPicture(dc.Get(), left, display_.top, display_.right, display_.bottom);
        // The names cover the lanes but not the marker row, so its part below them is copied
        // separately, here and after a scroll.
        CopyFromPicture(dc.Get(), display_.left, markerRow_.top, left, display_.bottom);
        DrawRecording(dc.Get(), p, recording);
        if (shown)
            DrawNames(dc.Get());
        // The copy has wiped out a selection band or marker line, so DrawOverlays must not try to
        // restore the ground under one.
        overlayShown_ = false;
    } else if (d != 0) {
        const RECT lanes{left, display_.top, display_.right, display_.bottom};
        RECT exposed = {};
        // Playing forwards moves the view to the left: with d = 3 the pixels go 3 columns left and
        // the last 3 columns on the right are uncovered.
        ScrollDC(dc.Get(), -d, 0, &lanes, &lanes, nullptr, &exposed);
        // The strip the scroll uncovered, and whatever it could not take
        // from the screen (a window over the lanes).
        RECT strip = d > 0 ? RECT{display_.right - d, display_.top, display_.right, display_.bottom}
                           : RECT{left, display_.top, left - d, display_.bottom};
        if (exposed.right > exposed.left && exposed.bottom > exposed.top)
            UnionRect(&strip, &strip, &exposed);
        // From here on exposed is the area to copy, cut to the lanes so that the names are not
        // drawn over.
        IntersectRect(&exposed, &strip, &lanes);
        CopyFromPicture(dc.Get(), exposed.left, exposed.top, exposed.right, exposed.bottom);
        CopyFromPicture(dc.Get(), display_.left, markerRow_.top, left, display_.bottom);
        DrawRecording(dc.Get(), p, recording);
    }
    DrawOverlays(dc.Get(), d);
}

// Paints the take in progress over the window, from where it started up to the play line in the
// middle. It is not put into the lane picture, so it has to be drawn after each copy or scroll.
void ATrackListDraw::DrawRecording(HDC dc, int64_t p, const ARecordingView& recording)
{
    if (!recording.on)
        return;
    const uint32_t armed = recording.armed;
    const int32_t playLine = (laneArea_.left + laneArea_.right) / 2;
    const double pps = picture_.pixelsPerSample;
    for (int32_t j = 0; j < rows_.visibleLanes; ++j) {
        const ATrackLane& lane = *lanes_[static_cast<size_t>(rows_.firstTrack + j)];
        if ((armed >> lane.Track() & 1) == 0)
            continue;
        const double start = recording.start[static_cast<size_t>(lane.Track())];
        // The distance from the play line is scaled from samples: with the line at column 400,
        // 0.01 pixels a sample, a start of 10000 and p at 20000, the bar begins at 300.
        const auto from = static_cast<int32_t>(playLine + (start * pps - p * pps));
        // Begins no further left than the names allow and includes the play line's own column; a
        // start beyond the line leaves an empty rectangle, which is skipped.
        const RECT red{std::max(from, LanesLeft()), lane.Top() + 1, playLine + 1, lane.Bottom() - 1};
        if (red.right > red.left)
            FillSolid(dc, red, Colour(kRecordingRed));
    }
}

void ATrackListDraw::DrawNames(HDC dc)
{
    ASelectedObject font(dc, NamesFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    for (int32_t j = 0; j < rows_.visibleLanes; ++j) {
        const ATrackLane& lane = *lanes_[static_cast<size_t>(rows_.firstTrack + j)];
        const RECT box{display_.left, lane.Top(), display_.left + namesWidth_, lane.Bottom()};
        FillSolid(dc, box, kNameFill);
        {
            ASelectedObject pen(dc, GetStockObject(WHITE_PEN));
            MoveToEx(dc, box.left, box.bottom - 1, nullptr);
            LineTo(dc, box.left, box.top);
            LineTo(dc, box.right - 1, box.top);
        }
        {
            ASelectedObject pen(dc, GetStockObject(BLACK_PEN));
            // Goes on from where the white lines ended, at the upper right corner, so the two
            // blocks must stay in this order.
            LineTo(dc, box.right - 1, box.bottom - 1);
            LineTo(dc, box.left, box.bottom - 1);
        }
        const std::string name = engine_.State().NameOfTrack(static_cast<uint32_t>(lane.Track()));
        RECT text = box;
        text.right -= Px(kNameInset);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
}

void ATrackListDraw::DrawOverlays(HDC dc, int64_t delta)
{
    if (mode_ == ALaneDragMode::None)
        return;
    APen dotted(CreatePen(PS_DOT, 1, RGB(0, 0, 0)));
    ASelectedObject pen(dc, dotted.Get());
    SetBkMode(dc, TRANSPARENT);
    if (mode_ == ALaneDragMode::Select) {
        // The anchor moves with the lanes, so it stays on the sample where the press was made
        // while the view scrolls under it.
        anchor_.x -= static_cast<LONG>(delta);
        // One more column and row than the rectangle, because the band's right edge is drawn on
        // column r.right itself.
        if (overlayShown_ && delta != 0)
            CopyFromPicture(dc, previousBand_.left, previousBand_.top, previousBand_.right + 1, previousBand_.bottom + 1);
        const ASelectionBand band = SelectionBand(anchor_.x, anchor_.y, current_.x, current_.y, LanesLeft(), display_.right);
        const ALaneRect& r = band.rect;
        MoveToEx(dc, r.left, r.top, nullptr);
        LineTo(dc, r.right, r.top);
        MoveToEx(dc, r.left, r.bottom - 1, nullptr);
        LineTo(dc, r.right, r.bottom - 1);
        if (band.leftEdge) {
            MoveToEx(dc, r.left, r.top, nullptr);
            LineTo(dc, r.left, r.bottom);
        }
        if (band.rightEdge) {
            MoveToEx(dc, r.right, r.top, nullptr);
            LineTo(dc, r.right, r.bottom);
        }
        previousBand_ = RECT{r.left, r.top, r.right, r.bottom};
    } else {
        CopyFromPicture(dc, std::max<int32_t>(previousLineX_ - Px(kOverlayRestore), display_.left), markerRow_.top,
                        std::min<int32_t>(previousLineX_ + Px(kOverlayRestore), display_.right), markerRow_.bottom);
        MoveToEx(dc, markerLineX_, display_.top, nullptr);
        LineTo(dc, markerLineX_, display_.bottom);
        const std::string t = ShownTime(PositionAtColumn(markerLineX_));
        // In and Out points are told by their labels "I" and "O" and get their flags; another mark
        // shows its label in brackets, such as " [03] Verse < time >".
        if (dragged_.label == "I" || dragged_.label == "O")
            DrawMark(dc, markerLineX_, dragged_.label == "I" ? inFlag_.Get() : outFlag_.Get(),
                     " " + dragged_.name + " < " + t + " >", false);
        else
            DrawMark(dc, markerLineX_, memoryMark_.Get(), " [" + dragged_.label + "] " + dragged_.name + " < " + t + " >",
                     false);
        previousLineX_ = markerLineX_;
    }
    overlayShown_ = true;
}

int64_t ATrackListDraw::DrawnPosition()
{
    ALockGuard guard(drawingLock_);
    return timeline_ != nullptr ? timeline_->Centre() : lastDrawn_;
}

POINT ATrackListDraw::ToClient(POINT screen) const
{
    if (window_ != nullptr)
        ScreenToClient(window_, &screen);
    return screen;
}

bool ATrackListDraw::InMarkerRow(POINT client) const
{
    return PtInRect(&markerRow_, client) != 0;
}

bool ATrackListDraw::InLanes(POINT client) const
{
    return PtInRect(&laneArea_, client) != 0;
}

// The position is filled in whatever the answer, so a caller can use it for a point outside the
// marker row too.
bool ATrackListDraw::HitTest(POINT screen, int64_t& position)
{
    ALockGuard guard(drawingLock_);
    const POINT client = ToClient(screen);
    position = PositionAtColumn(client.x);
    return InMarkerRow(client);
}

bool ATrackListDraw::PositionAt(POINT screen, int64_t& position)
{
    ALockGuard guard(drawingLock_);
    const POINT client = ToClient(screen);
    position = PositionAtColumn(client.x);
    return PtInRect(&display_, client) != 0;
}

bool ATrackListDraw::InLaneArea(POINT screen)
{
    ALockGuard guard(drawingLock_);
    return InLanes(ToClient(screen));
}

bool ATrackListDraw::FindMarkerAt(POINT screen, ALocatePoint& point)
{
    const POINT client = ToClient(screen);
    ALanePicture picture;
    {
        ALockGuard guard(drawingLock_);
        if (!InMarkerRow(client))
            return false;
        // Works on a copy, so the drawing lock is free again before the engine is asked for its
        // points.
        picture = picture_;
    }
    std::vector<ALocatePoint> points;
    engine_.CopyLocatePoints(points);
    for (const ALocatePoint& p : points) {
        // Points without a label and those outside the rendered range have no mark to press.
        if (p.kind == kLocateOther || p.label.empty() || p.position < picture.renderedStart ||
            p.position > picture.renderedEnd)
            continue;
        // At 96 DPI a mark at column 200 takes presses from 190 to 210. Where two are in reach the
        // first in the engine's list wins, not the nearest.
        if (std::abs(picture.ColumnOf(p.position) - (client.x - markerRow_.left)) <= Px(kMarkerReach)) {
            point = p;
            return true;
        }
    }
    return false;
}

// A press in the lanes starts a selection with or without Ctrl; moving a mark takes Ctrl and a
// mark within reach. The lock is released in between because FindMarkerAt takes it itself.
bool ATrackListDraw::BeginDrag(POINT screen, bool ctrl)
{
    const POINT client = ToClient(screen);
    {
        ALockGuard guard(drawingLock_);
        if (InLanes(client)) {
            mode_ = ALaneDragMode::Select;
            anchor_ = current_ = client;
            // The sample is kept beside the column, since the column shifts when the lanes scroll
            // during the drag.
            anchorSample_ = PositionAtColumn(client.x);
            overlayShown_ = false;
            RequestRedraw();
            return true;
        }
    }
    ALocatePoint mark;
    if (!ctrl || !FindMarkerAt(screen, mark))
        return false;
    ALockGuard guard(drawingLock_);
    mode_ = ALaneDragMode::MoveMarker;
    dragged_ = mark;
    // For a mark this is the column of the press, which EndDrag compares with the release to tell
    // a move from a mere click.
    anchor_ = client;
    markerLineX_ = previousLineX_ = picture_.ColumnOf(mark.position);
    overlayShown_ = false;
    return true;
}

void ATrackListDraw::DragTo(POINT screen)
{
    const POINT client = ToClient(screen);
    ALockGuard guard(drawingLock_);
    if (mode_ == ALaneDragMode::Select) {
        // The row is held inside the lanes, down to their last line of pixels. The column is left
        // as it is, as SelectionBand is given the lanes' left and right limits.
        current_ = POINT{client.x, std::clamp<LONG>(client.y, laneArea_.top, laneArea_.bottom - 1)};
    } else if (mode_ == ALaneDragMode::MoveMarker) {
        markerLineX_ = std::clamp<int32_t>(client.x, laneArea_.left, laneArea_.right - 1);
    } else {
        return;
    }
    RequestRedraw();
}

// Ends the drag in two steps: under the lock it clears the mode and copies what the result depends
// on, then without it looks up regions or stores the mark. The selection is written for a Select
// drag and otherwise left untouched; the return value tells which drag it was.
ALaneDragMode ATrackListDraw::EndDrag(POINT screen, ALaneSelection& selection, void (*beforeStore)(void*),
                                      void* context)
{
    const POINT client = ToClient(screen);
    ALaneDragMode previous;
    ALocatePoint moved;
    bool store = false;
    bool select = false;
    ASelectFrom selectFrom{};
    {
        ALockGuard guard(drawingLock_);
        previous = mode_;
        mode_ = ALaneDragMode::None;
        if (previous == ALaneDragMode::Select) {
            current_ = POINT{client.x, std::clamp<LONG>(client.y, laneArea_.top, laneArea_.bottom - 1)};
            select = true;
            selectFrom = ASelectFrom{anchor_.y, anchorSample_, current_.y, PositionAtColumn(client.x),
                                     picture_.pixelsPerSample};
        } else if (previous == ALaneDragMode::MoveMarker) {
            const int32_t x = std::clamp<int32_t>(client.x, laneArea_.left, laneArea_.right - 1);
            // A release on the column of the press stores nothing, so a click cannot shift a mark
            // to the sample its pixel starts on.
            if (x != anchor_.x) {
                moved = dragged_;
                moved.position = static_cast<uint32_t>(PositionAtColumn(x));
                store = true;
            }
        }
    }
    if (select) {
        // The track lookups wait for the tracks' locks, never under the
        // drawing lock.
        ARecorderState& state = engine_.State();
        ATrackTable& tracks = engine_.Tracks();
        const ASelectionResult result = ResolveSelection(
            rows_, selectFrom.anchorY, selectFrom.anchorSample, selectFrom.y, selectFrom.sample,
            selectFrom.pixelsPerSample, state.InPoint(), state.OutPoint(),
            [&tracks](int32_t t, uint32_t position, uint32_t& start, uint32_t& length) {
                ATrack* track = tracks.Track(static_cast<uint32_t>(t));
                if (track == nullptr)
                    return false;
                // Held while the region is found and its bounds are read, so the pointer stays
                // good until both numbers are copied out.
                ALockGuard trackGuard(track->Lock());
                const int32_t index = track->FindRegionAt(position);
                ARegion* region = index >= 0 ? track->Region(static_cast<uint32_t>(index)) : nullptr;
                if (region == nullptr)
                    return false;
                start = region->Start();
                length = region->Length();
                return true;
            });
        selection = ALaneSelection{true, result.in, result.out, result.tracks, result.click};
    }
    if (store) {
        // Gives the caller its turn before the mark's new position is stored; the drawing lock is
        // free by then, so the callback may call back into the lanes.
        if (beforeStore != nullptr)
            beforeStore(context);
        moved.Store();
    }
    // With the mode cleared, the redraw copies the view without the overlay and so removes it.
    if (previous != ALaneDragMode::None)
        RequestRedraw();
    return previous;
}

// Drops the drag without storing or selecting; with none under way it does not even ask for a
// redraw.
void ATrackListDraw::CancelDrag()
{
    ALockGuard guard(drawingLock_);
    if (mode_ == ALaneDragMode::None)
        return;
    mode_ = ALaneDragMode::None;
    RequestRedraw();
}

ALaneDragMode ATrackListDraw::DragMode()
{
    return LockedCopy(drawingLock_, mode_);
}

LRESULT CALLBACK ATrackListDraw::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ATrackListDraw*>(GetWindowLongPtrA(window, kOwnerSlot));
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        // The scrolling thread draws at its next tick: the window thread
        // never waits for the lanes' drawing lock, nor clips the window's
        // own DC to a paint region while that thread draws through it.
        ValidateRect(window, nullptr);
        self->RequestRedraw();
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, so Windows does not blank the lanes before the next
        // tick draws them.
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE: {
        // The main window decides what a press over the lanes does.
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        MapWindowPoints(window, self->mainWindow_, &at, 1);
        SendMessageA(self->mainWindow_, message, wParam, MAKELPARAM(at.x, at.y));
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
