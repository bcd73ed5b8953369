#pragma once
// Every window of the program is a dialog made from a template and driven by
// one shared dialog procedure. A controller object per window receives its
// commands, notifications and other messages; a factory makes the controller
// when the window is created; the message loop gives the controller the
// first look at each queued keyboard and mouse message.

#include "dialog_layout.h"
#include "win32_owners.h"

#include <windows.h>

class ADialogController {
public:
    ADialogController(HWND window, void* model, bool modal);
    virtual ~ADialogController();
    ADialogController(const ADialogController&) = delete;
    ADialogController& operator=(const ADialogController&) = delete;

    // Called by the message loop before translation; true means consumed.
    virtual bool PreTranslate(MSG& message);
    // Keyboard and mouse messages only: the accelerator table first, then
    // the dialog's keyboard navigation.
    virtual bool TranslateDialogMessage(MSG& message);
    virtual bool OnCommand(HWND window, UINT id, UINT notification) = 0;
    virtual bool OnNotify(HWND window, UINT controlId, NMHDR* notification) = 0;
    virtual INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void OnInit(HWND window) = 0;
    // The window moved to a monitor of another scale (or the scale
    // changed): the framework has laid the template out again at `dpi` and
    // set the new font; a controller re-scales what it draws or sized
    // itself.
    virtual void OnDpiChanged(HWND window, int dpi);

    // Ends a modal dialog with `result`, destroys a modeless window.
    void Close(INT_PTR result);

    HWND Window() const { return window_; }
    void* Model() const { return model_; }
    bool IsModal() const { return modal_; }
    void SetAccelerators(HACCEL accelerators) { accelerators_ = accelerators; }
    HACCEL Accelerators() const { return accelerators_; }
    // Takes ownership of the two icons; the destructor releases them.
    void SetIcons(HICON big, HICON small);

    // The controller stored in a window's user data, or null.
    static ADialogController* FromWindow(HWND window);

    // The window's template layout at its DPI (unbound for a window opened
    // without a template number).
    ADialogLayout& Layout() { return layout_; }
    const ADialogLayout& Layout() const { return layout_; }

private:
    HWND window_;
    HACCEL accelerators_ = nullptr;
    void* model_;
    AIcon bigIcon_;
    AIcon smallIcon_;
    ADialogLayout layout_;
    bool modal_;
};

// Makes the controller of a window being created.
class AControllerFactory {
public:
    explicit AControllerFactory(bool modal) : modal_(modal) {}
    virtual ~AControllerFactory() = default;
    virtual ADialogController* Create(HWND window) = 0;
    virtual ADialogController* Unused() { return nullptr; }
    bool IsModal() const { return modal_; }

private:
    bool modal_;
};

// What a new dialog carries to the shared dialog procedure.
struct ACreationContext {
    AControllerFactory* factory;
    HACCEL accelerators;
    // The template the dialog is made from, which lays it out at its DPI
    // (none: the dialog manager's layout stays).
    HINSTANCE instance = nullptr;
    int templateId = 0;
};

// The shared dialog procedure of every window of the program.
INT_PTR CALLBACK SharedDialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Whether a dialog's controls hold their texts as UTF-16 (any script) or in
// the system's ANSI code page.
enum class ADialogText { kAnsi, kUnicode };

// Opens a modal dialog from a template and returns the result its
// controller ended it with (-1 when it could not be created).
INT_PTR OpenModalDialog(HINSTANCE instance, int templateId, HWND owner, AControllerFactory& factory,
                        HACCEL accelerators = nullptr, ADialogText text = ADialogText::kAnsi);
// Opens a modeless dialog; returns its window, or null.
HWND OpenModelessDialog(HINSTANCE instance, int templateId, HWND owner, AControllerFactory& factory,
                        HACCEL accelerators = nullptr);

// Centres a dialog over its visible, non-minimised owner, or over the work
// area, keeping it inside the work area (of the monitor the owner, or the
// dialog, is on).
void CentreDialog(HWND dialog);
// Where a child window lies in its parent's client co-ordinates.
RECT ChildRectIn(HWND parent, HWND child);

// The work area of the monitor `window` is on (the nearest one).
RECT WorkAreaOf(HWND window);

// The pure arithmetic of CentreDialog, separate so it can be tested.
POINT CentredPosition(const RECT& dialog, const RECT& reference, const RECT& workArea);
