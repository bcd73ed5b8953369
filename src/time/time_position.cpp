#include "time_position.h"

#include "bar_fields.h"
#include "frame_rates.h"
#include "packed_digits.h"
#include "time_settings.h"

#include <cstddef>

namespace {

constexpr uint8_t kFieldViews = static_cast<uint8_t>(TimeKind::Timecode) | static_cast<uint8_t>(TimeKind::Bars);
constexpr uint8_t Bit(TimeKind kind) { return static_cast<uint8_t>(kind); }

// A frame count as the label's hours, minutes, seconds and frames. Within
// each field the tens digit weighs ten times the units digit, so a field is a
// single quotient by its units weight; only the minutes of drop-frame need the
// two digits apart, because frames 00 and 01 of every minute but the tenth have
// no label: past the first two frames of a ten-minute block a minute has 1798.
// The weights are constants of each set, so the divisions become
// multiplications.
// fields: the timecode view's first four words, hours to frames.
template <RadixSet set>
void SplitLabelWith(uint64_t n, uint32_t* fields)
{
    constexpr const uint32_t* w = kFrameRadices[static_cast<std::size_t>(set)];
    static_assert(w[0] == 10 * w[1] && w[4] == 10 * w[5] && w[6] == 10 * w[7]);
    static_assert(set == RadixSet::DropFrame || w[2] == 10 * w[3]);
    fields[0] = static_cast<uint32_t>(n / w[1]);
    n %= w[1];
    if constexpr (set == RadixSet::DropFrame) {
        static_assert(kDropDigit == 3);
        const uint64_t tens = n / w[2];
        n %= w[2];
        uint64_t units = 0;
        if (n >= 2) {
            units = (n - 2) / w[3];
            n = (n - 2) % w[3] + 2;
        }
        fields[1] = static_cast<uint32_t>(10 * tens + units);
    } else {
        fields[1] = static_cast<uint32_t>(n / w[3]);
        n %= w[3];
    }
    fields[2] = static_cast<uint32_t>(n / w[5]);
    fields[3] = static_cast<uint32_t>(n % w[5]);
}

void SplitLabel(RadixSet set, uint64_t n, uint32_t* fields)
{
    switch (set) {
    case RadixSet::Frames24: SplitLabelWith<RadixSet::Frames24>(n, fields); break;
    case RadixSet::Frames25: SplitLabelWith<RadixSet::Frames25>(n, fields); break;
    case RadixSet::Frames30: SplitLabelWith<RadixSet::Frames30>(n, fields); break;
    case RadixSet::DropFrame: SplitLabelWith<RadixSet::DropFrame>(n, fields); break;
    }
}

// The frame count of a label. Each field gives two digits, the first at its
// face value even above 9; the drop-frame weights count only labelled frames,
// so no correction is needed.
uint64_t LabelFrames(RadixSet set, const uint32_t* fields)
{
    const uint32_t* w = kFrameRadices[static_cast<std::size_t>(set)];
    uint64_t n = 0;
    for (int f = 0; f < 4; ++f)
        n += static_cast<uint64_t>(fields[f] / 10) * w[2 * f] + static_cast<uint64_t>(fields[f] % 10) * w[2 * f + 1];
    return n;
}

// The timecode rules of the project's frame-rate code and sample rate, the two
// read together so that they belong to one setting; false without an entry.
bool CurrentTimecodeRules(TimecodeRules& rules)
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    return TimecodeRulesOf(settings.FrameRateCode(), settings.SampleRateIndex(), rules);
}

// Holds the settings' lock while a tempo-map conversion runs.
struct LockedTempoMap {
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard{settings};
    ATempoMap& map = settings.TempoMap();
};

}  // namespace

void ATimePosition::Clear()
{
    valid_ = 0;
    ZeroFields();
    samples_ = 0;
}

void ATimePosition::SetSamples(int64_t samples)
{
    Clear();
    wrapAt24Hours_ = true;
    samples_ = samples;
    valid_ = Bit(TimeKind::Samples);
}

void ATimePosition::SetKind(TimeKind kind)
{
    if ((valid_ & kFieldViews & ~Bit(kind)) != 0)
        ZeroFields();
    valid_ = Bit(kind);
}

void ATimePosition::ClearFields()
{
    ZeroFields();
    valid_ &= Bit(TimeKind::Samples);
}

void ATimePosition::ZeroFields()
{
    for (uint32_t& f : fields_)
        f = 0;
}

void ATimePosition::Convert(TimeKind kind)
{
    switch (kind) {
    case TimeKind::Samples:
        if (IsCurrent(TimeKind::Timecode)) {
            TimecodeToSamples();
        } else if (IsCurrent(TimeKind::Bars)) {
            BarsToSamples();
        } else {
            samples_ = 0;
            valid_ |= Bit(TimeKind::Samples);
        }
        return;
    case TimeKind::Timecode:
    case TimeKind::Bars:
        // The other field view shares the storage: get the samples out of it
        // first.
        if ((valid_ & kFieldViews) != 0)
            Ensure(TimeKind::Samples);
        if (!IsCurrent(TimeKind::Samples)) {
            ZeroFields();
            valid_ = Bit(kind);
        } else if (kind == TimeKind::Timecode) {
            SamplesToTimecode();
        } else {
            SamplesToBars();
        }
        return;
    }
}

// Samples to timecode: the hundredth of a frame the sample lies in, from the
// exact samples per frame, so the first sample of every frame and every
// hundredth shows that frame and hundredth.
void ATimePosition::SamplesToTimecode()
{
    TimecodeRules rules;
    ZeroFields();
    valid_ = Bit(TimeKind::Samples) | Bit(TimeKind::Timecode);
    if (!CurrentTimecodeRules(rules))
        return;

    // Beyond 32 bits the count never reaches the arithmetic.
    const uint64_t magnitude = Magnitude(samples_);
    uint32_t m;
    if (wrapAt24Hours_)
        m = static_cast<uint32_t>(magnitude < rules.wrapLength ? magnitude : magnitude % rules.wrapLength);
    else
        m = static_cast<uint32_t>(magnitude < 0xFFFFFFFFu ? magnitude : 0xFFFFFFFFu);

    const HundredthOfSample at = HundredthAt(m, rules.samplesPerFrame);
    SplitLabel(rules.radices, at.hundredths / 100, fields_);
    fields_[kSubframes] = at.hundredths % 100;
    fields_[kTimecodeRemainder] = at.samplesPast;
    fields_[kTimecodeNegative] = samples_ < 0 && m != 0;
}

// Timecode to samples: the first sample at or after the exact start of the
// label's hundredth, plus the remainder. A label made from a sample count
// carries how far past that first sample the count lay, so it goes back to
// exactly that count; a typed label has no remainder and lands on the first
// sample that shows it.
void ATimePosition::TimecodeToSamples()
{
    TimecodeRules rules;
    valid_ |= Bit(TimeKind::Samples);
    if (!CurrentTimecodeRules(rules)) {
        samples_ = 0;
        return;
    }
    // Below 2^49 frames even for fields of 2^32 - 1, so the hundredths stay
    // below 2^56. Written subframes below frame 0 stop there, as normalising
    // does.
    const int64_t hundredths = static_cast<int64_t>(LabelFrames(rules.radices, fields_)) * 100 +
                               static_cast<int32_t>(fields_[kSubframes]);
    const uint64_t first =
        FirstSampleOfHundredth(hundredths > 0 ? static_cast<uint64_t>(hundredths) : 0, rules.samplesPerFrame);
    const int32_t remainder = static_cast<int32_t>(fields_[kTimecodeRemainder]);
    samples_ = WithSign(static_cast<int64_t>(first) + remainder, fields_[kTimecodeNegative] != 0);
}

// Samples to bar.beat.clock. Before the first beat, or with an empty map, the
// view reads 1.1.1 and stays not current, so the next read converts again.
void ATimePosition::SamplesToBars()
{
    LockedTempoMap tempo;
    ABarFields fields;
    const bool found = BarFieldsOfSamples(tempo.map, samples_, fields);
    StoreBarFields(fields);
    valid_ = found ? Bit(TimeKind::Samples) | Bit(TimeKind::Bars) : Bit(TimeKind::Samples);
}

void ATimePosition::BarsToSamples()
{
    LockedTempoMap tempo;
    samples_ = SamplesOfBarFields(tempo.map, LoadBarFields());
    valid_ |= Bit(TimeKind::Samples);
}

void ATimePosition::Normalise()
{
    if (IsCurrent(TimeKind::Timecode))
        NormaliseTimecode();
    else if (IsCurrent(TimeKind::Bars))
        NormaliseBars();
}

void ATimePosition::NormaliseTimecode()
{
    RadixSet radices;
    if (!RadicesOf(ReadTimeSetting(&ATimeSettings::FrameRateCode), radices))
        return;
    // Below 2^51 even for fields of 2^32 - 1, so the sum stays signed.
    int64_t frames = static_cast<int64_t>(LabelFrames(radices, fields_));
    // Hundredths carry into frames and, when written negative, borrow from
    // them down to frame 0.
    const int32_t subframes = static_cast<int32_t>(fields_[kSubframes]);
    int64_t carry = subframes / 100;
    int32_t rest = subframes % 100;
    if (rest < 0) {
        rest += 100;
        --carry;
    }
    frames += carry;
    if (frames < 0) {
        frames = 0;
        rest = 0;
        valid_ &= ~Bit(TimeKind::Samples);
    }
    SplitLabel(radices, static_cast<uint64_t>(frames), fields_);
    fields_[kSubframes] = static_cast<uint32_t>(rest);
}

void ATimePosition::NormaliseBars()
{
    LockedTempoMap tempo;
    ABarFields fields = LoadBarFields();
    NormaliseBarFields(tempo.map, fields);
    StoreBarFields(fields);
}

ABarFields ATimePosition::LoadBarFields() const
{
    ABarFields fields;
    fields.bar = fields_[kBar];
    fields.beat = fields_[kBeat];
    fields.clock = fields_[kClock];
    fields.remainder = static_cast<int32_t>(fields_[kBarsRemainder]);
    fields.negative = fields_[kBarsNegative] != 0;
    return fields;
}

void ATimePosition::StoreBarFields(const ABarFields& fields)
{
    fields_[kBar] = fields.bar;
    fields_[kBeat] = fields.beat;
    fields_[kClock] = fields.clock;
    fields_[kBarsRemainder] = static_cast<uint32_t>(fields.remainder);
    fields_[kBarsNegative] = fields.negative;
}


// Timecode: digits 0-1 subframes, 2-3 frames, 4-5 seconds, 6-7 minutes, 8-9
// hours. Bars: digits 0-1 clock, 2-3 beat, 4-7 bar.
uint64_t ATimePosition::ToPackedDecimal()
{
    if (ReadTimeSetting(&ATimeSettings::BarsDisplay)) {
        Ensure(TimeKind::Bars);
        return PackBarFields(LoadBarFields());
    }
    Ensure(TimeKind::Timecode);
    const uint64_t word = PackDigits(fields_[kSubframes], 0, 2) | PackDigits(fields_[kFrames], 2, 2) |
                          PackDigits(fields_[kSeconds], 4, 2) | PackDigits(fields_[kMinutes], 6, 2) |
                          PackDigits(fields_[kHours], 8, 2);
    return fields_[kTimecodeNegative] != 0 ? TensComplement(word) : word;
}

void ATimePosition::FromPackedDecimal(uint64_t word)
{
    const bool bars = ReadTimeSetting(&ATimeSettings::BarsDisplay);
    SetKind(bars ? TimeKind::Bars : TimeKind::Timecode);
    ZeroFields();
    if (bars) {
        StoreBarFields(UnpackBarFields(word));
    } else {
        const bool negative = IsNegativeWord(word);
        if (negative)
            word = TensComplement(word);
        fields_[kSubframes] = UnpackDigits(word, 0, 2);
        fields_[kFrames] = UnpackDigits(word, 2, 2);
        fields_[kSeconds] = UnpackDigits(word, 4, 2);
        fields_[kMinutes] = UnpackDigits(word, 6, 2);
        fields_[kHours] = UnpackDigits(word, 8, 2);
        fields_[kTimecodeNegative] = negative;
    }
    Normalise();
}

void ATimePosition::Write(TimeKind kind, int field, uint32_t value)
{
    SetKind(kind);
    fields_[field] = value;
}

void ATimePosition::WriteSamples(int64_t samples)
{
    SetKind(TimeKind::Samples);
    samples_ = samples;
}

void ATimePosition::WriteHours(uint32_t value) { Write(TimeKind::Timecode, kHours, value); }
void ATimePosition::WriteMinutes(uint32_t value) { Write(TimeKind::Timecode, kMinutes, value); }
void ATimePosition::WriteSeconds(uint32_t value) { Write(TimeKind::Timecode, kSeconds, value); }
void ATimePosition::WriteFrames(uint32_t value) { Write(TimeKind::Timecode, kFrames, value); }
void ATimePosition::WriteSubframes(int32_t value) { Write(TimeKind::Timecode, kSubframes, static_cast<uint32_t>(value)); }
void ATimePosition::WriteTimecodeRemainder(int32_t value)
{
    Write(TimeKind::Timecode, kTimecodeRemainder, static_cast<uint32_t>(value));
}
void ATimePosition::WriteTimecodeNegative(bool value) { Write(TimeKind::Timecode, kTimecodeNegative, value); }
void ATimePosition::WriteBar(uint32_t value) { Write(TimeKind::Bars, kBar, value); }
void ATimePosition::WriteBeat(uint32_t value) { Write(TimeKind::Bars, kBeat, value); }
void ATimePosition::WriteClock(uint32_t value) { Write(TimeKind::Bars, kClock, value); }
void ATimePosition::WriteBarsRemainder(int32_t value) { Write(TimeKind::Bars, kBarsRemainder, static_cast<uint32_t>(value)); }
void ATimePosition::WriteBarsNegative(bool value) { Write(TimeKind::Bars, kBarsNegative, value); }
