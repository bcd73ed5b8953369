// The time patterns: every directive printed and parsed, separators, the
// display entry points and the remaining recording time.

#include "time_position.h"
#include "time_text.h"

#include "time/time_settings_fake.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Each test gets its own settings object, which installs itself as the process-wide settings
// before the constructor body runs and uninstalls itself when the test ends. Formatting and
// parsing therefore see 48000 Hz, 25 frames per second and the 4/4 example map, and a test may
// change these fields without affecting the next one.
class TimeText : public ::testing::Test {
protected:
    TimeText()
    {
        settings.frameRateCode = 2;
        settings.SetRate(48000);
        // Replaces the whole map, including the rate SetRate has just put there. The two agree
        // only because the example map is also made for 48000 Hz.
        settings.tempoMap = ExampleTempoMap();
    }
    ATestTimeSettings settings;
};

struct FormatCase {
    int64_t samples;
    const char* pattern;
    const char* text;
};

TEST_F(TimeText, EveryDirectivePrints)
{
    // At 1000000 samples, 20 s take 960000 and 20 frames of 1920 take 38400, leaving 1600.
    // Subframe 83 starts at sample 1594 of the frame, so %s prints 6. At 145500, 97500 samples
    // follow the first beat: four beats of 24000, one clock of 1000 and 500 over, hence bar 2,
    // beat 1, clock 2.
    const FormatCase cases[] = {
        {1000000, "%H", "00"},
        {1000000, "%M", "00"},
        {1000000, "%S", "20"},
        {1000000, "%F", "20"},
        {1000000, "%f", "83"},
        {1000000, "%s", "0006"},
        {1000000, "%N", "+"},
        {1000000, "%n", ""},
        {-1000000, "%N", "-"},
        {-1000000, "%n", "-"},
        {1000000, "%t", "1000000"},
        {-1000000, "%t", "-1000000"},
        {std::numeric_limits<int64_t>::min(), "%t", "-9223372036854775808"},
        {145500, "%B", "0002"},
        {145500, "%b", "01"},
        {145500, "%c", "02"},
        {145500, "%k", "0500"},
        {145500, "%V", "+"},
        {145500, "%v", ""},
        {-145500, "%V", "-"},
        {-145500, "%v", "-"},
        {1000000, "%x", ""},
        {1000000, "%%", ""},
        {1000000, "%", ""},
        {1000000, "", ""},
        {1000000, "at %H:%M:%S:%F!", "at 00:00:20:20!"},
        {1000000, kTimecodeSubframesPattern.data(), "00:00:20:20.83"},
        {1000000, "%t %H %M %S %F %f %s %N %t %H %M %S %F %f %s %N %t %B %b %c %k %V", 
         "1000000 00 00 20 20 83 0006 + 1000000 00 00 20 20 83 0006 + 1000000 0010 04 17 0000 +"},
    };
    for (const FormatCase& c : cases) {
        ATimePosition p;
        p.SetSamples(c.samples);
        p.SetWrapAt24Hours(false);
        EXPECT_EQ(Format(p, c.pattern), c.text) << c.pattern;
    }
    // Widths are minimums.
    ATimePosition p;
    // These fields are written directly, so the remainder can exceed what a conversion from
    // samples would leave.
    p.WriteHours(100);
    p.WriteTimecodeRemainder(123456);
    p.WriteFrames(7);
    EXPECT_EQ(Format(p, "%H:%M:%S:%F+%s"), "100:00:00:07+123456");
}

TEST_F(TimeText, FormatToFillsACallersBuffer)
{
    ATimePosition p;
    p.SetSamples(1000000);
    char buffer[16];
    // The result is the length of the whole text without its terminator, whatever the buffer
    // holds, so a caller can detect truncation.
    EXPECT_EQ(FormatTo(p, kTimecodeSubframesPattern, buffer, sizeof(buffer)), 14u);
    EXPECT_STREQ(buffer, "00:00:20:20.83");
    // Five bytes leave room for four characters and the terminator.
    EXPECT_EQ(FormatTo(p, kTimecodeSubframesPattern, buffer, 5), 14u);
    EXPECT_STREQ(buffer, "00:0");
    buffer[0] = 'x';
    // With size 0 not even a terminator is written, which the marker in the first byte shows.
    EXPECT_EQ(FormatTo(p, "%H", buffer, 0), 2u);
    EXPECT_EQ(buffer[0], 'x');
    // A text longer than the internal buffer still comes out whole.
    std::string pattern;
    std::string expected;
    // Forty copies of eight characters make 320, far beyond the 16-byte buffer, which keeps the
    // first 15.
    for (int i = 0; i < 40; ++i) {
        pattern += "%t|";
        expected += "1000000|";
    }
    EXPECT_EQ(Format(p, pattern), expected);
    EXPECT_EQ(FormatTo(p, pattern, buffer, sizeof(buffer)), expected.size());
    EXPECT_EQ(std::string(buffer), expected.substr(0, 15));
}

struct ParseCase {
    const char* pattern;
    const char* separators;
    const char* text;
    const char* shown;  // through "%n%H:%M:%S:%F.%f+%s"
};

TEST_F(TimeText, EveryTimecodeDirectiveParses)
{
    // A character from the separator list moves the pattern on to just after that same character:
    // in "1:2.5" the "." skips %S and %F, so 5 lands in %f. Values past a field's range carry when
    // shown, as 75 seconds become 1:15. %s reads two digits although it prints at least four.
    const ParseCase cases[] = {
        {"%H", "", "7", "07:00:00:00.00+0000"},
        {"%H", "", "07", "07:00:00:00.00+0000"},
        {"%H", "", "123", "12:00:00:00.00+0000"},  // two digits at most
        {"%M", "", "59", "00:59:00:00.00+0000"},
        {"%S", "", "75", "00:01:15:00.00+0000"},
        {"%F", "", "24", "00:00:00:24.00+0000"},
        {"%f", "", "5", "00:00:00:00.05+0000"},
        {"%s", "", "1234", "00:00:00:00.00+0012"},
        {"%N%H", "", "-5", "-05:00:00:00.00+0000"},
        {"%n%H", "", "+5", "05:00:00:00.00+0000"},
        {"%N%H", "", "x5", "00:00:00:00.00+0000"},  // no sign, and no digits at the x
        {"%x%H", "", "12", "12:00:00:00.00+0000"},  // no directive reads nothing
        {"%%%H", "", "12", "12:00:00:00.00+0000"},
        {"%H:%M", "", "12abc:34", "12:34:00:00.00+0000"},  // a literal skips up to itself
        {"%H:%M", "", "12", "12:00:00:00.00+0000"},        // text used up: the rest stays 0
        {"%H:%M:%S:%F.%f", ".", "12.50", "12:00:00:00.50+0000"},
        {"%H:%M:%S:%F.%f", ".", "1:2.5", "01:02:00:00.05+0000"},
        {"%H:%M:%S:%F.%f", ".,", "1,2", "01:00:00:00.00+0000"},  // a separator the pattern lacks stops
        {"%H%", "", "12", "12:00:00:00.00+0000"},
    };
    for (const ParseCase& c : cases) {
        ATimePosition p;
        Parse(p, c.text, c.pattern, c.separators);
        EXPECT_EQ(Format(p, "%n%H:%M:%S:%F.%f+%s"), c.shown) << c.pattern << " on " << c.text;
    }
}

TEST_F(TimeText, BarsAndSampleDirectivesParse)
{
    struct Case {
        const char* pattern;
        const char* text;
        const char* shown;  // through "%v%B.%b.%c+%k"
    };
    // Bars, beats and clocks count from 1, so a field left at 0 lies one unit before the first.
    // Bar 1234 with beat 0 is beat 4 of bar 1233, and clock 0 goes back one more clock, to
    // 1233.03.24. A remainder of 1234 stays as typed even though a clock here is only 1000
    // samples.
    const Case cases[] = {
        {"%B.%b.%c", "12.3.5", "0012.03.05+0000"},
        {"%B", "123456", "1233.03.24+0000"},  // four digits; beat and clock 0 borrow
        {"%b", "5", "0001.01.01+0000"},  // bar 0 becomes 1.1.1
        {"%B%c", "2", "0001.03.24+0000"},  // clock 0 of beat 0 of bar 2
        {"%B.%b.%c+%k", "2.1.1+12345", "0002.01.01+1234"},
        {"%N%B.%b.%c", "-3.1.1", "-0003.01.01+0000"},
        {"%V%B", "-3", "0001.01.01+0000"},  // %V reads nothing; the bar meets the "-"
    };
    for (const Case& c : cases) {
        ATimePosition p;
        Parse(p, c.text, c.pattern);
        EXPECT_EQ(Format(p, "%v%B.%b.%c+%k"), c.shown) << c.pattern << " on " << c.text;
    }

    ATimePosition p;
    Parse(p, "123456789012", "%t");
    // 123456789012 less 28 times 2^32 is 3197704724.
    EXPECT_EQ(p.SampleCount(), 3197704724);  // twelve digits in 32 bits
    EXPECT_EQ(p.Valid(), uint8_t(TimeKind::Samples));
    Parse(p, "-5", "%n%t");
    EXPECT_EQ(p.SampleCount(), -5);
    Parse(p, "-5", "%t");
    // Without a sign directive the "-" stops %t before any digit, and the count becomes 0 instead
    // of keeping the earlier -5.
    EXPECT_EQ(p.SampleCount(), 0);

    // The count a parse does not touch stays, stale or not.
    p.SetSamples(555);
    Parse(p, "", "%H");
    EXPECT_EQ(p.SampleCount(), 555);
    Parse(p, "12", "");
    EXPECT_EQ(p.SampleCount(), 555);
    // Neither parse read a field, so no other kind has become valid.
    EXPECT_EQ(p.Valid(), uint8_t(TimeKind::Samples));
}

TEST_F(TimeText, DisplayEntryPoints)
{
    struct Case {
        uint8_t code;
        const char* text;
        const char* shown;
    };
    // At code 4 the labels 00:01:00:00 and 00:01:00:01 are dropped. The typed one counts as frame
    // 1800 - 2 = 1798, which shows as 59 seconds and 28 frames. Minute ten drops nothing, so its
    // label survives at code 6. At 25 frames per second, frame 30 carries into one second and 5
    // frames.
    const Case cases[] = {
        {2, "1:2:3:4", "01:02:03:04.00"},
        {2, "12.50", "12:00:00:00.50"},       // the "." jumps to the subframes
        {2, "123456", "12:00:00:00.00"},      // extra digits are skipped up to the next ":"
        {2, "01:00:00:30", "01:00:01:05"},
        {4, "00:01:00:00", "00:00:59:28"},
        {2, "-01:00:00:00", "00:00:00:00"},   // no sign directive: the "-" and the hours are skipped
        {6, "00:10:00:00", "00:10:00:00"},
        {2, "", "00:00:00:00"},
    };
    for (const Case& c : cases) {
        // The last row must leave code 2 behind, because the checks after the loop expect 25
        // frames per second.
        settings.frameRateCode = c.code;
        ATimePosition p;
        ParseForDisplay(p, c.text);
        // A plain timecode has 11 characters, so a longer expected text asks for subframes.
        EXPECT_EQ(FormatForDisplay(p, std::string(c.shown).size() > 11), c.shown) << c.text;
    }
    ATimePosition p;
    p.SetSamples(1000000);
    EXPECT_EQ(FormatForDisplay(p, false), "00:00:20:20");
    EXPECT_EQ(FormatForDisplay(p, true), "00:00:20:20.83");
    settings.barsDisplay = true;
    // The subframes flag makes no difference in bars display.
    EXPECT_EQ(FormatForDisplay(p, true), "0010.04.17");
    settings.tempoMap.count = 0;
    EXPECT_EQ(FormatForDisplay(p, false), "0010.04.17");  // converted once, kept until changed
    // Setting the samples again, even to the same count, discards the converted bars. The new
    // conversion finds no segments and gives 1.1.1.
    p.SetSamples(1000000);
    EXPECT_EQ(FormatForDisplay(p, false), "0001.01.01");
}

TEST_F(TimeText, RemainingRecordingTime)
{
    struct Case {
        uint64_t bytes;
        uint32_t bits, rate;
        const char* text;
    };
    // Seconds are bytes divided by bytes per sample and by rate, for one channel: 1058400000 / 2 /
    // 44100 = 12000, or 3h 20m. A zero depth or rate gives zero time instead of a division by
    // zero. The largest byte count needs hours wider than 32 bits.
    const Case cases[] = {
        {1058400000, 16, 44100, "3h 20m 00s"},
        {345504000, 16, 48000, "0h 59m 59s"},
        {345504000 - 1, 16, 48000, "0h 59m 58s"},  // rounded down
        {0, 24, 96000, "0h 00m 00s"},
        {1058400000, 0, 44100, "0h 00m 00s"},
        {1058400000, 16, 0, "0h 00m 00s"},
        {std::numeric_limits<uint64_t>::max(), 24, 96000, "17791998527h 53m 00s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainingTimeText(c.bytes, c.bits, c.rate), c.text) << c.bytes;

    settings.freeSpaceBytes = 1058400000;
    settings.bitDepth = 16;
    // The fixture's 48000 Hz would give 11025 seconds, or 3h 03m 45s, so this also shows that the
    // overload without arguments uses the current rate.
    settings.SetRate(44100);
    EXPECT_EQ(RemainingTimeText(), "3h 20m 00s");
}

}  // namespace
