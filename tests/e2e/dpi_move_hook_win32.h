#pragma once
// What a driver and the DPI move hook (dpi_move_hook_win32.cpp) share.

// The registered message a driver posts to a top-level window of the
// program: wParam the DPI to move to, lParam the DPI it is at.
inline constexpr const char* kDpiMoveMessageName = "Quill24.E2E.DpiMove";
// The hook procedure the DLL exports (WH_GETMESSAGE).
inline constexpr const char* kDpiMoveHookName = "DpiMoveHook";
// The window property the hook sets to the new DPI once the window has
// handled the move, so that a driver knows the hook ran in the program.
inline constexpr const char* kDpiMovedPropertyName = "Quill24.E2E.DpiMoved";
