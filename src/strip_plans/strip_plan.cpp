/*
 * Works out what the status strip's clock, transport name and small bars show, as plain values,
 * without drawing anything. Bar levels take two steps: a fraction function turns a raw reading
 * into a share with a non-zero denominator, and FilledWidth turns that share into pixels. Nothing
 * here keeps state between calls, though the text from ShownTime also depends on the display
 * conversion it goes through.
 */
#include "strip_plan.h"

#include "status_texts.h"
#include "time_position.h"
#include "time_settings.h"
#include "time_text.h"

#include <algorithm>

namespace {
constexpr ARgb kBorderShadow{150, 150, 150};
constexpr ARgb kIdleGrey{190, 190, 190};
constexpr int kClockBorder = 2;
// The clock font's lowest rows are empty below the dot matrix.
constexpr int kClockCutRows = 5;
constexpr uint64_t kPercent = 100;
constexpr uint32_t kProgressScale = 1000;
}  // namespace

std::string ShownTime(uint32_t position)
{
    ATimePosition shown;
    shown.SetSamples(ToDisplayPosition(position));
    return FormatForDisplay(shown, false);
}

ARgb ClockColour(bool recording)
{
    return recording ? kAlarmRed : kAmber;
}

std::vector<AFill> ClockBorder(int width, int height, int dpi)
{
    const int b = ScalePixels(kClockBorder, dpi);
    const int bevel = ScalePixels(1, dpi);
    // The light edges first: the shadow edges stop one (scaled) pixel short
    // of their ends and are drawn over them, so the corners bevel.
    return {{{width - b, 0, width, height}, kWhite},
            {{0, height - b, width, height}, kWhite},
            {{0, 0, width - bevel, b}, kBorderShadow},
            {{0, 0, b, height - bevel}, kBorderShadow}};
}

// Both sizes must be strictly smaller for centring; if either is equal or larger, the box starts
// at 0, 0 on both axes and may reach past the picture. At 96 DPI a 100 by 25 text in a 140 by 30
// picture loses 5 rows and gets left 20, top 5, right 120, bottom 25.
ARect ClockTextBox(int textWidth, int textHeight, int width, int height, int dpi)
{
    const int boxHeight = textHeight - ScalePixels(kClockCutRows, dpi);
    if (textWidth < width && boxHeight < height) {
        const int left = (width - textWidth) / 2;
        const int top = (height - boxHeight) / 2;
        return {left, top, left + textWidth, top + boxHeight};
    }
    return {0, 0, textWidth, boxHeight};
}

int TransportNameLeft(int dpi)
{
    return ScalePixels(kTransportNameLeft, dpi);
}

ATransportName TransportName(char state, bool recording)
{
    // Letter case matters: 'P' is Play but 'p' is the grey Play(Wait), and 'R' is Record but 'r'
    // is Play-AutoRec, while 'L' and 'l' share a name.
    switch (state) {
    case 'C': case 'I': case 'M': case 'O': case 'P': case 'V':
        return {"Play", kAmber};
    case 'E': case 'S':
        return {"Sync", kAmber};
    case 'F':
        return {"Fast Forward", kAmber};
    case 'J':
        return {"Jog", kAmber};
    case 'L': case 'l':
        return {"Locate", kAmber};
    case 'R':
        return {"Record", recording ? kAlarmRed : kAmber};
    case 'W':
        return {"Rewind", kAmber};
    case 'X':
        return {"Stop", kIdleGrey};
    case 'p':
        return {"Play(Wait)", kIdleGrey};
    case 'r':
        return {"Play-AutoRec", kAmber};
    default:
        return {"Unknown", kAlarmRed};
    }
}

ATransportName ReconnectingName()
{
    return {"Reconnecting", kIdleGrey};
}

ATransportName OfflineName()
{
    return {"Offline", kAlarmRed};
}

ARgb DimmedClockColour(bool recording)
{
    const ARgb full = ClockColour(recording);
    // Amber 250, 185, 50 becomes 83, 61, 16.
    return {static_cast<uint8_t>(full.r / 3), static_cast<uint8_t>(full.g / 3), static_cast<uint8_t>(full.b / 3)};
}

ABarLook SmallBarLook(ASmallBar bar)
{
    switch (bar) {
    case ASmallBar::FreeDisk:
        return {{255, 200, 200}, {255, 85, 100}};
    case ASmallBar::Cache:
        return {{200, 200, 255}, {100, 100, 128}};
    case ASmallBar::Send:
        return {{255, 128, 128}, {255, 0, 0}};
    case ASmallBar::Receive:
        // Leaves the switch for the green return below, which also serves a value outside the
        // enumeration.
        break;
    }
    return {{128, 255, 128}, {0, 255, 0}};
}

AFraction FreeDiskFraction(uint64_t freeSpaceBytes, uint64_t diskSizeBytes)
{
    // Also keeps a zero size out of the division below.
    if (diskSizeBytes == 0 || freeSpaceBytes >= diskSizeBytes)
        return {kPercent, kPercent};
    // 128 bits: the recorder's sizes are its own, the product must not wrap.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(freeSpaceBytes) * kPercent + diskSizeBytes / 2;
    // The half added above rounds to the nearest percent: 2 bytes free of 3 give (200 + 1) / 3 =
    // 67.
    return {static_cast<uint64_t>(scaled / diskSizeBytes), kPercent};
}

AFraction CacheFraction(uint32_t waveProgress)
{
    return {std::min(waveProgress, kProgressScale), kProgressScale};
}

AFraction TrafficFraction(uint32_t average)
{
    return {std::min(average, kTrafficFull), kTrafficFull};
}

int FilledWidth(int width, const AFraction& fraction)
{
    if (width <= 0 || fraction.denominator == 0)
        return 0;
    const uint64_t share = std::min(fraction.numerator, fraction.denominator);
    // Rounds down, so the last pixel is filled only at a full share: 150 pixels at 999/1000 give
    // 149.
    return static_cast<int>(static_cast<uint64_t>(width) * share / fraction.denominator);
}
