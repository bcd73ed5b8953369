#pragma once
// Unsigned 32.32 fixed point for frame counts and samples per frame, and the
// three rounding modes shared by fixed-point rounding and integer division.
// Everything here is exact integer arithmetic; the tables are built from it at
// compile time, so every operation is constexpr and inline.

#include <cstdint>

// Both compilers of the two builds provide a 128-bit integer on x86-64; the
// exact long division and the exact products below rely on it.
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
    return static_cast<uint64_t>(n / d);
}

struct Fixed32x32 {
    uint32_t whole = 0;
    uint32_t fraction = 0;

    constexpr uint64_t Raw() const { return (static_cast<uint64_t>(whole) << 32) | fraction; }
    static constexpr Fixed32x32 FromRaw(uint64_t raw)
    {
        return Fixed32x32{static_cast<uint32_t>(raw >> 32), static_cast<uint32_t>(raw)};
    }
    friend constexpr bool operator==(Fixed32x32 a, Fixed32x32 b) = default;
};

// samples / samplesPerFrame with the fraction cut to 32 bits: the 128-by-64-bit
// division of samples * 2^64 by the raw samples per frame. The quotient's whole
// part wraps at 2^32 (only a samples per frame below 1 gets there); a samples
// per frame of 0 gives 0.
constexpr Fixed32x32 FramesOf(uint32_t samples, Fixed32x32 samplesPerFrame)
{
    const uint64_t divisor = samplesPerFrame.Raw();
    if (divisor == 0)
        return Fixed32x32{};
    return Fixed32x32::FromRaw(static_cast<uint64_t>((static_cast<TimeUint128>(samples) << 64) / divisor));
}

// x * 100, exact while the whole part stays below 2^32 (it wraps beyond).
constexpr Fixed32x32 Times100(Fixed32x32 x)
{
    return Fixed32x32::FromRaw(x.Raw() * 100u);
}

constexpr uint32_t ToWhole(Fixed32x32 x, RoundingMode mode)
{
    if (mode == RoundingMode::Up && x.fraction != 0)
        return x.whole + 1;
    if (mode == RoundingMode::Nearest && x.fraction >= 0x80000000u)
        return x.whole + 1;
    return x.whole;
}

// n / 100 with the fraction cut to 32 bits.
constexpr Fixed32x32 FromHundredths(uint32_t n)
{
    return Fixed32x32::FromRaw((static_cast<uint64_t>(n) << 32) / 100u);
}

// The exact product cut to 32 fraction bits; the whole part wraps at 2^32.
constexpr Fixed32x32 Multiply(Fixed32x32 a, Fixed32x32 b)
{
    return Fixed32x32::FromRaw(static_cast<uint64_t>((static_cast<TimeUint128>(a.Raw()) * b.Raw()) >> 32));
}
