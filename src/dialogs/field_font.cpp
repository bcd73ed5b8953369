#include "field_font.h"

#include "tc_edit.h"

AFont MakeFieldFont(const char* face, int points, bool bold)
{
    AWindowDC screen(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
    LOGFONTA font = {};
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return AFont(CreateFontIndirectA(&font));
}

void LendFont(HWND control, HFONT font)
{
    if (control == nullptr || font == nullptr)
        return;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void SetTimeFieldScheme(HWND control, int scheme)
{
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditScheme, scheme), 0);
}

void SetTimeFieldBars(HWND control, bool bars)
{
    SendMessageA(control, WM_COMMAND, MAKEWPARAM(kTimecodeEditBars, bars ? 1 : 0), 0);
}
