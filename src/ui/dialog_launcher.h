#pragma once
// The dialogs the main window's commands open, by template id. The window
// cannot know the dialogs (they sit above it); the dialogs layer implements
// this over the main view and the assembly hands it to the view.

#include <windows.h>

class ADialogLauncher {
public:
    virtual ~ADialogLauncher() = default;
    // Runs dialog templateId modally, owned by owner, with a model made
    // for the call; false when there is no dialog of that id.
    virtual bool OpenModal(HWND owner, int templateId) = 0;
};
