// The "TCEDIT" window under Wine: the messages it answers, the change
// notifications it sends, read-only, the scheme refusal and its paint.

#include "tc_edit.h"

#include "win32_owners.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The id comes back in the low word of each WM_COMMAND the control sends, which is how its
// notifications are told from other commands.
constexpr int kEditId = 1234;

// A plain parent window that records the commands its children send.
struct AParent {
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_COMMAND)
            Commands().push_back(wParam);
        // Recorded commands still go on to the default procedure, so the parent behaves like an
        // ordinary window.
        return DefWindowProcA(window, message, wParam, lParam);
    }
    // One list serves every test in the process, because a window procedure has no fixture to
    // write to; SetUp has to empty it.
    static std::vector<WPARAM>& Commands()
    {
        static std::vector<WPARAM> commands;
        return commands;
    }
};

struct TimecodeEditWindow : ::testing::Test {
    void SetUp() override
    {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        ASSERT_TRUE(RegisterTimecodeEdit(instance));
        ASSERT_TRUE(RegisterTimecodeEdit(instance)) << "a second registration is fine";
        WNDCLASSA cls = {};
        cls.lpfnWndProc = AParent::Procedure;
        cls.hInstance = instance;
        cls.lpszClassName = "TcEditTestParent";
        // The class is never unregistered, so from the second test on this call fails and the
        // first registration goes on serving; the result is therefore not checked.
        RegisterClassA(&cls);
        parent = CreateWindowExA(0, "TcEditTestParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr,
                                 instance, nullptr);
        ASSERT_NE(parent, nullptr);
        edit = CreateTimecodeEdit(parent, kEditId, RECT{10, 10, 210, 50}, instance);
        ASSERT_NE(edit, nullptr);
        // Clearing comes last, so commands left by an earlier test or sent during creation don't
        // count.
        AParent::Commands().clear();
    }
    // Destroying the parent destroys its child too, so the edit needs no call of its own.
    void TearDown() override { DestroyWindow(parent); }

    std::string Text()
    {
        char text[64] = {};
        const LRESULT n = SendMessageA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        // WM_GETTEXT returns the characters copied without the closing zero, so the count must
        // equal the string's length.
        EXPECT_EQ(n, static_cast<LRESULT>(std::string(text).size()));
        return text;
    }
    void Type(const char* characters)
    {
        for (const char* c = characters; *c != '\0'; ++c)
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 0);
    }
    size_t ChangeNotifications()
    {
        size_t n = 0;
        for (WPARAM w : AParent::Commands())
            if (w == MAKEWPARAM(kEditId, 0x0300))
                ++n;
        return n;
    }

    HWND parent = nullptr;
    HWND edit = nullptr;
};

}  // namespace

TEST_F(TimecodeEditWindow, MadeByCodeWithItsClassStylesAndText)
{
    char className[32] = {};
    GetClassNameA(edit, className, sizeof className);
    EXPECT_STREQ(className, "TCEDIT");
    EXPECT_NE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & WS_CHILD, 0);
    EXPECT_EQ(GetDlgCtrlID(edit), kEditId);
    // The comparison is exact, so an additional dialog code would fail it as well. These two make
    // a dialog pass arrow keys and characters to the control.
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
}

TEST_F(TimecodeEditWindow, TypingChangesTheTextAndTellsTheParentOfEveryCharacter)
{
    SetWindowTextA(edit, "00:00:00:00");
    EXPECT_EQ(Text(), "00:00:00:00");
    Type("12x3");
    EXPECT_EQ(Text(), "00:00:01:23");
    EXPECT_EQ(ChangeNotifications(), 4u) << "the x changes nothing but is told too";
    SendMessageA(edit, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(Text(), "00:00:00:12");
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(), "00:00:00:00");
    EXPECT_EQ(ChangeNotifications(), 6u) << "Backspace and Delete changed the text and are told";
    // Keys that change nothing are not: Home, and Delete or Backspace with
    // nothing left to take.
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(ChangeNotifications(), 6u);

    // A buffer too small for the text takes what fits and a zero.
    SetWindowTextA(edit, "01:02:03:04");
    char small[6] = {};
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 5);
    EXPECT_STREQ(small, "01:02");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 11);

    // Bars mode fills fields with 01.
    SendMessageA(edit, WM_COMMAND, MAKEWPARAM(kTimecodeEditBars, 1), 0);
    SetWindowTextA(edit, "0001.01.01");
    Type("5.");
    EXPECT_EQ(Text(), "0001.05.01");
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(), "0001.01.01");
}

TEST_F(TimecodeEditWindow, ReadOnlyAndEmptyRefuseCharactersSilently)
{
    // No text has been set yet, so the control is empty here and has no digits to replace.
    Type("1");
    EXPECT_EQ(Text(), "");
    SetWindowTextA(edit, "00:00:00:00");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    Type("12");
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(ChangeNotifications(), 0u);
    // Read-only stops keys, not the program's own text. Delete is tried again on a nonzero text
    // because on all zeros it would change nothing anyway.
    SetWindowTextA(edit, "01:02:03:04");
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(), "01:02:03:04");
    // A click does not take the focus while read-only; it does otherwise.
    SetFocus(parent);
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_NE(GetFocus(), edit);
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(GetFocus(), edit);
}

TEST_F(TimecodeEditWindow, PaintsItsSchemeAndRefusesSchemesAboveSix)
{
    LOGFONTA font = {};
    font.lfHeight = -16;
    std::strcpy(font.lfFaceName, "Arial");
    AFont arial(CreateFontIndirectA(&font));
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(arial.Get()), FALSE);
    SetWindowTextA(edit, "00:00:00:00");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);  // no highlight
    const struct {
        int scheme;
        COLORREF background;
    } cases[] = {{1, RGB(255, 255, 255)}, {5, RGB(0, 0, 0)}, {6, 0xE6E6E6}, {9, 0xE6E6E6}};
    for (const auto& c : cases) {
        SendMessageA(edit, WM_COMMAND, MAKEWPARAM(kTimecodeEditScheme, c.scheme), 0);
        UpdateWindow(edit);
        RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        AWindowDC dc(edit);
        RECT client;
        GetClientRect(edit, &client);
        // Inside the edge, left of the centred text.
        EXPECT_EQ(GetPixel(dc.Get(), 4, client.bottom / 2), c.background) << "scheme " << c.scheme;
        EXPECT_EQ(GetPixel(dc.Get(), 0, 0) == c.background, false) << "the edge is drawn";
    }
    EXPECT_EQ(TimecodeEditColours(5).text, static_cast<COLORREF>(0x279A38));
    EXPECT_EQ(TimecodeEditColours(2).text, TimecodeEditColours(3).text);
}

// The dialog manager lends every control of a dialog the dialog's font, and
// the dialog then lends its time fields fonts of its own: neither may be
// deleted by the control, or everything else in the dialog falls back to
// the system font.
TEST_F(TimecodeEditWindow, BorrowsItsFontsAndDeletesNone)
{
    AFont first(CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    AFont second(CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(first.Get()), FALSE);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(second.Get()), FALSE);
    EXPECT_EQ(GetObjectType(first.Get()), static_cast<DWORD>(OBJ_FONT)) << "the replaced font was deleted";
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(second.Get()));
    DestroyWindow(edit);
    edit = nullptr;
    EXPECT_EQ(GetObjectType(second.Get()), static_cast<DWORD>(OBJ_FONT)) << "the last font died with the control";
}

// A read-only field is a display: out of the Tab order and never drawn as
// selected; made writable again it is a tab stop as it was.
TEST_F(TimecodeEditWindow, ReadOnlyLeavesTheTabOrderAndShowsNoSelection)
{
    SetWindowLongA(edit, GWL_STYLE, GetWindowLongA(edit, GWL_STYLE) | WS_TABSTOP);
    AFont arial(CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial"));
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(arial.Get()), FALSE);
    SendMessageA(edit, WM_COMMAND, MAKEWPARAM(kTimecodeEditScheme, 5), 0);
    SetWindowTextA(edit, "88:88:88:88");
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP, 0);
    SetFocus(edit);
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    {
        AWindowDC dc(edit);
        RECT client;
        GetClientRect(edit, &client);
        int highlighted = 0;
        for (int y = 2; y < client.bottom - 2; ++y)
            for (int x = 2; x < client.right - 2; ++x)
                highlighted += GetPixel(dc.Get(), x, y) == GetSysColor(COLOR_HIGHLIGHT) ? 1 : 0;
        EXPECT_EQ(highlighted, 0) << "a read-only field with the focus drew as selected";
    }
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP, 0);
}
