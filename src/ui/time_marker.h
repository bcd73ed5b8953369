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
// Its width and its black edge at 96 DPI; both scale with the window's.
inline constexpr int kTimeMarkerWidth = 4;
inline constexpr int kTimeMarkerEdge = 1;

// Registers the class once and creates the visible window over `lanes`
// (in the client coordinates of `parent`), `height` pixels tall, on top of
// its siblings, as wide as the DPI of `parent` makes it; null on failure.
HWND CreateTimeMarker(HWND parent, const RECT& lanes, int height);
// Puts the line over the middle of `lanes`, `height` tall, at `dpi`'s
// width (again after a change of scale).
void PlaceTimeMarker(HWND marker, const RECT& lanes, int height, int dpi);
