#include "main_window.h"

#include "program.h"
#include "screen_check.h"
#include "taskbar.h"
#include "engine.h"
#include "resource_ids.h"
#include "change_dispatch.h"
#include "command_table.h"
#include "control_tips.h"
#include "main_view.h"
#include "recorder_state.h"
#include "timeline_control.h"
#include "startup_box.h"
#include "status_texts.h"
#include "time_marker.h"
#include "window_dpi.h"
#include "window_messages.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr COLORREF kBackground = RGB(230, 230, 230);
constexpr COLORREF kProjectBox = RGB(192, 192, 192);
constexpr COLORREF kInOutText = RGB(56, 154, 39);
constexpr int kTrackRows = 24;
constexpr int kDragStrip = 12;   // the top strip that drags the window
constexpr int kDragSlack = 5;    // cursor moves up to this many pixels are ignored
constexpr UINT kChangesPeriodMs = 50;
constexpr UINT kTrafficPeriodMs = 100;
constexpr UINT kBlinkPeriodMs = 250;
// How often the hidden window looks whether the recorder's project is in,
// and how long it waits for it at most.
constexpr UINT kFirstShowLookMs = 20;
constexpr uint64_t kFirstShowLimitMs = 1500;
// The recorder's functions a lane selection sends.
constexpr uint32_t kFunctionSetIn = 19;
constexpr uint32_t kFunctionSetOut = 20;
constexpr uint32_t kFunctionLocate = 18;
constexpr uint32_t kFunctionSelectTracks = 25;
constexpr uint32_t kFunctionToggleTrackSelection = 29;

// A screen coordinate, of use only for differences. INT_MIN marks a missing control; subtracting
// with it could overflow, so LayOutRows asks only for rows it has already counted.
int Top(HWND window, int id)
{
    HWND control = GetDlgItem(window, id);
    RECT r;
    if (control == nullptr || !GetWindowRect(control, &r))
        return INT_MIN;
    return r.top;
}

void FillColour(HDC dc, const RECT& r, COLORREF colour)
{
    ABrush brush(CreateSolidBrush(colour));
    FillRect(dc, &r, brush.Get());
}

// Also true for the all-zero rectangle ControlRect gives for a missing control, which is how
// painting skips areas a template leaves out.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

}  // namespace

AMainWindow::AMainWindow(HWND window, AMainView& view, bool modal)
    : ADialogController(window, &view, modal),
      view_(view),
      background_(CreateSolidBrush(kBackground)),
      changeMask_(MainWindowChangeMask())
{
}

// The Edit submenu goes with the context menu it sits in.
AMainWindow::~AMainWindow()
{
    // The ruler and the lanes are children of this window: they go (their
    // threads first) while it still exists.
    view_.DestroyTimeline();
    // Deleted on its own thread as the window goes (WM_DESTROY).
    changeWake_.End();
}

void AMainWindow::BuildMenus()
{
    windowMenu_.Reset(CreatePopupMenu());
    AppendMenuA(windowMenu_.Get(), MF_STRING, IDM_RESTORE, "&Restore");
    AppendMenuA(windowMenu_.Get(), MF_STRING, IDM_MINIMIZE, "Mi&nimize");
    AppendMenuA(windowMenu_.Get(), MF_STRING, IDM_ABOUT, "&About Tovex Quill24");
    AppendMenuA(windowMenu_.Get(), MF_STRING, IDM_EXIT, "E&xit");

    // Shown over the lanes by the command table's right click; each item
    // shows its key after a tab.
    const auto item = [](HMENU menu, UINT command, const char* label) {
        AppendMenuA(menu, MF_STRING, command, MenuText(label, command).c_str());
    };
    editMenu_ = CreatePopupMenu();
    item(editMenu_, IDM_EDIT_COPY, "Copy");
    item(editMenu_, IDM_EDIT_CUT, "Cut");
    item(editMenu_, IDM_EDIT_ERASE, "Erase");
    item(editMenu_, IDM_EDIT_INSERT, "Insert");
    item(editMenu_, IDM_EDIT_PASTE, "Paste");
    item(editMenu_, IDM_EDIT_MOVE, "Move");
    contextMenu_.Reset(CreatePopupMenu());
    HMENU context = contextMenu_.Get();
    AppendMenuA(context, MF_POPUP, reinterpret_cast<UINT_PTR>(editMenu_), "Edit");
    AppendMenuA(context, MF_SEPARATOR, 0, nullptr);
    item(context, IDM_UNDO, "Undo");
    item(context, IDM_REDO, "Redo");
    AppendMenuA(context, MF_SEPARATOR, 0, nullptr);
    item(context, IDM_PREVIOUS_IN_OUT, "Previous IN/OUT Times");
    item(context, IDM_NEXT_IN_OUT, "Next IN/OUT Times");
    AppendMenuA(context, MF_SEPARATOR, 0, nullptr);
    item(context, IDM_HOST_DRIVES, "HOST drive paths");
    item(context, IDM_SHORTCUTS, "Keyboard shortcuts");
}

RECT AMainWindow::ControlRect(int id) const
{
    RECT r = {};
    HWND control = GetDlgItem(Window(), id);
    if (control == nullptr)
        return r;
    GetWindowRect(control, &r);
    // A RECT is laid out as two POINTs, so one call with a count of 2 converts both corners from
    // screen to client coordinates.
    MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void AMainWindow::SetIcon()
{
    // The big icon (Alt+Tab, the taskbar of a large-icon desktop) at the
    // system's large size, the small one (the taskbar button) at its small
    // size: each from its own image of the icon, not scaled.
    auto load = [](int sizeX, int sizeY) {
        return static_cast<HICON>(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDI_PROGRAM), IMAGE_ICON,
                                             GetSystemMetrics(sizeX), GetSystemMetrics(sizeY), 0));
    };
    HICON big = load(SM_CXICON, SM_CYICON);
    HICON small = load(SM_CXSMICON, SM_CYSMICON);
    PostMessageA(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    PostMessageA(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    SetIcons(big, small);  // released with the controller
}

void AMainWindow::LayOutRows()
{
    HWND window = Window();
    // The compact template has fewer rows than tracks: the rows that exist
    // are laid out, the pitch is measured over them.
    rowCount_ = 0;
    // Counting stops at the first missing track number, so the template's rows must use
    // consecutive ids without a gap.
    while (rowCount_ < kTrackRows && GetDlgItem(window, IDC_TRACK_NUMBER_FIRST + rowCount_) != nullptr)
        ++rowCount_;
    // The smallest distance between neighbouring rows becomes the pitch for all of them. Tops at
    // 100, 121 and 141 give distances of 21 and 20, so the pitch is 20 and the rows end up at 100,
    // 120 and 140.
    pitch_ = INT_MAX;
    for (int i = 0; i + 1 < rowCount_; ++i)
        pitch_ = std::min(pitch_, Top(window, IDC_TRACK_NUMBER_FIRST + i + 1) - Top(window, IDC_TRACK_NUMBER_FIRST + i));
    if (rowCount_ == 0)
        return;
    // A single row has no neighbour to measure and leaves INT_MAX; rows on top of each other or in
    // reverse order give zero or less. A pitch of 1 keeps the row arithmetic within range.
    if (pitch_ == INT_MAX || pitch_ <= 0)
        pitch_ = 1;

    int y = ControlRect(IDC_TRACK_NUMBER_FIRST).top;
    for (int i = 0; i < rowCount_; ++i) {
        const int ids[4] = {IDC_TRACK_NUMBER_FIRST + i, IDC_RECORD_READY_FIRST + i, IDC_EDIT_SELECT_FIRST + i,
                            IDC_TRACK_ACTIVE_FIRST + i};
        for (int k = 0; k < 4; ++k) {
            HWND control = GetDlgItem(window, ids[k]);
            if (control == nullptr)
                continue;
            const RECT r = ControlRect(ids[k]);
            // The track number sits at the top of its row and the other three controls are centred
            // in the pitch: with a pitch of 20, a button 14 high starts 3 pixels below the row's
            // top.
            const int top = k == 0 ? y : y + (pitch_ - (r.bottom - r.top)) / 2;
            SetWindowPos(control, nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        y += pitch_;
    }
}

void AMainWindow::OnInit(HWND window)
{
    view_.SetMainWindow(window);
    SetIcon();
    LayOutRows();
    view_.Panel().AttachPanel(window);
    // The lanes and the timeline attach here as they arrive; until then
    // their controls stay plain.
    view_.Meters().Attach(GetDlgItem(window, IDC_METER_BRIDGE),
                          static_cast<HBITMAP>(LoadImageA(ModuleInstance(), MAKEINTRESOURCEA(IDB_METER_BRIDGE),
                                                          IMAGE_BITMAP, 0, 0, 0)));
    view_.Refresh(window);
    SetWindowTextA(window, kProgramTitle);

    // The ruler and the lanes first: the play line goes above them.
    view_.CreateTimeline(window, GetDlgItem(window, IDC_TIMELINE), GetDlgItem(window, IDC_TRACK_LANES), pitch_);
    timeMarker_ = CreateTimeMarker(window, PlayLinePlace());

    view_.StartRedrawScheduler(window);
    BuildMenus();

    SetTimer(window, TimerTraffic, kTrafficPeriodMs, nullptr);
    changeWake_.Start(window, view_.Engine(), changeMask_, kChangesPeriodMs);
    // Shown once the strip has the recorder's project to show. The engine
    // read it while the window was being built as a rule: the first look
    // is now, not a timer period later.
    initAtMs_ = GetTickCount64();
    SetTimer(window, TimerFirstShow, kFirstShowLookMs, nullptr);
    ShowWhenReady();
}

RECT AMainWindow::PlayLinePlace() const
{
    const RECT lanes = ControlRect(IDC_TRACK_LANES);
    const RECT name = ControlRect(IDC_TRANSPORT_NAME);
    // The scale the window was laid out at.
    const int dpi = Layout().Dpi() > 0 ? Layout().Dpi() : WindowDpi(Window());
    return TimeMarkerPlace(lanes, (lanes.bottom - lanes.top) - (name.bottom - name.top), dpi);
}

void AMainWindow::RebuildTimeline()
{
    HWND window = Window();
    if (view_.TimeLine() == nullptr)
        return;
    if (selecting_) {
        // A selection or marker drag under way ends with the lanes it was
        // made on.
        selecting_ = false;
        if (ATrackListControl* lanes = view_.TrackList())
            lanes->CancelDrag();
        ReleaseCapture();
    }
    view_.DestroyTimeline();  // stops the scheduler's threads first
    view_.CreateTimeline(window, GetDlgItem(window, IDC_TIMELINE), GetDlgItem(window, IDC_TRACK_LANES), pitch_);
    view_.StartRedrawScheduler(window);
    if (shown_)
        view_.StartDrawing();
    if (timeMarker_ != nullptr)
        SetWindowPos(timeMarker_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void AMainWindow::OnDpiChanged(HWND window, int)
{
    LayOutRows();
    RebuildTimeline();
    if (timeMarker_ != nullptr) {
        const RECT line = PlayLinePlace();
        SetWindowPos(timeMarker_, nullptr, line.left, line.top, line.right - line.left, line.bottom - line.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The pictures and fonts of the main view follow the new scale here:
    // AMainView::ScaleTo(window, dpi), once the main view has it.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void AMainWindow::ShowWhenReady()
{
    AEngine& engine = view_.Engine();
    // (A recorder not there yet may still come: the connection watch tries
    // it again meanwhile.)
    if (engine.SettingsReads() == 0 && GetTickCount64() - initAtMs_ < kFirstShowLimitMs)
        return;
    ShowWhole();
}

void AMainWindow::ShowWhole()
{
    if (shown_)
        return;
    shown_ = true;
    KillTimer(Window(), TimerFirstShow);
    view_.Refresh(Window());
    // Painted whole, children and all, in one go before the thread goes
    // back to its queue; the threads that draw onto the window start after
    // it, so that none of them hands a half paint to the screen meanwhile.
    ShowWindow(Window(), SW_SHOW);
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    view_.StartDrawing();
    OpenStartupBox(Window(), view_.Engine().RecorderInfo());
    PostMessageA(Window(), MsgAfterFirstPaint, 0, 0);
}

bool AMainWindow::OnNotify(HWND, UINT, NMHDR*)
{
    return false;
}

void AMainWindow::ConfirmExit()
{
    if (boxOpen_)
        return;  // one question at a time
    // Besides blocking a second question, this makes ReportConnectionFailure wait: its path
    // destroys the window, which must not happen under an open box.
    boxOpen_ = true;
    const int answer = MessageBoxA(Window(), kExitQuestion, kExitTitle, MB_YESNO | MB_ICONQUESTION);
    boxOpen_ = false;
    if (answer != IDYES) {
        // A failure that came in during the question is shown now that the user stays. The call
        // may delete this controller, so the function returns straight after it; after a Yes the
        // report no longer matters.
        if (failurePending_)
            ReportConnectionFailure();
        return;
    }
    // Nothing the recorder does (or fails to do) may hold the way out.
    view_.Engine().BeginShutdown();
    view_.DeleteRedrawScheduler();
    // PostQuitMessage only marks the thread's queue, so Close still runs before the message loop
    // sees the quit. A modal window posts none and ends through Close alone.
    if (!IsModal())
        PostQuitMessage(0);
    Close(0);  // this controller is gone after Close
}

void AMainWindow::ReportConnectionFailure()
{
    if (boxOpen_) {
        failurePending_ = true;  // after the open box
        return;
    }
    if (menuOpen_) {
        failurePending_ = true;  // after the menu (RunMenu)
        EndMenu();
        return;
    }
    failurePending_ = false;
    // The box stands over the window, which has nothing more to wait for.
    ShowWhole();
    boxOpen_ = true;
    failureShown_ = true;
    restored_ = false;
    char text[256];
    std::snprintf(text, sizeof text, kConnectionFailedFormat, kVersionText);
    MessageBoxA(Window(), text, "Error", MB_OK | MB_ICONERROR);
    boxOpen_ = false;
    failureShown_ = false;
    if (restored_)
        return;  // the recorder came back while the box was up
    PostQuitMessage(kExitScreenOrRecorder);
    DestroyWindow(Window());  // this controller is gone after it
}

namespace {

// What MatchOwnedBox looks for and what it found; found stays null when no window of the thread
// matches.
struct AOwnedBox {
    HWND owner;
    const char* title;
    HWND found;
};

// Returning TRUE goes on to the next window, FALSE ends the enumeration at the first match.
// "#32770" is the system's dialog class, which message boxes use. Both buffers hold 15 characters
// and a terminator, so a wanted title longer than 15 characters would never match.
BOOL CALLBACK MatchOwnedBox(HWND window, LPARAM context)
{
    auto* box = reinterpret_cast<AOwnedBox*>(context);
    char name[16] = {};
    char title[16] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (lstrcmpA(name, "#32770") != 0 || lstrcmpA(title, box->title) != 0 || GetWindow(window, GW_OWNER) != box->owner)
        return TRUE;
    box->found = window;
    return FALSE;
}

}  // namespace

void AMainWindow::WithdrawConnectionFailure()
{
    // A report still waiting behind the exit question is dropped.
    failurePending_ = false;
    if (!failureShown_)
        return;
    AOwnedBox box{Window(), "Error", nullptr};
    EnumThreadWindows(GetCurrentThreadId(), &MatchOwnedBox, reinterpret_cast<LPARAM>(&box));
    if (box.found != nullptr) {
        // Must be set before the box ends: once MessageBoxA returns, ReportConnectionFailure reads
        // it to decide between going on and quitting.
        restored_ = true;
        EndDialog(box.found, IDOK);
    }
}

bool AMainWindow::ShowWindowMenu(POINT screen)
{
    RECT placed;
    GetWindowRect(Window(), &placed);
    // Restore is greyed only when both coordinates are zero, where there is nothing to move back;
    // a window at (0, 40) still offers it.
    EnableMenuItem(windowMenu_.Get(), IDM_RESTORE,
                   MF_BYCOMMAND | (placed.left == 0 && placed.top == 0 ? MF_GRAYED : MF_ENABLED));
    return RunMenu(windowMenu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN, screen);
}

void AMainWindow::Minimise()
{
    // Posted, so the window is minimised after the current handler has returned. The command
    // passes through OnMessage, which leaves the minimising itself to the system.
    PostMessageA(Window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowTaskbar(SW_SHOW);
}

void AMainWindow::MoveBy(int dx, int dy)
{
    // The play line is a child: it goes with the window.
    RECT r;
    GetWindowRect(Window(), &r);
    SetWindowPos(Window(), nullptr, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void AMainWindow::RestoreToOrigin()
{
    RECT r;
    GetWindowRect(Window(), &r);
    if (r.left != 0 || r.top != 0) {
        // Moving by the negated position leads to the origin and takes the marker along: a window
        // at (120, 45) moves by (-120, -45).
        MoveBy(-r.left, -r.top);
        InvalidateRect(Window(), nullptr, TRUE);
    }
}

bool AMainWindow::DispatchChangeBits()
{
    const uint64_t bits = view_.Engine().FetchChanges(changeMask_);
    const AChangeActions actions = DispatchChanges(bits);
    // Tiny elements are redrawn at once; the posted messages carry the rest.
    if (actions.redrawDiskBar)
        view_.Panel().DrawDiskBar();
    if (actions.redrawCacheBar)
        view_.Panel().DrawCacheBar();
    if (actions.redrawTransportName)
        view_.Panel().DrawTransportName();
    for (unsigned message : actions.posts)
        PostMessageA(Window(), message, 0, 0);
    return bits != 0;
}

// Sent, so the dialog has handled the command when this returns. A null handle stands for a closed
// dialog, which lets callers pass the view's handles unchecked.
void AMainWindow::SendToDialog(HWND dialog, UINT command)
{
    if (dialog != nullptr)
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void AMainWindow::OnPrivateMessage(UINT message, WPARAM wParam)
{
    switch (message) {
    case MsgRefreshStatus:
        view_.Refresh(Window());
        view_.Meters().DrawLabels(view_.Engine().State().ArmedTracks());
        SendToDialog(view_.openEditDialog, kDialogRefreshCommand);
        break;
    case MsgConnectionFailed:
        ReportConnectionFailure();
        break;
    case MsgConnectionRestored:
        WithdrawConnectionFailure();
        break;
    case MsgChangesWaiting:
        if (changeWake_.Woken())
            DispatchChangeBits();
        break;
    case MsgConnectionChanged:
        view_.Panel().DrawTransportName();
        view_.Panel().DrawClock();
        break;
    case MsgAfterFirstPaint:
        // Each tip subclasses its control: no part of the first paint. The
        // row layout has put the controls where they stand.
        AttachControlTips(Window());
        break;
    case MsgRefreshDialogs:
        if (view_.openTimecodeDialog != nullptr)
            SendToDialog(view_.openTimecodeDialog, kTimecodeDialogRefreshCommand);
        else if (view_.openGotoDialog != nullptr)
            SendToDialog(view_.openGotoDialog, kDialogRefreshCommand);
        else
            SendToDialog(view_.openLocatorDialog, kDialogRefreshCommand);
        break;
    case MsgRefreshLocator:
        SendToDialog(view_.openLocatorDialog, kDialogRefreshCommand);
        break;
    case MsgAutoRecordBlink:
        view_.blinkPhase = false;
        if (wParam == 1)
            SetTimer(Window(), TimerRecordBlink, kBlinkPeriodMs, nullptr);
        else
            KillTimer(Window(), TimerRecordBlink);
        view_.Refresh(Window());
        break;
    case MsgRedrawTimeline:
        if (ATimeLineControl* timeline = view_.TimeLine())
            timeline->FullRebuildAndRedraw(true);
        break;
    case MsgRefreshTracks:
        if (ATrackListControl* lanes = view_.TrackList()) {
            lanes->RefreshShades();
            lanes->RequestRedraw();
        }
        break;
    case MsgRescaleTimeline:
        if (ATimeLineControl* timeline = view_.TimeLine())
            timeline->Rescale();
        break;
    case MsgRedrawTrackNames:
        if (ATrackListControl* lanes = view_.TrackList())
            lanes->RedrawTrackNames();
        break;
    default:
        break;
    }
}

bool AMainWindow::RunMenu(HMENU menu, UINT flags, POINT screen)
{
    // The loop of a menu dispatches messages: a connection failure or an
    // exit confirmed meanwhile destroys the window and this controller
    // with it, so nothing here is touched once the loop returns unless the
    // controller is still alive.
    const std::weak_ptr<int> alive = lifetime_;
    menuOpen_ = true;
    TrackPopupMenu(menu, flags, screen.x, screen.y, 0, Window(), nullptr);
    // menuOpen_ belongs to the deleted object in this case, so even resetting it would write to
    // freed memory. The local weak pointer outlives the controller and can still be asked.
    if (alive.expired())
        return false;
    menuOpen_ = false;
    if (failurePending_ && !boxOpen_)
        ReportConnectionFailure();  // held while the menu was open
    // Asked a second time because the report just above may have destroyed the window. Callers
    // that get false must leave without touching a member.
    return !alive.expired();
}

void AMainWindow::SendSelection(bool ctrl)
{
    ARecorderState& state = view_.Engine().State();
    if (ctrl) {
        // With Ctrl the new range is widened to take in the recorder's present one: a selection of
        // 150 to 300 over points at 100 and 200 sends 100 and 300. The widened values also stay in
        // the members.
        selectionIn_ = std::min(selectionIn_, state.InPoint());
        selectionOut_ = std::max(selectionOut_, state.OutPoint());
    }
    view_.SendFunction(kFunctionSetIn, selectionIn_);
    view_.SendFunction(kFunctionSetOut, selectionOut_);
}

void AMainWindow::FinishLaneSelection(POINT screen, bool ctrl)
{
    ATrackListControl* lanes = view_.TrackList();
    ALaneSelection selection;
    // A moved mark keeps the selection before it in the history.
    const auto storeHistory = [](void* view) { static_cast<AMainView*>(view)->InOutHistory().Store(); };
    const ALaneDragMode mode =
        lanes != nullptr ? lanes->EndDrag(screen, selection, storeHistory, &view_) : ALaneDragMode::None;
    // Done before the early returns below, so the capture taken at button down is given up
    // whatever the drag came to.
    ReleaseCapture();
    if (mode != ALaneDragMode::Select || !selection.completed)
        return;
    // The history is stored before any function is sent, while the recorder still has its earlier
    // In and Out points.
    view_.InOutHistory().Store();
    selectionIn_ = selection.in;
    selectionOut_ = selection.out;
    // A plain click sends no range here. Its range is kept, and a double click that follows sends
    // it through OnLaneDoubleClick; the next button press drops it.
    pendingClick_ = selection.plainClick;
    if (ctrl && selection.plainClick) {
        if (selection.tracks == 0)
            return;
        // The toggle works on one track, the lowest bit of the mask: tracks = 8 gives k = 3 and
        // sends 1 << 3 = 8. An empty mask has returned above, as it would give k = 32, too large
        // for the shift.
        const uint32_t k = static_cast<uint32_t>(std::countr_zero(selection.tracks));
        // The toggle is about to deselect this track, so a double click that follows must not send
        // its range.
        if (view_.Engine().State().IsTrackSelected(k))
            pendingClick_ = false;
        view_.SendFunction(kFunctionToggleTrackSelection, 1u << k);
        return;
    }
    // Without Ctrl the touched tracks replace the track selection, and a real drag then sets the
    // range too. A drag with Ctrl leaves the tracks alone and only widens the range.
    if (!ctrl) {
        view_.SendFunction(kFunctionSelectTracks, selection.tracks);
        if (selection.plainClick)
            return;
    }
    SendSelection(ctrl);
}

// Tries the meanings of a double click in turn: complete the pending click's range, locate to the
// marker under the pointer, locate to the position in the lanes. A point that fits none of them,
// or a window without lanes, moves the window back to the screen's origin.
void AMainWindow::OnLaneDoubleClick(POINT screen, bool ctrl)
{
    ATrackListControl* lanes = view_.TrackList();
    if (pendingClick_) {
        view_.InOutHistory().Store();
        SendSelection(ctrl);
        pendingClick_ = false;
        return;
    }
    ALocatePoint mark;
    int64_t position = 0;
    if (lanes != nullptr && lanes->FindMarkerAt(screen, mark))
        mark.Locate();
    else if (lanes != nullptr && lanes->PositionAt(screen, position))
        view_.SendFunction(kFunctionLocate, static_cast<uint32_t>(position));
    else
        RestoreToOrigin();
}

void AMainWindow::OnMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The point the message carries, on the screen.
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(Window(), &at);
    // The window drag goes by the screen point the system recorded with the
    // message, not by the cursor (when the moves come faster than they are
    // handled, the cursor already stands at the last of them), nor by a
    // client point turned back to the screen (the window the drag moves
    // does not stand where it stood when the move was made).
    const DWORD recorded = GetMessagePos();
    // The casts through short keep the sign: a low word of 0xFFFB is -5, not 65531. Screen points
    // are negative on a monitor left of or above the primary one, and client points are when a
    // captured mouse leaves the window that way.
    const POINT pointer{static_cast<short>(LOWORD(recorded)), static_cast<short>(HIWORD(recorded))};
    const bool ctrl = (wParam & MK_CONTROL) != 0;
    ATrackListControl* lanes = view_.TrackList();
    switch (message) {
    case WM_LBUTTONDOWN: {
        pendingClick_ = false;
        if (!dragging_ && !selecting_ && lanes != nullptr && lanes->BeginDrag(at, ctrl)) {
            selecting_ = true;
            SetCapture(Window());
            break;
        }
        const POINT client{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        // The corner is tested before the strip it is part of: a press at (5, 5) opens the window
        // menu, one at (200, 5) starts a drag, and one at (200, 12) does neither.
        if (client.y >= 0 && client.y < kDragStrip && client.x >= 0 && client.x < kDragStrip) {
            ShowWindowMenu(at);
            return;  // the controller may be gone
        }
        if (client.y >= 0 && client.y < kDragStrip) {
            dragging_ = true;
            moved_ = false;
            dragFrom_ = pointer;
            SetCapture(Window());
        }
        break;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            const int dx = pointer.x - dragFrom_.x;
            const int dy = pointer.y - dragFrom_.y;
            // Small moves are held back, not lost, because dragFrom_ changes only when the window
            // moves: an offset of 3 pixels does nothing, and if it grows to 8 the window moves by
            // the full 8.
            if (std::abs(dx) <= kDragSlack && std::abs(dy) <= kDragSlack)
                break;
            MoveBy(dx, dy);
            moved_ = true;
            dragFrom_ = pointer;
        } else if (selecting_ && lanes != nullptr) {
            lanes->DragTo(at);
        }
        break;
    case WM_LBUTTONUP:
        if (dragging_) {
            dragging_ = false;
            ReleaseCapture();
            // The background is not erased while dragging_ is set, so the window and its children
            // are redrawn in full once a drag that moved it ends.
            if (moved_)
                RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            moved_ = false;
        } else if (selecting_) {
            selecting_ = false;
            FinishLaneSelection(at, ctrl);
        }
        break;
    case WM_LBUTTONDBLCLK:
        OnLaneDoubleClick(at, ctrl);
        break;
    case WM_RBUTTONDOWN:
        // During a lane selection the right button only cancels it; the context menu needs a press
        // with no selection running.
        if (selecting_) {
            selecting_ = false;
            if (lanes != nullptr)
                lanes->CancelDrag();
            ReleaseCapture();
        } else if (lanes != nullptr && lanes->InLaneArea(at)) {
            RunMenu(contextMenu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at);
            return;  // the controller may be gone
        }
        break;
    }
}

void AMainWindow::EraseBackground(HDC dc)
{
    // The pictures on the grey (the track buttons, the LEDs) paint all of
    // their place: filled over, they would show grey until they repaint.
    const int saved = SaveDC(dc);
    for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
            continue;
        const RECT picture = ChildRectIn(Window(), child);
        ExcludeClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
    }
    for (int id : {IDC_TRACK_COLUMN, IDC_TRANSPORT_STRIP}) {
        const RECT r = ControlRect(id);
        if (IsEmpty(r))
            continue;
        FillRect(dc, &r, background_.Get());
        if (HWND control = GetDlgItem(Window(), id))
            InvalidateRect(control, nullptr, FALSE);
    }
    RestoreDC(dc, saved);
}

void AMainWindow::ScrollMeterBridge(int scroll)
{
    if (scroll == meterScroll_)
        return;
    // Remembered because Paint draws the bridge at the same offset.
    meterScroll_ = scroll;
    view_.Meters().PaintBridge(meterScroll_, view_.Engine().State().ArmedTracks());
}

void AMainWindow::Paint()
{
    const APaintDC paint(Window());
    const HDC dc = paint.Get();
    view_.Meters().PaintBridge(meterScroll_, view_.Engine().State().ArmedTracks());
    view_.Panel().DrawAll();

    const RECT lanes = ControlRect(IDC_TRACK_LANES);

    // A black and a white line across the button column at each lane's
    // top, so each button row reads as the start of its lane.
    const RECT column = ControlRect(IDC_TRACK_COLUMN);
    if (!IsEmpty(column) && !IsEmpty(lanes)) {
        for (int i = 0; i < rowCount_; ++i) {
            const int top = lanes.top + i * pitch_;
            SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveToEx(dc, column.left, top - 1, nullptr);
            LineTo(dc, column.right, top - 1);
            SelectObject(dc, GetStockObject(WHITE_PEN));
            MoveToEx(dc, column.left, top, nullptr);
            LineTo(dc, column.right, top);
        }
        SelectObject(dc, GetStockObject(BLACK_PEN));
    }
    // Around the box's texts, which paint their own ground: filled over,
    // they would be seen blank until they repaint.
    const int saved = SaveDC(dc);
    for (int id : {IDC_PROJECT_LABEL, IDC_PROJECT_NAME, IDC_SAMPLE_RATE_LABEL, IDC_SAMPLE_RATE, IDC_FORMAT}) {
        const RECT text = ControlRect(id);
        if (!IsEmpty(text))
            ExcludeClipRect(dc, text.left, text.top, text.right, text.bottom);
    }
    FillColour(dc, ControlRect(IDC_PROJECT_BOX), kProjectBox);
    RestoreDC(dc, saved);
    if (ATrackListControl* lanes = view_.TrackList())
        lanes->RequestRedraw();
}

// Sets the text colours in the control's context and returns the brush for its background. The
// brushes are stock objects or the member background_, so they outlive the call and nobody has to
// free them.
INT_PTR AMainWindow::StaticColours(HDC dc, HWND control)
{
    const int id = GetDlgCtrlID(control);
    if (id == IDC_IN_TIME || id == IDC_OUT_TIME) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, RGB(0, 0, 0));
        SetTextColor(dc, kInOutText);
        return reinterpret_cast<INT_PTR>(GetStockObject(BLACK_BRUSH));
    }
    // The range tests here and below rest on the order of the resource ids: a control given an id
    // inside a range takes on its colours.
    if (id == IDC_PROJECT_BOX || (id >= IDC_PROJECT_NAME && id <= IDC_SAMPLE_RATE_LABEL)) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, kProjectBox);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(GetStockObject(LTGRAY_BRUSH));
    }
    if (id == IDC_COLUMN_ICONS || (id >= IDC_TRACK_NUMBER_FIRST && id <= IDC_CYCLE_TEXT) || id == IDC_RELATIVE ||
        id == IDC_PREROLL_TEXT || id == IDC_AUTO_REC_TEXT || id == IDC_TRAFFIC_LABEL) {
        SetBkMode(dc, TRANSPARENT);
        SetBkColor(dc, kBackground);
        SetTextColor(dc, RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(background_.Get());
    }
    return 0;  // the system's colours
}

// A dialog procedure's return value only says whether the message was handled; the result proper
// goes into DWLP_MSGRESULT. It needs a living window, so it must not be called after a path that
// may have destroyed it.
INT_PTR AMainWindow::Answer(LRESULT result)
{
    SetWindowLongPtrA(Window(), DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR AMainWindow::OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= MsgRefreshStatus && message <= MsgAfterFirstPaint) {
        OnPrivateMessage(message, wParam);
        return TRUE;
    }
    switch (message) {
    case WM_TIMER:
        switch (wParam) {
        case TimerChanges:
            changeWake_.RoundDone(DispatchChangeBits());
            break;
        case TimerTraffic: {
            const AByteCounts counts = view_.Engine().Link().TakeByteCounts();
            view_.Panel().AddTraffic(counts.sent, counts.received);
            break;
        }
        case TimerRecordBlink:
            view_.blinkPhase = !view_.blinkPhase;
            view_.Refresh(window);
            break;
        case TimerUndoPoll:
            PollUndo();
            break;
        case TimerFirstShow:
            ShowWhenReady();
            break;
        }
        return TRUE;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        OnMouse(message, wParam, lParam);
        return TRUE;
    case WM_MOUSEWHEEL:
        return WheelZoom(wParam, lParam) ? Answer(0) : FALSE;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The keyboard picture follows Scroll Lock and Alt (the loop has
        // already refreshed the key table).
        if (wParam == VK_SCROLL || wParam == VK_MENU)
            view_.Refresh(window);
        return FALSE;
    case WM_ERASEBKGND:
        if (!dragging_)
            EraseBackground(reinterpret_cast<HDC>(wParam));
        return Answer(TRUE);
    case WM_PAINT:
        Paint();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return StaticColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_KILLFOCUS:
        // Keys belong to the window itself (accelerators, the remote
        // keyboard), not to one of its controls; focus that leaves for
        // another window (a box, a dialog, another program) is let go.
        if (wParam != 0 && IsChild(window, reinterpret_cast<HWND>(wParam)))
            SetFocus(window);
        return TRUE;
    case WM_SETFOCUS:
        return TRUE;
    case WM_CLOSE:
        ConfirmExit();
        return TRUE;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            ConfirmExit();  // may have destroyed the controller
            return TRUE;
        case SC_KEYMENU: {
            if (lParam == 0 && altAcceleratorRan_) {
                altAcceleratorRan_ = false;
                return Answer(0);
            }
            POINT at{5, 5};
            ClientToScreen(window, &at);
            if (!ShowWindowMenu(at))
                return TRUE;  // the window is gone: nothing of it may be touched
            return Answer(0);
        }
        case SC_RESTORE:
            if (IsIconic(window) &&
                PlanMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY)).verdict == ScreenVerdict::HideTaskbar)
                ShowTaskbar(SW_HIDE);
            return FALSE;  // the system carries the restore out
        case SC_MINIMIZE:
            ShowTaskbar(SW_SHOW);
            return FALSE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
