#pragma once
// One position on the project's timeline in up to three representations at
// once: a sample count, timecode fields and bar.beat.clock fields. It converts
// between them on demand and keeps each result until the value changes, so
// printing several fields converts once. A plain value: no lock, no virtual
// operations, copied freely, used by one thread at a time.
//
// The two field views share one storage, so at most one of them is current.
// Every read goes through Ensure; every Write* switches to its field's
// representation (SetKind) before it stores, as the parser does.
//
// The conversions read the project's time settings (time_settings.h) at the
// moment they run. Timecode needs a frame-rate code of 1 to 9 and a sample-rate
// index of 0 to 10; with any other code or index there is no frame length, and
// this layer chooses to show no time rather than a guessed one: samples read as
// timecode 00:00:00:00.00 with remainder 0 (not negative), timecode reads as
// sample 0, and Normalise leaves timecode fields as they are. Bar.beat.clock
// does not depend on them (the tempo map carries its own rate).

#include <cstdint>

struct ABarFields;

enum class TimeKind : uint8_t { Samples = 1, Timecode = 2, Bars = 4 };

class ATimePosition {
public:
    // No representation current, all fields 0, samples 0; wrapAt24Hours keeps
    // its value (a new value starts with it on).
    void Clear();
    // As Clear, then wrapAt24Hours on and only Samples current: the usual way
    // to make a value for display.
    void SetSamples(int64_t samples);
    // Prepares a direct write of one representation: if another field view
    // (or, for Samples, any field view) is current the fields are zeroed, then
    // only the given representation is current.
    void SetKind(TimeKind kind);
    // Zeroes the fields and keeps only Samples current, if it was; the count
    // itself is not touched. Parsing starts so.
    void ClearFields();
    // Makes a representation current by conversion.
    void Ensure(TimeKind kind)
    {
        if ((valid_ & static_cast<uint8_t>(kind)) == 0)
            Convert(kind);
    }
    // Carries overflowing fields of the current field view into the higher
    // ones: timecode with the frame rate's digit weights (and the drop-frame
    // rule), bar.beat.clock through the tempo map.
    void Normalise();
    // Sixteen decimal digits in the view barsDisplay selects (see the .cpp);
    // a negative value as the ten's complement.
    uint64_t ToPackedDecimal();
    void FromPackedDecimal(uint64_t word);

    uint8_t Valid() const { return valid_; }
    bool IsCurrent(TimeKind kind) const { return (valid_ & static_cast<uint8_t>(kind)) != 0; }
    // On: timecode wraps at the frame rate's wrap length (24 hours of labels);
    // off: magnitudes clamp at 4,294,967,295 samples.
    bool WrapAt24Hours() const { return wrapAt24Hours_; }
    void SetWrapAt24Hours(bool on) { wrapAt24Hours_ = on; }

    int64_t SampleCount()
    {
        Ensure(TimeKind::Samples);
        return samples_;
    }
    uint32_t Hours() { return Read(TimeKind::Timecode, kHours); }
    uint32_t Minutes() { return Read(TimeKind::Timecode, kMinutes); }
    uint32_t Seconds() { return Read(TimeKind::Timecode, kSeconds); }
    uint32_t Frames() { return Read(TimeKind::Timecode, kFrames); }
    // Hundredths of a frame.
    int32_t Subframes() { return static_cast<int32_t>(Read(TimeKind::Timecode, kSubframes)); }
    // Samples past the first sample of the hundredth (the first at or after
    // its exact start): the part a label without it does not go back to.
    int32_t TimecodeRemainder() { return static_cast<int32_t>(Read(TimeKind::Timecode, kTimecodeRemainder)); }
    bool TimecodeNegative() { return Read(TimeKind::Timecode, kTimecodeNegative) != 0; }
    uint32_t Bar() { return Read(TimeKind::Bars, kBar); }
    uint32_t Beat() { return Read(TimeKind::Bars, kBeat); }
    uint32_t Clock() { return Read(TimeKind::Bars, kClock); }
    // Samples past the first sample of the clock.
    int32_t BarsRemainder() { return static_cast<int32_t>(Read(TimeKind::Bars, kBarsRemainder)); }
    bool BarsNegative() { return Read(TimeKind::Bars, kBarsNegative) != 0; }

    void WriteSamples(int64_t samples);
    void WriteHours(uint32_t value);
    void WriteMinutes(uint32_t value);
    void WriteSeconds(uint32_t value);
    void WriteFrames(uint32_t value);
    void WriteSubframes(int32_t value);
    void WriteTimecodeRemainder(int32_t value);
    void WriteTimecodeNegative(bool value);
    void WriteBar(uint32_t value);
    void WriteBeat(uint32_t value);
    void WriteClock(uint32_t value);
    void WriteBarsRemainder(int32_t value);
    void WriteBarsNegative(bool value);

private:
    // Field words of the two views, which share the storage.
    enum TimecodeField { kHours, kMinutes, kSeconds, kFrames, kSubframes, kTimecodeRemainder, kTimecodeNegative };
    enum BarsField { kBar, kBeat, kClock, kBarsRemainder, kBarsNegative };

    uint32_t Read(TimeKind kind, int field)
    {
        Ensure(kind);
        return fields_[field];
    }
    void Convert(TimeKind kind);
    void SamplesToTimecode();
    void TimecodeToSamples();
    void SamplesToBars();
    void BarsToSamples();
    void NormaliseTimecode();
    void NormaliseBars();
    void ZeroFields();
    ABarFields LoadBarFields() const;
    void StoreBarFields(const ABarFields& fields);
    void Write(TimeKind kind, int field, uint32_t value);

    uint8_t valid_ = 0;
    bool wrapAt24Hours_ = true;
    // Timecode: hours, minutes, seconds, frames, subframes, remainder, negative.
    // Bars: bar, beat, clock, remainder, negative (two words unused).
    uint32_t fields_[7] = {};
    int64_t samples_ = 0;
};
