#pragma once
// "AutoLocator Memory": the memories in a list, the selected one's name and
// position in two editors, New, Edit, Delete, and Store, which sends what
// changed. Nothing is sent before Store.

#include "autolocator_model.h"
#include "dialog_controller.h"
#include "memory_list.h"

#include <memory>

class AMainView;

class AAutoLocatorDialogController : public ADialogController {
public:
    AAutoLocatorDialogController(HWND window, AMainView& view, bool modal);
    ~AAutoLocatorDialogController() override;

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND window) override;

private:
    void Load();
    void Refresh();
    void Show(int line);
    // False when the typed position was refused (the user has been told).
    bool CommitCurrent();
    void SelectionChanged();
    void EditName();
    void New();
    void Delete();
    void Store();
    void Finish(INT_PTR result);

    AMainView& view_;
    AAutoLocatorModel model_;
    std::unique_ptr<AMemoryList> list_;
    int current_ = -1;
    bool nameEdited_ = false;
    bool positionEdited_ = false;
    // Set while the editors are filled from a line, so that filling does
    // not count as an edit.
    bool showing_ = false;
};
