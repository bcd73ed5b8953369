/*
 * Shows a splash dialog that closes itself without a click. The factory builds the text and hands
 * it to a new controller; the controller's OnInit fills, places and shows the box and starts the
 * timer that ends it.
 */
#include "startup_box.h"

#include "program.h"
#include "resource_ids.h"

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
            // A window timer repeats until killed, and this must happen before Close, after which
            // Window() can no longer be called.
            KillTimer(Window(), kCloseTimer);
            Close(0);  // the controller is gone after this
            return 1;
        }
        return 0;
    }
    void OnInit(HWND window) override
    {
        SetTimer(window, kCloseTimer, kStartupBoxMs, nullptr);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        CentreDialog(window);
        SetDlgItemTextA(window, IDC_STARTUP_TEXT, text_.c_str());
        // Shown last, once place and text are set, and without activation, so the keyboard focus
        // stays where it was.
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }

private:
    std::string text_;
};

}  // namespace

std::string StartupText(const std::string& recorderInfo)
{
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
