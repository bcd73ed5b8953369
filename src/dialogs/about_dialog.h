#pragma once
// "About Tovex Quill24": the program's icon, name and version (from its
// version information), the recorder's information text and the
// dot-matrix font's licence line (from the font the program carries). The
// text is sized to its lines, so none is cut.

#include "dialog_controller.h"

#include <string>

class AAboutDialogController : public ADialogController {
public:
    AAboutDialogController(HWND window, std::string recorderInfo, bool modal)
        : ADialogController(window, nullptr, modal), recorderInfo_(std::move(recorderInfo))
    {
    }

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }
    void OnInit(HWND window) override;
    // The icon at `dpi` and the box laid out around it and the text in the
    // text's current font; init calls it with the box's DPI.
    void ScaleTo(HWND window, int dpi);
    void OnDpiChanged(HWND window, int dpi) override { ScaleTo(window, dpi); }

private:
    std::string recorderInfo_;
    AIcon icon_;
};
