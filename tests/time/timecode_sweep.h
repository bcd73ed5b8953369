#pragma once
// The time layer's labels held against the exact model (exact_timecode_model.h)
// for one frame-rate code at one sample rate: the label at the first and the
// last sample of a frame, the position each label goes back to, and where the
// label typed as shown lands. Used by the exactness test for a spread of
// frames and the two drop-frame days, and by the sweep tool for every frame at
// every rate.

#include "time_position.h"
#include "time_text.h"

#include "time/exact_timecode_model.h"
#include "time/timecode_label.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace exact_model {

inline int64_t TypedSamples(const std::string& text)
{
    ATimePosition p;
    ParseForDisplay(p, text);
    return p.SampleCount();
}

// Checks one frame-rate code at one sample rate; the project's settings must
// hold that code and rate. Each disagreement is kept as a message.
class ATimecodeSweep {
public:
    ATimecodeSweep(uint8_t code, uint8_t rateIndex) : code_(code), model_(code, rateIndex) {}

    // Messages of the first disagreements, and how many there were.
    const std::vector<std::string>& Failures() const { return failures_; }
    uint64_t FailureCount() const { return failureCount_; }
    uint64_t FramesChecked() const { return framesChecked_; }
    // Frames that end before the wrap length.
    uint64_t WrapFrames() const { return model_.HundredthOf(model_.WrapLength()) / 100; }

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
            Fail() << samples << " (wrap " << wrap << ") shows " << label << ", exactly " << expected;
            return expected;
        }
        const int64_t back = FromLabel(label).SampleCount();
        if (back != model_.SamplesOf(label)) {
            Fail() << "the label of " << samples << ", " << label << ", goes back to " << back << ", not "
                   << model_.SamplesOf(label);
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
        ++framesChecked_;
        const int64_t first = static_cast<int64_t>(model_.FirstSample(100 * k));
        const int64_t last = static_cast<int64_t>(model_.FirstSample(100 * k + 100)) - 1;
        const Label atFirst = CheckPosition(first, true);
        const Label atLast = CheckPosition(last, true);
        // The model itself: the first sample shows the frame at .00 with no
        // remainder, the last one its last hundredth.
        if (atFirst != model_.FrameLabel(k) || atLast.subframes != 99 || model_.FrameOf(atFirst) != k)
            Fail() << "the model disagrees with itself at frame " << k;
        if (!asText)
            return;
        const int64_t lastHundredth = static_cast<int64_t>(model_.FirstSample(100 * k + 99));
        ATimePosition p;
        p.SetSamples(last);
        const std::string text = FormatForDisplay(p, false);
        const std::string withHundredths = FormatForDisplay(p, true);
        if (TypedSamples(text) != first || TypedSamples(withHundredths) != lastHundredth) {
            Fail() << "frame " << k << ": " << text << " lands on " << TypedSamples(text) << " (first sample "
                   << first << "), " << withHundredths << " on " << TypedSamples(withHundredths) << " ("
                   << lastHundredth << ")";
        }
    }

    // Every frame of the wrap period; one in textEvery also as typed text.
    void RunEveryFrame(uint64_t textEvery)
    {
        const uint64_t wrapFrames = WrapFrames();
        for (uint64_t k = 0; k < wrapFrames && failures_.size() < kKept; ++k)
            CheckFrame(k, k % textEvery == 0);
    }

    // The first frames, those around minutes and ten minutes, a spread over
    // the wrap period, its last frames, and positions around the wrap, the
    // 32-bit clamp, beyond it and below 0.
    void RunSpread()
    {
        const uint64_t wrap = model_.WrapLength();
        const uint64_t wrapFrames = WrapFrames();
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
            if (k < wrapFrames && failures_.size() < kKept)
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
    static constexpr std::size_t kKept = 10;

    // Collects one message and keeps it when it ends, if fewer than kKept are.
    class AFailure {
    public:
        explicit AFailure(ATimecodeSweep& sweep) : sweep_(sweep)
        {
            text_ << "code " << int(sweep.code_) << " at " << sweep.model_.RateHz() << " Hz: ";
        }
        ~AFailure()
        {
            if (sweep_.failures_.size() < kKept)
                sweep_.failures_.push_back(text_.str());
        }
        AFailure(const AFailure&) = delete;
        AFailure& operator=(const AFailure&) = delete;
        template <typename T>
        AFailure& operator<<(const T& value)
        {
            text_ << value;
            return *this;
        }

    private:
        ATimecodeSweep& sweep_;
        std::ostringstream text_;
    };

    AFailure Fail()
    {
        ++failureCount_;
        return AFailure(*this);
    }

    uint8_t code_;
    AModel model_;
    std::vector<std::string> failures_;
    uint64_t failureCount_ = 0;
    uint64_t framesChecked_ = 0;
};

}  // namespace exact_model
