/*
 * Draws those regions of one track that reach into a strip of the lanes' picture. DrawRegions
 * walks them by start under the track's lock, has each laid out as a box and paints it, and
 * DrawWave adds the waveform from the region's cache. Blocks go into the picture's pixels where
 * the context has some, else through the DC; a pen is needed for waveforms between single samples.
 * The hint and the scratch vectors carry over from strip to strip without a lock, so one thread
 * does the drawing, while gain and clearing arrive through atomics.
 */
#include "track_lane.h"

#include "lock.h"
#include "track.h"
#include "wave_cache.h"

#include <algorithm>

namespace {

constexpr uint32_t kColumnsPerRead = 3072;

COLORREF Colour(uint32_t bgr) { return static_cast<COLORREF>(bgr); }

// With ETO_OPAQUE and no text, ExtTextOutA fills the rectangle in the background colour, so no
// brush has to be made; the DC keeps that background colour afterwards.
void Fill(HDC dc, const ALaneRect& r, uint32_t colour)
{
    if (r.Empty())
        return;
    const RECT area{r.left, r.top, r.right, r.bottom};
    SetBkColor(dc, Colour(colour));
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

}  // namespace

ATrackLane::ATrackLane(int32_t track, ATrack* source, int32_t top, int32_t bottom)
    : track_(track), source_(source), top_(top), bottom_(bottom)
{
}

void ATrackLane::DrawRegions(const ALaneStripContext& context)
{
    if (source_ == nullptr)
        return;
    const AStripScale& strip = context.strip;
    const ALaneMarks marks{context.inPoint, context.outPoint, (context.selectedTracks >> track_ & 1) != 0,
                           (context.activeTracks >> track_ & 1) != 0};
    HDC dc = context.dc;
    // Held to the end of the method, because boxRegions_ keeps bare ARegion pointers that the
    // waveform pass below still uses.
    ALockGuard trackGuard(source_->Lock());
    const uint32_t count = source_->RegionCount();
    // The exchange reads and resets the flag in one step, so a clear that comes just after it is
    // kept for the next strip.
    if (cleared_.exchange(false))
        hint_ = 0;
    // There may be fewer regions than when the hint was kept: with a hint of 9 and 4 regions left
    // the search starts at 3, with none left at 0.
    uint32_t index = std::min(hint_, count == 0 ? 0 : count - 1);
    // Back while the region there starts at or after the strip, then on.
    while (index > 0) {
        ARegion* region = source_->Region(index);
        if (region == nullptr || region->Start() < strip.from)
            break;
        --index;
    }
    // Into the pixels, where there are any, all blocks at once and then the
    // waveforms (the pen draws a waveform between single samples itself,
    // in the order of the regions).
    const uint32_t spp = std::max<uint32_t>(context.samplesPerPixel, 1);
    const bool batched = context.pixels.bits != nullptr && (spp > 1 || !context.waveformsOn);
    boxes_.clear();
    boxRegions_.clear();
    bool hintSet = false;
    for (; index < count; ++index) {
        ARegion* region = source_->Region(index);
        if (region == nullptr)
            break;
        const ARegionTemplate read = region->Copy();
        if (read.start > strip.to)
            break;
        // A region's last sample is start + length - 1: one at 100 with 50 samples ends on 149, so
        // a strip from 150 skips it. The sum is made in 64 bits because it could wrap in 32.
        if (read.length == 0 || static_cast<int64_t>(read.start) + read.length - 1 < strip.from)
            continue;
        // The first region that reaches into the strip is kept as the start of the next search;
        // later ones must not move it on.
        if (!hintSet) {
            hint_ = index;
            hintSet = true;
        }
        ARegionBox box;
        if (!LayOutRegion(strip, top_, bottom_, read.start, read.length, read.shade, marks, box))
            continue;
        if (batched) {
            boxes_.push_back(box);
            boxRegions_.push_back(ABoxRegion{region, read.shade});
            continue;
        }
        if (context.pixels.bits != nullptr)
            PaintRegionBoxes(context.pixels, context.clip, &box, 1);
        else
            DrawBlock(dc, box);
        if (context.waveformsOn && !box.wave.Empty())
            DrawWave(context, *region, box, read.shade);
    }
    if (!batched)
        return;
    PaintRegionBoxes(context.pixels, context.clip, boxes_.data(), boxes_.size());
    if (!context.waveformsOn)
        return;
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const ARegionBox& box = boxes_[i];
        if (box.wave.Empty())
            continue;
        // The waveform shows where no later block lies over it, as it would
        // drawn before them. The blocks come in the order of their starts,
        // so only those that begin left of the waveform's end can cover it.
        ALaneStripContext part = context;
        // The left end of what is still to draw. For a waveform over columns 10 to 100 with later
        // blocks at 30 to 50 and 70 to 80, DrawWave runs for 10 to 30, 50 to 70 and 80 to 100.
        int32_t from = box.wave.left;
        for (size_t j = i + 1; j < boxes_.size() && from < box.wave.right; ++j) {
            const ALaneRect& later = boxes_[j].block;
            if (later.left >= box.wave.right)
                break;
            // A block that ends at or before this column hides nothing more, and taking its right
            // end would move the column back.
            if (later.right <= from)
                continue;
            if (later.left > from) {
                part.clip = ALaneRect{std::max(context.clip.left, from), context.clip.top,
                                      std::min(context.clip.right, later.left), context.clip.bottom};
                if (!part.clip.Empty())
                    DrawWave(part, *boxRegions_[i].region, box, boxRegions_[i].shade);
            }
            from = later.right;
        }
        if (from < box.wave.right) {
            part.clip = ALaneRect{std::max(context.clip.left, from), context.clip.top,
                                  std::min(context.clip.right, box.wave.right), context.clip.bottom};
            if (!part.clip.Empty())
                DrawWave(part, *boxRegions_[i].region, box, boxRegions_[i].shade);
        }
    }
}

void ATrackLane::DrawBlock(HDC dc, const ARegionBox& box)
{
    Fill(dc, box.block, box.fill);
    Fill(dc, box.selected, box.selectedFill);
    // The edges as the pen would draw them at 96 DPI, box.line wide.
    const ALaneRect& b = box.block;
    const int32_t line = std::max(box.line, 1);
    Fill(dc, ALaneRect{b.left, b.top, b.right, b.top + line}, 0);
    Fill(dc, ALaneRect{b.left, b.bottom - line, b.right, b.bottom}, 0);
    // The side edges stay inside the block: one that is 1 pixel wide with a line of 2 gets an edge
    // of 1.
    if (box.leftEdge)
        Fill(dc, ALaneRect{b.left, b.top, std::min(b.left + line, b.right), b.bottom}, 0);
    if (box.rightEdge)
        Fill(dc, ALaneRect{std::max(b.right - line, b.left), b.top, b.right, b.bottom}, 0);
}

void ATrackLane::DrawWave(const ALaneStripContext& context, ARegion& region, const ARegionBox& box, uint8_t shade)
{
    const uint32_t spp = std::max<uint32_t>(context.samplesPerPixel, 1);
    if (!region.HasCacheFor(spp))
        return;
    // The gain is read once for the whole waveform, so a change from another thread cannot alter
    // it halfway.
    UpdateWaveRows(rows_, bottom_ - top_, gain_.load(), context.strip.line);
    HDC dc = context.dc;
    const uint32_t colour = WavePenColour(shade);
    // Columns go straight into the pixels once the block under them is
    // there; lines between single samples go through the pen.
    const bool direct = spp > 1 && context.pixels.bits != nullptr;
    // The picture's pending drawing was flushed before the strip's lanes.
    APen pen(direct ? nullptr : CreatePen(PS_SOLID, 1, Colour(colour)));
    const ASelectedObject selected(dc, pen.Get());  // none when direct
    const int32_t width = box.wave.right - box.wave.left;
    std::vector<WavePoint>& read = read_;
    read.resize(std::min<uint32_t>(static_cast<uint32_t>(width), kColumnsPerRead));
    // A wide waveform is read in parts that fit the buffer: 7000 columns go as 3072, 3072 and 856,
    // the second part starting 3072 * spp samples after the first.
    for (int32_t done = 0; done < width;) {
        const int32_t n = std::min<int32_t>(width - done, kColumnsPerRead);
        const int64_t first = box.waveFrom + static_cast<int64_t>(done) * spp;
        region.ReadWave(static_cast<uint32_t>(first), static_cast<uint32_t>(n), read.data());
        columns_.resize(n);
        for (int32_t i = 0; i < n; ++i)
            columns_[i] = AWaveColumn{read[i].valid != 0, read[i].first, read[i].second};
        lines_.clear();
        WaveLines(columns_.data(), n, box.wave.left + done, box.wave.top, spp == 1, rows_, lines_);
        done += n;
        if (direct) {
            FillWaveColumns(context.pixels, context.clip, lines_.data(), lines_.size(), PixelOf(colour));
            continue;
        }
        points_.clear();
        counts_.clear();
        for (const AWaveLine& line : lines_) {
            points_.push_back(POINT{line.x0, line.y0});
            points_.push_back(POINT{line.x1, line.y1});
            counts_.push_back(2);
        }
        if (!counts_.empty())
            PolyPolyline(dc, points_.data(), counts_.data(), static_cast<DWORD>(counts_.size()));
    }
}
