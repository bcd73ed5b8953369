#include "main_view.h"

#include "dialog_controller.h"
#include "engine.h"
#include "frame_rates.h"
#include "keyboard_state.h"
#include "picture_set.h"
#include "program.h"
#include "resource_ids.h"
#include "status_texts.h"
#include "strip_plan.h"
#include "time_marker.h"
#include "time_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kTrackCount = 24;

// The smallest font height a text is shrunk to, at 96 DPI.
constexpr int kSmallestFontHeight = 6;

HFONT FontOf(HWND control)
{
    // Null means the control draws with the system font.
    return reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
}

int TextWidth(HWND control, HFONT font, const char* text)
{
    AWindowDC dc(control);
    if (!dc)
        return 0;
    // A fresh window DC does not carry the control's font, so the font to measure with is selected
    // for the duration of the call.
    ASelectedObject selected(dc.Get(), font);
    SIZE size = {};
    GetTextExtentPoint32A(dc.Get(), text, static_cast<int>(std::strlen(text)), &size);
    return size.cx;
}


// The column where the next visible control on the same rows starts, or
// the window's right edge.
int RoomEnd(HWND window, HWND control)
{
    const RECT r = ChildRectIn(window, control);
    RECT client = {};
    GetClientRect(window, &client);
    int end = client.right;
    for (HWND other = GetWindow(window, GW_CHILD); other != nullptr; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == control || !IsWindowVisible(other))
            continue;
        const RECT o = ChildRectIn(window, other);
        if (o.top < r.bottom && o.bottom > r.top && o.left >= r.right)
            end = std::min<int>(end, o.left);
    }
    return end;
}

}  // namespace

void AMainView::APictures::Load(int dpi)
{
    static constexpr int kLedIds[3][2] = {{IDB_LED_YELLOW_OFF, IDB_LED_YELLOW_ON},
                                          {IDB_LED_GREEN_OFF, IDB_LED_GREEN_ON},
                                          {IDB_LED_RED_OFF, IDB_LED_RED_ON}};
    for (int colour = 0; colour < 3; ++colour)
        for (int on = 0; on < 2; ++on)
            leds[colour][on] = LoadPicture(kLedIds[colour][on], dpi);
    pages[0] = LoadPicture(IDB_PAGE_1, dpi);
    pages[1] = LoadPicture(IDB_PAGE_2, dpi);
    keyboard[0] = LoadPicture(IDB_KEYBOARD_OFF, dpi);
    keyboard[1] = LoadPicture(IDB_KEYBOARD_ON, dpi);
    scroll[0] = LoadPicture(IDB_SCROLL_LEFT, dpi);
    scroll[1] = LoadPicture(IDB_SCROLL_RIGHT, dpi);
}

std::vector<HBITMAP> AMainView::APictures::All() const
{
    std::vector<HBITMAP> all;
    for (const auto& colour : leds)
        for (const ABitmap& led : colour)
            all.push_back(led.Get());
    for (const ABitmap* group : {pages, keyboard, scroll})
        for (int i = 0; i < 2; ++i)
            all.push_back(group[i].Get());
    return all;
}

bool AMainView::APictures::Holds(HBITMAP picture) const
{
    const std::vector<HBITMAP> all = All();
    return std::find(all.begin(), all.end(), picture) != all.end();
}

AMainView::AMainView(AEngine& engine) : engine_(engine), watch_(engine), panel_(engine.State(), &watch_)
{
    // Until the window gives its own DPI.
    pictures_.Load(kBaseDpi);
}

void AMainView::ScaleTo(HWND window, int dpi)
{
    // The scheduler's threads draw the meters, the strip and the lanes:
    // they stop while those are rebuilt.
    const bool scheduled = scheduler_ != nullptr;
    scheduler_.reset();
    dpi_ = dpi;

    APictures fresh;
    fresh.Load(dpi);
    const std::vector<HBITMAP> before = pictures_.All();
    const std::vector<HBITMAP> after = fresh.All();
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto shown = reinterpret_cast<HBITMAP>(SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
        const auto found = shown == nullptr ? before.end() : std::find(before.begin(), before.end(), shown);
        if (found != before.end())
            SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP,
                         reinterpret_cast<LPARAM>(after[static_cast<size_t>(found - before.begin())]));
    }
    pictures_ = std::move(fresh);
    SetPicture(window, IDC_METER_SCROLL_LEFT, pictures_.scroll[0].Get());
    SetPicture(window, IDC_METER_SCROLL_RIGHT, pictures_.scroll[1].Get());

    inOutFont_.Reset();
    diskTimeFont_.Reset();
    diskTimeFontHeight_ = 0;
    // The switch is widened to its words in the fonts of this scale.
    relativeFitted_ = false;
    panel_.ScaleTo(dpi);
    meters_.Attach(GetDlgItem(window, IDC_METER_BRIDGE), dpi);
    // The lanes, the ruler and the play line are the window's layout: it
    // makes them again over their new places after this (OnDpiChanged).
    if (scheduled) {
        StartRedrawScheduler(window);
        if (drawingStarted_)
            scheduler_->StartDrawing();
    }
    Update(window, true);
    FitDiskTime(window);
}

AMainView::~AMainView()
{
    // The scheduler's threads post to the window and read the engine: they
    // stop before anything they use goes.
    scheduler_.reset();
    timelineViews_.reset();
}

void AMainView::CreateTimeline(HWND window, HWND ruler, HWND lanes, int laneHeight)
{
    if (timelineViews_ != nullptr || timelineFactory_ == nullptr || ruler == nullptr || lanes == nullptr)
        return;
    ruler_ = ruler;
    lanes_ = lanes;
    // Before the scheduler, which starts its scrolling threads.
    timelineViews_ = timelineFactory_->Create(window, ruler, lanes, laneHeight);
}

void AMainView::DestroyTimeline()
{
    // The scheduler's threads draw on the timeline's windows: they stop
    // first.
    scheduler_.reset();
    // Both pointers are null afterwards, so CreateTimeline and then StartRedrawScheduler can build
    // them again.
    timelineViews_.reset();
}

void AMainView::DeleteRedrawScheduler()
{
    // Stops the redrawing but keeps the timeline; StartRedrawScheduler can make a new scheduler
    // over the same views.
    scheduler_.reset();
}

HBITMAP AMainView::LedPicture(ALedColour colour, bool on) const
{
    return pictures_.leds[colour][on ? 1 : 0].Get();
}

void AMainView::StartRedrawScheduler(HWND window)
{
    if (scheduler_ != nullptr)
        return;
    // The timeline pointer is taken at this moment and is null when there is none. A timeline
    // created later would stay unknown to this scheduler, hence the order of CreateTimeline first.
    scheduler_ = std::make_unique<ARedrawScheduler>(engine_, window, ARedrawTargets{&meters_, &panel_, &watch_, timelineViews_.get()});
    scheduler_->Start();
}

void AMainView::StartDrawing()
{
    drawingStarted_ = true;
    if (scheduler_ != nullptr)
        scheduler_->StartDrawing();
}

uint8_t AMainView::SendFunction(uint32_t function, uint32_t argument)
{
    return engine_.SendControl(function, argument);
}

HFONT AMainView::InOutFont()
{
    if (inOutFont_.Get() == nullptr) {
        LOGFONTA font = {};
        font.lfHeight = FontHeight(12, dpi_);
        // A system without the bold face substitutes a bold Arial.
        font.lfWeight = FW_BOLD;
        std::strcpy(font.lfFaceName, "Arial Bold");
        inOutFont_.Reset(CreateFontIndirectA(&font));
    }
    return inOutFont_.Get();
}

// True means the text was really replaced; UpdateTexts relies on this to refit the disk time only
// after a change.
bool AMainView::SetText(HWND window, int id, const char* text)
{
    HWND control = GetDlgItem(window, id);
    if (control == nullptr)
        return false;  // not in this layout
    char shown[256] = {};
    GetWindowTextA(control, shown, sizeof shown);
    // Unchanged texts are left alone: setting one repaints it.
    if (std::strcmp(shown, text) == 0)
        return false;
    SetWindowTextA(control, text);
    return true;
}

void AMainView::FitRelativeSwitch(HWND window)
{
    // Both words must fit: the control is widened once, into the free room
    // on its right, and keeps the template's font.
    HWND control = GetDlgItem(window, IDC_RELATIVE);
    if (relativeFitted_ || control == nullptr)
        return;
    relativeFitted_ = true;
    HFONT font = FontOf(control);
    const int needed = std::max(TextWidth(control, font, "Relative"), TextWidth(control, font, "Absolute"));
    const RECT r = ChildRectIn(window, control);
    const int width = std::min<int>(needed, RoomEnd(window, control) - r.left);
    if (width > r.right - r.left)
        SetWindowPos(control, nullptr, 0, 0, width, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AMainView::FitDiskTime(HWND window)
{
    // The remaining time has no longest text (the hours grow with the
    // disk): its control keeps its place and width under the free-disk bar,
    // and the font shrinks until the text fits.
    HWND control = GetDlgItem(window, IDC_DISK_TIME);
    if (control == nullptr)
        return;
    char text[64] = {};
    GetWindowTextA(control, text, sizeof text);
    RECT client = {};
    GetClientRect(control, &client);
    HFONT base = FontOf(window);
    LOGFONTA shape = {};
    if (base == nullptr || GetObjectA(base, sizeof shape, &shape) == 0)
        return;
    int height = std::abs(shape.lfHeight);
    // Two pixels (at 96 DPI) to spare: the ink of some letters reaches a
    // column past the extent the font reports for the text.
    const int room = client.right - ScalePixels(2, dpi_);
    if (TextWidth(control, base, text) > room) {
        const int smallest = ScalePixels(kSmallestFontHeight, dpi_);
        while (height > smallest) {
            --height;
            LOGFONTA smaller = shape;
            smaller.lfHeight = shape.lfHeight < 0 ? -height : height;
            smaller.lfWidth = 0;
            AFont font(CreateFontIndirectA(&smaller));
            const bool fits = TextWidth(control, font.Get(), text) <= room;
            if (fits || height == smallest) {
                if (height != diskTimeFontHeight_) {
                    diskTimeFont_ = std::move(font);
                    diskTimeFontHeight_ = height;
                }
                break;
            }
        }
    }
    HFONT wanted = height == std::abs(shape.lfHeight) ? base : diskTimeFont_.Get();
    if (FontOf(control) != wanted)
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(wanted), TRUE);
}

void AMainView::SetPicture(HWND window, int id, HBITMAP picture)
{
    HWND control = GetDlgItem(window, id);
    if (control == nullptr || picture == nullptr)
        return;
    if (reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0)) == picture)
        return;
    HBITMAP previous = reinterpret_cast<HBITMAP>(
        SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture)));
    // The picture the template loaded belongs to nobody else once replaced.
    const bool ours = previous == nullptr || pictures_.Holds(previous);
    if (!ours)
        ABitmap replaced(previous);  // deleted as it goes
}

void AMainView::Update(HWND window, bool full)
{
    HFONT font = InOutFont();
    for (int id : {IDC_IN_TIME, IDC_OUT_TIME}) {
        HWND control = GetDlgItem(window, id);
        if (control != nullptr && reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)) != font)
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
    if (!full)
        return;
    UpdateTexts(window);
    UpdateLeds(window);
}

void AMainView::UpdateTexts(HWND window)
{
    ARecorderState& state = engine_.State();
    SetText(window, IDC_IN_TIME, ShownTime(state.InPoint()).c_str());
    SetText(window, IDC_OUT_TIME, ShownTime(state.OutPoint()).c_str());
    SetText(window, IDC_PROJECT_NAME, state.ProjectName().c_str());
    SetText(window, IDC_SAMPLE_RATE, SampleRateText(state.SampleRate()).c_str());
    SetText(window, IDC_FORMAT, FormatText(state.BitDepth(), FrameRateNameOf(state.FrameRateCode())).c_str());
    // Fitting may create and measure several fonts, so it runs only when the shown time has
    // changed.
    if (SetText(window, IDC_DISK_TIME,
                RemainingTimeText(state.FreeSpaceBytes(), state.BitDepth(), state.SampleRate()).c_str()))
        FitDiskTime(window);
    FitRelativeSwitch(window);
    SetText(window, IDC_RELATIVE, RelativeText(state.RelativeDisplay(), state.BarsDisplay()));
}

void AMainView::UpdateLeds(HWND window)
{
    ARecorderState& state = engine_.State();
    SetLed(window, IDC_EXT_TIMECODE_LED, kGreen, state.ExtTimecode());
    SetLed(window, IDC_EXT_WORDCLOCK_LED, kGreen, state.ExtWordClock());
    SetLed(window, IDC_BARS_LED, kYellow, state.BarsDisplay());
    SetLed(window, IDC_CYCLE_LED, kYellow, state.CycleOn());
    SetLed(window, IDC_PREROLL_LED, kYellow, state.PrerollOn());

    const uint32_t active = state.ActiveTracks();
    const uint32_t armed = state.ArmedTracks();
    const uint32_t selected = state.SelectedTracks();
    // A layout without a row's buttons (the compact one has 12) skips it.
    for (int track = 0; track < kTrackCount; ++track) {
        SetLed(window, IDC_TRACK_ACTIVE_FIRST + track, kYellow, (active >> track & 1) != 0);
        SetLed(window, IDC_RECORD_READY_FIRST + track, kRed, (armed >> track & 1) != 0);
        SetLed(window, IDC_EDIT_SELECT_FIRST + track, kGreen, (selected >> track & 1) != 0);
    }

    switch (AutoRecordLed(state.Recording(), state.AutoRecordArmed(), blinkPhase)) {
    case AAutoRecordLed::RedOn:
        SetLed(window, IDC_AUTO_REC_LED, kRed, true);
        break;
    case AAutoRecordLed::GreenOn:
        SetLed(window, IDC_AUTO_REC_LED, kGreen, true);
        break;
    case AAutoRecordLed::GreenOff:
        SetLed(window, IDC_AUTO_REC_LED, kGreen, false);
        break;
    }
    SetPicture(window, IDC_PAGE, pictures_.pages[0].Get());
    const AKeyboardState& keys = KeyboardState();
    SetPicture(window, IDC_KEYBOARD,
               pictures_.keyboard[KeyboardForwarding(keys.IsToggled(VK_SCROLL), keys.IsDown(VK_MENU)) ? 1 : 0].Get());
}
