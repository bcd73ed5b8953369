#include "dialog_controller.h"

#include "window_dpi.h"

#include <algorithm>

// The controller lives in the window's user data. A pointer does not fit
// the 32-bit form of that slot in a 64-bit program, so the pointer-sized
// accessors are used.

ADialogController::ADialogController(HWND window, void* model, bool modal)
    : window_(window), model_(model), modal_(modal)
{
}

ADialogController::~ADialogController() = default;

void ADialogController::OnDpiChanged(HWND, int) {}

void ADialogController::SetIcons(HICON big, HICON small)
{
    bigIcon_.Reset(big);
    smallIcon_.Reset(small);
}

ADialogController* ADialogController::FromWindow(HWND window)
{
    // Null before WM_INITDIALOG has stored the pointer and again after WM_DESTROY.
    return reinterpret_cast<ADialogController*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

bool ADialogController::PreTranslate(MSG& message)
{
    return TranslateDialogMessage(message);
}

static bool IsKeyboardMessage(UINT message)
{
    return message >= WM_KEYFIRST && message <= 0x108;
}

static bool IsMouseMessage(UINT message)
{
    return message >= 0x200 && message <= 0x209;
}

bool ADialogController::TranslateDialogMessage(MSG& message)
{
    // Other messages, such as timers and paints, are left to the caller's normal dispatch.
    if (!IsKeyboardMessage(message.message) && !IsMouseMessage(message.message))
        return false;
    // Accelerators come first, since IsDialogMessageA would otherwise take keys such as Enter,
    // Escape or Tab for dialog navigation.
    if (accelerators_ != nullptr && TranslateAcceleratorA(window_, accelerators_, &message) != 0)
        return true;
    return IsDialogMessageA(window_, &message) != 0;
}

void ADialogController::Close(INT_PTR result)
{
    // A modal dialog must end through EndDialog, which gives `result` to OpenModalDialog.
    // DestroyWindow sends WM_DESTROY before it returns, so a modeless controller is already
    // deleted when Close comes back and must not be touched after that; its `result` is not used.
    if (modal_)
        EndDialog(window_, result);
    else
        DestroyWindow(window_);
}

namespace {

// Windows 8.1 and later; older headers may lack them.
constexpr UINT kDpiChangedMessage = 0x02E0;
constexpr UINT kDpiScaledSizeMessage = 0x02E4;

RECT MonitorWorkArea(HMONITOR handle)
{
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (handle != nullptr && GetMonitorInfoA(handle, &monitor))
        return monitor.rcWork;
    RECT workArea = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    return workArea;
}

// The work area where the window fits in it, else the whole monitor (a
// window that fills the screen while the taskbar is hidden).
RECT RoomOn(HMONITOR handle, const RECT& window)
{
    const RECT work = MonitorWorkArea(handle);
    const bool fits =
        window.right - window.left <= work.right - work.left && window.bottom - window.top <= work.bottom - work.top;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    if (fits || handle == nullptr || !GetMonitorInfoA(handle, &monitor))
        return work;
    return monitor.rcMonitor;
}

// The window system asks what size the window takes at a new scale, so
// that the rectangle it then suggests is the layout's own.
INT_PTR AnswerScaledSize(HWND window, ADialogController& controller, WPARAM wParam, LPARAM lParam)
{
    if (!controller.Layout().IsBound() || lParam == 0)
        return FALSE;
    const RECT r = controller.Layout().WindowRectAt(POINT{0, 0}, static_cast<int>(wParam));
    auto* size = reinterpret_cast<SIZE*>(lParam);
    size->cx = r.right - r.left;
    size->cy = r.bottom - r.top;
    SetWindowLongPtrA(window, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

// The layout again at the new scale, where the system suggests, kept on
// the work area of the monitor it goes to; then the controller's turn.
INT_PTR ChangeDpi(HWND window, ADialogController& controller, WPARAM wParam, LPARAM lParam)
{
    const int dpi = HIWORD(wParam);
    const RECT suggested = lParam != 0 ? *reinterpret_cast<const RECT*>(lParam) : RECT{};
    if (controller.Layout().IsBound()) {
        controller.Layout().Apply(dpi);
        const RECT wanted = controller.Layout().WindowRectAt(POINT{suggested.left, suggested.top}, dpi);
        const RECT area = RoomOn(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), wanted);
        POINT at = CentredPosition(wanted, wanted, area);
        // Larger than the room: its top-left corner stays in it.
        at.x = std::max(at.x, area.left);
        at.y = std::max(at.y, area.top);
        SetWindowPos(window, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else if (lParam != 0) {
        SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    controller.OnDpiChanged(window, dpi);
    SetWindowLongPtrA(window, DWLP_MSGRESULT, 0);
    return TRUE;
}

}  // namespace

INT_PTR CALLBACK SharedDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* context = reinterpret_cast<ACreationContext*>(lParam);
        if (context == nullptr || context->factory == nullptr)
            return 0;
        ADialogController* controller = context->factory->Create(window);
        if (controller == nullptr)
            return 0;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
        // Every place from the template at the window's scale before the
        // controller looks at any of them.
        if (context->templateId != 0 && controller->Layout().Bind(window, context->instance, context->templateId))
            controller->Layout().Apply(WindowDpi(window));
        controller->OnInit(window);
        controller->SetAccelerators(context->accelerators);
        return 0;
    }

    ADialogController* controller = ADialogController::FromWindow(window);
    if (controller == nullptr)
        return 0;

    switch (message) {
    case WM_COMMAND:
        return controller->OnCommand(window, LOWORD(wParam), HIWORD(wParam)) ? 1 : 0;
    case WM_NOTIFY:
        return controller->OnNotify(window, static_cast<UINT>(wParam), reinterpret_cast<NMHDR*>(lParam)) ? 1 : 0;
    case WM_GETDLGCODE:
        SetWindowLongPtrA(window, DWLP_MSGRESULT, DLGC_WANTALLKEYS);
        return DLGC_WANTALLKEYS;
    case WM_GETFONT:
        // The font the layout set, not the one the dialog manager made for
        // the template (which it keeps answering with).
        if (HFONT font = controller->Layout().Font()) {
            SetWindowLongPtrA(window, DWLP_MSGRESULT, reinterpret_cast<LONG_PTR>(font));
            return TRUE;
        }
        return controller->OnMessage(window, message, wParam, lParam);
    case kDpiScaledSizeMessage:
        return AnswerScaledSize(window, *controller, wParam, lParam);
    case kDpiChangedMessage:
        return ChangeDpi(window, *controller, wParam, lParam);
    case WM_DESTROY:
        delete controller;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        return 0;
    default:
        return controller->OnMessage(window, message, wParam, lParam);
    }
}

INT_PTR OpenModalDialog(HINSTANCE instance, int templateId, HWND owner, AControllerFactory& factory,
                        HACCEL accelerators, ADialogText text)
{
    ACreationContext context{&factory, accelerators, instance, templateId};
    // A control made by the narrow call keeps its text in the code page, so
    // a field that must hold any script needs the wide one (whose own modal
    // loop also hands typed characters on whole).
    if (text == ADialogText::kUnicode)
        return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), owner, &SharedDialogProcedure,
                               reinterpret_cast<LPARAM>(&context));
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, &SharedDialogProcedure,
                           reinterpret_cast<LPARAM>(&context));
}

HWND OpenModelessDialog(HINSTANCE instance, int templateId, HWND owner, AControllerFactory& factory,
                        HACCEL accelerators)
{
    // The context is read during creation only (the initialise message).
    ACreationContext context{&factory, accelerators, instance, templateId};
    return CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), owner, &SharedDialogProcedure,
                              reinterpret_cast<LPARAM>(&context));
}

POINT CentredPosition(const RECT& dialog, const RECT& reference, const RECT& workArea)
{
    const LONG w = dialog.right - dialog.left;
    const LONG h = dialog.bottom - dialog.top;
    // Centres on the reference, then shifts into the work area: a 300-wide dialog at x 1800 with
    // the right edge at 1920 moves to 1620.
    LONG x = (reference.left + reference.right) / 2 - w / 2;
    LONG y = (reference.top + reference.bottom) / 2 - h / 2;
    if (x < workArea.left)
        x = workArea.left;
    else if (x + w > workArea.right)
        x = workArea.right - w;
    if (y < workArea.top)
        y = workArea.top;
    else if (y + h > workArea.bottom)
        y = workArea.bottom - h;
    return POINT{x, y};
}

RECT ChildRectIn(HWND parent, HWND child)
{
    RECT r = {};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT WorkAreaOf(HWND window)
{
    return MonitorWorkArea(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
}

void CentreDialog(HWND dialog)
{
    RECT own;
    GetWindowRect(dialog, &own);
    HWND owner = GetWindow(dialog, GW_OWNER);
    const RECT workArea = WorkAreaOf(owner != nullptr ? owner : dialog);

    RECT reference = workArea;
    if (owner != nullptr) {
        const LONG style = GetWindowLongA(owner, GWL_STYLE);
        if ((style & WS_VISIBLE) != 0 && (style & WS_MINIMIZE) == 0)
            GetWindowRect(owner, &reference);
    }
    const POINT at = CentredPosition(own, reference, workArea);
    SetWindowPos(dialog, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
