#pragma once
// "Keyboard shortcuts": every key of the main window's key table in its
// group, the remote keyboard and the mouse, in two columns sized to their
// longest texts so no line is cut or wrapped.

#include "dialog_controller.h"

class AShortcutsDialogController : public ADialogController {
public:
    AShortcutsDialogController(HWND window, bool modal) : ADialogController(window, nullptr, modal) {}

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }
    void OnInit(HWND window) override;
};

inline constexpr const char* kShortcutsTitle = "Keyboard shortcuts";
