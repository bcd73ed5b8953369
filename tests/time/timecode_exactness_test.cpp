// Every label the time layer makes, held against the exact model: at the first
// and the last sample of every frame of 24 hours at 29.97D and 30D fps at
// 48 kHz, and at a spread of frames at every frame rate and sample rate. A
// label goes back to the position it came from, and a label typed as shown
// lands on the first sample that shows it.

#include "frame_rates.h"
#include "time_position.h"
#include "time_text.h"

#include "time/exact_timecode_model.h"
#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace exact_model {

std::ostream& operator<<(std::ostream& os, const Label& l)
{
    return os << (l.negative ? "-" : "") << l.hours << ":" << l.minutes << ":" << l.seconds << ":" << l.frames << "."
              << l.subframes << " +" << l.remainder;
}

}  // namespace exact_model

namespace {

using exact_model::AModel;
using exact_model::Label;

Label LabelOf(ATimePosition& p)
{
    return Label{p.Hours(), p.Minutes(), p.Seconds(), p.Frames(), p.Subframes(), p.TimecodeRemainder(),
                 p.TimecodeNegative()};
}

int64_t SamplesOfLabel(const Label& l)
{
    ATimePosition p;
    p.SetKind(TimeKind::Timecode);
    p.WriteHours(l.hours);
    p.WriteMinutes(l.minutes);
    p.WriteSeconds(l.seconds);
    p.WriteFrames(l.frames);
    p.WriteSubframes(l.subframes);
    p.WriteTimecodeRemainder(l.remainder);
    p.WriteTimecodeNegative(l.negative);
    return p.SampleCount();
}

int64_t TypedSamples(const std::string& text)
{
    ATimePosition p;
    ParseForDisplay(p, text);
    return p.SampleCount();
}

// One frame-rate code at one sample rate.
struct Row {
    uint8_t code;
    uint8_t rateIndex;
    bool everyFrame;  // every frame of the wrap period, else a spread
};

class AChecker {
public:
    AChecker(const Row& row) : row_(row), model_(row.code, row.rateIndex) {}

    // The label at a position, and the position it goes back to. Returns the
    // exact label.
    Label CheckPosition(int64_t samples, bool wrap)
    {
        ATimePosition p;
        p.SetSamples(samples);
        p.SetWrapAt24Hours(wrap);
        const Label expected = model_.LabelOf(samples, wrap);
        const Label label = LabelOf(p);
        if (label != expected) {
            ADD_FAILURE() << Where() << samples << " (wrap " << wrap << ") shows " << label << ", exactly "
                          << expected;
            ++failures_;
            return expected;
        }
        const int64_t back = SamplesOfLabel(label);
        if (back != model_.SamplesOf(label)) {
            ADD_FAILURE() << Where() << "the label of " << samples << ", " << label << ", goes back to " << back
                          << ", not " << model_.SamplesOf(label);
            ++failures_;
        }
        return expected;
    }

    // Frame k within the wrap period: its first and last sample show it, and
    // its label typed as shown lands on its first sample. The label of the
    // first sample is the label typed as shown (.00, no remainder), so
    // CheckPosition sees it land there. As text, when asked, also the label
    // with the frame's last hundredth, which lands on that hundredth's first
    // sample.
    void CheckFrame(uint64_t k, bool asText)
    {
        const int64_t first = static_cast<int64_t>(model_.FirstSample(100 * k));
        const int64_t last = static_cast<int64_t>(model_.FirstSample(100 * k + 100)) - 1;
        const Label atFirst = CheckPosition(first, true);
        const Label atLast = CheckPosition(last, true);
        // The model itself: the first sample shows the frame at .00 with no
        // remainder, the last one its last hundredth.
        if (atFirst != model_.FrameLabel(k) || atLast.subframes != 99 || model_.FrameOf(atFirst) != k) {
            ADD_FAILURE() << Where() << "the model disagrees with itself at frame " << k;
            ++failures_;
        }
        if (!asText)
            return;
        const int64_t lastHundredth = static_cast<int64_t>(model_.FirstSample(100 * k + 99));
        ATimePosition p;
        p.SetSamples(last);
        const std::string text = FormatForDisplay(p, false);
        const std::string withHundredths = FormatForDisplay(p, true);
        if (TypedSamples(text) != first || TypedSamples(withHundredths) != lastHundredth) {
            ADD_FAILURE() << Where() << "frame " << k << ": " << text << " lands on " << TypedSamples(text)
                          << " (first sample " << first << "), " << withHundredths << " on "
                          << TypedSamples(withHundredths) << " (" << lastHundredth << ")";
            ++failures_;
        }
    }

    void Run()
    {
        const uint64_t wrap = model_.WrapLength();
        const uint64_t wrapFrames = model_.HundredthOf(wrap) / 100;  // frames that end before the wrap
        if (row_.everyFrame) {
            for (uint64_t k = 0; k < wrapFrames && failures_ < 10; ++k)
                CheckFrame(k, k % 16 == 0);
            return;
        }
        std::vector<uint64_t> frames;
        for (uint64_t k = 0; k < 64; ++k)
            frames.push_back(k);
        for (uint64_t around : {1800u, 3598u, 17982u, 107892u, 1000000u}) {
            for (uint64_t k = around - 3; k < around + 3; ++k)
                frames.push_back(k);
        }
        // A stride that is no multiple of any period of the boundaries'
        // fractions, so the spread meets every kind of boundary.
        const uint64_t stride = (wrapFrames / 600) | 1;
        for (uint64_t k = 64; k < wrapFrames; k += stride + k % 89)
            frames.push_back(k);
        for (uint64_t k = wrapFrames - 3; k < wrapFrames; ++k)
            frames.push_back(k);
        for (uint64_t k : frames) {
            if (k < wrapFrames && failures_ < 10)
                CheckFrame(k, true);
        }

        // Around the wrap, the 32-bit clamp and beyond, and mirrored below 0.
        const int64_t w = static_cast<int64_t>(wrap);
        for (int64_t s : {w - 2, w - 1, w, w + 1, 2 * w + 7, int64_t(4294967294), int64_t(4294967295),
                          int64_t(4294967296), int64_t(1) << 40}) {
            for (bool wrapOn : {true, false}) {
                CheckPosition(s, wrapOn);
                CheckPosition(-s, wrapOn);
            }
        }
        for (uint64_t k : frames) {
            // Frames beyond the wrap period up to the clamp, without wrapping.
            const uint64_t beyond = model_.FirstSample(100 * (k + wrapFrames));
            if (beyond <= 0xFFFFFFFFu)
                CheckPosition(static_cast<int64_t>(beyond), false);
            const int64_t first = static_cast<int64_t>(model_.FirstSample(100 * k));
            CheckPosition(-first, true);
            CheckPosition(-first - 1, true);
        }
    }

private:
    std::string Where() const
    {
        return "code " + std::to_string(row_.code) + " at " + std::to_string(model_.RateHz()) + " Hz: ";
    }

    Row row_;
    AModel model_;
    int failures_ = 0;
};

TEST(TimecodeExactness, EveryLabelIsTheExactOneAndGoesBack)
{
    std::vector<Row> rows = {
        {4, 0, true},  // 29.97D fps at 48000 Hz, every frame of 24 hours
        {6, 0, true},  // 30D fps at 48000 Hz
    };
    for (uint8_t code = 1; code <= 9; ++code) {
        for (uint8_t index = 0; index < kSampleRateCount; ++index)
            rows.push_back(Row{code, index, false});
    }

    ATestTimeSettings settings;
    for (const Row& row : rows) {
        settings.frameRateCode = row.code;
        settings.SetRate(exact_model::kRates[row.rateIndex].hz);
        ASSERT_EQ(settings.sampleRateIndex, row.rateIndex);
        AChecker(row).Run();
    }
}

}  // namespace
