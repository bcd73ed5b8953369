#pragma once
// The dialogs the main window's commands open, by template id: each call
// makes the dialog's model and controller, runs the dialog modally and
// drops them again.

#include "dialog_launcher.h"

class AMainView;

class AProgramDialogs : public ADialogLauncher {
public:
    AProgramDialogs(HINSTANCE instance, AMainView& view) : instance_(instance), view_(view) {}

    bool OpenModal(HWND owner, int templateId) override;

private:
    HINSTANCE instance_;
    AMainView& view_;
};
