#pragma once
// The digit work behind the sixteen-digit packed words of both field views:
// a field's decimal digits in and out of the word, and the ten's complement
// that stands for a negative value.

#include <array>
#include <cstdint>

// The two digits of every number below 100, tens in the high nibble.
inline constexpr auto kDigitPairs = [] {
    std::array<uint8_t, 100> pairs{};
    for (unsigned i = 0; i < pairs.size(); ++i)
        pairs[i] = static_cast<uint8_t>((i / 10) << 4 | i % 10);
    return pairs;
}();

// Writes a field's lowest decimal digits into the word from a digit position,
// two at a time.
inline uint64_t PackDigits(uint32_t value, int firstDigit, int digits)
{
    uint64_t word = 0;
    int j = 0;
    for (; j + 2 <= digits; j += 2) {
        word |= static_cast<uint64_t>(kDigitPairs[value % 100]) << (4 * (firstDigit + j));
        value /= 100;
    }
    if (j < digits)
        word |= static_cast<uint64_t>(value % 10) << (4 * (firstDigit + j));
    return word;
}

// A group of nibbles at face value (a nibble above 9 counts as its value).
inline uint32_t UnpackDigits(uint64_t word, int firstDigit, int digits)
{
    uint32_t value = 0;
    uint32_t scale = 1;
    for (int j = 0; j < digits; ++j) {
        value += static_cast<uint32_t>((word >> (4 * (firstDigit + j))) & 0xF) * scale;
        scale *= 10;
    }
    return value;
}

// Ten's complement over sixteen digits. Nibbles that are no decimal digit go
// through the same steps in 4-bit arithmetic.
inline uint64_t TensComplement(uint64_t word)
{
    uint64_t result = 0;
    unsigned carry = 1;
    for (int d = 0; d < 16; ++d) {
        unsigned digit = (9u - static_cast<unsigned>((word >> (4 * d)) & 0xF) + carry) & 0xF;
        carry = 0;
        if (digit > 9) {
            digit = (digit + 6) & 0xF;
            carry = 1;
        }
        result |= static_cast<uint64_t>(digit) << (4 * d);
    }
    return result;
}

inline bool IsNegativeWord(uint64_t word) { return (word >> 32) >= 0x50000000u; }
