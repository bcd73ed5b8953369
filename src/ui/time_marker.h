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
inline constexpr int kTimeMarkerWidth = 4;  // at 96 DPI

// Where the line stands over `lanes` (client coordinates of the window),
// `height` pixels tall, at `dpi`: centred on the lanes' middle.
RECT TimeMarkerPlace(const RECT& lanes, int height, int dpi);

// Registers the class once and creates the visible window at `place` in
// `parent`, on top of its siblings; null on failure.
HWND CreateTimeMarker(HWND parent, const RECT& place);
