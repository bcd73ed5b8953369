#include "memory_list.h"

#include "locator_lines.h"
#include "resource_ids.h"

namespace {

constexpr COLORREF kListBackground = RGB(0xE6, 0xE6, 0xE6);
// The tab stops of the name and the position, in dialog units.
constexpr int kNameStop = 24;
constexpr int kPositionStop = 128;

}  // namespace

INT_PTR ListCharAnswer(WPARAM wParam, std::string_view dialogKeys)
{
    const WORD c = LOWORD(wParam);
    // The range test comes before the cast, which would otherwise drop the high byte and take
    // 0x169 for 'i' (0x69).
    return c < 0x80 && dialogKeys.find(static_cast<char>(c)) != std::string_view::npos ? kListKeyHandled
                                                                                        : kListKeyDefault;
}

AMemoryList::AMemoryList(HWND dialog)
    : dialog_(dialog), list_(GetDlgItem(dialog, IDC_MEMORY_LIST)), background_(CreateSolidBrush(kListBackground))
{
    INT stops[] = {kNameStop, kPositionStop};
    SendMessageA(list_, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops));
}

void AMemoryList::Fill(const std::vector<std::string>& lines, int selection)
{
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    // The name column ends where the position's begins, less a blank: a
    // name reaching the tab stop would send the position past the list's
    // right edge.
    AWindowDC dc(list_);
    ASelectedObject font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(list_, WM_GETFONT, 0, 0)));
    const auto width = [&](std::string_view text) {
        SIZE size = {};
        GetTextExtentPoint32A(dc.Get(), text.data(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    RECT column = {kNameStop, 0, kPositionStop, 0};
    MapDialogRect(dialog_, &column);
    const int nameWidth = column.right - column.left - width(" ");
    // Inserted at their index: the lines come in the order the list keeps.
    for (size_t i = 0; i < lines.size(); ++i)
        SendMessageA(list_, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(ListedLine(lines[i], nameWidth, width).c_str()));
    SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

int AMemoryList::Selection() const
{
    return static_cast<int>(SendMessageA(list_, LB_GETCURSEL, 0, 0));
}

std::string AMemoryList::Line(int index) const
{
    // An index of -1, which Selection gives when nothing is selected, ends in an empty string.
    const LRESULT length = SendMessageA(list_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (index < 0 || length == LB_ERR)
        return {};
    // LB_GETTEXT also writes a terminating null that the length leaves out, hence the extra byte,
    // trimmed off below.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

INT_PTR AMemoryList::Colour(HDC dc)
{
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, kListBackground);
    // Windows paints with the brush after this returns, so it is a member and must live as long as
    // the list is shown.
    return reinterpret_cast<INT_PTR>(background_.Get());
}
