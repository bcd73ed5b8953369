#include "host_drives_dialog.h"

#include "host_drives.h"
#include "host_root_check.h"
#include "resource_ids.h"
#include "utf8_text.h"

namespace {

// A private message of this dialog, from the WM_APP range that Windows leaves to programs.
constexpr UINT kShowRefusal = WM_APP + 1;
constexpr int kRootTextLimit = 511;

}  // namespace

AHostDrivesDialogController::AHostDrivesDialogController(HWND window, AHostDrives& drives, bool modal)
    : ADialogController(window, &drives, modal), drives_(drives)
{
}

void AHostDrivesDialogController::OnInit(HWND window)
{
    CentreDialog(window);
    for (uint32_t drive = 0; drive < kHostDriveCount; ++drive) {
        const int id = IDC_HOST_ROOT_FIRST + static_cast<int>(drive);
        SendDlgItemMessageW(window, id, EM_LIMITTEXT, kRootTextLimit, 0);
        SetDlgItemTextW(window, id, WideFromUtf8(drives_.GetRoot(drive)).c_str());
    }
}

bool AHostDrivesDialogController::Apply(bool tellNow)
{
    std::string texts[kHostDriveCount];
    for (uint32_t drive = 0; drive < kHostDriveCount; ++drive) {
        wchar_t text[kRootTextLimit + 1] = {};
        GetDlgItemTextW(Window(), IDC_HOST_ROOT_FIRST + static_cast<int>(drive), text, kRootTextLimit + 1);
        texts[drive] = Utf8FromWide(text);
    }
    uint32_t refused = 0;
    const ARootVerdict verdict = ApplyHostRoots(drives_, texts, refused);
    if (verdict.accepted)
        return true;
    if (boxOpen_ || refusalPending_)
        return false;
    if (tellNow) {
        Refuse(refused, verdict.refusal);
    } else {
        refusalPending_ = true;
        refusedDrive_ = refused;
        refusal_ = verdict.refusal;
        PostMessageW(Window(), kShowRefusal, 0, 0);
    }
    return false;
}

void AHostDrivesDialogController::Refuse(uint32_t drive, const std::string& why)
{
    const std::string text = why + "\n\nNothing was saved.";
    boxOpen_ = true;
    MessageBoxW(Window(), WideFromUtf8(text).c_str(), WideFromUtf8(kHostDrivesTitle).c_str(), MB_OK | MB_ICONERROR);
    HWND field = GetDlgItem(Window(), IDC_HOST_ROOT_FIRST + static_cast<int>(drive));
    SetFocus(field);
    SendMessageW(field, EM_SETSEL, 0, -1);
    boxOpen_ = false;
}

bool AHostDrivesDialogController::OnCommand(HWND, UINT id, UINT notification)
{
    if (id == IDOK) {
        if (Apply(true))
            Close(IDOK);
        return true;
    }
    if (id == IDCANCEL) {
        // Must come before Close, since closing can itself cause the EN_KILLFOCUS that this flag
        // holds back.
        cancelling_ = true;
        Close(IDCANCEL);
        return true;
    }
    // Ids below the first root field give a negative number, and the range check rejects them
    // along with those past the last.
    const int drive = static_cast<int>(id) - IDC_HOST_ROOT_FIRST;
    if (drive >= 0 && drive < static_cast<int>(kHostDriveCount) && notification == EN_KILLFOCUS) {
        if (!cancelling_)
            Apply(false);
        return true;
    }
    return false;
}

INT_PTR AHostDrivesDialogController::OnMessage(HWND, UINT message, WPARAM, LPARAM)
{
    if (message != kShowRefusal || !refusalPending_)
        return FALSE;
    // Cleared before the box opens; from then on boxOpen_ holds back further reports.
    refusalPending_ = false;
    Refuse(refusedDrive_, refusal_);
    return TRUE;
}
