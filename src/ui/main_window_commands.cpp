// What the main window's commands and keys do: the recorder functions of
// the command table, undo and redo, the in/out history, the timeline
// commands, the dialogs, the meter-bridge scroll, the window menu's
// commands, and the remote keyboard.

#include "main_window.h"

#include "command_table.h"
#include "edit_operations.h"
#include "engine.h"
#include "function_commands.h"
#include "keyboard_state.h"
#include "main_view.h"
#include "meter_plan.h"
#include "resource_ids.h"
#include "timeline_control.h"
#include "window_messages.h"

namespace {

constexpr UINT kUndoPollPeriodMs = 1000;
constexpr uint32_t kWaveScaleLimit = 256;
constexpr uint32_t kModifierKeys[] = {VK_SHIFT,    VK_LSHIFT, VK_RSHIFT, VK_CONTROL, VK_LCONTROL, VK_RCONTROL,
                                      VK_MENU,     VK_LMENU,  VK_RMENU,  VK_CAPITAL, VK_NUMLOCK,  VK_SCROLL};

// Template of the dialog each command opens.
struct ADialogCommand {
    UINT command;
    int templateId;
};
constexpr ADialogCommand kDialogCommands[] = {
    {IDM_EDIT_COPY, 133},  {IDM_EDIT_CUT, 134}, {IDM_EDIT_ERASE, 135},    {IDM_EDIT_INSERT, 136},
    {IDM_EDIT_PASTE, 137}, {IDM_EDIT_MOVE, 138}, {IDM_GOTO_TIMECODE, 144}, {IDM_GOTO, 145},
    {IDM_AUTOLOCATOR, 146}, {IDM_HOST_DRIVES, 156}, {IDM_SHORTCUTS, IDD_SHORTCUTS},
    {IDM_ABOUT, IDD_ABOUT},
};

// A click, a double click (a second click soon after the first), a menu
// item or an accelerator; not the enable notifications of a static.
bool IsUserCommand(UINT notification)
{
    return notification == 0 || notification == 1;
}

}  // namespace

bool AMainWindow::OnCommand(HWND, UINT id, UINT notification)
{
    switch (id) {
    case IDM_EXIT:
        ConfirmExit();
        return true;
    case IDM_RESTORE:
        RestoreToOrigin();
        return true;
    case IDM_MINIMIZE:
        Minimise();
        return true;
    case IDM_PREVIOUS_IN_OUT:
        view_.InOutHistory().StepBack();
        return true;
    case IDM_NEXT_IN_OUT:
        view_.InOutHistory().StepForward();
        return true;
    case IDM_UNDO:
    case IDM_REDO:
        StartUndoOrRedo(id == IDM_REDO);
        return true;
    case IDC_METER_SCROLL_LEFT:
    case IDC_METER_SCROLL_RIGHT:
        if (IsUserCommand(notification))
            ScrollMeterBridge(id != IDC_METER_SCROLL_LEFT);
        return true;
    default:
        break;
    }
    if (OpenDialogOf(id) || RunTimelineCommand(id))
        return true;
    const ACommandAction probe = FunctionCommand(id, ACommandContext{});
    if (probe.kind == ACommandKind::NotAFunction)
        return false;
    if (IsUserCommand(notification))
        RunFunctionCommand(id);
    return true;
}

bool AMainWindow::RunFunctionCommand(UINT id)
{
    ARecorderState& state = view_.Engine().State();
    ACommandContext context;
    context.transportState = state.TransportState();
    context.recording = state.Recording();
    context.position = state.Position();
    if (ATimelineCommands* timeline = view_.Timeline())
        context.samplesPerPixel = timeline->SamplesPerPixel();
    const ACommandAction action = FunctionCommand(id, context);
    if (action.kind != ACommandKind::Send)
        return false;
    if (action.storeHistory)
        view_.InOutHistory().Store();
    // A failed exchange reads as 0 and shows nothing: the connection watch
    // reports a lost recorder. A recorder that answers and refuses is told.
    if (view_.SendFunction(action.function, action.argument) != 0)
        Warn(kExitTitle, kFunctionRefusedText);
    return true;
}

bool AMainWindow::RunTimelineCommand(UINT id)
{
    if (id != IDM_ZOOM_IN && id != IDM_ZOOM_OUT && id != IDM_TRACK_NAMES && id != IDM_WAVE_GAIN_UP &&
        id != IDM_WAVE_GAIN_DOWN)
        return false;
    ATimelineCommands* timeline = view_.Timeline();
    if (timeline == nullptr)
        return true;
    switch (id) {
    case IDM_ZOOM_IN:
        timeline->ZoomIn();
        break;
    case IDM_ZOOM_OUT:
        timeline->ZoomOut();
        break;
    case IDM_TRACK_NAMES:
        timeline->ToggleTrackNames();
        break;
    case IDM_WAVE_GAIN_UP:
        if (const uint32_t scale = timeline->WaveformScale() * 2; scale <= kWaveScaleLimit)
            timeline->SetWaveformScale(scale);
        break;
    case IDM_WAVE_GAIN_DOWN:
        if (const uint32_t scale = timeline->WaveformScale() / 2; scale > 0)
            timeline->SetWaveformScale(scale);
        break;
    }
    return true;
}

bool AMainWindow::WheelZoom(WPARAM wParam, LPARAM lParam)
{
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};  // on the screen
    RECT ruler = {};
    HWND rulerControl = GetDlgItem(Window(), IDC_TIMELINE);
    const bool overRuler = rulerControl != nullptr && GetWindowRect(rulerControl, &ruler) && PtInRect(&ruler, at);
    ATrackListControl* lanes = view_.TrackList();
    const bool overLanes = lanes != nullptr && lanes->InLaneArea(at);
    if (!overRuler && !(overLanes && (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0)) {
        wheelRemainder_ = 0;
        return false;
    }
    const int steps = WheelZoomSteps(GET_WHEEL_DELTA_WPARAM(wParam), wheelRemainder_);
    for (int i = 0; i < steps; ++i)
        RunTimelineCommand(IDM_ZOOM_IN);
    for (int i = 0; i > steps; --i)
        RunTimelineCommand(IDM_ZOOM_OUT);
    return true;
}

bool AMainWindow::OpenDialogOf(UINT id)
{
    for (const ADialogCommand& dialog : kDialogCommands) {
        if (dialog.command != id)
            continue;
        if (ADialogLauncher* launcher = view_.DialogLauncher())
            launcher->OpenModal(Window(), dialog.templateId);
        return true;
    }
    return false;
}

void AMainWindow::StartUndoOrRedo(bool redo)
{
    AEditOperations& operations = view_.EditOperations();
    const uint8_t status = redo ? operations.StartRedo() : operations.StartUndo();
    if (status == kLongOperationRunning) {
        undoIsRedo_ = redo;
        // A second start while one is polled restarts the same timer.
        SetTimer(Window(), TimerUndoPoll, kUndoPollPeriodMs, nullptr);
    } else if (status != kLongOperationDone) {
        Warn(redo ? "Redo" : "Undo", redo ? kRedoRefusedText : kUndoRefusedText);
    }
}

void AMainWindow::PollUndo()
{
    AEditOperations& operations = view_.EditOperations();
    if (operations.UndoProgress() == kUndoFinished) {
        KillTimer(Window(), TimerUndoPoll);
    } else if (operations.UndoOverdue()) {
        KillTimer(Window(), TimerUndoPoll);
        Warn(undoIsRedo_ ? "Redo" : "Undo", undoIsRedo_ ? kRedoOverdueText : kUndoOverdueText);
    }
}

void AMainWindow::Warn(const char* title, const char* text)
{
    // One box at a time: the exit and failure paths wait for it.
    if (boxOpen_)
        return;
    boxOpen_ = true;
    MessageBoxA(Window(), text, title, MB_OK | MB_ICONWARNING);
    boxOpen_ = false;
    if (failurePending_)
        ReportConnectionFailure();
}

bool AMainWindow::PreTranslate(MSG& message)
{
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        if (message.wParam == VK_SCROLL)
            view_.Refresh(Window());
        // The loop's table misses the key changes that a message box or a
        // menu took in its own loop (a Ctrl released while a box was up
        // would still read as down): the keys that change a translation are
        // read again as of this message.
        AKeyboardState& keys = KeyboardState();
        for (uint32_t key : kModifierKeys)
            keys.Refresh(key);
        if (keys.IsToggled(VK_SCROLL) && !keys.IsDown(VK_MENU) && SendRemoteKey(message))
            return true;
    }
    // The system never sees the key an accelerator takes: for it, Alt went
    // down and up alone, and it opens the window menu on the release. (A
    // key that was no accelerator reaches the system, which then asks for
    // no menu.)
    if (message.message == WM_SYSKEYDOWN)
        altAcceleratorRan_ = message.wParam != VK_MENU;
    return TranslateDialogMessage(message);
}

bool AMainWindow::SendRemoteKey(const MSG& message)
{
    const AKeyboardState& keys = KeyboardState();
    BYTE table[256];
    for (uint32_t key = 0; key < 256; ++key)
        table[key] = keys.Get(key);
    const UINT scanCode = static_cast<UINT>(message.lParam >> 16) & 0xFF;
    WORD characters[2] = {};
    const int count = ToAscii(static_cast<UINT>(message.wParam), scanCode, table, characters, 0);
    ARemoteKey remote;
    if (!RemoteKeyOf(count, static_cast<char>(characters[0] & 0xFF), scanCode, keys.IsDown(VK_SHIFT), remote))
        return false;
    // Sent in the order typed: a key waits in the queue while the link is
    // busy with another exchange, and each is sent once.
    SendKey(remote.key, remote.shift, &view_.Engine().Link());
    return true;
}
