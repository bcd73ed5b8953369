/*
 * Shows a splash picture and a version text in a small dialog that a single timer closes again.
 * OpenStartupBox hands a factory to the dialog code; the factory builds the text and the
 * controller, and OnInit then fills, places and shows the window. The controller owns the bitmap
 * on the picture control and swaps it when the DPI changes, so the control and splash_ must name
 * the same bitmap.
 */
#include "startup_box.h"

#include "picture_set.h"
#include "program.h"
#include "resource_ids.h"
#include "window_dpi.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;
constexpr size_t kRecorderInfoShown = 50;

class AStartupBox : public ADialogController {
public:
    AStartupBox(HWND window, std::string text) : ADialogController(window, nullptr, false), text_(std::move(text))
    {
    }
    bool OnCommand(HWND, UINT, UINT) override { return false; }
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND, UINT message, WPARAM, LPARAM) override
    {
        if (message == WM_TIMER) {
            KillTimer(Window(), kCloseTimer);
            Close(0);  // the controller is gone after this
            return 1;
        }
        return 0;
    }
    void OnInit(HWND window) override
    {
        // Picture and text are both set before ShowWindow, so the box first appears complete.
        // Neither the topmost call nor the show activates it, which leaves the keyboard where it
        // was.
        ScaleTo(window, WindowDpi(window));
        SetTimer(window, kCloseTimer, kStartupBoxMs, nullptr);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CentreDialog(window);
        SetDlgItemTextA(window, IDC_STARTUP_TEXT, text_.c_str());
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }

    void OnDpiChanged(HWND window, int dpi) override { ScaleTo(window, dpi); }

    // The splash for `dpi` on the box's picture control.
    void ScaleTo(HWND window, int dpi)
    {
        // When no picture loads, the loop does not run and the control keeps the one it has.
        ABitmap fresh = LoadPicture(IDB_SPLASH, dpi);
        for (HWND child = GetWindow(window, GW_CHILD); child != nullptr && fresh; child = GetWindow(child, GW_HWNDNEXT)) {
            // The type is a number in the low style bits, not a set of flags, so it is masked out
            // and compared whole: SS_ICON (3) shares a bit with SS_BITMAP (14).
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
                continue;
            const auto previous = reinterpret_cast<HBITMAP>(
                SendMessageA(child, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(fresh.Get())));
            // The template's own picture, or the last one of ours, goes.
            if (previous != nullptr && previous != splash_.Get())
                ABitmap replaced(previous);
            // An earlier bitmap of ours is freed by this assignment, after the control has let go
            // of it; deleting it above as well would free it twice. The move empties the local
            // owner, which ends the loop at the first picture control.
            splash_ = std::move(fresh);
        }
    }

private:
    std::string text_;
    ABitmap splash_;
};

}  // namespace

std::string StartupText(const std::string& recorderInfo)
{
    // A shorter recorder text is taken whole and an empty one leaves just the label; one of 80
    // characters loses its last 30.
    return std::string(" Tovex Version ") + kVersionText + "\n Quill Version : " +
           recorderInfo.substr(0, kRecorderInfoShown);
}

ADialogController* AStartupBoxFactory::Create(HWND window)
{
    return new AStartupBox(window, StartupText(recorderInfo_));
}

HWND OpenStartupBox(HWND owner, const std::string& recorderInfo)
{
    AStartupBoxFactory factory(recorderInfo);
    return OpenModelessDialog(ModuleInstance(), IDD_STARTUP, owner, factory);
}
