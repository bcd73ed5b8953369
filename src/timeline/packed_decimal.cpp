#include "packed_decimal.h"

namespace {

constexpr uint64_t kSixes = 0x6666666666666666;
constexpr uint64_t kNines = 0x9999999999999999;

// Whether every nibble is a decimal digit: adding 6 to each carries out of
// the lowest one that is not, and the top one is looked at alone.
bool AllDigits(uint64_t word)
{
    return (((word + kSixes) ^ word ^ kSixes) & 0x1111111111111110) == 0 && (word >> 60) <= 9;
}

// Sixteen decimal digits added at once: with 6 added to every digit of a,
// a digit pair that reaches 10 carries out of its nibble as the binary sum
// does; the 6 comes off again where no carry left. The carry out of the top
// digit lands in bit 64 and goes with it.
uint64_t AddDigits(uint64_t a, uint64_t b)
{
    using Wide = unsigned __int128;
    constexpr Wide kCarryBits = (Wide{1} << 64) | 0x1111111111111110;
    const Wide biased = Wide{a} + kSixes;
    const Wide sum = biased + b;
    const Wide noCarry = ~(sum ^ biased ^ b) & kCarryBits;
    return static_cast<uint64_t>(sum - ((noCarry >> 2) | (noCarry >> 3)));
}

uint64_t TensComplementOf(uint64_t word)
{
    if (AllDigits(word))
        return PackedAdd(kNines - word, 1);
    // 9's complement digit by digit, then + 1.
    uint64_t nines = 0;
    for (int d = 0; d < 16; ++d) {
        const uint64_t digit = (word >> (4 * d)) & 0xF;
        nines |= (9 - (digit > 9 ? 9 : digit)) << (4 * d);
    }
    return PackedAdd(nines, 1);
}

uint64_t PackDecimal(uint64_t value, int digits)
{
    uint64_t word = 0;
    for (int d = 0; d < digits; ++d) {
        word |= (value % 10) << (4 * d);
        value /= 10;
    }
    return word;
}

}  // namespace

uint64_t PackedAdd(uint64_t a, uint64_t b)
{
    if (AllDigits(a) && AllDigits(b))
        return AddDigits(a, b);
    // Nibbles above 9 count at their value, a digit at a time.
    uint64_t result = 0;
    unsigned carry = 0;
    for (int d = 0; d < 16; ++d) {
        unsigned digit = static_cast<unsigned>((a >> (4 * d)) & 0xF) + static_cast<unsigned>((b >> (4 * d)) & 0xF) + carry;
        carry = digit >= 10 ? 1 : 0;
        if (carry != 0)
            digit -= 10;
        result |= static_cast<uint64_t>(digit & 0xF) << (4 * d);
    }
    return result;
}

uint64_t PackedSubtract(uint64_t a, uint64_t b)
{
    return PackedAdd(a, TensComplementOf(b));
}

uint32_t PackedField(uint64_t word, int firstDigit, int digits)
{
    uint32_t value = 0;
    for (int d = digits - 1; d >= 0; --d)
        value = value * 10 + static_cast<uint32_t>((word >> (4 * (firstDigit + d))) & 0xF);
    return value;
}

uint64_t FloorToStep(uint64_t word, uint64_t step, std::span<const int> fieldWidths)
{
    int first = 0;
    int top = -1;  // index of the field that rounds
    int topFirst = 0;
    for (int f = 0; f < static_cast<int>(fieldWidths.size()); ++f) {
        if (PackedField(step, first, fieldWidths[f]) != 0) {
            top = f;
            topFirst = first;
        }
        first += fieldWidths[f];
    }
    if (top < 0)
        return word;
    const int width = fieldWidths[top];
    const uint32_t s = PackedField(step, topFirst, width);
    const uint32_t v = PackedField(word, topFirst, width);
    uint64_t result = PackDecimal(static_cast<uint64_t>(v / s) * s, width) << (4 * topFirst);
    // The higher fields stay; digits above the last field go.
    for (int d = topFirst + width; d < first && d < 16; ++d)
        result |= word & (uint64_t{0xF} << (4 * d));
    return result;
}

uint64_t DecimalToCount(uint64_t word, std::span<const uint32_t> radices)
{
    uint64_t count = 0;
    uint64_t weight = 1;
    for (int k = 0; k < 8; ++k) {
        count += PackedField(word, 2 * k, 2) * weight;
        weight *= k < static_cast<int>(radices.size()) ? radices[k] : 100;
    }
    return count;
}
