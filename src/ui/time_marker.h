#pragma once
// The play line: a thin top-level pop-up over the centre of the track lanes,
// where the timeline scrolls past. It never keeps the keyboard focus and
// cannot be closed on its own; it goes with its owner, the main window.

#include <windows.h>

inline constexpr const char* kTimeMarkerClass = "ATimeMarker";
inline constexpr int kTimeMarkerWidth = 4;

// Registers the class once and creates the visible window over `lanes`
// (screen rectangle), `height` pixels tall; null on failure.
HWND CreateTimeMarker(HWND owner, const RECT& lanes, int height);
