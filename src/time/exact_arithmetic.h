#pragma once
// The integer arithmetic every time conversion shares: exact rationals, the
// three rounding modes, and division rounded by a mode. Nothing here uses
// floating point or a rounded fraction: each result is the exact quotient,
// rounded once, as its caller says.

#include <cstdint>

// Both compilers of the two builds provide a 128-bit integer on x86-64; the
// wide products below rely on it.
#if !defined(__SIZEOF_INT128__)
#error "the time layer needs a 128-bit integer type"
#endif
__extension__ typedef unsigned __int128 TimeUint128;

enum class RoundingMode : uint8_t {
    Up = 0,       // any fraction rounds up
    Down = 1,     // the fraction is dropped
    Nearest = 2,  // a fraction of one half or more rounds up
};

// n / d rounded as the mode says; d of 0 gives 0 (callers guard it, this keeps
// a stray zero from trapping). The sum cannot overflow: the callers pass
// n below 2^64 - 2^33 or do the sum in 128 bits themselves.
constexpr uint64_t DivideRounded(TimeUint128 n, uint64_t d, RoundingMode mode)
{
    if (d == 0)
        return 0;
    if (mode == RoundingMode::Up)
        n += d - 1;
    else if (mode == RoundingMode::Nearest)
        n += d / 2;
    // Most quotients of the conversions fit one machine division.
    if (static_cast<uint64_t>(n >> 64) == 0)
        return static_cast<uint64_t>(n) / d;
    return static_cast<uint64_t>(n / d);
}

// n / d with the low 64 bits of the quotient, and n % d; d must not be 0.
struct AQuotient {
    uint64_t quotient;
    uint64_t remainder;
};
constexpr AQuotient DivideWithRemainder(TimeUint128 n, uint64_t d)
{
    if (static_cast<uint64_t>(n >> 64) == 0)
        return {static_cast<uint64_t>(n) / d, static_cast<uint64_t>(n) % d};
    return {static_cast<uint64_t>(n / d), static_cast<uint64_t>(n % d)};
}

// numerator / denominator, exact.
struct Rational {
    uint64_t numerator;
    uint64_t denominator;
    friend constexpr bool operator==(Rational a, Rational b) = default;
};

// A signed sample count as magnitude and sign, and back; the arithmetic wraps
// at 2^64 instead of overflowing, so the most negative count has a magnitude.
constexpr uint64_t Magnitude(int64_t samples)
{
    return samples < 0 ? 0 - static_cast<uint64_t>(samples) : static_cast<uint64_t>(samples);
}

constexpr int64_t WithSign(int64_t magnitude, bool negative)
{
    return negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(magnitude)) : magnitude;
}
