/*
 * Retrieves messages until WM_QUIT or an error and takes each through the key table, the target's
 * dialog controller and, unless that consumed it, normal dispatch. A file-level variable holds the
 * main window meanwhile.
 */
#include "message_loop.h"

#include "keyboard_state.h"
#include "dialog_controller.h"

static HWND gLoopWindow = nullptr;

HWND LoopWindow()
{
    return gLoopWindow;
}

void HandleLoopMessage(MSG& message)
{
    if (message.message >= WM_KEYFIRST && message.message <= 0x108)
        KeyboardState().Refresh(static_cast<uint32_t>(message.wParam));

    ADialogController* controller =
        message.hwnd != nullptr ? ADialogController::FromWindow(message.hwnd) : nullptr;
    if (controller != nullptr && controller->PreTranslate(message))
        return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int RunMessageLoop(HWND mainWindow)
{
    // Put back at the end, so a nested loop returns the outer loop's window.
    const HWND previous = gLoopWindow;
    gLoopWindow = mainWindow;
    int result;
    for (;;) {
        MSG message;
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA gives -1 on failure, which a plain truth test would take for a message.
        if (got == -1) {
            result = -1;
            break;
        }
        if (got == 0) {
            result = static_cast<int>(message.wParam);
            break;
        }
        HandleLoopMessage(message);
    }
    gLoopWindow = previous;
    return result;
}
