#pragma once
// The controller of the six edit dialogs: it shows the range the edit will
// act on (following the recorder while the dialog is open), starts the edit
// from the action button and follows its progress until the recorder says
// it is done, and only then closes. Which edit, which picture and which
// failure title come from the operation model.

#include "dialog_controller.h"
#include "edit_operation.h"
#include "win32_owners.h"

class AEngine;
class AMainView;

class AEditDialogController : public ADialogController {
public:
    AEditDialogController(HWND window, AEditOperation& operation, AMainView& view, AEditRunner& runner, bool modal);
    ~AEditDialogController() override;

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND window) override;
    // The field font and the operation's picture at `dpi`, put in place of
    // the ones shown; init calls it with the dialog's DPI.
    void ScaleTo(HWND window, int dpi);
    void OnDpiChanged(HWND window, int dpi) override { ScaleTo(window, dpi); }

private:
    class AFields;

    void LoadPicture(int dpi);
    void PaintPicture();
    void Refresh();
    void Action(int buttonId);
    void PollProgress();
    void ShowFailure();
    void CloseDone();       // ends with 1: the edit ran, well or not
    void CloseCancelled();  // ends with 0
    void CloseWith(INT_PTR result);
    void EnableButtons(bool on);
    bool IsActionButton(int id) const;

    AEditOperation& operation_;
    AMainView& view_;
    AEditRunner& runner_;
    AFont fieldFont_;  // the time fields, the count and the automation list borrow it
    ABitmap picture_;
    int pictureHeight_ = 0;
    int frameWidth_ = 0;
    int frameCount_ = 1;
    bool busy_ = false;
};
