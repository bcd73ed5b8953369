/*
 * Paints the parts of a status strip from the recorder's state, the connection watch and two
 * running traffic averages. AttachPanel must run first, since it finds the controls and makes the
 * fonts and icons the drawing uses. The clock and traffic bars can be drawn from two threads: each
 * keeps a record of what it last showed, under a lock of its own, and a draw that is not forced
 * returns early when the new record equals it. Resetting a record is how other methods request a
 * redraw.
 */
#include "status_panel.h"

#include "connection_watch.h"
#include "offscreen.h"
#include "picture_set.h"
#include "program.h"
#include "recorder_state.h"
#include "resource_ids.h"
#include "status_texts.h"
#include "window_dpi.h"

#include <string>

namespace {

// The green of the icon picture shows the strip behind it.
constexpr COLORREF kIconTransparent = RGB(0, 255, 0);

}  // namespace

void AStatusPanel::AttachPanel(HWND mainWindow)
{
    window_ = mainWindow;
    // A control that is not found leaves a null handle; the clock, bar and icon routines then
    // return without drawing.
    clock_ = GetDlgItem(mainWindow, IDC_CLOCK);
    diskBar_ = GetDlgItem(mainWindow, IDC_DISK_BAR);
    transportName_ = GetDlgItem(mainWindow, IDC_TRANSPORT_NAME);
    columnIcons_ = GetDlgItem(mainWindow, IDC_COLUMN_ICONS);
    sendBar_ = GetDlgItem(mainWindow, IDC_TX_BAR);
    receiveBar_ = GetDlgItem(mainWindow, IDC_RX_BAR);
    cacheBar_ = GetDlgItem(mainWindow, IDC_CACHE_BAR);
    // The font is installed at start-up; made here, before "EngineData"
    // draws the clock.
    ScaleTo(WindowDpi(mainWindow));
}

void AStatusPanel::ScaleTo(int dpi)
{
    {
        // The clock's drawer selects this font under the same lock, so it cannot be replaced in
        // the middle of a draw. Clearing the face makes the next round draw with the new font even
        // when time, colour and size are unchanged.
        ALockGuard guard(clockLock_);
        clockFont_.Reset(MakeFont("DotMatrix", 21, FW_NORMAL, dpi));
        dpi_.store(dpi);
        shownClock_ = AClockFace{};
    }
    nameFont_.Reset(MakeFont("MS Sans Serif", 10, FW_BOLD, dpi));
    // Keyed green: reduced without new colours, so the key stays exact.
    iconPicture_ = LoadPicture(IDB_COLUMN_ICONS, dpi, APictureResize::kNearest);
    // Cleared first, so a failed load leaves no size from the previous DPI; the control then keeps
    // its size.
    iconWidth_ = iconHeight_ = 0;
    BITMAP info = {};
    if (iconPicture_ && GetObjectA(iconPicture_.Get(), sizeof info, &info) != 0) {
        iconWidth_ = info.bmWidth;
        iconHeight_ = info.bmHeight;
    }
    // The hidden control only gives the place: it took the size of the
    // picture the template loaded, which is the 100 % one.
    if (columnIcons_ != nullptr && iconWidth_ > 0)
        SetWindowPos(columnIcons_, nullptr, 0, 0, iconWidth_, iconHeight_, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AStatusPanel::DrawAll()
{
    DrawClockFace(true);
    {
        // The frame control under the clock may paint itself after this
        // paint: the next round draws the clock once more over it.
        ALockGuard guard(clockLock_);
        shownClock_ = AClockFace{};
    }
    DrawDiskBar();
    DrawTransportName();
    DrawColumnIcons();
    {
        ALockGuard guard(trafficLock_);
        // The global qualifier is needed because the member of the same name hides the averaging
        // function. The lock is held through the drawing, so the bars match the averages just
        // stored.
        sendAverage_ = ::AddTraffic(sendAverage_, 0);
        receiveAverage_ = ::AddTraffic(receiveAverage_, 0);
        DrawTraffic(true);
    }
    DrawCacheBar();
    // As the clock: the next traffic round draws the traffic bars once more.
    ALockGuard guard(trafficLock_);
    // A fresh face holds -1 for each size, which no client area has, so the next AddTraffic draws
    // both bars even at the same filled width.
    shownBars_[static_cast<int>(ASmallBar::Send)] = ABarFace{};
    shownBars_[static_cast<int>(ASmallBar::Receive)] = ABarFace{};
}

void AStatusPanel::DrawClockFace(bool always)
{
    RECT client = {};
    if (clock_ == nullptr || !GetClientRect(clock_, &client))
        return;
    const bool recording = state_.Recording();
    // Only Offline dims the clock; while reconnecting it keeps its normal colour.
    const bool away = watch_ != nullptr && watch_->State() == AConnection::Offline;
    AClockFace face{ShownTime(state_.Position()), away ? DimmedClockColour(recording) : ClockColour(recording),
                    client.right, client.bottom};
    ALockGuard guard(clockLock_);
    // With rounds 40 ms apart, a standing transport gives the same text, colour and size each time
    // and ends here, before a picture is made.
    if (!always && face == shownClock_)
        return;
    AControlPicture picture(clock_);
    // The recorded face is still the old one here, so a round that could not get a picture is
    // tried again by the next.
    if (!picture)
        return;
    HDC p = picture.Dc();
    const int width = picture.Width();
    const int height = picture.Height();
    FillSolid(p, {0, 0, width, height}, kBlack);
    const int dpi = dpi_.load();
    for (const AFill& edge : ClockBorder(width, height, dpi))
        FillSolid(p, edge.rect, edge.colour);

    const std::string& text = face.text;
    // The font has to be selected before measuring, because the text box is placed from the
    // measured size.
    ASelectedObject font(p, clockFont_.Get());
    SIZE measured = {};
    GetTextExtentPoint32A(p, text.c_str(), static_cast<int>(text.size()), &measured);
    RECT box = ToRect(ClockTextBox(measured.cx, measured.cy, width, height, dpi));
    SetTextColor(p, ColourRef(face.colour));
    SetBkColor(p, ColourRef(kBlack));
    SetBkMode(p, OPAQUE);
    // Clipped to the box: the font's empty lowest rows are cut off.
    DrawTextA(p, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    // Comes last because text refers to the string inside face, which this move takes away.
    shownClock_ = std::move(face);
}

void AStatusPanel::DrawTransportName()
{
    AControlPicture picture(transportName_);
    if (!picture)
        return;
    HDC p = picture.Dc();
    FillSolid(p, {0, 0, picture.Width(), picture.Height()}, kBlack);
    // Without a watch the recorder counts as online. Reconnecting and offline take the place of
    // the transport's name, whatever state it last reported.
    const AConnection connection = watch_ != nullptr ? watch_->State() : AConnection::Online;
    const ATransportName name = connection == AConnection::Reconnecting ? ReconnectingName()
                                : connection == AConnection::Offline    ? OfflineName()
                                                                        : TransportName(static_cast<char>(state_.TransportState()),
                                                                                        state_.Recording());
    ASelectedObject font(p, nameFont_.Get());
    SetTextColor(p, ColourRef(name.colour));
    SetBkColor(p, ColourRef(kBlack));
    SetBkMode(p, OPAQUE);
    TextOutA(p, TransportNameLeft(dpi_.load()), 0, name.text, lstrlenA(name.text));
}

// Takes no lock itself: for the send and receive bars the caller must hold trafficLock_, which
// guards their entries in shownBars_. The comparison uses filled pixels, not the fraction, so
// traffic that changes a bar by less than a pixel draws nothing.
void AStatusPanel::DrawSmallBar(HWND control, ASmallBar bar, const AFraction& fraction, bool always)
{
    RECT client = {};
    if (control == nullptr || !GetClientRect(control, &client))
        return;
    const ABarFace face{client.right, client.bottom, FilledWidth(client.right, fraction)};
    ABarFace& shown = shownBars_[static_cast<int>(bar)];
    if (!always && face == shown)
        return;
    AControlPicture picture(control);
    if (!picture)
        return;
    shown = face;
    HDC p = picture.Dc();
    const int width = picture.Width();
    const int height = picture.Height();
    // The order matters: the trough covers the full width, the fill goes over its left part, and
    // the outline comes last so that neither hides it.
    FillGradient(p, {0, 0, width, height}, kTroughTop, kTroughBottom, true);
    const ABarLook look = SmallBarLook(bar);
    FillGradient(p, {0, 0, FilledWidth(width, fraction), height}, look.top, look.bottom, true);
    // The black outline, one pixel at 96 DPI.
    const int line = ScalePixels(1, dpi_.load());
    // The strips lie inside the bar and overlap at the corners. In a bar 60 by 10 with a line of
    // 1, the bottom strip covers row 9 and the right one column 59.
    for (const ARect& edge : {ARect{0, 0, width, line}, ARect{0, height - line, width, height}, ARect{0, 0, line, height},
                              ARect{width - line, 0, width, height}})
        FillSolid(p, edge, kBlack);
}

void AStatusPanel::DrawDiskBar()
{
    DrawSmallBar(diskBar_, ASmallBar::FreeDisk, FreeDiskFraction(state_.FreeSpaceBytes(), state_.DiskSizeBytes()));
}

void AStatusPanel::DrawCacheBar()
{
    DrawSmallBar(cacheBar_, ASmallBar::Cache, CacheFraction(state_.WaveProgress()));
}

void AStatusPanel::AddTraffic(uint32_t sentBytes, uint32_t receivedBytes)
{
    ALockGuard guard(trafficLock_);
    sendAverage_ = ::AddTraffic(sendAverage_, sentBytes);
    receiveAverage_ = ::AddTraffic(receiveAverage_, receivedBytes);
    DrawTraffic(false);
}

void AStatusPanel::DrawTraffic(bool always)
{
    DrawSmallBar(sendBar_, ASmallBar::Send, TrafficFraction(sendAverage_), always);
    DrawSmallBar(receiveBar_, ASmallBar::Receive, TrafficFraction(receiveAverage_), always);
}

void AStatusPanel::DrawColumnIcons()
{
    RECT place = {};
    if (columnIcons_ == nullptr || !GetWindowRect(columnIcons_, &place))
        return;
    // Two points convert both corners of the rectangle from the screen to the main window's client
    // area, where the icons are drawn, since the control itself is hidden.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    AWindowDC dc(window_);
    AOffscreen picture;
    if (!dc || !picture.Create(dc.Get(), width, height))
        return;
    // TransparentBlt leaves out the keyed pixels, so this grey is what shows between the icons.
    FillSolid(picture.Dc(), {0, 0, width, height}, kWindowGrey);
    if (iconPicture_) {
        AMemoryDC source(CreateCompatibleDC(dc.Get()));
        if (source) {
            // Source and target sizes are equal, so nothing is stretched and the key colour still
            // matches exactly.
            ASelectedObject selected(source.Get(), iconPicture_.Get());
            TransparentBlt(picture.Dc(), 0, 0, iconWidth_, iconHeight_, source.Get(), 0, 0, iconWidth_, iconHeight_,
                           kIconTransparent);
        }
    }
    picture.CopyTo(dc.Get(), place.left, place.top);
}
