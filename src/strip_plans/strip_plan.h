#pragma once
// What the owner-drawn parts of the status strip show for a state, apart
// from drawing them: the clock's text, colour, border and text box, the
// transport's name, and the four small bars' looks and filled widths.

#include "dpi_scale.h"
#include "picture_types.h"

#include <cstdint>
#include <string>
#include <vector>

// A position as the clock, the In and the Out times show it: through the
// display offsets, as timecode or bar.beat.clock, without subframes.
std::string ShownTime(uint32_t position);

ARgb ClockColour(bool recording);
// The sunken border (2 pixels at 96 DPI, scaled at `dpi`), in drawing
// order, over a black picture.
std::vector<AFill> ClockBorder(int width, int height, int dpi = kBaseDpi);
// Where a text of the measured size goes: centred when it fits, from the
// top-left corner otherwise. The font's lowest rows (5 at 96 DPI) are cut
// off.
ARect ClockTextBox(int textWidth, int textHeight, int width, int height, int dpi = kBaseDpi);

struct ATransportName {
    const char* text;
    ARgb colour;
};
ATransportName TransportName(char transportState, bool recording);
// In place of the transport's name while the link is mended, and once the
// recorder counts as gone.
ATransportName ReconnectingName();
ATransportName OfflineName();
// The clock of a recorder that is gone: its last time, dimmed.
ARgb DimmedClockColour(bool recording);
// Where the name starts in its box at 96 DPI, and at `dpi`.
inline constexpr int kTransportNameLeft = 10;
int TransportNameLeft(int dpi);

enum class ASmallBar { FreeDisk, Cache, Send, Receive };
// Every small bar lies in the same trough.
inline constexpr ARgb kTroughTop{70, 70, 70};
inline constexpr ARgb kTroughBottom{230, 230, 230};
struct ABarLook {
    ARgb top, bottom;
};
ABarLook SmallBarLook(ASmallBar bar);

// The filled share of a bar as a numerator over a denominator.
struct AFraction {
    uint64_t numerator = 0, denominator = 1;
};
// The free-disk bar: whole percent, rounded; a full bar for a disk of size
// 0 and for more free space than the disk holds.
AFraction FreeDiskFraction(uint64_t freeSpaceBytes, uint64_t diskSizeBytes);
// The cache bar: the recorder's progress in thousandths.
AFraction CacheFraction(uint32_t waveProgress);
// A traffic bar: the running average over its full scale.
AFraction TrafficFraction(uint32_t average);
// The filled pixels of a bar `width` wide; never more than the bar.
int FilledWidth(int width, const AFraction& fraction);
