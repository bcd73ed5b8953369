/*
 * Carries one edit dialog from opening to closing, with the operation model deciding what is shown
 * and sent. OnInit scales, sets up and fills the controls, and a 100 ms timer then keeps the Now
 * field moving. A click goes to Action, which has the model check the track selection and start
 * the edit; a long edit is then polled once a second by PollProgress until it is done or has
 * failed. busy_ ties these together: while it is set, refreshes, further actions and Cancel are
 * swallowed. Finished and cancelled dialogs both leave through CloseWith.
 */
#include "edit_dialog_controller.h"

#include "edit_operations.h"
#include "engine.h"
#include "dpi_scale.h"
#include "field_font.h"
#include "picture_set.h"
#include "window_dpi.h"
#include "main_view.h"
#include "resource_ids.h"
#include "window_messages.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <algorithm>

namespace {

constexpr UINT_PTR kNowTimer = 1;
constexpr UINT kNowInterval = 100;
constexpr UINT_PTR kProgressTimer = 2;
constexpr UINT kProgressInterval = 1000;
// The width of one picture frame before DPI scaling; PaintPicture copies that much from the
// bitmap's left edge.
constexpr int kFrameWidth = 111;
constexpr COLORREF kFieldText = RGB(230, 230, 230);

}  // namespace

// The dialog's controls behind the models' field operations.
class AEditDialogController::AFields : public AEditFields {
public:
    // Made on the stack for each use and owns nothing: the window and the font must outlive it, so
    // none is kept across a ScaleTo, which replaces the font.
    AFields(HWND window, HFONT font) : window_(window), font_(font) {}

    void SetTimeScheme(int id, int scheme) override
    {
        HWND field = GetDlgItem(window_, id);
        if (field == nullptr)
            return;
        LendFont(field, font_);
        SetTimeFieldScheme(field, scheme);
        SendMessageA(field, EM_SETREADONLY, TRUE, 0);
    }
    void SetTime(int id, const std::string& text) override { SetDlgItemTextA(window_, id, text.c_str()); }
    void SetAutomation(int choice) override
    {
        HWND list = GetDlgItem(window_, IDC_EDIT_AUTOMATION);
        // Emptied first, so that filling again does not double the entries. The index of an entry
        // is used directly as the automation value: 0, 1 or 2.
        SendMessageA(list, CB_RESETCONTENT, 0, 0);
        SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        for (const char* text : kAutomationChoices)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(choice), 0);
    }
    int Automation() override
    {
        // CB_GETCURSEL gives -1 when nothing is selected; Perform then keeps the choice it already
        // had.
        return static_cast<int>(SendDlgItemMessageA(window_, IDC_EDIT_AUTOMATION, CB_GETCURSEL, 0, 0));
    }
    void SetCount(uint32_t count) override
    {
        HWND spin = GetDlgItem(window_, IDC_EDIT_COUNT_SPIN);
        if (spin == nullptr)
            return;
        SendMessageA(spin, UDM_SETPOS, 0, MAKELPARAM(count, 0));
        // UDM_SETRANGE takes the upper limit in the low word and the lower one in the high word,
        // here 99 and 1.
        SendMessageA(spin, UDM_SETRANGE, 0, MAKELPARAM(kEditCountLimit, 1));
    }
    uint32_t Count() override
    {
        HWND spin = GetDlgItem(window_, IDC_EDIT_COUNT_SPIN);
        if (spin == nullptr)
            return 1;
        // The high word is an error flag, not part of the number, so it is cut off; Perform clamps
        // what remains to 1..99.
        return LOWORD(SendMessageA(spin, UDM_GETPOS, 0, 0));
    }

private:
    HWND window_;
    HFONT font_;  // the field font, the controller's
};

AEditDialogController::AEditDialogController(HWND window, AEditOperation& operation, AMainView& view,
                                             AEditRunner& runner, bool modal)
    : ADialogController(window, &operation, modal), operation_(operation), view_(view), runner_(runner)
{
}

AEditDialogController::~AEditDialogController()
{
    // Cleared only while it still names this window, so that the handle of another dialog
    // registered since is not wiped.
    if (view_.openEditDialog == Window())
        view_.openEditDialog = nullptr;
}

void AEditDialogController::OnInit(HWND window)
{
    CentreDialog(window);
    // A themed bar draws in the theme's colour whatever colour it is set
    // to: the bar goes without the theme to be black. (A blank names no
    // theme class; an empty text is refused by Wine and leaves the theme.)
    SetWindowTheme(GetDlgItem(window, IDC_EDIT_PROGRESS), L" ", L" ");
    SendDlgItemMessageA(window, IDC_EDIT_PROGRESS, PBM_SETBARCOLOR, 0, RGB(0, 0, 0));
    SendDlgItemMessageA(window, IDC_EDIT_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    // Has to come before the fields are set up: it makes the font that AFields lends to them. On
    // this first call there is no previous font, so no control is switched over yet.
    ScaleTo(window, WindowDpi(window));
    AFields fields(window, fieldFont_.Get());
    operation_.SetupFields(fields);
    if (HWND count = GetDlgItem(window, IDC_EDIT_COUNT)) {
        LendFont(count, fieldFont_.Get());
        // Two digits are enough for the limit of 99.
        SendMessageA(count, EM_LIMITTEXT, 2, 0);
    }
    ARecorderState& state = view_.Engine().State();
    operation_.Fill(fields, {state.InPoint(), state.OutPoint(), state.Position(),
                             view_.EditOperations().AutomationChoice()});
    SetTimer(window, kNowTimer, kNowInterval, nullptr);
    view_.openEditDialog = window;
}

void AEditDialogController::ScaleTo(HWND window, int dpi)
{
    // The old font is held until the function returns: controls go on using it while the new one
    // is made and lent, and deleting it sooner would leave them with a dead handle.
    AFont previous = std::move(fieldFont_);
    fieldFont_ = MakeFieldFont("Arial", 9, true, dpi);
    LendInPlaceOf(window, previous.Get(), fieldFont_.Get());
    LoadPicture(dpi);
    if (HWND frame = GetDlgItem(window, IDC_EDIT_PICTURE))
        InvalidateRect(frame, nullptr, TRUE);
}

void AEditDialogController::LoadPicture(int dpi)
{
    // The leading :: reaches the free function, which the member of the same name hides.
    picture_ = ::LoadPicture(operation_.PictureId(), dpi);
    frameWidth_ = ScalePixels(kFrameWidth, dpi);
    frameCount_ = 1;
    pictureHeight_ = 0;
    BITMAP info = {};
    // Without a readable bitmap the height stays 0 and nothing is drawn.
    if (picture_ && GetObjectA(picture_.Get(), sizeof info, &info) != 0) {
        frameCount_ = info.bmWidth > frameWidth_ - 1 ? info.bmWidth / frameWidth_ : 1;
        pictureHeight_ = info.bmHeight;
    }
}

void AEditDialogController::PaintPicture()
{
    HWND frame = GetDlgItem(Window(), IDC_EDIT_PICTURE);
    if (frame == nullptr || !picture_)
        return;
    AWindowDC dc(frame);
    AMemoryDC source(CreateCompatibleDC(dc.Get()));
    if (!dc || !source)
        return;
    // Declared after the memory DC and so destroyed before it: the selection ends while the DC
    // still exists.
    ASelectedObject selected(source.Get(), picture_.Get());
    BitBlt(dc.Get(), 0, 0, frameWidth_, pictureHeight_, source.Get(), 0, 0, SRCCOPY);
}

void AEditDialogController::Refresh()
{
    ARecorderState& state = view_.Engine().State();
    AFields fields(Window(), fieldFont_.Get());
    // The automation choice is left out of the state, because the model's Refresh does not read
    // it.
    operation_.Refresh(fields, {state.InPoint(), state.OutPoint(), state.Position()});
}

bool AEditDialogController::IsActionButton(int id) const
{
    // Kept in a local because ActionButtons returns a new vector at each call: begin and end must
    // come from the same one.
    const std::vector<int> buttons = operation_.ActionButtons();
    return std::find(buttons.begin(), buttons.end(), id) != buttons.end();
}

void AEditDialogController::EnableButtons(bool on)
{
    // Cancel goes grey along with the action buttons while an edit runs. Nothing switches them on
    // again, since a running edit ends by closing the dialog.
    EnableWindow(GetDlgItem(Window(), IDCANCEL), on);
    for (int id : operation_.ActionButtons())
        EnableWindow(GetDlgItem(Window(), id), on);
}

bool AEditDialogController::OnCommand(HWND, UINT id, UINT notification)
{
    if (id == kDialogRefreshCommand) {
        // A refresh during an edit is dropped, so In, Out and the length stay those the edit was
        // started with.
        if (!busy_)
            Refresh();
        return true;
    }
    if (notification != BN_CLICKED)
        return false;
    if (id == IDOK || IsActionButton(static_cast<int>(id))) {
        if (!busy_)
            Action(static_cast<int>(id));
        return true;
    }
    if (id == IDCANCEL) {
        if (!busy_)
            CloseCancelled();
        return true;
    }
    return false;
}

void AEditDialogController::Action(int buttonId)
{
    // The dialog stays open: the tracks can be selected on the recorder
    // meanwhile, and its refreshes keep the range shown.
    if (const char* why = operation_.RefusalFor(buttonId, view_.Engine().State().SelectedTracks())) {
        MessageBoxA(Window(), why, operation_.FailureTitle(), MB_OK | MB_ICONWARNING);
        return;
    }
    // Set before the edit starts, so that a command handled while Perform is still running cannot
    // start a second one.
    busy_ = true;
    AFields fields(Window(), fieldFont_.Get());
    const uint8_t status = operation_.Perform(fields, runner_, buttonId);
    // A running edit leaves busy_ set and returns; from here on the progress timer brings about
    // the ending. Status 0 closes at once, and any other status, such as 1, shows the failure
    // first and then closes as well.
    if (StepAfterStart(status) == AEditStep::kRunning) {
        EnableButtons(false);
        SendDlgItemMessageA(Window(), IDC_EDIT_PROGRESS, PBM_SETPOS, 0, 0);
        SetTimer(Window(), kProgressTimer, kProgressInterval, nullptr);
        return;
    }
    KillTimer(Window(), kProgressTimer);
    busy_ = false;
    if (status != kLongOperationDone)
        ShowFailure();
    CloseDone();
}

void AEditDialogController::PollProgress()
{
    const uint8_t progress = runner_.EditProgress();
    // The codes 254 and 255 lie beyond the bar's range and are shown as a full bar.
    SendDlgItemMessageA(Window(), IDC_EDIT_PROGRESS, PBM_SETPOS, std::min<WPARAM>(progress, 100), 0);
    const AEditStep step = StepAfterProgress(progress);
    if (step == AEditStep::kRunning)
        return;
    // Stopped before the failure box appears: a message box runs its own message loop, in which
    // the timer would go on ticking.
    KillTimer(Window(), kProgressTimer);
    busy_ = false;
    if (step == AEditStep::kFailed)
        ShowFailure();
    CloseDone();
}

void AEditDialogController::ShowFailure()
{
    MessageBoxA(Window(), kEditFailedText, operation_.FailureTitle(), MB_OK | MB_ICONERROR);
}

void AEditDialogController::CloseDone()
{
    CloseWith(1);
}

void AEditDialogController::CloseCancelled()
{
    CloseWith(0);
}

void AEditDialogController::CloseWith(INT_PTR result)
{
    // Both timers are stopped and the view forgets the window before Close, so nothing is left
    // pointing at a dialog that is going away.
    KillTimer(Window(), kNowTimer);
    KillTimer(Window(), kProgressTimer);
    view_.openEditDialog = nullptr;
    // The lanes under the dialog may show the project as it was before the
    // edit until the new regions arrive.
    if (ATrackListControl* lanes = view_.TrackList())
        lanes->RequestRedraw();
    Close(result);
}

INT_PTR AEditDialogController::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kNowTimer) {
            // This tick does not look at busy_: Now keeps following the transport during an edit.
            AFields fields(window, fieldFont_.Get());
            operation_.FollowNow(fields, view_.Engine().State().Position());
        } else if (wParam == kProgressTimer && busy_) {
            // A tick already queued survives KillTimer; the test of busy_ turns such a late one
            // away, so an edit is not ended twice.
            PollProgress();
        }
        PaintPicture();
        return TRUE;
    case WM_PAINT:
        // The frame control paints only its border: the picture inside it
        // is drawn once the dialog's own paint has erased the background.
        { APaintDC paint(window); }
        PaintPicture();
        return TRUE;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        HWND control = reinterpret_cast<HWND>(lParam);
        const int id = GetDlgCtrlID(control);
        // The automation list's drop-down is a window of its own, not a
        // child of the dialog; it comes with the list-box colour message.
        if (id == IDC_EDIT_COUNT || id == IDC_EDIT_AUTOMATION || message == WM_CTLCOLORLISTBOX) {
            SetBkMode(dc, TRANSPARENT);
            SetBkColor(dc, RGB(0, 0, 0));
            SetTextColor(dc, kFieldText);
            // The answer to a colour message is the background brush. A stock brush is shared by
            // the system and need not be deleted.
            return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
        }
        PaintPicture();
        return FALSE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        PaintPicture();
        return FALSE;
    default:
        return FALSE;
    }
}
