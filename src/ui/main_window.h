#pragma once
// The main window's controller: it builds the window from its template
// (row layout, title, play line, start-up box, window menu, timers),
// collects the engine's change bits every 50 ms and turns them into its
// private messages, paints the parts of the window that are not controls,
// lets the window be dragged by its top strip, and ends the program through
// the exit confirmation or the connection failure.

#include "change_wake.h"
#include "dialog_controller.h"
#include "win32_owners.h"

#include <cstdint>
#include <memory>

class AMainView;

class AMainWindow : public ADialogController {
public:
    AMainWindow(HWND window, AMainView& view, bool modal);
    ~AMainWindow() override;

    // The remote keyboard: with Scroll Lock on and Alt up, typed keys go to
    // the recorder and the accelerators are not consulted.
    bool PreTranslate(MSG& message) override;
    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND window, UINT controlId, NMHDR* notification) override;
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND window) override;
    // The framework has placed the template's controls at the new scale:
    // the rows, the ruler and lanes and the play line follow.
    void OnDpiChanged(HWND window, int dpi) override;

    uint64_t ChangeMaskInUse() const { return changeMask_; }

private:
    void SetIcon();
    // Shows the window, painted whole, once the recorder's settings are in
    // (or it waited long enough).
    void ShowWhenReady();
    void ShowWhole();  // once
    void BuildMenus();
    void LayOutRows();
    // The play line's place over the lanes at the window's scale.
    RECT PlayLinePlace() const;
    // The ruler and the lanes again over their controls at the current
    // size and row pitch (their drawing threads stop and start with them).
    void RebuildTimeline();
    bool DispatchChangeBits();  // true when a change was pending
    void ConfirmExit();
    void ReportConnectionFailure();
    // The recorder reported lost is back: the failure box closes, or a
    // report still waiting is dropped, and the session goes on.
    void WithdrawConnectionFailure();
    // False when the window went while the menu was up.
    bool ShowWindowMenu(POINT screen);
    bool RunMenu(HMENU menu, UINT flags, POINT screen);
    void FinishLaneSelection(POINT screen, bool ctrl);
    void OnLaneDoubleClick(POINT screen, bool ctrl);
    void SendSelection(bool ctrl);
    // The commands (main_window_commands.cpp).
    bool SendRemoteKey(const MSG& message);
    bool RunFunctionCommand(UINT id);
    bool RunTimelineCommand(UINT id);
    // Ctrl+wheel over the lanes and the wheel over the ruler zoom as the
    // zoom keys do; true when the wheel was taken.
    bool WheelZoom(WPARAM wParam, LPARAM lParam);
    bool OpenDialogOf(UINT id);
    void StartUndoOrRedo(bool redo);
    void PollUndo();
    void Warn(const char* title, const char* text);
    void Minimise();
    void RestoreToOrigin();
    void MoveBy(int dx, int dy);
    void OnPrivateMessage(UINT message, WPARAM wParam);
    void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void EraseBackground(HDC dc);
    void Paint();
    // The compact layout's arrows: 0 or kMeterScrollRight.
    void ScrollMeterBridge(int scroll);
    INT_PTR StaticColours(HDC dc, HWND control);
    // A result for the messages whose answer goes through the dialog's
    // message result.
    INT_PTR Answer(LRESULT result);
    void SendToDialog(HWND dialog, UINT command);
    RECT ControlRect(int id) const;  // in client coordinates; empty when missing

    AMainView& view_;
    ABrush background_;
    uint64_t changeMask_;
    AChangeWake changeWake_;
    int meterScroll_ = 0;
    bool dragging_ = false;
    bool moved_ = false;
    POINT dragFrom_ = {};
    int rowCount_ = 0;
    int pitch_ = 0;
    AMenu windowMenu_;
    AMenu contextMenu_;
    HMENU editMenu_ = nullptr;  // inside the context menu
    HWND timeMarker_ = nullptr;
    // A message box is up: the exit and failure paths wait for it, since
    // either one destroys this controller.
    bool boxOpen_ = false;
    bool failurePending_ = false;
    // A menu's loop runs: the failure box waits until the menu has closed,
    // since an open menu keeps the mouse and the box's first click only
    // closes the menu.
    bool menuOpen_ = false;
    // The failure box is up, and the recorder came back while it was.
    bool failureShown_ = false;
    bool restored_ = false;
    // The lane selection (Select or a marker drag) holds the mouse.
    bool selecting_ = false;
    bool pendingClick_ = false;
    uint32_t selectionIn_ = 0;
    uint32_t selectionOut_ = 0;
    // Expires with the controller: code after a modal loop checks it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    bool undoIsRedo_ = false;  // the running undo poll follows a redo
    int wheelRemainder_ = 0;   // wheel delta short of a notch
    // A key (maybe an accelerator) went down with Alt since Alt last went
    // down: the menu the release of Alt asks for is not shown.
    bool altAcceleratorRan_ = false;
    uint64_t initAtMs_ = 0;
    bool shown_ = false;
};

class AMainWindowFactory : public AControllerFactory {
public:
    explicit AMainWindowFactory(AMainView& view) : AControllerFactory(false), view_(view) {}
    ADialogController* Create(HWND window) override { return new AMainWindow(window, view_, IsModal()); }

private:
    AMainView& view_;
};

inline constexpr const char* kExitQuestion = "Do you really want to exit Tovex now ?";
inline constexpr const char* kExitTitle = "Tovex";
inline constexpr const char* kUndoRefusedText = "Undo operation not possible\nat this time.\n\nPlease try again later.";
inline constexpr const char* kRedoRefusedText = "Redo operation not possible\nat this time.\n\nPlease try again later.";
inline constexpr const char* kUndoOverdueText =
    "Undo operation did not finish\nin time.\n\nPlease check the Quill24.";
inline constexpr const char* kRedoOverdueText =
    "Redo operation did not finish\nin time.\n\nPlease check the Quill24.";
inline constexpr const char* kFunctionRefusedText =
    "The Quill24 did not accept this function\nat this time.\n\nPlease try again later.";
inline constexpr const char* kConnectionFailedFormat =
    "Failed to connect to Quill24!\n\nPlease verify that your Quill24 O/S supports Tovex v%s and check all "
    "connections.";
