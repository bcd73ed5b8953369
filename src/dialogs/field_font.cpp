/*
 * Builds fonts for dialog fields and drives the timecode edit control through messages: WM_SETFONT
 * for its font, WM_COMMAND for its colours and bars mode.
 */
#include "field_font.h"

#include "tc_edit.h"

AFont MakeFieldFont(const char* face, int points, bool bold)
{
    AWindowDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    LOGFONTA font = {};
    // A negative height asks for the height of the characters instead of the cell. At 96 dpi, 21
    // points give -MulDiv(21, 96, 72) = -28.
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return AFont(CreateFontIndirectA(&font));
}

AFont CopyWindowFont(HWND window)
{
    HFONT current = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a window that draws in the system font.
    if (current == nullptr)
        current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA font = {};
    if (GetObjectA(current, sizeof font, &font) == 0)
        return AFont();
    return AFont(CreateFontIndirectA(&font));
}

void GiveTimeFieldFont(HWND control, AFont font)
{
    if (control == nullptr || !font)
        return;
    // Release takes the handle from its owner, so returning from here does not delete a font the
    // control still draws with.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.Release()), TRUE);
}

void SetTimeFieldScheme(HWND control, int scheme)
{
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditScheme, scheme), 0);
}

void SetTimeFieldBars(HWND control, bool bars)
{
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditBars, bars ? 1 : 0), 0);
}
