#pragma once
// A dialog laid out from its template at the window's DPI. The dialog
// manager sizes a template through the font it finds for the template's
// face, which differs between systems (and is not scaled at all for a
// monitor the program moves to); here every place comes from the
// template's dialog units through the one geometry of dpi_scale.h, and the
// dialog and its children get the template's font at that DPI.

#include "dialog_template.h"
#include "win32_owners.h"

#include <windows.h>

#include <vector>

// Reads template `templateId` of `instance`; false when it is missing or
// malformed.
bool LoadDialogTemplate(HINSTANCE instance, int templateId, ADialogTemplate& out);

class ADialogLayout {
public:
    ADialogLayout() = default;
    ~ADialogLayout();
    ADialogLayout(const ADialogLayout&) = delete;
    ADialogLayout& operator=(const ADialogLayout&) = delete;

    // Takes the dialog's template and pairs the children the dialog
    // manager made with its items (before the program adds children of its
    // own); false when the template cannot be read.
    bool Bind(HWND dialog, HINSTANCE instance, int templateId);
    // Places every paired child and sizes the dialog's client area from the
    // template at `dpi`, and sets the template's font at `dpi` on the
    // dialog and its children. The dialog keeps its top-left corner.
    void Apply(int dpi);
    // The window rectangle the dialog takes at `dpi` with its top-left
    // corner at `topLeft` (client area plus its frame at that DPI).
    RECT WindowRectAt(POINT topLeft, int dpi) const;

    bool IsBound() const { return dialog_ != nullptr; }
    int Dpi() const { return dpi_; }
    HFONT Font() const { return font_.Get(); }
    const ADialogTemplate& Template() const { return template_; }

private:
    HWND dialog_ = nullptr;
    ADialogTemplate template_;
    std::vector<std::pair<HWND, size_t>> children_;
    AFont font_;
    // The dialog manager's own font, handed back before ours goes: the
    // dialog deletes the font it holds when it is destroyed.
    HFONT systemFont_ = nullptr;
    int dpi_ = 0;
};
