#pragma once
// "Goto" (locate to a memory, or by key to In, Out, the project's start and
// end and the cues) and "Goto Timecode" (locate to a typed time).

#include "dialog_controller.h"
#include "goto_model.h"
#include "memory_list.h"
#include "win32_owners.h"

#include <memory>

class AMainView;

class AGotoDialogController : public ADialogController {
public:
    AGotoDialogController(HWND window, AMainView& view, bool modal);
    ~AGotoDialogController() override;

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND window) override;

private:
    void Fill();
    void LocateSelected(bool play);
    void Finish(INT_PTR result);

    AMainView& view_;
    AGotoModel model_;
    std::unique_ptr<AMemoryList> list_;
};

class AGotoTimecodeDialogController : public ADialogController {
public:
    AGotoTimecodeDialogController(HWND window, AMainView& view, bool modal);
    ~AGotoTimecodeDialogController() override;

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND, UINT, WPARAM, LPARAM) override { return FALSE; }
    void OnInit(HWND window) override;
    // The field's font at `dpi`; init calls it with the dialog's DPI.
    void ScaleTo(HWND window, int dpi);
    void OnDpiChanged(HWND window, int dpi) override { ScaleTo(window, dpi); }

private:
    void ShowLastPosition();
    void Locate(bool play);
    void Finish(INT_PTR result);

    AMainView& view_;
    AFont font_;  // the field's, lent to it while the dialog is open
};
