#pragma once
// What the program does with the screen it finds at start.

enum class ScreenVerdict {
    HideTaskbar,  // exactly 1024 x 768 or 800 x 600: the window fills the screen
    Accept,       // any other size of at least 800 x 600
    TooSmall,     // refused: the program cannot lay out its window
};

ScreenVerdict CheckScreen(int width, int height);

// Compact layout (the smaller main template) below 768 pixels of height.
inline bool IsCompactScreen(int height)
{
    return height < 768;
}
