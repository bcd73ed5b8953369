/*
 * Keeps a level and a peak as atomics and turns them into a column of pixels. SetValues stores
 * them and raises a dirty flag; Draw lowers it, asks MeterFrame which rows are black, lit or peak,
 * and composes those rows under drawLock_. The lit picture it copies from is rendered again only
 * when a colour range is added. DrawLabel touches neither picture and takes no lock.
 */
#include "meter.h"

AMeter::AMeter(HWND bridge, const AMeterPlace& place, int index, int dpi)
    : bridge_(bridge), place_(place), index_(index), dpi_(dpi), top_(MeterTop(dpi)), height_(MeterHeight(dpi))
{
    AWindowDC screen(bridge);
    if (screen) {
        bar_.Create(screen.Get(), 2 * place_.width, height_);
        frame_.Create(screen.Get(), place_.width, height_);
    }
    FillSolid(frame_.Dc(), {0, 0, place_.width, height_}, kBlack);
    RenderBar();
}

void AMeter::AddColourRange(int32_t lowDb, int32_t highDb, ARgb colour)
{
    ALockGuard guard(drawLock_);
    ranges_.push_back({lowDb, highDb, colour});
    RenderBar();
}

// Takes no lock itself: AddColourRange already holds drawLock_, and the constructor runs before
// another thread can have the meter.
void AMeter::RenderBar()
{
    if (!bar_)
        return;
    const int w = place_.width;
    FillSolid(bar_.Dc(), {0, 0, w, height_}, kBlack);
    for (const ABand& band : BarBands(ranges_, dpi_))
        FillGradient(bar_.Dc(), {0, band.top, w, band.bottom}, band.colour, kMeterShade, false);
    FillGradient(bar_.Dc(), {w, 0, 2 * w, height_}, kAlarmRed, kMeterShade, false);
}

bool AMeter::SetValues(int32_t level, int32_t peak)
{
    const int32_t oldLevel = level_.exchange(level);
    const int32_t oldPeak = peak_.exchange(peak);
    if (oldLevel != level || oldPeak != peak)
        dirty_.store(true);
    // Reports the flag, not this call's change, so repeating the same values still gives true
    // until a Draw clears it.
    return dirty_.load();
}

void AMeter::Draw(HDC target)
{
    if (!visible_.load() || target == nullptr)
        return;
    // Cleared before the values are read: a change after this point makes
    // the meter dirty again.
    dirty_.store(false);
    ALockGuard guard(drawLock_);
    if (!bar_ || !frame_)
        return;
    const int w = place_.width;
    const AMeterFrame plan = MeterFrame(level_.load(), peak_.load(), dpi_);
    HDC frame = frame_.Dc();
    HDC bar = bar_.Dc();
    if (plan.over) {
        BitBlt(frame, 0, 0, w, height_, bar, w, 0, SRCCOPY);
    } else {
        FillSolid(frame, {0, plan.blackTop, w, plan.litTop}, kBlack);
        // Source and target rows match, so a colour keeps its height whatever the level: with
        // litTop 40, row 40 of the bar lands on row 40 of the frame.
        BitBlt(frame, 0, plan.litTop, w, height_ - plan.litTop, bar, 0, plan.litTop, SRCCOPY);
        if (plan.peakRows > 0)
            BitBlt(frame, 0, plan.peakTop, w, plan.peakRows, bar, 0, plan.peakSource, SRCCOPY);
    }
    frame_.CopyTo(target, place_.left - scroll_.load(), top_);
}

void AMeter::DrawLabel(HDC target, HFONT font, uint32_t armedTracks)
{
    if (!visible_.load())
        return;
    const AMeterLabel label = MeterLabel(index_, scroll_.load(), armedTracks, dpi_);
    if (!label.drawn)
        return;
    // Outlives the selection below, so the font leaves the DC before the DC is released.
    std::optional<AWindowDC> own;
    if (target == nullptr) {
        own.emplace(bridge_);
        target = own->Get();
        if (target == nullptr)
            return;
    }
    FillSolid(target, label.box, label.fill);
    ASelectedObject selected(target, font);
    SetBkMode(target, TRANSPARENT);
    SetTextColor(target, ColourRef(label.ink));
    TextOutA(target, label.textLeft, label.box.top, label.text.c_str(), static_cast<int>(label.text.size()));
}
