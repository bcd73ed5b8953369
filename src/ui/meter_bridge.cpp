/*
 * Owns the meters and brings them to the control in two ways. PaintBridge composes background,
 * meters and channel numbers in memory at a given scroll and copies the result once; DrawDirty and
 * DrawLabels draw straight onto the control, using the scroll and visibility that the last
 * PaintBridge left in the meters. Attach has to come first, since it makes the meters, and a new
 * meter is invisible, so DrawDirty shows nothing of it before a PaintBridge.
 */
#include "meter_bridge.h"

#include "picture_set.h"
#include "resource_ids.h"

#include <algorithm>

void AMeterBridge::Attach(HWND control, int dpi)
{
    control_ = control;
    dpi_ = dpi;
    background_ = LoadPicture(IDB_METER_BRIDGE, dpi);
    // Zeroed so that a failed load leaves no size from an earlier attach.
    backgroundWidth_ = backgroundHeight_ = 0;
    BITMAP info = {};
    if (background_ && GetObjectA(background_.Get(), sizeof info, &info) != 0) {
        backgroundWidth_ = info.bmWidth;
        backgroundHeight_ = info.bmHeight;
    }
    labelFont_.Reset(MakeFont("Arial", 7, FW_NORMAL, dpi));
    meters_.clear();
    if (control_ == nullptr)
        return;
    const std::vector<AColourRange> ranges = StandardColourRanges();
    for (int i = 0; i < kBridgeMeterCount; ++i) {
        auto meter = std::make_unique<AMeter>(control_, MeterPlace(i, dpi), i, dpi);
        for (const AColourRange& r : ranges)
            meter->AddColourRange(r.lowDb, r.highDb, r.colour);
        meters_.push_back(std::move(meter));
    }
}

bool AMeterBridge::SetValues(const int32_t levels[kBridgeMeterCount], const int32_t peaks[kBridgeMeterCount])
{
    bool any = false;
    // The call stands left of ||, so a meter still gets its values after an earlier one has made
    // the result true.
    for (auto& meter : meters_)
        any = meter->SetValues(levels[meter->Index()], peaks[meter->Index()]) || any;
    return any;
}

bool AMeterBridge::DrawDirty()
{
    AWindowDC dc(control_);
    if (!dc)
        return false;
    for (auto& meter : meters_)
        if (meter->IsDirty())
            meter->Draw(dc.Get());
    return true;
}

void AMeterBridge::PaintBridge(int scroll, uint32_t armedTracks)
{
    RECT client = {};
    if (control_ == nullptr || !GetClientRect(control_, &client))
        return;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    AWindowDC dc(control_);
    AOffscreen picture;
    if (!dc || !picture.Create(dc.Get(), width, height))
        return;
    AMemoryDC source(CreateCompatibleDC(dc.Get()));
    if (background_ && source) {
        ASelectedObject selected(source.Get(), background_.Get());
        // The window's colour beyond the picture is the picture's own.
        const COLORREF corner = GetPixel(source.Get(), 0, 0);
        FillSolid(picture.Dc(), {0, 0, width, height},
                  ARgb{GetRValue(corner), GetGValue(corner), GetBValue(corner)});
        // Stops short of the right edge: with a width of 800 and ScalePixels giving 2, at most 798
        // columns are copied, starting at picture column scroll.
        BitBlt(picture.Dc(), 0, 0, std::min(backgroundWidth_, width - ScalePixels(2, dpi_)), backgroundHeight_,
               source.Get(), scroll, 0, SRCCOPY);
    } else {
        FillSolid(picture.Dc(), {0, 0, width, height}, kBlack);
    }
    for (auto& meter : meters_) {
        // Scroll and visibility are set before Draw, which places the meter by the one and returns
        // at once, still dirty, on the other.
        meter->SetScroll(scroll);
        meter->SetVisible(MeterVisible(meter->Place(), scroll, width, dpi_));
        meter->Draw(picture.Dc());
        meter->DrawLabel(picture.Dc(), labelFont_.Get(), armedTracks);
    }
    // The window-menu box stays in the corner whatever the scroll.
    if (scroll > 0 && background_ && source) {
        ASelectedObject selected(source.Get(), background_.Get());
        const int box = ScalePixels(12, dpi_);
        BitBlt(picture.Dc(), 0, 0, box, box, source.Get(), 0, 0, SRCCOPY);
    }
    picture.CopyTo(dc.Get(), 0, 0);
    InvalidateArrows();
}

void AMeterBridge::DrawLabels(uint32_t armedTracks)
{
    AWindowDC dc(control_);
    if (!dc)
        return;
    for (auto& meter : meters_)
        meter->DrawLabel(dc.Get(), labelFont_.Get(), armedTracks);
    InvalidateArrows();
}

// The arrows belong to the control's parent, so they are looked up there by id, and a missing one
// is skipped.
void AMeterBridge::InvalidateArrows()
{
    HWND window = GetParent(control_);
    for (int id : {IDC_METER_SCROLL_LEFT, IDC_METER_SCROLL_RIGHT})
        if (HWND arrow = GetDlgItem(window, id))
            InvalidateRect(arrow, nullptr, TRUE);
}
