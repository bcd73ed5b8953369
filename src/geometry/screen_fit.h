#pragma once
// What the program does with the monitor it starts on, whatever its scale.
// The rules are those of a 96-DPI screen: a monitor counts by its size in
// 96-DPI units, and the main window's layout is the larger one only where
// its pixels at the monitor's scale fit the room the window has.

enum class ScreenVerdict {
    HideTaskbar,  // exactly 1024 x 768 or 800 x 600: the window fills the screen
    Accept,       // any other size of at least 800 x 600
    TooSmall,     // refused: the program cannot lay out its window
};

// A screen of `width` x `height` 96-DPI units.
ScreenVerdict CheckScreen(int width, int height);

// The full main template's size in dialog units (the compact one is the
// fall-back wherever this does not fit).
inline constexpr int kFullLayoutUnitsAcross = 682;
inline constexpr int kFullLayoutUnitsDown = 472;

struct AScreenPlan {
    ScreenVerdict verdict = ScreenVerdict::TooSmall;
    bool compact = false;
};

// A monitor of `width` x `height` pixels at `dpi` whose work area (less the
// taskbar) is `workWidth` x `workHeight`: the verdict on its size in
// 96-DPI units, and the compact layout unless the full one fits the room
// the window has (the whole monitor where the taskbar goes away, else the
// work area).
AScreenPlan PlanScreen(int width, int height, int workWidth, int workHeight, int dpi);
