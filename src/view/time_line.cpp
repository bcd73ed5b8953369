#include "time_line.h"

#include "dpi_scale.h"
#include "program.h"
#include "recorder_state.h"
#include "settings.h"
#include "time_settings.h"
#include "track_list_draw.h"
#include "view_placement.h"
#include "window_dpi.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* kZoomSetting = "Zoom";
constexpr const char* kScrollSetting = "Scroll";
constexpr const char* kNamesSetting = "TrackNames";
constexpr uint32_t kDefaultScroll = 5;
// What the build thread may still be drawing when the window goes.
constexpr DWORD kBuildSettleMs = 500;

void RegisterRulerClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXA cls = {};
        cls.cbSize = sizeof cls;
        // Its own DC: the scrolling thread copies the ruler at every frame
        // of the display while playing, and a common DC is reset at every
        // release.
        cls.style = CS_OWNDC;
        cls.lpfnWndProc = procedure;
        cls.cbWndExtra = sizeof(LONG_PTR);
        cls.hInstance = ModuleInstance();
        cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
        cls.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        cls.lpszClassName = kTimeLineClass;
        return RegisterClassExA(&cls) != 0;
    }();
    (void)registered;
}

int32_t ToSigned(uint32_t stored) { return static_cast<int32_t>(stored); }

int64_t NowMicroseconds()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Hands what this thread drew on the windows to the screen now. The
// scrolling thread owns no window and its queue is always empty: looking
// into it is where a window system that keeps drawings back until a thread
// goes idle (Wine does, up to 50 ms for a thread that never waits for
// messages) sends them on; elsewhere it costs a look at an empty queue.
void ShowDrawing()
{
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

}  // namespace

ATimeLine::ATimeLine(HWND placeholder, ATrackListDraw& lanes, ARecorderState& state) : lanes_(lanes), state_(state)
{
    buildEvent_.Create(false, false);
    look_ = RulerLookAt(WindowDpi(placeholder));
    const RECT r = PlaceOver(placeholder);
    width_ = r.right - r.left;
    height_ = r.bottom - r.top;

    RegisterRulerClass(&ATimeLine::WindowProcedure);
    window_ = CreateWindowExA(0, kTimeLineClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, r.left, r.top, width_,
                              height_, GetParent(placeholder), nullptr, ModuleInstance(), nullptr);
    if (window_ != nullptr)
        SetWindowLongPtrA(window_, kOwnerSlot, reinterpret_cast<LONG_PTR>(this));

    // The level read is kept for nothing: scrolling always starts at the
    // finest level and adapts from there.
    Settings().ReadNumber(kScrollSetting, kDefaultScroll);
    scrollLevel_ = 1;
    zoomLevel_ = std::clamp(ToSigned(Settings().ReadNumber(kZoomSetting, kDefaultZoom)), kZoomClosest, kZoomWidest);

    lanes_.SetTimeLine(this);
    Rescale();
    lanes_.SetNamesShown(Settings().ReadNumber(kNamesSetting, lanes_.NamesShown() ? 1 : 0) != 0);

    {
        AWindowDC screen(window_);
        LOGFONTA font = {};
        font.lfHeight = -PointsToPixels(look_.fontPoints, WindowDpi(window_));
        std::strcpy(font.lfFaceName, "MS Sans Serif");
        font_.Reset(CreateFontIndirectA(&font));
        pictureDC_.Reset(CreateCompatibleDC(screen.Get()));
        labelWidth_ = Width("00:00:00.00");
        pictureWidth_ = 3 * width_ + 2 * labelWidth_;
        picture_.Reset(CreateCompatibleBitmap(screen.Get(), pictureWidth_, look_.height));
        SelectObject(pictureDC_.Get(), picture_.Get());
        pacer_ = AFramePacer(screen ? GetDeviceCaps(screen.Get(), VREFRESH) : 0);
    }
    buildThread_.Start({"BuildBitmap", &ATimeLine::BuildMain, this, 0, 0});
    BuildBitmaps();
}

ATimeLine::~ATimeLine()
{
    buildThread_.Stop(true);
    Sleep(kBuildSettleMs);
    if (window_ != nullptr)
        DestroyWindow(window_);
    Settings().WriteNumber(kScrollSetting, static_cast<uint32_t>(ScrollLevel()));
    Settings().WriteNumber(kZoomSetting, static_cast<uint32_t>(ZoomLevel()));
    Settings().WriteNumber(kNamesSetting, lanes_.NamesShown() ? 1 : 0);
    lanes_.SetTimeLine(nullptr);
}

int ATimeLine::Width(std::string_view text)
{
    if (!pictureDC_)
        return 0;
    ASelectedObject font(pictureDC_.Get(), font_.Get());
    SIZE size = {};
    GetTextExtentPoint32A(pictureDC_.Get(), text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void ATimeLine::Rescale()
{
    double pps;
    {
        ALockGuard guard(scaleLock_);
        pixelsPerSample_ = PixelsPerSampleAt(zoomLevel_);
        pps = pixelsPerSample_;
        visibleSeconds_ = VisibleSeconds(width_, state_.SampleRate(), pps);
    }
    lanes_.SetScale(pps);
    ALockGuard stateGuard(state_.Lock());
    state_.SetWaveHalfSpan(WaveHalfSpanOf(width_, pps));
    state_.SetWaveResolution(WaveResolutionOf(pps));
}

void ATimeLine::Zoom(int32_t direction)
{
    {
        ALockGuard guard(scaleLock_);
        const int32_t next = zoomLevel_ + direction;
        if (next < kZoomClosest || next > kZoomWidest)
            return;
        zoomLevel_ = next;
        scrollLevel_ = std::max(scrollLevel_ - 1, 1);
    }
    Rescale();
    FullRebuildAndRedraw(true);
}

int32_t ATimeLine::ZoomLevel() { return LockedCopy(scaleLock_, zoomLevel_); }
double ATimeLine::PixelsPerSample() { return LockedCopy(scaleLock_, pixelsPerSample_); }
int32_t ATimeLine::ScrollLevel() { return LockedCopy(scaleLock_, scrollLevel_); }

void ATimeLine::SetScrollLevel(int32_t level)
{
    ALockGuard guard(scaleLock_);
    scrollLevel_ = std::max(level, 1);
}

ATimeLine::AScale ATimeLine::Scale()
{
    ALockGuard guard(scaleLock_);
    return AScale{pixelsPerSample_, visibleSeconds_};
}

void ATimeLine::DrawRuler(const AScale& scale)
{
    if (!pictureDC_ || !picture_)
        return;
    HDC dc = pictureDC_.Get();
    RECT all{0, 0, pictureWidth_, look_.height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));

    const double pps = scale.pixelsPerSample;
    const double seconds = scale.visibleSeconds;
    const uint32_t rate = state_.SampleRate();
    span_ = SpanAround(centre_.load(), rate, seconds);
    ARulerFrame frame;
    frame.spanStart = span_.start;
    frame.spanEnd = span_.end;
    frame.pixelsPerSample = pps;
    frame.pictureWidth = pictureWidth_;
    frame.sampleRate = rate;
    ComputeRulerTicks(frame, *this, ticks_);
    rulerChanged_ = true;

    ASelectedObject font(dc, font_.Get());
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, OPAQUE);
    for (const ARulerTick& tick : ticks_) {
        const std::string_view label = tick.Label();
        if (tick.kind != ATickKind::Text) {
            // The rows a one-pixel pen drew from the top at 96 DPI.
            const RECT line{tick.x, 0, tick.x + look_.lineWidth,
                            tick.kind == ATickKind::Major ? look_.majorTick : look_.minorTick};
            FillRect(dc, &line, white);
        }
        if (label.empty())
            continue;
        const int left = tick.kind == ATickKind::Text ? tick.x : tick.x - Width(label) / 2;
        TextOutA(dc, left, look_.labelTop, label.data(), static_cast<int>(label.size()));
    }
}

void ATimeLine::BlitRuler(bool always)
{
    // The scale is read before the picture lock: the two are never held
    // together.
    const double pps = Scale().pixelsPerSample;
    ALockGuard guard(pictureLock_);
    if (window_ == nullptr || !pictureDC_)
        return;
    // Between two whole pixels of play the slice shown stays the same.
    const int32_t offset = SliceOffset(centre_.load(), span_, pps, width_);
    if (!always && !rulerChanged_ && offset == shownOffset_)
        return;
    AWindowDC dc(window_);
    if (dc && BitBlt(dc.Get(), 0, 0, width_, height_, pictureDC_.Get(), offset, 0, SRCCOPY)) {
        shownOffset_ = offset;
        rulerChanged_ = false;
    }
}

void ATimeLine::Blit()
{
    const int64_t centre = centre_.load();
    BlitRuler(false);
    lanes_.Draw(centre);
    shownCentre_.store(centre);
}

bool ATimeLine::Behind(int64_t position)
{
    const double pps = Scale().pixelsPerSample;
    const auto column = [pps](int64_t p) { return static_cast<int64_t>(std::floor(p * pps)); };
    bool rulerUnshown;
    {
        ALockGuard guard(pictureLock_);
        rulerUnshown = rulerChanged_;
    }
    const int64_t shown = shownCentre_.load();
    return rulerUnshown || lanes_.HasUnshown() || shown == INT64_MIN || column(position) != column(shown);
}

void ATimeLine::BuildBitmaps()
{
    const AScale scale = Scale();
    ALockGuard guard(pictureLock_);
    DrawRuler(scale);
    lanes_.RequestBuild();
}

void ATimeLine::FullRebuildAndRedraw(bool copy)
{
    {
        const AScale scale = Scale();
        ALockGuard guard(pictureLock_);
        DrawRuler(scale);
        lanes_.ForceRebuild();
    }
    // The window thread copies the ruler; the lanes are drawn by the
    // scrolling thread at its next tick, so this thread never waits for them.
    if (copy) {
        BlitRuler(true);
        lanes_.RequestRedraw();
    }
}

void ATimeLine::ForceLanes()
{
    lanes_.ForceRebuild();
}

void ATimeLine::Follow(int64_t position, bool paced)
{
    // The ruler and the lanes show this position in the same copy, not the
    // one of the tick before (at a wide zoom ticks are seconds apart).
    // Between two refreshes of the screen a copy would not be seen: the
    // pixels the play position moved meanwhile go with the next frame,
    // which the next tick copies. Unpaced, no next tick may come (the
    // transport stands): the position is shown now.
    const bool moved = position != centre_.exchange(position);
    if (!paced || pacer_.Due(NowMicroseconds())) {
        Blit();
        ShowDrawing();
    }
    if (!moved)
        return;
    const double seconds = Scale().visibleSeconds;
    ASpan span;
    {
        ALockGuard guard(pictureLock_);
        span = span_;
    }
    if (NeedsRebuild(position, span, state_.SampleRate(), seconds))
        buildEvent_.Set();
}

int ATimeLine::BuildMain(AThread& thread, void* argument)
{
    auto* self = static_cast<ATimeLine*>(argument);
    AHandle handles[2] = {thread.StopEvent(), self->buildEvent_.Handle()};
    const AWaitList wait(handles, 2);
    while (wait.Wait(kInfinite) == 1)
        self->BuildBitmaps();
    return 0;
}

LRESULT CALLBACK ATimeLine::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ATimeLine*>(GetWindowLongPtrA(window, kOwnerSlot));
    if (self == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_PAINT:
        // Drawn through the window's own DC, which the scrolling thread
        // shares: a paint DC would clip its copies to the update region.
        ValidateRect(window, nullptr);
        self->FullRebuildAndRedraw(true);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        self->ZoomIn();
        return 0;
    case WM_RBUTTONDOWN:
        self->ZoomOut();
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
