#include "shortcuts_dialog.h"

#include "command_table.h"
#include "resource_ids.h"

#include <algorithm>
#include <string>

namespace {

// In average character widths: the indent of a key line, the gap between
// the columns and the slack on the right for the edit's own margins.
constexpr int kIndentChars = 2;
constexpr int kGapChars = 3;
constexpr int kSlackChars = 3;
constexpr int kMarginPixels = 10;

int TextWidth(HDC dc, const std::string& text)
{
    SIZE size = {};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}


}  // namespace

bool AShortcutsDialogController::OnCommand(HWND, UINT id, UINT)
{
    if (id != IDOK && id != IDCANCEL)
        return false;
    Close(id);
    return true;
}

void AShortcutsDialogController::OnInit(HWND window)
{
    HWND text = GetDlgItem(window, IDC_SHORTCUTS_TEXT);
    HWND ok = GetDlgItem(window, IDOK);
    if (text == nullptr || ok == nullptr) {
        CentreDialog(window);
        return;
    }
    const std::vector<AShortcutGroup> groups = ShortcutGroups();

    // Both columns as wide as their widest text in the edit's own font.
    int keysWidth = 0;
    int actionWidth = 0;
    int lines = 0;
    TEXTMETRICA metrics = {};
    {
        AWindowDC dc(text);
        const ASelectedObject font(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)));
        GetTextMetricsA(dc.Get(), &metrics);
        for (const AShortcutGroup& group : groups) {
            actionWidth = std::max(actionWidth, TextWidth(dc.Get(), group.title));
            lines += 2 + static_cast<int>(group.lines.size());
            for (const AShortcutLine& line : group.lines) {
                keysWidth = std::max(keysWidth, TextWidth(dc.Get(), line.keys));
                actionWidth = std::max(actionWidth, TextWidth(dc.Get(), line.action));
            }
        }
    }
    const int average = std::max(1, static_cast<int>(metrics.tmAveCharWidth));
    const int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
    // Tab stops count in quarters of the font's average character width.
    const int keysAt = kIndentChars * average;
    const int actionAt = keysAt + keysWidth + kGapChars * average;
    int stops[2] = {keysAt * 4 / average, (actionAt * 4 + average - 1) / average};
    SendMessageA(text, EM_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));

    // The edit as wide as its longest line and as tall as all of them, as
    // far as the screen allows (then it scrolls, never wraps).
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int frameX = GetSystemMetrics(SM_CXEDGE) * 2 + GetSystemMetrics(SM_CXVSCROLL);
    const int frameY = GetSystemMetrics(SM_CYEDGE) * 2;
    RECT outer = {};
    GetWindowRect(window, &outer);
    RECT client = {};
    GetClientRect(window, &client);
    const int chromeX = (outer.right - outer.left) - client.right;
    const int chromeY = (outer.bottom - outer.top) - client.bottom;
    const RECT okRect = ChildRectIn(window, ok);
    const int okWidth = okRect.right - okRect.left;
    const int okHeight = okRect.bottom - okRect.top;

    const int maxWidth = (work.right - work.left) - chromeX - 2 * kMarginPixels;
    const int maxHeight = (work.bottom - work.top) - chromeY - 3 * kMarginPixels - okHeight;
    const int textWidth = std::min(maxWidth, actionAt + actionWidth + kSlackChars * average + frameX);
    const int textHeight = std::min(maxHeight, lines * lineHeight + frameY + lineHeight / 2);
    SetWindowPos(text, nullptr, kMarginPixels, kMarginPixels, textWidth, textHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    const int clientWidth = textWidth + 2 * kMarginPixels;
    const int clientHeight = textHeight + 3 * kMarginPixels + okHeight;
    SetWindowPos(ok, nullptr, (clientWidth - okWidth) / 2, textHeight + 2 * kMarginPixels, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(window, nullptr, 0, 0, clientWidth + chromeX, clientHeight + chromeY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Laid out in the edit's final size.
    SetWindowTextA(text, ShortcutsText(groups).c_str());
    CentreDialog(window);
}
