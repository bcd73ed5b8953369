/*
 * Makes the dialogs' field fonts, hands them to controls by message, and passes the timecode
 * control its settings. WM_SETFONT transfers no ownership, so the caller must keep a font alive
 * until its controls have been given another.
 */
#include "field_font.h"

#include "offscreen.h"
#include "tc_edit.h"

AFont MakeFieldFont(const char* face, int points, bool bold, int dpi)
{
    LOGFONTA font = {};
    font.lfHeight = FontHeight(points, dpi);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    // Cuts a longer name to 31 characters and always ends it with a null.
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return AFont(CreateFontIndirectA(&font));
}

void LendFont(HWND control, HFONT font)
{
    if (control == nullptr || font == nullptr)
        return;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void LendInPlaceOf(HWND window, HFONT previous, HFONT font)
{
    // A control in the system font answers WM_GETFONT with null, so a null previous would match
    // controls that were never lent a font.
    if (window == nullptr || previous == nullptr || font == nullptr)
        return;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        if (reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0)) == previous)
            LendFont(child, font);
}

void SetTimeFieldScheme(HWND control, int scheme)
{
    // The setting travels in the low word and its value in the high word.
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditScheme, scheme), 0);
}

void SetTimeFieldBars(HWND control, bool bars)
{
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditBars, bars ? 1 : 0), 0);
}
