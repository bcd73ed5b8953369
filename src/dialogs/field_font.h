#pragma once
// The fonts the dialogs make for their fields. The timecode edit control
// deletes the font it is given, so each control gets a font of its own.

#include "win32_owners.h"

#include <windows.h>

// A font of `face` at `points`, scaled by the screen's vertical dots per
// inch.
AFont MakeFieldFont(const char* face, int points, bool bold);
// A copy of the font a window uses (the system's when it has none).
AFont CopyWindowFont(HWND window);
// Hands a font over to a timecode edit control, which then owns it.
void GiveTimeFieldFont(HWND control, AFont font);
// The timecode edit control's colour scheme and bars mode.
void SetTimeFieldScheme(HWND control, int scheme);
void SetTimeFieldBars(HWND control, bool bars);
