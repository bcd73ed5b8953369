#include "control_tips.h"

#include "command_table.h"
#include "resource_ids.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr int kTrackRows = 24;
constexpr int kTipWidthPixels = 320;  // longer tips wrap
constexpr int kShowAfterMs = 400;
constexpr int kStayMs = 20000;       // long enough to read two lines

constexpr UINT kStripControls[] = {IDC_EXT_TIMECODE_LED, IDC_EXT_WORDCLOCK_LED, IDC_BARS_LED,
                                   IDC_CYCLE_LED,        IDC_PREROLL_LED,       IDC_RELATIVE,
                                   IDC_AUTO_REC_LED,     IDC_KEYBOARD,          IDC_METER_SCROLL_LEFT,
                                   IDC_METER_SCROLL_RIGHT};

void AddTip(HWND tips, HWND window, UINT id)
{
    HWND control = GetDlgItem(window, static_cast<int>(id));
    const std::string text = ToolTipText(id);
    if (control == nullptr || text.empty())
        return;
    TTTOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    // The control itself is the tool, so the tip follows it wherever the
    // row layout or a drag puts it; the subclass hands the tip its mouse
    // moves.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text.c_str());  // copied by the tooltip
    SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

HWND AttachControlTips(HWND window)
{
    HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (tips == nullptr)
        return nullptr;
    SendMessageA(tips, TTM_SETMAXTIPWIDTH, 0, kTipWidthPixels);
    SendMessageA(tips, TTM_SETDELAYTIME, TTDT_INITIAL, kShowAfterMs);
    SendMessageA(tips, TTM_SETDELAYTIME, TTDT_AUTOPOP, kStayMs);
    for (UINT id : kStripControls)
        AddTip(tips, window, id);
    for (int row = 0; row < kTrackRows; ++row)
        for (UINT first : {IDC_RECORD_READY_FIRST, IDC_EDIT_SELECT_FIRST, IDC_TRACK_ACTIVE_FIRST})
            AddTip(tips, window, first + static_cast<UINT>(row));
    return tips;
}
