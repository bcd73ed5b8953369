#pragma once
// The fonts the dialogs make for their fields, and the timecode edit
// control's settings. A control only borrows the font it is given: the
// dialog that made it keeps it for as long as the dialog is open.

#include "win32_owners.h"

#include <windows.h>

// A font of `face` at `points` for a window at `dpi`.
AFont MakeFieldFont(const char* face, int points, bool bold, int dpi);
// Lends a font to a control.
void LendFont(HWND control, HFONT font);
// Lends `font` to every control of `window` that has `previous` (a font
// being replaced, at a new scale). Nothing for a null `previous`.
void LendInPlaceOf(HWND window, HFONT previous, HFONT font);
// The timecode edit control's colour scheme and bars mode.
void SetTimeFieldScheme(HWND control, int scheme);
void SetTimeFieldBars(HWND control, bool bars);
