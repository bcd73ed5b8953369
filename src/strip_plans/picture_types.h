#pragma once
// The vocabulary of the window's drawing plans: colours and rectangles in
// plain numbers, so what a picture holds can be worked out and checked
// without a display.

#include <cstdint>

struct ARgb {
    uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const ARgb&, const ARgb&) = default;
};

// Pixels from `left` up to, not including, `right` (likewise top, bottom).
struct ARect {
    int left = 0, top = 0, right = 0, bottom = 0;
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    friend constexpr bool operator==(const ARect&, const ARect&) = default;
};

// One solid fill of a plan.
struct AFill {
    ARect rect;
    ARgb colour;
    friend constexpr bool operator==(const AFill&, const AFill&) = default;
};

inline constexpr ARgb kBlack{0, 0, 0};
inline constexpr ARgb kWhite{255, 255, 255};
inline constexpr ARgb kAmber{250, 185, 50};
inline constexpr ARgb kAlarmRed{255, 20, 20};
inline constexpr ARgb kWindowGrey{230, 230, 230};
