#pragma once
// "Host Drive Locations": the eight roots, each applied as soon as its field
// loses the focus and all of them on OK. A root that names no folder, or
// that the path check would refuse, is refused with a box saying why, and
// nothing is stored until it is mended.

#include "dialog_controller.h"

#include <cstdint>
#include <string>

class AHostDrives;

class AHostDrivesDialogController : public ADialogController {
public:
    AHostDrivesDialogController(HWND window, AHostDrives& drives, bool modal);

    bool OnCommand(HWND window, UINT id, UINT notification) override;
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInit(HWND window) override;

private:
    // True when every field was accepted (and stored where it changed).
    bool Apply(bool tellNow);
    void Refuse(uint32_t drive, const std::string& why);

    AHostDrives& drives_;
    // A refusal found when a field lost the focus waits for the focus move
    // to finish before it is shown; while a refusal box is up, the focus
    // moves it causes raise no second one.
    bool refusalPending_ = false;
    bool boxOpen_ = false;
    // Set once the dialog is being cancelled: ending the dialog takes the
    // focus from the field that had it, and that field, never applied, must
    // stay as it was.
    bool cancelling_ = false;
    uint32_t refusedDrive_ = 0;
    std::string refusal_;
};

inline constexpr const char* kHostDrivesTitle = "Host Drive Locations";
