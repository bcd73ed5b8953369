/*
 * Implements a timecode entry field as a window class of its own. The window procedure keeps one
 * heap record per window, reached through the window's extra bytes; text and editing rules live in
 * its typing object, and the record adds font, colour scheme and focus. Messages change that state
 * and invalidate the window, and WM_PAINT later draws the whole field from it. Typed changes are
 * reported to the parent, texts set by the program are not. The class must be registered before a
 * field is created.
 */
#include "tc_edit.h"

#include "tc_edit_typing.h"
#include "win32_owners.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr UINT kEditChange = 0x0300;  // EN_CHANGE
constexpr COLORREF kEdgeGrey = RGB(0x96, 0x96, 0x96);
// Scheme 2 sits its text higher and never shows the highlight.
constexpr int kRaisedScheme = 2;
constexpr int kEdge = 2;  // the sunken edge drawn inside the client area

// One per window: allocated at WM_NCCREATE and deleted at WM_NCDESTROY.
struct ATimecodeEdit {
    ATimecodeTyping typing;
    HFONT font = nullptr;  // borrowed, never deleted here
    int scheme = 0;
    bool focused = false;
    // A read-only field is a display: it is left out of the Tab order,
    // and gets its tab stop back when it takes typing again.
    bool tabStopWhenWritable = false;
};

// Null before WM_NCCREATE and after WM_NCDESTROY, since extra bytes start at zero and are cleared
// again; the window procedure then falls back to default handling.
ATimecodeEdit* ControlOf(HWND window)
{
    return reinterpret_cast<ATimecodeEdit*>(GetWindowLongPtrA(window, 0));
}

void Repaint(HWND window)
{
    InvalidateRect(window, nullptr, FALSE);
}

void FillColour(HDC dc, const RECT& r, COLORREF colour)
{
    ABrush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

// Scheme 2 shows a dot-matrix time, whose characters have nothing below
// their baseline: the part above the baseline is centred inside the edge.
// (Raising the centred text by a fixed 5 pixels put the top row of dots
// under the edge in Goto Timecode's field, whose font is nearly as tall as
// the field.)
void PlaceDigits(HDC dc, int textHeight, int fieldHeight, RECT& placed)
{
    // The metrics are those of the font selected into dc, so the caller selects it first. With a
    // field 30 high and an ascent of 20, top is 2 + (30 - 4 - 20) / 2 = 5; an ascent larger than
    // the room gives 2, right under the edge.
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    const int top = kEdge + std::max(0, (fieldHeight - 2 * kEdge - static_cast<int>(metrics.tmAscent)) / 2);
    placed.top = top;
    placed.bottom = top + textHeight;
}

void Paint(HWND window, ATimecodeEdit& edit)
{
    APaintDC paint(window);
    // Until WM_SETFONT has brought a font nothing is drawn.
    if (edit.font == nullptr)
        return;
    RECT client;
    GetClientRect(window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;

    AMemoryDC dc(CreateCompatibleDC(paint.Get()));
    ABitmap picture(CreateCompatibleBitmap(paint.Get(), width, height));
    if (!dc || !picture)
        return;
    // Declared after the DC and the bitmap, so these selections end first: GDI objects must not be
    // deleted while still selected into a DC.
    ASelectedObject selectedPicture(dc.Get(), picture.Get());
    ASelectedObject selectedFont(dc.Get(), edit.font);

    const ATimecodeColours colours = TimecodeEditColours(edit.scheme);
    FillColour(dc.Get(), client, colours.background);
    FrameRect(dc.Get(), &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The sunken edge: dark along the top and the left, light along the
    // right and the bottom.
    const RECT edges[4] = {{0, 0, width, kEdge},
                           {0, 0, kEdge, height},
                           {width - kEdge, 0, width, height},
                           {0, height - kEdge, width, height}};
    // The order settles the shared corners: the light strips come last and win at the top right
    // and the bottom left.
    for (int i = 0; i < 4; ++i)
        FillColour(dc.Get(), edges[i], i < 2 ? kEdgeGrey : RGB(255, 255, 255));

    const std::string& text = edit.typing.Text();
    SIZE extent = {};
    GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
    // The highlight covers the whole text, as there is no partial selection. It needs the OPAQUE
    // mode, which fills the background behind the characters.
    const bool highlighted = edit.focused && edit.scheme != kRaisedScheme;
    SetTextColor(dc.Get(), highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colours.text);
    SetBkColor(dc.Get(), highlighted ? GetSysColor(COLOR_HIGHLIGHT) : colours.background);
    SetBkMode(dc.Get(), highlighted ? OPAQUE : TRANSPARENT);

    RECT placed = client;
    // Text 60 wide in a field of 100 is placed from 20 to 80. Text too wide for the field keeps
    // the full client rectangle and so starts at the left.
    if (extent.cx < width) {
        placed.left = (width - extent.cx) / 2;
        placed.right = placed.left + extent.cx;
        if (extent.cy < height) {
            placed.top = (height - extent.cy) / 2;
            placed.bottom = placed.top + extent.cy;
        }
    }
    if (edit.scheme == kRaisedScheme)
        PlaceDigits(dc.Get(), extent.cy, height, placed);
    DrawTextA(dc.Get(), text.c_str(), static_cast<int>(text.size()), &placed,
              DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    // The finished picture is copied in one step, so the stages of drawing never show as flicker.
    BitBlt(paint.Get(), 0, 0, width, height, dc.Get(), 0, 0, SRCCOPY);
}

// Speaks to the parent as a standard edit control does, with the control's id, the change code and
// the window. The parent runs before this returns and might destroy the field, so callers touch
// only the window handle afterwards, not the record.
void TellParent(HWND window)
{
    HWND parent = GetParent(window);
    if (parent != nullptr)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), kEditChange),
                     reinterpret_cast<LPARAM>(window));
}

LRESULT CALLBACK TimecodeEditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(new ATimecodeEdit));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ATimecodeEdit* edit = ControlOf(window);
    if (edit == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);

    switch (message) {
    // The slot is cleared before the record goes, so a later message finds null instead of freed
    // memory.
    case WM_NCDESTROY:
        SetWindowLongPtrA(window, 0, 0);
        delete edit;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_SETTEXT:
        // A null text counts as empty. The parent is not told, so it can set the text from its own
        // change handler without calling itself again.
        edit->typing.SetText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        Repaint(window);
        return TRUE;
    case WM_GETTEXT: {
        // wParam counts the terminator too: a buffer of 8 receives 7 characters and the zero, and
        // 7 is returned. Zero is turned away first because wParam - 1 would wrap round to a huge
        // count.
        if (wParam == 0 || lParam == 0)
            return 0;
        const std::string& text = edit->typing.Text();
        const size_t count = std::min<size_t>(text.size(), wParam - 1);
        std::memcpy(reinterpret_cast<char*>(lParam), text.data(), count);
        reinterpret_cast<char*>(lParam)[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(edit->typing.Text().size());
    case WM_SETFONT:
        // The font stays the sender's and must outlive its use here.
        edit->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0)
            Repaint(window);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(edit->font);
    case WM_COMMAND:
        // The owner's settings come as a command in the low word and its value in the high word. A
        // scheme out of range is ignored and the present one stays.
        if (LOWORD(wParam) == kTimecodeEditScheme) {
            if (HIWORD(wParam) < kTimecodeEditSchemeCount) {
                edit->scheme = HIWORD(wParam);
                Repaint(window);
            }
        } else if (LOWORD(wParam) == kTimecodeEditBars) {
            edit->typing.SetBarsMode(HIWORD(wParam) != 0);
        }
        return 0;
    case EM_SETREADONLY: {
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        if (wParam != 0) {
            // The tab stop is noted only on the change from writable to read-only. A second
            // read-only request would find the style already removed and forget that it has to
            // come back. For the same reason SetReadOnly is called last: both tests need the old
            // state.
            if (!edit->typing.ReadOnly())
                edit->tabStopWhenWritable = (style & WS_TABSTOP) != 0;
            SetWindowLongA(window, GWL_STYLE, style & ~WS_TABSTOP);
            edit->focused = false;
        } else if (edit->typing.ReadOnly() && edit->tabStopWhenWritable) {
            SetWindowLongA(window, GWL_STYLE, style | WS_TABSTOP);
        }
        edit->typing.SetReadOnly(wParam != 0);
        Repaint(window);
        return TRUE;
    }
    case WM_SETFOCUS:
        edit->typing.ClearTyped();
        // A display that is given the focus all the same is not drawn as
        // selected: there is nothing in it to type over.
        edit->focused = !edit->typing.ReadOnly();
        Repaint(window);
        return 0;
    case WM_KILLFOCUS:
        edit->focused = false;
        Repaint(window);
        return 0;
    case WM_LBUTTONDOWN:
        // WM_SETFOCUS arrives from within this call and does the marking and repainting.
        if (!edit->typing.ReadOnly())
            SetFocus(window);
        return 0;
    case WM_CHAR:
        if (edit->typing.Character(static_cast<char>(wParam))) {
            TellParent(window);
            Repaint(window);
        }
        return 0;
    case WM_KEYDOWN: {
        ATypingKey key;
        if (wParam == VK_BACK)
            key = ATypingKey::Backspace;
        else if (wParam == VK_HOME)
            key = ATypingKey::Home;
        else if (wParam == VK_DELETE)
            key = ATypingKey::Delete;
        else
            return 0;
        // A copy, because the key may change the text it is compared with. A key that is accepted
        // but leaves the text alone repaints without telling the parent.
        const std::string before = edit->typing.Text();
        if (!edit->typing.Key(key))
            return 0;
        // The owner hears of a text changed by a key as by a character:
        // Delete alone turns the time to zero.
        if (edit->typing.Text() != before)
            TellParent(window);
        Repaint(window);
        return 0;
    }
    case WM_PAINT:
        Paint(window, *edit);
        return 0;
    case WM_ERASEBKGND:
        return TRUE;  // the paint covers every pixel
    case WM_GETDLGCODE:
        // Without these a dialog would use the arrows to move between controls and take characters
        // as mnemonics. Tab is not claimed, so it still leaves the field.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

// A COLORREF holds blue, green and red from the high byte down: 0x32B9FA is red 0xFA, green 0xB9,
// blue 0x32. Schemes 2 and 3 share their colours and differ in text placement and highlight.
// Scheme 0 and unknown numbers follow the system colours.
ATimecodeColours TimecodeEditColours(int scheme)
{
    constexpr COLORREF kAmber = 0x32B9FA;
    constexpr COLORREF kLightGrey = 0xE6E6E6;
    constexpr COLORREF kGreen = 0x279A38;
    constexpr COLORREF kBlack = 0;
    switch (scheme) {
    case 1: return {kBlack, 0xFFFFFF};
    case 2:
    case 3: return {kAmber, kBlack};
    case 4: return {kLightGrey, kBlack};
    case 5: return {kGreen, kBlack};
    case 6: return {kBlack, kLightGrey};
    default: return {GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW)};
    }
}

bool RegisterTimecodeEdit(HINSTANCE instance)
{
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof existing;
    // Registering a name twice fails, so a class already there counts as success and repeated
    // calls do no harm.
    if (GetClassInfoExA(instance, kTimecodeEditClass, &existing))
        return true;
    WNDCLASSEXA cls = {};
    cls.cbSize = sizeof cls;
    cls.style = 0;
    cls.lpfnWndProc = TimecodeEditProcedure;
    // Room for the record's pointer at offset 0, where ControlOf reads it.
    cls.cbWndExtra = sizeof(ATimecodeEdit*);
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    cls.lpszClassName = kTimecodeEditClass;
    return RegisterClassExA(&cls) != 0;
}

HWND CreateTimecodeEdit(HWND parent, int id, const RECT& placed, HINSTANCE instance)
{
    // The caption never reaches the typing object, which takes text from WM_SETTEXT. For a child
    // window the menu argument carries the control id, which TellParent reads back.
    return CreateWindowExA(WS_EX_CLIENTEDGE, kTimecodeEditClass, "Timecode Edit Control", WS_CHILD | WS_VISIBLE,
                           placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}
