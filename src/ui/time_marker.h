#pragma once
// The play line: a thin window over the centre of the track lanes, where
// the timeline scrolls past. It is a child of the main window, above the
// lanes among its siblings (which clip their drawing around it), so it is
// on the screen whenever the main window is: a top-level line stacked
// above its owner is left behind whenever a window system raises the owner
// on its own (Wine does, after a dialog or a box closes and on clicks). It
// never keeps the keyboard focus and cannot be closed on its own.

#include <windows.h>

inline constexpr const char* kTimeMarkerClass = "ATimeMarker";
inline constexpr int kTimeMarkerWidth = 4;

// Registers the class once and creates the visible window over `lanes`
// (in the client coordinates of `parent`), `height` pixels tall, on top of
// its siblings; null on failure.
HWND CreateTimeMarker(HWND parent, const RECT& lanes, int height);
