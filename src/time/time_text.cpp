/*
 * Turns positions into text and text into positions by walking a pattern of literals and %
 * directives. Format and FormatTo share FormatInto, which reads fields from the position,
 * converting them on demand, and collects characters in a sink on the stack. Parse goes the other
 * way: it steps through text and pattern together, stores each number through Store, then applies
 * the sign and normalises. The display entry points choose a pattern from the project settings and
 * keep the settings' lock until the formatting or parsing is done. The remaining-time texts use
 * the same sink but no pattern.
 */
#include "time_text.h"

#include "exact_arithmetic.h"
#include "time_settings.h"


namespace {

// Collects text in a fixed buffer; only a text that outgrows it spills into a
// string, chunk by chunk.
class ATextSink {
public:
    void Put(char c)
    {
        // Checked before the write, so a text of exactly 48 characters stays in the buffer and
        // only the 49th causes a spill.
        if (length_ == sizeof(buffer_))
            Spill();
        buffer_[length_++] = c;
    }

    // The pieces are a few characters long: a plain loop beats a call.
    void Put(const char* text, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            Put(text[i]);
    }

    // "%0<minimumDigits>u"-style: at least that many digits, more if needed.
    void PutUnsigned(uint64_t value, int minimumDigits)
    {
        // The timecode fields: two digits.
        if (value < 100 && minimumDigits == 2) {
            Put(static_cast<char>('0' + value / 10));
            Put(static_cast<char>('0' + value % 10));
            return;
        }
        // A 64-bit value has at most 20 digits, so 24 leaves room; minimumDigits must not exceed
        // 24, or the padding would run off the front.
        char digits[24];
        char* end = digits + sizeof(digits);
        char* p = end;
        // Digits are written backwards from the end, two per division. 12345 stores 45, then 23,
        // and leaves 1 for the code after the loop.
        while (value >= 100) {
            const unsigned pair = static_cast<unsigned>(value % 100);
            value /= 100;
            *--p = static_cast<char>('0' + pair % 10);
            *--p = static_cast<char>('0' + pair / 10);
        }
        *--p = static_cast<char>('0' + value % 10);
        if (value >= 10)
            *--p = static_cast<char>('0' + value / 10);
        // Pads on the left: 7 with a minimum of 4 becomes 0007, while 12345 keeps its five digits.
        while (end - p < minimumDigits)
            *--p = '0';
        Put(p, static_cast<std::size_t>(end - p));
    }

    void PutSigned(int64_t value)
    {
        if (value < 0)
            Put('-');
        // The negation is done unsigned because the lowest int64_t has no positive counterpart; it
        // still prints as -9223372036854775808.
        PutUnsigned(value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value), 1);
    }

    std::string Finish()
    {
        // Spill runs only with a full buffer, so an empty string here means that nothing has
        // spilled and the buffer holds the whole text.
        if (spilled_.empty())
            return std::string(buffer_, length_);
        spilled_.append(buffer_, length_);
        // A member is not moved implicitly on return, so the move is spelled out to avoid a copy.
        // It gives the text away, so the sink is finished after this call.
        return std::move(spilled_);
    }

    // The caller's buffer gets what fits; the length counts everything.
    std::size_t CopyTo(char* out, std::size_t capacity) const
    {
        const std::size_t total = spilled_.size() + length_;
        // Returns before out is touched, so a caller that only wants the length may pass a null
        // pointer with capacity 0.
        if (capacity == 0)
            return total;
        std::size_t n = 0;
        // Spilled text is older than the buffer and goes first. The n + 1 test keeps one place for
        // the NUL: 01:02:03:04 with capacity 6 gives 01:02 and returns 11.
        for (std::size_t i = 0; i < spilled_.size() && n + 1 < capacity; ++i)
            out[n++] = spilled_[i];
        for (std::size_t i = 0; i < length_ && n + 1 < capacity; ++i)
            out[n++] = buffer_[i];
        out[n] = '\0';
        return total;
    }

private:
    void Spill()
    {
        spilled_.append(buffer_, length_);
        length_ = 0;
    }

    // Not initialised: only the first length_ characters mean anything. The text so far is
    // spilled_ followed by these.
    char buffer_[48];
    std::size_t length_ = 0;
    std::string spilled_;
};

void FormatInto(ATimePosition& position, std::string_view pattern, ATextSink& sink)
{
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            sink.Put(pattern[i]);
            continue;
        }
        // A lone % at the end of the pattern prints nothing and ends the text.
        if (++i == pattern.size())
            break;
        switch (pattern[i]) {
        case 'H': sink.PutUnsigned(position.Hours(), 2); break;
        case 'M': sink.PutUnsigned(position.Minutes(), 2); break;
        case 'S': sink.PutUnsigned(position.Seconds(), 2); break;
        case 'F': sink.PutUnsigned(position.Frames(), 2); break;
        case 'f': sink.PutUnsigned(static_cast<uint32_t>(position.Subframes()), 2); break;
        // The cast goes through uint32_t before widening to 64 bits, so -1 would print as
        // 4294967295 and not as a 20-digit number.
        case 's': sink.PutUnsigned(static_cast<uint32_t>(position.TimecodeRemainder()), 4); break;
        case 'N': sink.Put(position.TimecodeNegative() ? '-' : '+'); break;
        case 'n':
            if (position.TimecodeNegative())
                sink.Put('-');
            break;
        case 'B': sink.PutUnsigned(position.Bar(), 4); break;
        case 'b': sink.PutUnsigned(position.Beat(), 2); break;
        case 'c': sink.PutUnsigned(position.Clock(), 2); break;
        case 'k': sink.PutUnsigned(static_cast<uint32_t>(position.BarsRemainder()), 4); break;
        case 'V': sink.Put(position.BarsNegative() ? '-' : '+'); break;
        case 'v':
            if (position.BarsNegative())
                sink.Put('-');
            break;
        case 't': sink.PutSigned(position.SampleCount()); break;
        default: break;
        }
    }
}

// Digits each directive reads; 0 for letters that store nothing.
int DigitsRead(char letter)
{
    // These are upper limits, as a number also ends at the first non-digit. The sign letters N and
    // n are handled in Parse before this is asked.
    switch (letter) {
    case 'H': case 'M': case 'S': case 'F': case 'f': case 's': case 'b': case 'c': return 2;
    case 'B': case 'k': return 4;
    case 't': return 12;
    default: return 0;
    }
}

void Store(ATimePosition& position, char letter, uint32_t value)
{
    switch (letter) {
    case 'H': position.WriteHours(value); break;
    case 'M': position.WriteMinutes(value); break;
    case 'S': position.WriteSeconds(value); break;
    case 'F': position.WriteFrames(value); break;
    case 'f': position.WriteSubframes(static_cast<int32_t>(value)); break;
    case 's': position.WriteTimecodeRemainder(static_cast<int32_t>(value)); break;
    case 'B': position.WriteBar(value); break;
    case 'b': position.WriteBeat(value); break;
    case 'c': position.WriteClock(value); break;
    case 'k': position.WriteBarsRemainder(static_cast<int32_t>(value)); break;
    // The value arrives as 32 bits and is widened unsigned, so the count stored here is not
    // negative; Parse applies a minus afterwards.
    case 't': position.WriteSamples(value); break;
    default: break;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The separator sets are a character or two: a loop, not a library search.
bool Contains(std::string_view set, char c)
{
    for (char s : set) {
        if (s == c)
            return true;
    }
    return false;
}

}  // namespace

std::string Format(ATimePosition& position, std::string_view pattern)
{
    ATextSink sink;
    FormatInto(position, pattern, sink);
    return sink.Finish();
}

std::size_t FormatTo(ATimePosition& position, std::string_view pattern, char* out, std::size_t capacity)
{
    ATextSink sink;
    FormatInto(position, pattern, sink);
    return sink.CopyTo(out, capacity);
}

void Parse(ATimePosition& position, std::string_view text, std::string_view pattern, std::string_view separators)
{
    // The fields start from zero and each field the text fills switches to its
    // view; the sample count stays as it was, possibly stale.
    position.ClearFields();
    // Remembered until the numbers are stored, because only then is it known which view the sign
    // belongs to.
    bool minus = false;

    std::size_t i = 0;
    std::size_t p = 0;
    // At the top of each round i is a valid pattern index: the empty pattern is excluded here, and
    // the end is tested before i moves on.
    while (!pattern.empty() && p < text.size()) {
        if (Contains(separators, text[p])) {
            // The search starts at the current pattern place, so a separator jumps forward only.
            // With the timecode pattern, 5.20 stores 5 hours, jumps over minutes, seconds and
            // frames, and stores 20 subframes.
            const std::size_t at = pattern.find(text[p], i);
            ++p;
            if (at == std::string_view::npos)
                break;
            i = at;
        } else if (pattern[i] == '%') {
            if (i + 1 == pattern.size())
                break;
            const char letter = pattern[++i];
            if (letter == 'N' || letter == 'n') {
                if (text[p] == '-') {
                    minus = true;
                    ++p;
                } else if (text[p] == '+') {
                    ++p;
                }
            } else if (const int digits = DigitsRead(letter); digits > 0) {
                // With no digit at this place, 0 is stored and the text is not advanced. Twelve
                // digits can exceed 32 bits; the value then wraps, so 4294967296 reads as 0.
                uint32_t value = 0;
                for (int d = 0; d < digits && p < text.size() && IsDigit(text[p]); ++d, ++p)
                    value = value * 10 + static_cast<uint32_t>(text[p] - '0');
                Store(position, letter, value);
            }
        } else {
            // Skips to the next occurrence of the literal and past it. If there is none, the rest
            // of the text is used up and the remaining directives store nothing.
            while (p < text.size() && text[p] != pattern[i])
                ++p;
            if (p < text.size())
                ++p;
        }
        if (i + 1 >= pattern.size())
            break;
        ++i;
    }

    if (minus) {
        if (position.IsCurrent(TimeKind::Timecode))
            position.WriteTimecodeNegative(true);
        else if (position.IsCurrent(TimeKind::Bars))
            position.WriteBarsNegative(true);
        else if (position.IsCurrent(TimeKind::Samples))
            position.WriteSamples(static_cast<int64_t>(0 - static_cast<uint64_t>(position.SampleCount())));
    }
    // Runs last, when all fields are in place, since the digits are stored without a range check:
    // 75 typed seconds carry into 1 minute 15 seconds at 25 fps.
    position.Normalise();
}

// The display mode and the conversions under one hold of the lock: the text
// follows one setting throughout, and the lock is taken once (the conversions
// only re-enter it).
std::string FormatForDisplay(ATimePosition& position, bool withSubframes)
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    if (settings.BarsDisplay())
        return Format(position, kBarsPattern);
    return Format(position, withSubframes ? kTimecodeSubframesPattern : kTimecodePattern);
}

// Holds the lock across the parse, so the pattern chosen and the frame rate or tempo map used to
// normalise belong to the same settings.
void ParseForDisplay(ATimePosition& position, std::string_view text)
{
    ATimeSettings& settings = TimeSettings();
    ATimeSettingsGuard guard(settings);
    if (settings.BarsDisplay())
        Parse(position, text, kBarsPattern);
    else
        Parse(position, text, kTimecodeSubframesPattern, ".");
}

std::string RemainingTimeText(uint64_t freeSpaceBytes, uint32_t bitDepth, uint32_t sampleRate)
{
    // 128 bits so that no free space, however large, wraps.
    const uint64_t bitsPerSecond = static_cast<uint64_t>(bitDepth) * sampleRate;
    // For example, 1,000,000,000 bytes at 16 bits and 44100 Hz give 8,000,000,000 / 705,600,
    // rounded down to 11337 seconds, shown as 3h 08m 57s.
    const uint64_t seconds = DivideRounded(static_cast<TimeUint128>(freeSpaceBytes) * 8, bitsPerSecond, RoundingMode::Down);
    ATextSink sink;
    sink.PutUnsigned(seconds / 3600, 1);
    sink.Put("h ", 2);
    sink.PutUnsigned(seconds % 3600 / 60, 2);
    sink.Put("m ", 2);
    sink.PutUnsigned(seconds % 60, 2);
    sink.Put('s');
    return sink.Finish();
}

std::string RemainingTimeText()
{
    ATimeSettings& settings = TimeSettings();
    uint64_t freeSpace;
    uint32_t bitDepth;
    uint32_t sampleRate;
    {
        // The three values are copied under one hold so that they match; the scope ends before the
        // division and the text, which need no lock.
        ATimeSettingsGuard guard(settings);
        freeSpace = settings.FreeSpaceBytes();
        bitDepth = settings.BitDepth();
        sampleRate = settings.SampleRate();
    }
    return RemainingTimeText(freeSpace, bitDepth, sampleRate);
}
