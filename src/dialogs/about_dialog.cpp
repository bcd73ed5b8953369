/*
 * Fills the About box and sizes it to its contents. OnInit scales first and centres second, so the
 * box has its final size when it is centred; a DPI change runs ScaleTo again. ScaleTo works
 * outwards from the icon to the measured text, the OK button and last the window itself. The text
 * is gathered from the program's version and font resources, and a piece that cannot be found
 * becomes an empty string.
 */
#include "about_dialog.h"

#include "about_text.h"
#include "dpi_scale.h"
#include "program.h"
#include "resource_ids.h"
#include "window_dpi.h"

#include <algorithm>
#include <vector>

namespace {

// At 96 DPI.
constexpr int kMargin = 12;
constexpr int kIconSize = 48;

// A text of the program's own version information ("" without one).
std::string VersionString(const char* name)
{
    char path[MAX_PATH] = {};
    if (GetModuleFileNameA(ModuleInstance(), path, MAX_PATH) == 0)
        return "";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0)
        return "";
    std::vector<char> data(size);
    if (!GetFileVersionInfoA(path, 0, size, data.data()))
        return "";
    // Only this one string table is asked; version information kept under another language gives
    // "".
    const std::string query = std::string("\\StringFileInfo\\040904B0\\") + name;
    char* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) || length == 0)
        return "";
    // The value points into data, so it is copied out before that buffer goes. strnlen drops the
    // terminator that length may count.
    return std::string(value, strnlen(value, length));
}

// The licence line of the font the program carries.
std::string FontLicence()
{
    HRSRC found = FindResourceA(ModuleInstance(), MAKEINTRESOURCEA(IDF_DOTMATRIX), MAKEINTRESOURCEA(8));  // RT_FONT
    HGLOBAL loaded = found != nullptr ? LoadResource(ModuleInstance(), found) : nullptr;
    // Resource memory belongs to the module, so nothing is freed here.
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return "";
    return FontNameText(static_cast<const uint8_t*>(bytes), SizeofResource(ModuleInstance(), found), kFontLicenceName);
}

}  // namespace

bool AAboutDialogController::OnCommand(HWND, UINT id, UINT)
{
    // OK and Cancel both close the box, with the id as its result.
    if (id != IDOK && id != IDCANCEL)
        return false;
    Close(id);
    return true;
}

void AAboutDialogController::OnInit(HWND window)
{
    ScaleTo(window, WindowDpi(window));
    CentreDialog(window);
}

void AAboutDialogController::ScaleTo(HWND window, int dpi)
{
    const int margin = ScalePixels(kMargin, dpi);
    const int iconPixels = ScalePixels(kIconSize, dpi);
    // The icon's own image of that size where it has one (48, 64), else
    // the system scales the nearest.
    AIcon previous = std::move(icon_);
    // The picture control does not own its icon, so previous keeps the old one alive until the
    // control has been handed the new one.
    icon_.Reset(static_cast<HICON>(
        LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON, iconPixels, iconPixels, 0)));
    HWND picture = GetDlgItem(window, IDC_ABOUT_ICON);
    if (picture != nullptr && icon_) {
        SendMessageA(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon_.Get()), 0);
        SetWindowPos(picture, nullptr, margin, margin, iconPixels, iconPixels,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const std::string text = AboutText({VersionString("ProductName"), VersionString("ProductVersion"),
                                        recorderInfo_, FontLicence()});
    HWND shown = GetDlgItem(window, IDC_ABOUT_TEXT);
    HWND ok = GetDlgItem(window, IDOK);
    if (shown == nullptr || ok == nullptr)
        return;

    // The text's own size in the edit's font, so no line is cut or wrapped.
    RECT needed = {0, 0, 0, 0};
    TEXTMETRICA metrics = {};
    {
        // Locals go in reverse order: the old font is selected back before the DC is released.
        AWindowDC dc(shown);
        const ASelectedObject font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(shown, WM_GETFONT, 0, 0)));
        GetTextMetricsA(dc.Get(), &metrics);
        // DT_CALCRECT draws nothing and only sets the rectangle; DT_NOPREFIX keeps an ampersand as
        // a character.
        DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &needed, DT_CALCRECT | DT_NOPREFIX);
    }
    // Spare room of four average characters across and, below, one line down; an average width of
    // 6 adds 24 pixels.
    const int slack = 4 * std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    const int lineHeight = metrics.tmHeight + metrics.tmExternalLeading;
    const int textLeft = margin * 2 + iconPixels;
    const int textWidth = needed.right + slack;
    const int textHeight = needed.bottom + lineHeight;
    SetWindowPos(shown, nullptr, textLeft, margin, textWidth, textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowTextA(shown, text.c_str());

    RECT okRect = {};
    GetWindowRect(ok, &okRect);
    // Only the button's size is used, since GetWindowRect answers in screen coordinates.
    const int okWidth = okRect.right - okRect.left;
    const int okHeight = okRect.bottom - okRect.top;
    const int clientWidth = textLeft + textWidth + margin;
    // With margin 12, icon 48, text 300 by 130 and a button 23 high, textLeft is 72 and the client
    // area 384 by 189. The larger of text and icon counts, so a short text cannot let the button
    // overlap the icon.
    const int clientHeight = margin + std::max(textHeight, iconPixels) + margin + okHeight + margin;
    SetWindowPos(ok, nullptr, clientWidth - margin - okWidth, clientHeight - margin - okHeight, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT outer = {};
    GetWindowRect(window, &outer);
    RECT client = {};
    GetClientRect(window, &client);
    // The outer size less the client size is the frame, which is added because SetWindowPos takes
    // outer sizes.
    SetWindowPos(window, nullptr, 0, 0, clientWidth + (outer.right - outer.left) - client.right,
                 clientHeight + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
