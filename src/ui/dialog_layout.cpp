#include "dialog_layout.h"

#include "dpi_scale.h"
#include "window_dpi.h"

#include <commctrl.h>

#include <string>

namespace {

constexpr int kDefaultFontPoints = 8;
constexpr const wchar_t* kDefaultFontName = L"MS Sans Serif";

using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

// AdjustWindowRectExForDpi came with Windows 10 1607; before it the frame
// is the system's one size.
AdjustForDpiFunction AdjustForDpi()
{
    static const auto function =
        OptionalSystemFunction<AdjustForDpiFunction>("user32.dll", "AdjustWindowRectExForDpi");
    return function;
}

HFONT MakeFont(const ADialogTemplate& dialog, int dpi)
{
    const int points = dialog.hasFont && dialog.fontPoints > 0 ? dialog.fontPoints : kDefaultFontPoints;
    std::wstring name = kDefaultFontName;
    if (dialog.hasFont && !dialog.fontName.empty())
        name.assign(dialog.fontName.begin(), dialog.fontName.end());
    LOGFONTW font = {};
    font.lfHeight = -PointsToPixels(points, dpi);
    font.lfWeight = dialog.hasFont && dialog.fontWeight > 0 ? dialog.fontWeight : FW_NORMAL;
    font.lfItalic = dialog.fontItalic ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    name.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

}  // namespace

bool LoadDialogTemplate(HINSTANCE instance, int templateId, ADialogTemplate& out)
{
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(templateId),
                                MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (found == nullptr)
        return false;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return false;
    return ReadDialogTemplate(static_cast<const uint8_t*>(bytes), SizeofResource(instance, found), out) ==
           ATemplateError::kNone;
}

ADialogLayout::~ADialogLayout()
{
    if (dialog_ != nullptr && IsWindow(dialog_) && font_)
        SendMessageW(dialog_, WM_SETFONT, reinterpret_cast<WPARAM>(systemFont_), FALSE);
}

bool ADialogLayout::Bind(HWND dialog, HINSTANCE instance, int templateId)
{
    if (dialog == nullptr || !LoadDialogTemplate(instance, templateId, template_))
        return false;
    dialog_ = dialog;
    systemFont_ = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    std::vector<HWND> windows;
    std::vector<uint32_t> ids;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        windows.push_back(child);
        ids.push_back(static_cast<uint32_t>(GetDlgCtrlID(child)));
    }
    const std::vector<int> pairs = PairChildrenWithItems(ids, template_);
    for (size_t k = 0; k < windows.size(); ++k)
        if (pairs[k] >= 0)
            children_.emplace_back(windows[k], static_cast<size_t>(pairs[k]));
    return true;
}

RECT ADialogLayout::WindowRectAt(POINT topLeft, int dpi) const
{
    RECT r = {0, 0, DialogUnitsAcross(template_.width, dpi), DialogUnitsDown(template_.height, dpi)};
    const DWORD style = static_cast<DWORD>(GetWindowLongW(dialog_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(dialog_, GWL_EXSTYLE));
    if (AdjustForDpiFunction adjust = AdjustForDpi()) {
        adjust(&r, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        // The frame as the system draws it now, around the client area.
        RECT window = {};
        RECT client = {};
        GetWindowRect(dialog_, &window);
        GetClientRect(dialog_, &client);
        POINT origin = {0, 0};
        ClientToScreen(dialog_, &origin);
        r.left -= origin.x - window.left;
        r.top -= origin.y - window.top;
        r.right += window.right - (origin.x + client.right);
        r.bottom += window.bottom - (origin.y + client.bottom);
    }
    OffsetRect(&r, topLeft.x - r.left, topLeft.y - r.top);
    return r;
}

void ADialogLayout::Apply(int dpi)
{
    if (dialog_ == nullptr)
        return;
    dpi_ = dpi > 0 ? dpi : kBaseDpi;
    AFont font(MakeFont(template_, dpi_));
    if (font) {
        SendMessageW(dialog_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        for (const auto& [child, index] : children_)
            SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
        font_ = std::move(font);  // the old one goes now that nothing holds it
    }
    const int clientWidth = DialogUnitsAcross(template_.width, dpi_);
    const int clientHeight = DialogUnitsDown(template_.height, dpi_);
    for (const auto& [child, index] : children_) {
        const ADialogItem& item = template_.items[index];
        // No place in the template: the control places itself (an up-down
        // control beside its buddy).
        if (item.width == 0 && item.height == 0)
            continue;
        APixelRect place = DialogUnitsToPixels(item.x, item.y, item.width, item.height, dpi_);
        // Each field is rounded on its own: a control the template puts
        // against the dialog's edge may come out a pixel past it, and is
        // kept inside.
        if (item.x >= 0 && item.x + item.width <= template_.width && place.x + place.width > clientWidth)
            place.width = clientWidth - place.x;
        if (item.y >= 0 && item.y + item.height <= template_.height && place.y + place.height > clientHeight)
            place.height = clientHeight - place.y;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        // A picture keeps the size of its picture, as the dialog manager
        // leaves it.
        if (SizesItselfToPicture(item))
            flags |= SWP_NOSIZE;
        SetWindowPos(child, nullptr, place.x, place.y, place.width, place.height, flags);
    }
    // An up-down control stands against its buddy, which now has its new
    // place: told its buddy again, it goes beside it as it did when made.
    for (const auto& [child, index] : children_) {
        char name[32] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, UPDOWN_CLASSA) != 0)
            continue;
        if (HWND buddy = reinterpret_cast<HWND>(SendMessageW(child, UDM_GETBUDDY, 0, 0)))
            SendMessageW(child, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    }
    RECT window = {};
    GetWindowRect(dialog_, &window);
    const RECT wanted = WindowRectAt(POINT{window.left, window.top}, dpi_);
    int width = wanted.right - wanted.left;
    int height = wanted.bottom - wanted.top;
    SetWindowPos(dialog_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame the system gave may not be the one it was asked about (a
    // window still drawn at another scale, a system without the per-DPI
    // frame): the client area is what must come out right.
    RECT client = {};
    GetClientRect(dialog_, &client);
    const int missingAcross = clientWidth - client.right;
    const int missingDown = clientHeight - client.bottom;
    if (missingAcross != 0 || missingDown != 0) {
        width += missingAcross;
        height += missingDown;
        SetWindowPos(dialog_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}
