#include "autolocator_dialog.h"

#include "engine.h"
#include "field_font.h"
#include "main_view.h"
#include "resource_ids.h"
#include "shown_time.h"
#include "window_messages.h"

namespace {

// The position editor's colours: black on white.
constexpr int kMemoryTimeScheme = 1;

std::string ItemText(HWND dialog, int id, size_t limit)
{
    // One more than the limit, because the size given to GetDlgItemTextA includes the NUL; the
    // text is then cut to the length copied.
    std::string text(limit + 1, '\0');
    const int length = GetDlgItemTextA(dialog, id, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(length > 0 ? length : 0));
    return text;
}

}  // namespace

AAutoLocatorDialogController::AAutoLocatorDialogController(HWND window, AMainView& view, bool modal)
    : ADialogController(window, &view, modal), view_(view), model_(view.Engine())
{
}

AAutoLocatorDialogController::~AAutoLocatorDialogController()
{
    // Cleared only when it still names this window, so another dialog's entry is left alone.
    if (view_.openLocatorDialog == Window())
        view_.openLocatorDialog = nullptr;
}

void AAutoLocatorDialogController::OnInit(HWND window)
{
    CentreDialog(window);
    HWND time = GetDlgItem(window, IDC_MEMORY_TIME);
    // The dialog's own font, which the dialog keeps.
    LendFont(time, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    SetTimeFieldScheme(time, kMemoryTimeScheme);
    SendDlgItemMessageA(window, IDC_MEMORY_NAME, EM_LIMITTEXT, kMemoryNameLimit, 0);
    list_ = std::make_unique<AMemoryList>(window);
    Load();
    view_.openLocatorDialog = window;
}

// Also answers the refresh command. It does not commit first, so text still in the editors gives
// way to the engine's points and the first line becomes current, or -1 when there is none.
void AAutoLocatorDialogController::Load()
{
    std::vector<ALocatePoint> points;
    view_.Engine().CopyLocatePoints(points);
    model_.Load(std::move(points));
    SetTimeFieldBars(GetDlgItem(Window(), IDC_MEMORY_TIME), view_.Engine().State().BarsDisplay());
    current_ = model_.Lines().empty() ? -1 : 0;
    list_->Fill(model_.Lines(), current_);
    Show(current_);
}

void AAutoLocatorDialogController::Refresh()
{
    // The memory in the editors stays the one being edited: the refreshes
    // come with every change of the recorder's locate points, and typing
    // that went on into another memory's line would rename that one.
    const std::string label = model_.Shown(current_).label;
    std::vector<ALocatePoint> points;
    view_.Engine().CopyLocatePoints(points);
    model_.Refresh(std::move(points));
    SetTimeFieldBars(GetDlgItem(Window(), IDC_MEMORY_TIME), view_.Engine().State().BarsDisplay());
    const int line = model_.LineOf(label);
    current_ = line;
    list_->Fill(model_.Lines(), current_);
    if (line < 0) {
        // Gone from the recorder, and not edited here: nothing is selected,
        // so what is typed next goes nowhere.
        Show(-1);
        return;
    }
    // What is typed and not yet committed stays in the editors; a name or
    // a position not typed over is shown again as the recorder now has it
    // (the position in the display form now current).
    const ALocatorLine shown = model_.Shown(line);
    showing_ = true;
    if (!nameEdited_)
        SetDlgItemTextA(Window(), IDC_MEMORY_NAME, shown.name.c_str());
    if (!positionEdited_)
        SetDlgItemTextA(Window(), IDC_MEMORY_TIME, shown.position.c_str());
    showing_ = false;
}

void AAutoLocatorDialogController::Show(int line)
{
    const ALocatorLine shown = model_.Shown(line);
    // Setting the text makes an edit control send EN_CHANGE at once. While this flag is set
    // OnCommand ignores those, so only the user's typing marks a line as edited.
    showing_ = true;
    SetDlgItemTextA(Window(), IDC_MEMORY_NAME, shown.name.c_str());
    SetDlgItemTextA(Window(), IDC_MEMORY_TIME, shown.position.c_str());
    showing_ = false;
    nameEdited_ = false;
    positionEdited_ = false;
}

bool AAutoLocatorDialogController::CommitCurrent()
{
    if (current_ < 0 || (!nameEdited_ && !positionEdited_))
        return true;
    const std::string position = ItemText(Window(), IDC_MEMORY_TIME, kMemoryTimeLimit);
    if (!model_.Commit(current_, ItemText(Window(), IDC_MEMORY_NAME, kMemoryNameLimit), position, nameEdited_,
                       positionEdited_)) {
        // The line being edited stays selected, with the position to mend.
        list_->Fill(model_.Lines(), current_);
        MessageBoxA(Window(), OutOfRangeText(position).c_str(), "AutoLocator Memory", MB_OK | MB_ICONWARNING);
        SetFocus(GetDlgItem(Window(), IDC_MEMORY_TIME));
        return false;
    }
    list_->Fill(model_.Lines(), current_);
    nameEdited_ = false;
    positionEdited_ = false;
    return true;
}

void AAutoLocatorDialogController::SelectionChanged()
{
    const int selected = list_->Selection();
    if (selected == current_)
        return;
    if (!CommitCurrent())
        return;
    list_->Fill(model_.Lines(), selected);
    current_ = selected;
    Show(current_);
}

void AAutoLocatorDialogController::EditName()
{
    HWND name = GetDlgItem(Window(), IDC_MEMORY_NAME);
    SetFocus(name);
    // Selects the whole name, so typing replaces it.
    SendMessageA(name, EM_SETSEL, 0, -1);
}

void AAutoLocatorDialogController::New()
{
    // What was typed for the current line is kept before the new one takes
    // the editors.
    if (!CommitCurrent())
        return;
    const int line = model_.New(view_.Engine().State().Position());
    if (line < 0) {
        MessageBoxA(Window(), "Run out of autolocator memories", "New Autolocator", MB_OK | MB_ICONWARNING);
        return;
    }
    current_ = line;
    list_->Fill(model_.Lines(), current_);
    Show(current_);
    EditName();
}

void AAutoLocatorDialogController::Delete()
{
    const int line = list_->Selection();
    if (line < 0)
        return;
    const std::string question =
        "Are you sure you want to delete Autolocator ID " + model_.Shown(line).label + "?";
    if (MessageBoxA(Window(), question.c_str(), "Delete Autolocator", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return;
    if (line != current_ && !CommitCurrent())
        return;
    current_ = model_.Delete(line);
    list_->Fill(model_.Lines(), current_);
    Show(current_);
}

void AAutoLocatorDialogController::Store()
{
    if (!CommitCurrent())
        return;
    model_.Store();
    Finish(IDOK);
}

void AAutoLocatorDialogController::Finish(INT_PTR result)
{
    view_.openLocatorDialog = nullptr;
    Close(result);
}

bool AAutoLocatorDialogController::OnCommand(HWND, UINT id, UINT notification)
{
    switch (id) {
    case IDOK: Store(); return true;
    case IDCANCEL: Finish(IDCANCEL); return true;
    case IDC_MEMORY_NEW: New(); return true;
    case IDC_MEMORY_EDIT: EditName(); return true;
    case kDialogRefreshCommand: Refresh(); return true;
    case IDC_MEMORY_LIST:
        if (notification == LBN_SELCHANGE)
            SelectionChanged();
        else if (notification == LBN_DBLCLK)
            EditName();
        else
            return false;
        return true;
    case IDC_MEMORY_NAME:
    case IDC_MEMORY_TIME:
        if (notification != EN_CHANGE || showing_)
            return false;
        (id == IDC_MEMORY_NAME ? nameEdited_ : positionEdited_) = true;
        return true;
    default: return false;
    }
}

INT_PTR AAutoLocatorDialogController::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_VKEYTOITEM:
        switch (LOWORD(wParam)) {
        case 'N': New(); return kListKeyHandled;
        case 'E': EditName(); return kListKeyHandled;
        case VK_DELETE: Delete(); return kListKeyHandled;
        default: return kListKeyDefault;
        }
    // Key codes are the same for both cases of a letter, but characters are not, so both are
    // listed here.
    case WM_CHARTOITEM: return ListCharAnswer(wParam, "nNeE");
    // A colour request can arrive before OnInit has made the list; FALSE then leaves the default
    // colours.
    case WM_CTLCOLORLISTBOX: return list_ ? list_->Colour(reinterpret_cast<HDC>(wParam)) : FALSE;
    default: return FALSE;
    }
}
