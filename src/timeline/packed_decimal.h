#pragma once
// Arithmetic on the sixteen-digit packed-decimal words the time layer gives
// for a position (timecode: subframes, frames, seconds, minutes, hours from
// the lowest digit; bars: clock, beat, bar). The ruler walks its ticks in
// these words so that a step of "10 frames" or "2 bars" lands on labels that
// exist, whatever the frame rate or the meter.

#include <cstdint>
#include <span>

// Digit-wise decimal addition and subtraction over all sixteen digits;
// a negative result is the ten's complement.
uint64_t PackedAdd(uint64_t a, uint64_t b);
uint64_t PackedSubtract(uint64_t a, uint64_t b);

// The word rounded down to the step in the most significant field where the
// step is not 0 (fields given by their widths in digits, least significant
// first): that field becomes a multiple of the step's value there, the lower
// fields 0, the higher ones stay, digits above the top field become 0. A
// step of 0 leaves the word as it is.
uint64_t FloorToStep(uint64_t word, uint64_t step, std::span<const int> fieldWidths);

// The word as a count of its smallest unit: two digits at a time from digit
// 0, the k-th pair weighted by the product of the radices before it; pairs
// beyond the radices given go on with a factor of 100 each.
uint64_t DecimalToCount(uint64_t word, std::span<const uint32_t> radices);

// The decimal value of `digits` digits from `firstDigit`.
uint32_t PackedField(uint64_t word, int firstDigit, int digits);

inline constexpr int kTimecodeFieldWidths[5] = {2, 2, 2, 2, 2};
inline constexpr int kBarsFieldWidths[3] = {2, 2, 4};
