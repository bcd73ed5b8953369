/*
 * Runs the two dialogs that move the recorder to a place: one picks a memory from a list, the
 * other takes a typed timecode. Each registers its window with the view in OnInit, reloads its
 * contents on a refresh command, and unregisters in Finish before closing. Locating comes before
 * the optional play command in both, so playback is asked for after the new position.
 */
#include "goto_dialogs.h"

#include "engine.h"
#include "field_font.h"
#include "locator_lines.h"
#include "main_view.h"
#include "resource_ids.h"
#include "shown_time.h"
#include "window_dpi.h"
#include "window_messages.h"

namespace {

constexpr uint32_t kPlayFunction = 1;
// The list's answers to a key it passed on: handled, or its own default.
// The Goto Timecode field's colours (amber on black, no highlight) and size.
constexpr int kGotoScheme = 2;
constexpr int kGotoTextSize = 11;

}  // namespace

AGotoDialogController::AGotoDialogController(HWND window, AMainView& view, bool modal)
    : ADialogController(window, &view, modal), view_(view)
{
}

AGotoDialogController::~AGotoDialogController()
{
    // The handle may already belong to another dialog by now; only this window's own is cleared.
    if (view_.openGotoDialog == Window())
        view_.openGotoDialog = nullptr;
}

void AGotoDialogController::OnInit(HWND window)
{
    CentreDialog(window);
    list_ = std::make_unique<AMemoryList>(window);
    // Needs list_, which the line before creates: Fill asks it for the selection even on the first
    // call.
    Fill();
    SetFocus(list_->Handle());
    view_.openGotoDialog = window;
}

void AGotoDialogController::Fill()
{
    // A refill (the display form or the points changed) keeps the memory
    // that was selected, where it is still there.
    const int selected = list_->Selection();
    const int number = selected >= 0 ? LineNumber(list_->Line(selected)) : -1;
    std::vector<ALocatePoint> points;
    view_.Engine().CopyLocatePoints(points);
    model_.Load(std::move(points));
    const std::vector<std::string>& lines = model_.Lines();
    // The first line is selected when nothing was selected before or the memory no longer exists.
    int selection = 0;
    for (size_t i = 0; number >= 0 && i < lines.size(); ++i)
        if (LineNumber(lines[i]) == number)
            selection = static_cast<int>(i);
    list_->Fill(lines, selection);
}

void AGotoDialogController::LocateSelected(bool play)
{
    // The text of the line, not its index, is what the model locates by.
    const std::string line = list_->Line(list_->Selection());
    model_.LocateLine(line);
    if (play)
        view_.Engine().SendControl(kPlayFunction, 0);
    Finish(IDOK);
}

void AGotoDialogController::Finish(INT_PTR result)
{
    // Forgotten before Close, so the view no longer holds the handle while the window is being
    // closed.
    view_.openGotoDialog = nullptr;
    Close(result);
}

bool AGotoDialogController::OnCommand(HWND, UINT id, UINT notification)
{
    switch (id) {
    case IDOK: LocateSelected(false); return true;
    case IDC_LOCATE_AND_PLAY: LocateSelected(true); return true;
    case IDCANCEL: Finish(IDCANCEL); return true;
    case IDC_MEMORY_LIST:
        // Other notifications of the list, such as a changed selection, are left unhandled; a
        // double click acts like OK.
        if (notification != LBN_DBLCLK)
            return false;
        LocateSelected(false);
        return true;
    case kDialogRefreshCommand: Fill(); return true;
    default: return false;
    }
}

INT_PTR AGotoDialogController::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_VKEYTOITEM: {
        AGotoKey key{};
        // The low word is the virtual key. A key without a target goes back to the list, so that
        // the arrows, for example, can still move the selection.
        if (!GotoKeyTarget(LOWORD(wParam), key))
            return kListKeyDefault;
        model_.LocateId(key.id);
        // Some keys locate and leave the dialog open, so several places can be tried in a row; the
        // others close it as OK does.
        if (key.closes)
            Finish(IDOK);
        return kListKeyHandled;
    }
    // The characters of I, O and the numeric pad's + and -.
    case WM_CHARTOITEM: return ListCharAnswer(wParam, "iIoO+-");
    // The colour message can arrive before OnInit has made the list; FALSE then leaves the default
    // colours.
    case WM_CTLCOLORLISTBOX: return list_ ? list_->Colour(reinterpret_cast<HDC>(wParam)) : FALSE;
    default: return FALSE;
    }
}

// The typed counterpart of the list dialog. It keeps no position of its own: the text comes from
// LastGotoText when shown and is read from the field when locating.
AGotoTimecodeDialogController::AGotoTimecodeDialogController(HWND window, AMainView& view, bool modal)
    : ADialogController(window, &view, modal), view_(view)
{
}

AGotoTimecodeDialogController::~AGotoTimecodeDialogController()
{
    if (view_.openTimecodeDialog == Window())
        view_.openTimecodeDialog = nullptr;
}

void AGotoTimecodeDialogController::OnInit(HWND window)
{
    CentreDialog(window);
    HWND field = GetDlgItem(window, IDC_GOTO_TIME);
    // Gives the field its font at the window's DPI; a later change of DPI can call it again, since
    // it replaces whatever font is there.
    ScaleTo(window, WindowDpi(window));
    SetTimeFieldScheme(field, kGotoScheme);
    ShowLastPosition();
    SetFocus(field);
    view_.openTimecodeDialog = window;
}

void AGotoTimecodeDialogController::ScaleTo(HWND window, int dpi)
{
    // Lent before the old one goes: the field never holds a deleted font.
    AFont fresh = MakeFieldFont("DotMatrix", 21, false, dpi);
    LendFont(GetDlgItem(window, IDC_GOTO_TIME), fresh.Get());
    font_ = std::move(fresh);
}

void AGotoTimecodeDialogController::ShowLastPosition()
{
    HWND field = GetDlgItem(Window(), IDC_GOTO_TIME);
    // The bars mode is set ahead of the text, so the field is already in the right mode when the
    // text arrives.
    SetTimeFieldBars(field, view_.Engine().State().BarsDisplay());
    SetWindowTextA(field, LastGotoText().c_str());
}

void AGotoTimecodeDialogController::Locate(bool play)
{
    // Room for eleven characters and the closing null; GetDlgItemTextA cuts a longer text to fit.
    char text[kGotoTextSize + 1] = {};
    GetDlgItemTextA(Window(), IDC_GOTO_TIME, text, sizeof text);
    uint32_t position = 0;
    // position is used only after the text was accepted, so the 0 it starts with is not sent for a
    // refused text.
    if (!AcceptGotoText(text, position)) {
        // Nothing is sent; the dialog stays for the time to be mended.
        MessageBoxA(Window(), OutOfRangeText(text).c_str(), "Goto Timecode", MB_OK | MB_ICONWARNING);
        SetFocus(GetDlgItem(Window(), IDC_GOTO_TIME));
        return;
    }
    view_.Engine().LocateTo(position);
    if (play)
        view_.Engine().SendControl(kPlayFunction, 0);
    Finish(IDOK);
}

void AGotoTimecodeDialogController::Finish(INT_PTR result)
{
    // Same order as in the list dialog: the view lets go of the handle first, then the window
    // closes.
    view_.openTimecodeDialog = nullptr;
    Close(result);
}

bool AGotoTimecodeDialogController::OnCommand(HWND, UINT id, UINT)
{
    switch (id) {
    case IDOK: Locate(false); return true;
    case IDC_LOCATE_AND_PLAY: Locate(true); return true;
    case IDCANCEL: Finish(IDCANCEL); return true;
    case kTimecodeDialogRefreshCommand: ShowLastPosition(); return true;
    default: return false;
    }
}
