// Every dialog template of the program, laid out at the usual scales
// through the framework's layout: every caption fits its control in the
// dialog's font at that scale, and every control the template puts inside
// the dialog stays inside its client area.
#include "dialog_controller.h"
#include "dialog_layout.h"
#include "dpi_scale.h"
#include "win32_owners.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

BOOL CALLBACK CollectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<int>*>(list)->push_back(static_cast<int>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

// Every template the program carries, by number.
std::vector<int> TemplateIds()
{
    std::vector<int> ids;
    EnumResourceNamesA(Module(), MAKEINTRESOURCEA(5), &CollectDialog, reinterpret_cast<LONG_PTR>(&ids));
    return ids;
}

struct ALayoutRequest {
    ADialogLayout* layout;
    int templateId;
    int dpi;
};

// Lays the dialog out as the framework does, at the requested scale
// instead of the screen's.
INT_PTR CALLBACK LayOutAt(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const auto* request = reinterpret_cast<const ALayoutRequest*>(lParam);
    if (request->layout->Bind(dialog, Module(), request->templateId))
        request->layout->Apply(request->dpi);
    return FALSE;
}

std::wstring TextOf(HWND control)
{
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    return text;
}

// The size `text` takes in `font`, wrapped at `width` pixels when `wrap`.
SIZE Measure(HFONT font, const std::wstring& text, int width, bool wrap, bool prefix)
{
    AWindowDC dc(nullptr);
    ASelectedObject selected(dc.Get(), font);
    RECT r = {0, 0, width, 0};
    UINT flags = DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE) | (prefix ? 0 : DT_NOPREFIX);
    DrawTextW(dc.Get(), text.c_str(), -1, &r, flags);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

bool IsClass(HWND control, const char* name)
{
    char found[64] = {};
    GetClassNameA(control, found, sizeof found);
    return lstrcmpiA(found, name) == 0;
}

// What a caption needs beside its text: a button's edges, a check box's
// box and the gap after it (13 and 4 pixels at 96 DPI).
struct ACaptionRoom {
    bool measured = false;
    bool wrap = false;
    bool prefix = true;
    int besideText = 0;
};

ACaptionRoom RoomFor(HWND control, int dpi)
{
    ACaptionRoom room;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    if (IsClass(control, "Static")) {
        const LONG type = style & SS_TYPEMASK;
        room.prefix = (style & SS_NOPREFIX) == 0;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            room.measured = true;
            room.wrap = true;
        } else if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) {
            room.measured = true;
        }
    } else if (IsClass(control, "Button")) {
        const LONG type = style & BS_TYPEMASK;
        room.measured = true;
        room.wrap = (style & BS_MULTILINE) != 0;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
            room.besideText = 2 * ScalePixels(3, dpi);
        else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                 type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            room.besideText = ScalePixels(13 + 4, dpi);
        else if (type == BS_GROUPBOX)
            room.besideText = 2 * ScalePixels(8, dpi);
        else
            room.measured = false;
    }
    return room;
}

class DialogsAtEveryScale : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite()
    {
        INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&controls);
        // The timecode edit control's class comes from the view layer: a
        // stand-in holds its places.
        WNDCLASSA standIn = {};
        standIn.lpfnWndProc = DefWindowProcA;
        standIn.hInstance = Module();
        standIn.lpszClassName = "TCEDIT";
        RegisterClassA(&standIn);
    }
};

TEST_P(DialogsAtEveryScale, EveryCaptionFitsAndEveryControlIsInside)
{
    const int dpi = GetParam();
    const std::vector<int> ids = TemplateIds();
    ASSERT_GE(ids.size(), 13u) << "the program's templates";
    for (int id : ids) {
        SCOPED_TRACE("dialog " + std::to_string(id) + " at " + std::to_string(dpi) + " DPI");
        ADialogLayout layout;
        ALayoutRequest request{&layout, id, dpi};
        HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), nullptr, &LayOutAt,
                                         reinterpret_cast<LPARAM>(&request));
        ASSERT_NE(dialog, nullptr) << GetLastError();
        ASSERT_TRUE(layout.IsBound());
        const ADialogTemplate& t = layout.Template();
        RECT client = {};
        GetClientRect(dialog, &client);
        EXPECT_EQ(client.right, DialogUnitsAcross(t.width, dpi));
        EXPECT_EQ(client.bottom, DialogUnitsDown(t.height, dpi));

        std::vector<HWND> children;
        std::vector<uint32_t> childIds;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            children.push_back(child);
            childIds.push_back(static_cast<uint32_t>(GetDlgCtrlID(child)));
        }
        const std::vector<int> pairs = PairChildrenWithItems(childIds, t);
        for (size_t k = 0; k < children.size(); ++k) {
            HWND child = children[k];
            SCOPED_TRACE("control " + std::to_string(static_cast<int>(childIds[k])));
            ASSERT_GE(pairs[k], 0) << "every child comes from the template";
            const ADialogItem& item = t.items[static_cast<size_t>(pairs[k])];
            // An edge line the template itself runs past the dialog's edge
            // is the template's own choice.
            const bool insideTemplate =
                item.x >= 0 && item.y >= 0 && item.x + item.width <= t.width && item.y + item.height <= t.height;
            const RECT place = ChildRectIn(dialog, child);
            // (A picture takes its picture's size, none until the program
            // gives it one.)
            if ((GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) != 0 && !SizesItselfToPicture(item)) {
                EXPECT_GT(place.right, place.left) << "a control shown has a width";
                EXPECT_GT(place.bottom, place.top) << "a control shown has a height";
            }
            if (insideTemplate) {
                EXPECT_GE(place.left, 0);
                EXPECT_GE(place.top, 0);
                EXPECT_LE(place.right, client.right);
                EXPECT_LE(place.bottom, client.bottom);
            }
            const ACaptionRoom room = RoomFor(child, dpi);
            if (!room.measured)
                continue;
            EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), layout.Font());
            const std::wstring text = TextOf(child);
            if (text.empty() || (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0)
                continue;
            RECT inside = {};
            GetClientRect(child, &inside);
            const int width = inside.right - room.besideText;
            const SIZE need = Measure(layout.Font(), text, width, room.wrap, room.prefix);
            EXPECT_GT(need.cx, 0) << "the caption was measured";
            EXPECT_LE(need.cx, width) << "too narrow for its caption";
            EXPECT_LE(need.cy, inside.bottom) << "too low for its caption";
        }
        DestroyWindow(dialog);
    }
}

// The font is the template's, "MS Sans Serif" 8 points, at the scale.
TEST_P(DialogsAtEveryScale, TheDialogFontIsEightPointsAtTheScale)
{
    const int dpi = GetParam();
    ADialogLayout layout;
    ALayoutRequest request{&layout, 145, dpi};
    HWND dialog =
        CreateDialogParamA(Module(), MAKEINTRESOURCEA(145), nullptr, &LayOutAt, reinterpret_cast<LPARAM>(&request));
    ASSERT_NE(dialog, nullptr);
    LOGFONTW font = {};
    ASSERT_NE(GetObjectW(layout.Font(), sizeof font, &font), 0);
    EXPECT_EQ(font.lfHeight, -PointsToPixels(8, dpi));
    EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif");
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Scales, DialogsAtEveryScale, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return "Dpi" + std::to_string(info.param); });

}  // namespace
