// The dialogs from the outside: quill24.exe against quill24-sim.exe under
// Wine, each dialog opened from its menu item and its key, driven through
// its controls with real mouse and key events (real_input_win32.h), and
// what reached the simulated recorder read back from it.

#include "e2e/menus_win32.h"
#include "e2e/program_on_sim_win32.h"
#include "e2e/real_input_win32.h"
#include "e2e/screen_picture_win32.h"
#include "e2e/wait_win32.h"
#include "resource_ids.h"
#include "win32_owners.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWindowTimeoutMs = 20000;
constexpr DWORD kConditionTimeoutMs = 15000;
// How long a click that should open a menu is given before it is given again.
constexpr DWORD kClickRetryMs = 3000;
constexpr uint32_t kSecond = 48000;
// The demo project's In and Out.
constexpr uint32_t kIn = 10 * kSecond;
constexpr uint32_t kOut = 40 * kSecond;

// Real key events (see real_input_win32.h): the window in front, the last
// key pressed while the ones before it are held.
void PressKeys(HWND window, std::initializer_list<WORD> keys)
{
    BringToFront(window);
    const WORD* last = keys.end() - 1;
    switch (keys.size()) {
    case 1: PressKey(*last); break;
    case 2: PressKey(*last, {keys.begin()[0]}); break;
    default: break;
    }
}

// The control that has the keyboard focus in the thread of `window`.
HWND FocusOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

bool FocusOn(HWND dialog, int id)
{
    return WaitUntil([&] { return FocusOf(dialog) == GetDlgItem(dialog, id); }, 5000);
}

// A real click on a control of a dialog or a message box, that window in
// front first.
void ClickIn(HWND dialog, int id)
{
    BringToFront(dialog);
    ClickControl(dialog, id);
}

// A field's text replaced as a user does it: a click into the field, End,
// Backspace over what it holds, and the new text typed.
void ReplaceText(HWND dialog, int id, const std::string& text)
{
    ClickIn(dialog, id);
    ASSERT_TRUE(FocusOn(dialog, id)) << "the click left the focus elsewhere, field " << id;
    // (Read as text: Wine answers 0 for the length of another process's
    // window text.)
    const size_t length = ControlText(dialog, id).size();
    PressKey(VK_END);
    for (size_t i = 0; i < length; ++i)
        PressKey(VK_BACK);
    ASSERT_TRUE(TypeText(text)) << "no keys for " << text;
    ASSERT_EQ(WaitForText(dialog, id, text, 5000), text);
}

// Keys typed into a time field after a click into it, and the text they
// make waited for.
void TypeIntoTime(HWND dialog, int id, const std::string& keys, const std::string& shown)
{
    ClickIn(dialog, id);
    ASSERT_TRUE(FocusOn(dialog, id)) << "the click left the focus elsewhere, field " << id;
    ASSERT_TRUE(TypeText(keys)) << "no keys for " << keys;
    ASSERT_EQ(WaitForText(dialog, id, shown, 5000), shown);
}

int ListCount(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCOUNT, 0, 0));
}

// Read as wide text: across processes the list's text comes back in the
// wide form whichever form was asked for.
std::string ListLine(HWND dialog, int id, int index)
{
    wchar_t text[512] = {};
    if (SendDlgItemMessageW(dialog, id, LB_GETTEXTLEN, index, 0) >= static_cast<LRESULT>(std::size(text)))
        return {};
    SendDlgItemMessageW(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    std::string line;
    for (const wchar_t* c = text; *c != 0; ++c)
        line.push_back(*c < 0x80 ? static_cast<char>(*c) : '?');
    return line;
}

std::vector<std::string> ListLines(HWND dialog, int id)
{
    std::vector<std::string> lines;
    for (int i = 0; i < ListCount(dialog, id); ++i)
        lines.push_back(ListLine(dialog, id, i));
    return lines;
}

int ListSelection(HWND dialog, int id)
{
    return static_cast<int>(SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0));
}

// The number after "name=" in a control answer; -1 when it is missing.
long long AnswerField(const std::string& answer, const std::string& name)
{
    const size_t at = answer.find(" " + name + "=");
    if (at == std::string::npos)
        return -1;
    return std::strtoll(answer.c_str() + at + name.size() + 2, nullptr, 0);
}

// The middle of line `index` of a list box, on the screen.
POINT ListLinePoint(HWND dialog, int id, int index)
{
    HWND list = GetDlgItem(dialog, id);
    const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const auto top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    POINT at{8, (index - top) * height + height / 2};
    ClientToScreen(list, &at);
    return at;
}

// A real click on line `index` of a list box (which also gives the list the
// keyboard focus).
void ClickListLine(HWND dialog, int id, int index)
{
    BringToFront(dialog);
    ClickAt(ListLinePoint(dialog, id, index));
}

// A visible top-level window owned by `owner` (a message box it raised),
// waited for.
HWND WaitForOwnedBox(HWND owner)
{
    struct ASearch {
        HWND owner;
        HWND found;
    } search{owner, nullptr};
    WaitUntil(
        [&] {
            EnumWindows(
                [](HWND w, LPARAM p) -> BOOL {
                    auto* s = reinterpret_cast<ASearch*>(p);
                    if (IsWindowVisible(w) && GetWindow(w, GW_OWNER) == s->owner) {
                        s->found = w;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            return search.found != nullptr;
        },
        kConditionTimeoutMs);
    return search.found;
}

std::string WindowTitle(HWND window)
{
    char title[256] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

// The items of the lanes' context menu: the Edit submenu's by their index
// there (Copy, Cut, Erase, Insert, Paste, Move), or "HOST drive paths".
constexpr int kHostDrivePaths = -1;
constexpr int kNoMenuItem = -2;
// The context menu: Edit, a separator, Undo, Redo, a separator, Previous
// and Next IN/OUT Times, a separator, HOST drive paths, Keyboard shortcuts.
constexpr double kContextRows = 8.5;
constexpr double kEditRow = 0.5;
constexpr double kHostDrivePathsRow = 7.0;
constexpr double kEditSubmenuRows = 6;

struct ADialogsRun : AProgramOnSim {
    void Start()
    {
        ASSERT_NO_FATAL_FAILURE(AProgramOnSim::Start());
        ASSERT_EQ(WaitForText(window, IDC_PROJECT_NAME, "Demo Session", 10000), "Demo Session");
        // The start-up box stays on top for its while, over any dialog
        // opened meanwhile: clicks meant for the dialog would land on it.
        ASSERT_TRUE(WaitUntil([&] { return program.FindTopWindow("#32770", nullptr) == window; }, kConditionTimeoutMs))
            << "the start-up box stayed";
    }
    HWND Dialog(const char* title) { return program.WaitForWindow("#32770", title, kWindowTimeoutMs); }
    bool Gone(HWND dialog)
    {
        return WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kConditionTimeoutMs);
    }
    // A pick from the lanes' context menu, all with the mouse: a right click
    // on the lanes, then the item (through "Edit" for an edit).
    void PickFromContextMenu(int item)
    {
        // The window takes the click once no dialog of it is up any more.
        ASSERT_TRUE(
            WaitUntil([&] { return program.FindTopWindow("#32770", nullptr) == window && IsWindowEnabled(window); },
                kConditionTimeoutMs))
            << "a dialog is still up";
        HWND lanes = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
        ASSERT_NE(lanes, nullptr);
        RECT r = {};
        GetWindowRect(lanes, &r);
        // A quarter in, away from the play line at the middle. On a loaded
        // machine Wine now and then loses an injected click on its way to
        // the window: one that brought no menu within a few seconds is
        // given again, within the same bound as one wait.
        std::vector<HWND> menus;
        const auto menuUp = [&] { return (menus = MenusOf(program.ProcessId())).size() == 1; };
        bool up = false;
        for (DWORD waited = 0; !up && waited < kConditionTimeoutMs; waited += kClickRetryMs) {
            BringToFront(window);
            RightClickAt(POINT{r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 3});
            up = WaitUntil(menuUp, kClickRetryMs);
        }
        ASSERT_TRUE(up) << "no context menu";
        const HWND context = menus.front();
        if (item == kHostDrivePaths) {
            ClickMenuItem(context, kHostDrivePathsRow, kContextRows);
            return;
        }
        ClickMenuItem(context, kEditRow, kContextRows);
        ASSERT_TRUE(WaitUntil([&] { return (menus = MenusOf(program.ProcessId())).size() == 2; }, kConditionTimeoutMs))
            << "no Edit submenu";
        const HWND edit = menus[0] == context ? menus[1] : menus[0];
        ClickMenuItem(edit, item + 0.5, kEditSubmenuRows);
    }
    // Goto Timecode: the field cleared with Delete and the keys typed (so
    // the text starts from zero, not from what it showed), `shown` waited
    // for, then Locate.
    void GotoTyped(const std::string& keys, const std::string& shown)
    {
        PressKeys(window, {VK_SHIFT, 'G'});
        HWND timecode = Dialog("Goto Timecode");
        ASSERT_NE(timecode, nullptr);
        // The field in the display form of `shown` first (its separators
        // where they stand there): a change of form redisplays the field,
        // over anything typed before it.
        const auto sameForm = [&](const std::string& text) {
            if (text.size() != shown.size())
                return false;
            for (size_t i = 0; i < text.size(); ++i)
                if ((text[i] == ':' || text[i] == '.' || shown[i] == ':' || shown[i] == '.') && text[i] != shown[i])
                    return false;
            return true;
        };
        ASSERT_TRUE(WaitUntil([&] { return sameForm(ControlText(timecode, IDC_GOTO_TIME)); }, kConditionTimeoutMs))
            << ControlText(timecode, IDC_GOTO_TIME);
        ClickIn(timecode, IDC_GOTO_TIME);
        ASSERT_TRUE(FocusOn(timecode, IDC_GOTO_TIME));
        PressKey(VK_DELETE);
        ASSERT_TRUE(TypeText(keys));
        ASSERT_EQ(WaitForText(timecode, IDC_GOTO_TIME, shown, 5000), shown);
        ClickIn(timecode, IDOK);
        ASSERT_TRUE(Gone(timecode));
    }
    long long Transport(const char* field) { return AnswerField(sim.Control("transport"), field); }
    bool PositionIs(long long position)
    {
        return WaitUntil([&] { return Transport("position") == position; }, kConditionTimeoutMs);
    }
    std::string Regions(int track) { return sim.Control("project regions " + std::to_string(track)); }
    // The last request of that name in the simulator's log (all of it:
    // clear it before the step that makes the request).
    std::string LastRequest(const std::string& name)
    {
        const std::string log = sim.Control("log");
        const size_t at = log.rfind(" " + name + " ");
        if (at == std::string::npos)
            return {};
        return log.substr(at, log.find(" | ", at) - at);
    }
    // Every request of that name in the log, in order.
    std::vector<std::string> Requests(const std::string& name)
    {
        const std::string log = sim.Control("log");
        std::vector<std::string> found;
        for (size_t at = log.find(" " + name + " "); at != std::string::npos; at = log.find(" " + name + " ", at + 1))
            found.push_back(log.substr(at, log.find(" | ", at) - at));
        return found;
    }
    // Exit from the window menu (Alt, then its E&xit), answered Yes; the
    // program ends with 0.
    void Exit()
    {
        // On a loaded machine Wine now and then loses a key or a click on
        // its way, or a menu comes just after the wait for it ended (and the
        // next Alt closes it again). So each round looks at what is on the
        // screen and gives the step that it calls for: Alt while neither
        // the menu nor the box is up, X while the menu is, Yes while the
        // box is, until the box is answered; all within one bound.
        constexpr DWORD kExitBoundMs = 40000;
        const auto box = [&] { return program.FindTopWindow("#32770", "Tovex"); };
        const auto menuUp = [&] { return MenusOf(program.ProcessId()).size() == 1; };
        const DWORD start = GetTickCount();
        while (program.Running() && GetTickCount() - start < kExitBoundMs) {
            if (HWND shown = box()) {
                ClickIn(shown, IDYES);
                if (WaitUntil([&] { return box() == nullptr; }, kClickRetryMs))
                    break;  // answered: the program is on its way out
            } else if (menuUp()) {
                PressKey('X');
                WaitUntil([&] { return box() != nullptr; }, kClickRetryMs);
            } else {
                PressKeys(window, {VK_MENU});
                WaitUntil([&] { return box() != nullptr || menuUp(); }, kClickRetryMs);
            }
        }
        int code = 0;
        EXPECT_TRUE(program.WaitForExit(20000, code));
        EXPECT_EQ(code, 0);
    }
};

// A click on the dialog's Cancel button, or on its close box where it has
// none.
void ClickCancel(HWND dialog)
{
    if (GetDlgItem(dialog, IDCANCEL) != nullptr) {
        ClickIn(dialog, IDCANCEL);
        return;
    }
    RECT r = {};
    GetWindowRect(dialog, &r);
    const int frame = GetSystemMetrics(SM_CXFIXEDFRAME);
    BringToFront(dialog);
    ClickAt(POINT{r.right - frame - GetSystemMetrics(SM_CXSIZE) / 2,
                  r.top + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYSIZE) / 2});
}

// Goto opened, and opened again, until its list shows what `shows` looks
// for: the program reads the recorder's points a while after a Store. The
// last one opened (null when none opened).
HWND GotoShowing(ADialogsRun& run, const std::function<bool(HWND)>& shows)
{
    HWND gotoDialog = nullptr;
    WaitUntil(
        [&] {
            if (gotoDialog != nullptr) {
                ClickCancel(gotoDialog);
                if (!run.Gone(gotoDialog))
                    return false;
            }
            PressKeys(run.window, {'G'});
            gotoDialog = run.Dialog("Goto");
            return gotoDialog != nullptr && shows(gotoDialog);
        },
        kConditionTimeoutMs);
    return gotoDialog;
}

struct AOpening {
    const char* title;
    int menuItem;            // kNoMenuItem: the dialog has none
    std::vector<WORD> keys;  // empty: the dialog has no key
    std::vector<std::pair<int, std::string>> texts;
    std::vector<int> controls;
};

void ExpectTemplate(HWND dialog, const AOpening& o)
{
    for (const auto& [id, text] : o.texts)
        EXPECT_EQ(WaitForText(dialog, id, text, 5000), text) << o.title << " " << id;
    for (int id : o.controls)
        EXPECT_NE(GetDlgItem(dialog, id), nullptr) << o.title << " " << id;
}

void PressKeyList(HWND window, const std::vector<WORD>& keys)
{
    switch (keys.size()) {
    case 1: PressKeys(window, {keys[0]}); break;
    case 2: PressKeys(window, {keys[0], keys[1]}); break;
    default: FAIL() << "one or two keys";
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Each dialog opens from its item of the lanes' context menu and from its
// key with its template's texts and controls; a click on Cancel (or the
// close box where there is no Cancel) closes it, and so does Escape.
// Goto, Goto Timecode and AutoLocator Memory have keys only, Move has its
// menu item only.

TEST(Dialogs, EachOpensFromItsMenuItemAndItsKeyWithItsTemplate)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // The demo project's In (10 s) and Out (40 s) as the edit dialogs show
    // them.
    const std::vector<std::pair<int, std::string>> range = {
        {IDC_EDIT_IN, "00:00:10:00"}, {IDC_EDIT_OUT, "00:00:40:00"}, {IDC_EDIT_LENGTH, "00:00:30:00"}};
    auto edit = [&](const char* name, int item, std::vector<WORD> keys, bool count) {
        AOpening o{name, item, std::move(keys), range, {IDC_EDIT_PICTURE, IDC_EDIT_AUTOMATION, IDC_EDIT_PROGRESS, IDCANCEL}};
        if (std::string(name) == "Move") {
            o.texts.push_back({IDC_MOVE_OUT_TO_NOW, "Out > Now"});
            o.texts.push_back({IDC_MOVE_IN_TO_NOW, "In  > Now"});
        } else {
            o.texts.push_back({IDOK, name});
        }
        if (count)
            o.controls.insert(o.controls.end(), {IDC_EDIT_COUNT, IDC_EDIT_COUNT_SPIN});
        return o;
    };
    const std::vector<AOpening> openings = {
        edit("Copy", 0, {VK_CONTROL, 'C'}, false),
        edit("Cut", 1, {VK_CONTROL, 'X'}, false),
        edit("Erase", 2, {VK_SHIFT, VK_DELETE}, false),
        edit("Insert", 3, {VK_SHIFT, VK_INSERT}, true),
        edit("Paste", 4, {VK_CONTROL, 'V'}, true),
        edit("Move", 5, {}, false),
        {"Goto", kNoMenuItem, {'G'},
         {{IDOK, "Locate"}, {IDC_LOCATE_AND_PLAY, "Locate and Play"}, {IDC_DIALOG_PROMPT, "Select marker to locate to:"}},
         {IDC_MEMORY_LIST}},
        {"Goto Timecode", kNoMenuItem, {VK_SHIFT, 'G'},
         {{IDOK, "Locate"}, {IDC_GOTO_TIME, "00:00:00:00"}, {IDC_DIALOG_PROMPT, "Enter position to locate to:"}},
         {}},
        {"AutoLocator Memory", kNoMenuItem, {'M'},
         {{IDOK, "Store"}, {IDC_MEMORY_NEW, "&New"}, {IDC_MEMORY_EDIT, "&Edit"}},
         {IDC_MEMORY_LIST, IDC_MEMORY_NAME, IDC_MEMORY_TIME}},
        {"Host Drive Locations", kHostDrivePaths, {VK_CONTROL, 'H'}, {{IDOK, "OK"}},
         {IDC_HOST_ROOT_FIRST, IDC_HOST_ROOT_FIRST + 7}},
    };
    for (const AOpening& o : openings) {
        SCOPED_TRACE(o.title);
        if (o.menuItem != kNoMenuItem) {
            ASSERT_NO_FATAL_FAILURE(run.PickFromContextMenu(o.menuItem));
            HWND dialog = run.Dialog(o.title);
            ASSERT_NE(dialog, nullptr) << "not opened from its menu item";
            ExpectTemplate(dialog, o);
            ClickCancel(dialog);
            ASSERT_TRUE(run.Gone(dialog)) << "Cancel (or the close box) left it open";
        }
        if (o.keys.empty())
            continue;
        PressKeyList(run.window, o.keys);
        HWND dialog = run.Dialog(o.title);
        ASSERT_NE(dialog, nullptr) << "not opened by its key";
        ExpectTemplate(dialog, o);
        PressKeys(dialog, {VK_ESCAPE});
        ASSERT_TRUE(run.Gone(dialog)) << "Escape left it open";
    }
    // The demo's memories in number order, the one without a name too.
    PressKeys(run.window, {'G'});
    HWND gotoDialog = run.Dialog("Goto");
    ASSERT_NE(gotoDialog, nullptr);
    EXPECT_EQ(ListLines(gotoDialog, IDC_MEMORY_LIST),
              (std::vector<std::string>{"00\tIntro\t00:00:02:00", "01\tVerse 1\t00:00:08:00", "03\tChorus\t00:00:16:00",
                                        "07\tBridge\t00:00:24:00", "12\t\t00:00:30:00"}));
    ClickCancel(gotoDialog);
    ASSERT_TRUE(run.Gone(gotoDialog));
    run.Exit();
}

// ---------------------------------------------------------------------------
// The regions of a track, as the edits' checks see them.

namespace {

// A track's regions as (start, length), in start order.
using ASpans = std::vector<std::pair<uint32_t, uint32_t>>;

ASpans ParseSpans(const std::string& answer)
{
    ASpans spans;
    if (answer.rfind("ok", 0) != 0)
        return {{0xFFFFFFFFu, 0}};  // matches nothing a test expects
    for (size_t at = answer.find(' '); at != std::string::npos; at = answer.find(' ', at + 1)) {
        char* end = nullptr;
        const unsigned long start = std::strtoul(answer.c_str() + at + 1, &end, 10);
        if (*end == '+')
            spans.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(std::strtoul(end + 1, nullptr, 10)));
    }
    return spans;
}

ASpans Sorted(ASpans spans)
{
    std::sort(spans.begin(), spans.end());
    return spans;
}

// What lies outside [from, to); a region across an end is cut there.
ASpans Without(const ASpans& spans, uint32_t from, uint32_t to)
{
    ASpans kept;
    for (const auto& [start, length] : spans) {
        const uint32_t end = start + length;
        if (end <= from || start >= to) {
            kept.emplace_back(start, length);
            continue;
        }
        if (start < from)
            kept.emplace_back(start, from - start);
        if (end > to)
            kept.emplace_back(to, end - to);
    }
    return kept;
}

// What lies inside [from, to).
ASpans Within(const ASpans& spans, uint32_t from, uint32_t to)
{
    ASpans parts;
    for (const auto& [start, length] : spans) {
        const uint32_t a = std::max(start, from);
        const uint32_t b = std::min(start + length, to);
        if (a < b)
            parts.emplace_back(a, b - a);
    }
    return parts;
}

ASpans Shifted(ASpans spans, int64_t by)
{
    for (auto& span : spans)
        span.first = static_cast<uint32_t>(span.first + by);
    return spans;
}

ASpans Joined(ASpans a, const ASpans& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return Sorted(std::move(a));
}

// In..Out moved so that its start (or its end) lands at `to`: the place it
// came from is left empty, what was at the place it goes to is replaced.
ASpans MovedTo(const ASpans& before, uint32_t in, uint32_t out, uint32_t to)
{
    const ASpans rest = Without(Without(before, in, out), to, to + (out - in));
    return Joined(rest, Shifted(Within(before, in, out), int64_t(to) - in));
}

// The clipboard (taken from [clipStart, clipStart + clipLength)) put in at
// `at`, count times; what lay from `at` on comes after it.
ASpans Inserted(const ASpans& before, const ASpans& clip, uint32_t clipStart, uint32_t clipLength, uint32_t at,
                uint32_t count)
{
    ASpans after = Without(before, at, 0xFFFFFFFFu);
    const ASpans later = Shifted(Within(before, at, 0xFFFFFFFFu), int64_t(count) * clipLength);
    after.insert(after.end(), later.begin(), later.end());
    for (uint32_t n = 0; n < count; ++n) {
        const ASpans copy = Shifted(clip, int64_t(at) + int64_t(n) * clipLength - clipStart);
        after.insert(after.end(), copy.begin(), copy.end());
    }
    return Sorted(std::move(after));
}

// In..Out taken out and what lay after it moved up to close the gap.
ASpans CutOut(const ASpans& before, uint32_t in, uint32_t out)
{
    return Joined(Within(before, 0, in), Shifted(Within(before, out, 0xFFFFFFFFu), -int64_t(out - in)));
}

// The clipboard laid `count` times from `at` on over what lies there.
ASpans Pasted(const ASpans& before, const ASpans& clip, uint32_t clipStart, uint32_t clipLength, uint32_t at,
              uint32_t count)
{
    ASpans after = before;
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t from = at + n * clipLength;
        after = Joined(Without(after, from, from + clipLength), Shifted(clip, int64_t(from) - clipStart));
    }
    return after;
}

std::string Text(const ASpans& spans)
{
    std::string text;
    for (const auto& [start, length] : spans) {
        char span[32];
        std::snprintf(span, sizeof span, " %u+%u", unsigned(start), unsigned(length));
        text += span;
    }
    return text;
}

// Track 1's regions on the simulator.
ASpans TrackOneSpans(ADialogsRun& run)
{
    return ParseSpans(run.Regions(1));
}

// Runs the edit from the dialog's button with a real click, sees the
// buttons go off while it runs and waits for the dialog to close; the
// request the dialog made comes back.
std::string RunEdit(ADialogsRun& run, HWND dialog, int button, const std::vector<int>& disabled)
{
    EXPECT_EQ(run.sim.Control("log clear"), "ok");
    ClickIn(dialog, button);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::none_of(
                disabled.begin(), disabled.end(), [&](int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != 0; });
        },
        kConditionTimeoutMs))
        << "the buttons stayed on while the edit ran";
    EXPECT_TRUE(run.Gone(dialog));
    return run.LastRequest("EditStart");
}

// Track 1 selected for editing (F1, its edit-select button).
void SelectTrackOne(ADialogsRun& run)
{
    PressKeys(run.window, {VK_F1});
    ASSERT_TRUE(WaitUntil([&] { return run.Transport("selected") == 1; }, kConditionTimeoutMs));
}

}  // namespace

// ---------------------------------------------------------------------------
// Cut, Paste and Erase run from their dialogs to the end, and the material
// of the selected track goes where the edit says; a running edit cannot be
// cancelled; a refused one shows its box and leaves the project as it was.

TEST(Dialogs, EditsRunToCompletionAndChangeTheRegions)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_EQ(run.sim.Control("duration edit 1500"), "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTrackOne(run));
    const ASpans before = TrackOneSpans(run);
    const ASpans clip = Within(before, kIn, kOut);
    ASSERT_FALSE(clip.empty()) << "nothing to cut on track 1";

    // Cut, opened by its key and started with Enter. While it runs its
    // buttons are off and neither Escape nor a click on Cancel ends it; the
    // bar moves.
    PressKeys(run.window, {VK_CONTROL, 'X'});
    HWND cut = run.Dialog("Cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    PressKeys(cut, {VK_RETURN});
    ASSERT_TRUE(WaitUntil(
        [&] { return !IsWindowEnabled(GetDlgItem(cut, IDOK)) && !IsWindowEnabled(GetDlgItem(cut, IDCANCEL)); },
        kConditionTimeoutMs))
        << "Enter did not start the cut";
    // The dialog is in front (Enter went to it). With its buttons off
    // nothing in it has the keyboard focus, which BringToFront would wait
    // for, so the click on Cancel goes without it.
    PressKey(VK_ESCAPE);
    ClickControl(cut, IDCANCEL);
    EXPECT_TRUE(WaitUntil(
        [&] { return SendDlgItemMessageA(cut, IDC_EDIT_PROGRESS, PBM_GETPOS, 0, 0) > 0; }, kConditionTimeoutMs))
        << "the progress bar never moved";
    EXPECT_TRUE(IsWindowVisible(cut)) << "a running edit was cancelled";
    ASSERT_TRUE(run.Gone(cut));
    std::string start = run.LastRequest("EditStart");
    EXPECT_NE(start.find("operation=1 in=480000 out=1920000"), std::string::npos) << start;
    EXPECT_NE(start.find("tracks=0x1 count=1"), std::string::npos) << start;
    const ASpans afterCut = CutOut(before, kIn, kOut);
    EXPECT_TRUE(WaitUntil([&] { return TrackOneSpans(run) == afterCut; }, kConditionTimeoutMs))
        << Text(TrackOneSpans(run)) << "\n   expected" << Text(afterCut);

    // Paste three times at Now, the count typed into its field.
    ASSERT_EQ(run.sim.Control("duration edit 1000"), "ok");
    const auto now = static_cast<uint32_t>(run.Transport("position"));
    PressKeys(run.window, {VK_CONTROL, 'V'});
    HWND paste = run.Dialog("Paste");
    ASSERT_NE(paste, nullptr);
    ASSERT_NO_FATAL_FAILURE(ReplaceText(paste, IDC_EDIT_COUNT, "3"));
    // "Selected" for the automation: the list opened with a click, one down
    // and Enter.
    ClickIn(paste, IDC_EDIT_AUTOMATION);
    ASSERT_TRUE(FocusOn(paste, IDC_EDIT_AUTOMATION));
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil(
        [&] { return SendDlgItemMessageA(paste, IDC_EDIT_AUTOMATION, CB_GETCURSEL, 0, 0) == 1; }, kConditionTimeoutMs));
    start = RunEdit(run, paste, IDOK, {IDOK, IDCANCEL});
    EXPECT_NE(start.find("operation=4 in=480000 out=1920000 position=" + std::to_string(now) +
                         " tracks=0x1 count=3 automation=1"),
              std::string::npos)
        << start;
    const ASpans afterPaste = Pasted(afterCut, clip, kIn, kOut - kIn, now, 3);
    EXPECT_TRUE(WaitUntil([&] { return TrackOneSpans(run) == afterPaste; }, kConditionTimeoutMs))
        << Text(TrackOneSpans(run)) << "\n   expected" << Text(afterPaste);

    // Refused: the failure box with the operation's title, then the dialog
    // closes, and the regions stay as they were.
    ASSERT_EQ(run.sim.Control("refuse edit 1"), "ok");
    PressKeys(run.window, {VK_SHIFT, VK_DELETE});
    HWND erase = run.Dialog("Erase");
    ASSERT_NE(erase, nullptr);
    EXPECT_EQ(SendDlgItemMessageA(erase, IDC_EDIT_AUTOMATION, CB_GETCURSEL, 0, 0), 1)
        << "the next dialog did not start with the automation chosen before";
    ClickIn(erase, IDOK);
    HWND box = WaitForOwnedBox(erase);
    ASSERT_NE(box, nullptr) << "no failure box";
    EXPECT_EQ(WindowTitle(box), "Edit:Erase");
    EXPECT_EQ(MessageBoxText(box), "Edit operation failed");
    ClickIn(box, IDOK);
    ASSERT_TRUE(run.Gone(erase));
    EXPECT_EQ(TrackOneSpans(run), afterPaste);

    // Erase from the menu, accepted: In..Out is left empty, nothing moves.
    ASSERT_EQ(run.sim.Control("refuse edit 0"), "ok");
    ASSERT_NO_FATAL_FAILURE(run.PickFromContextMenu(2));
    erase = run.Dialog("Erase");
    ASSERT_NE(erase, nullptr);
    start = RunEdit(run, erase, IDOK, {IDOK, IDCANCEL});
    EXPECT_NE(start.find("operation=2 in=480000 out=1920000"), std::string::npos) << start;
    const ASpans afterErase = Without(afterPaste, kIn, kOut);
    EXPECT_TRUE(WaitUntil([&] { return TrackOneSpans(run) == afterErase; }, kConditionTimeoutMs))
        << Text(TrackOneSpans(run)) << "\n   expected" << Text(afterErase);
    run.Exit();
}

// ---------------------------------------------------------------------------
// Move (both of its buttons), Copy and Insert run from their dialogs to the
// end, and the material of the selected track lands where the edit says.

TEST(Dialogs, MoveAndInsertRunFromTheirDialogsAndTheMaterialLandsWhereTheEditSays)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_EQ(run.sim.Control("duration edit 1000"), "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTrackOne(run));
    constexpr uint32_t in = kIn;
    constexpr uint32_t out = kOut;
    const auto spans = [&] { return TrackOneSpans(run); };
    const auto runEdit = [&](HWND dialog, int button, const std::vector<int>& disabled) {
        return RunEdit(run, dialog, button, disabled);
    };
    // From the lanes' context menu (Move has no key).
    const auto openMove = [&](const std::string& now) {
        EXPECT_NO_FATAL_FAILURE(run.PickFromContextMenu(5));
        HWND move = run.Dialog("Move");
        EXPECT_NE(move, nullptr);
        if (move != nullptr) {
            EXPECT_EQ(WaitForText(move, IDC_EDIT_NOW, now, 5000), now);
        }
        return move;
    };
    const std::vector<int> moveButtons = {IDC_MOVE_OUT_TO_NOW, IDC_MOVE_IN_TO_NOW, IDCANCEL};

    // "Out > Now" at 50 s: In..Out ends at Now, so it starts at 20 s.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("5000", "00:00:50:00"));
    ASSERT_TRUE(run.PositionIs(50 * kSecond));
    ASpans before = spans();
    ASSERT_FALSE(Within(before, in, out).empty()) << "nothing to move on track 1";
    HWND move = openMove("00:00:50:00");
    ASSERT_NE(move, nullptr);
    std::string start = runEdit(move, IDC_MOVE_OUT_TO_NOW, moveButtons);
    EXPECT_NE(start.find("operation=5 in=480000 out=1920000 position=2400000 tracks=0x1"), std::string::npos) << start;
    ASpans expected = MovedTo(before, in, out, 20 * kSecond);
    EXPECT_TRUE(WaitUntil([&] { return spans() == expected; }, kConditionTimeoutMs))
        << Text(spans()) << "\n   expected" << Text(expected);

    // "In  > Now" at 4 s: In..Out starts at Now.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("400", "00:00:04:00"));
    ASSERT_TRUE(run.PositionIs(4 * kSecond));
    before = spans();
    ASSERT_FALSE(Within(before, in, out).empty());
    move = openMove("00:00:04:00");
    ASSERT_NE(move, nullptr);
    start = runEdit(move, IDC_MOVE_IN_TO_NOW, moveButtons);
    EXPECT_NE(start.find("operation=6 in=480000 out=1920000 position=192000 tracks=0x1"), std::string::npos) << start;
    expected = MovedTo(before, in, out, 4 * kSecond);
    EXPECT_TRUE(WaitUntil([&] { return spans() == expected; }, kConditionTimeoutMs))
        << Text(spans()) << "\n   expected" << Text(expected);

    // Copy In..Out, then Insert it twice at 12 s, the count raised with the
    // up arrow.
    const ASpans clip = Within(spans(), in, out);
    PressKeys(run.window, {VK_CONTROL, 'C'});
    HWND copy = run.Dialog("Copy");
    ASSERT_NE(copy, nullptr);
    start = runEdit(copy, IDOK, {IDOK, IDCANCEL});
    EXPECT_NE(start.find("operation=0 in=480000 out=1920000"), std::string::npos) << start;
    EXPECT_EQ(spans(), expected) << "a copy changed the regions";

    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("1200", "00:00:12:00"));
    ASSERT_TRUE(run.PositionIs(12 * kSecond));
    before = spans();
    PressKeys(run.window, {VK_SHIFT, VK_INSERT});
    HWND insert = run.Dialog("Insert");
    ASSERT_NE(insert, nullptr);
    ASSERT_EQ(WaitForText(insert, IDC_EDIT_COUNT, "1", 5000), "1");
    RECT spin = {};
    GetWindowRect(GetDlgItem(insert, IDC_EDIT_COUNT_SPIN), &spin);
    BringToFront(insert);
    ClickAt(POINT{(spin.left + spin.right) / 2, spin.top + (spin.bottom - spin.top) / 4});
    ASSERT_EQ(WaitForText(insert, IDC_EDIT_COUNT, "2", 5000), "2") << "the up arrow did not count up";
    start = runEdit(insert, IDOK, {IDOK, IDCANCEL});
    EXPECT_NE(start.find("operation=3 in=480000 out=1920000 position=576000 tracks=0x1 count=2"), std::string::npos)
        << start;
    expected = Inserted(before, clip, in, out - in, 12 * kSecond, 2);
    EXPECT_TRUE(WaitUntil([&] { return spans() == expected; }, kConditionTimeoutMs))
        << Text(spans()) << "\n   expected" << Text(expected);
    run.Exit();
}

// ---------------------------------------------------------------------------
// Goto and Goto Timecode locate the recorder to the chosen or typed
// position: at 25 fps, at 29.97 drop-frame and in bars.

TEST(Dialogs, GotoAndGotoTimecodeLocateTheRecorder)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());

    // Typed calculator-style: 1, 0, 0, 0, 0 gives 00:01:00:00.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("10000", "00:01:00:00"));
    EXPECT_TRUE(run.PositionIs(60 * kSecond)) << run.Transport("position");
    // Shown again the next time.
    PressKeys(run.window, {VK_SHIFT, 'G'});
    HWND timecode = run.Dialog("Goto Timecode");
    ASSERT_NE(timecode, nullptr);
    EXPECT_EQ(WaitForText(timecode, IDC_GOTO_TIME, "00:01:00:00", 5000), "00:01:00:00");
    ClickIn(timecode, IDCANCEL);
    ASSERT_TRUE(run.Gone(timecode));

    // A memory clicked and Locate; another one double-clicked.
    PressKeys(run.window, {'G'});
    HWND gotoDialog = run.Dialog("Goto");
    ASSERT_NE(gotoDialog, nullptr);
    ClickListLine(gotoDialog, IDC_MEMORY_LIST, 2);  // 03 Chorus at 16 s
    ASSERT_TRUE(WaitUntil([&] { return ListSelection(gotoDialog, IDC_MEMORY_LIST) == 2; }, kConditionTimeoutMs));
    ClickIn(gotoDialog, IDOK);
    ASSERT_TRUE(run.Gone(gotoDialog));
    EXPECT_TRUE(run.PositionIs(16 * kSecond)) << run.Transport("position");
    PressKeys(run.window, {'G'});
    gotoDialog = run.Dialog("Goto");
    ASSERT_NE(gotoDialog, nullptr);
    BringToFront(gotoDialog);
    DoubleClickAt(ListLinePoint(gotoDialog, IDC_MEMORY_LIST, 1));  // 01 Verse 1 at 8 s
    ASSERT_TRUE(run.Gone(gotoDialog)) << "a double click did not locate";
    EXPECT_TRUE(run.PositionIs(8 * kSecond)) << run.Transport("position");

    // The keys of the list, pressed once a click has put the focus there.
    const struct {
        WORD key;
        long long position;
    } keys[] = {{'I', 10 * kSecond}, {'O', 40 * kSecond}, {VK_HOME, 0}};
    for (const auto& k : keys) {
        PressKeys(run.window, {'G'});
        gotoDialog = run.Dialog("Goto");
        ASSERT_NE(gotoDialog, nullptr);
        ClickListLine(gotoDialog, IDC_MEMORY_LIST, 0);
        ASSERT_TRUE(FocusOn(gotoDialog, IDC_MEMORY_LIST));
        PressKey(k.key);
        ASSERT_TRUE(run.Gone(gotoDialog)) << k.key;
        EXPECT_TRUE(run.PositionIs(k.position)) << k.key << " " << run.Transport("position");
    }
    // The dialog's keys stayed in it: I and O did not also reach the
    // window, where they set In and Out.
    EXPECT_EQ(ControlText(run.window, IDC_IN_TIME), "00:00:10:00");
    EXPECT_EQ(ControlText(run.window, IDC_OUT_TIME), "00:00:40:00");
    // Numeric-pad + twice: two cues on, the dialog stays, and the line
    // chosen before stays chosen.
    PressKeys(run.window, {'G'});
    gotoDialog = run.Dialog("Goto");
    ASSERT_NE(gotoDialog, nullptr);
    ClickListLine(gotoDialog, IDC_MEMORY_LIST, 3);  // 07 Bridge at 24 s
    ASSERT_TRUE(WaitUntil([&] { return ListSelection(gotoDialog, IDC_MEMORY_LIST) == 3; }, kConditionTimeoutMs));
    ASSERT_TRUE(FocusOn(gotoDialog, IDC_MEMORY_LIST));
    PressKey(VK_ADD);
    EXPECT_TRUE(run.PositionIs(2 * kSecond));
    PressKey(VK_ADD);
    EXPECT_TRUE(run.PositionIs(8 * kSecond));
    EXPECT_TRUE(IsWindowVisible(gotoDialog));
    EXPECT_EQ(ListSelection(gotoDialog, IDC_MEMORY_LIST), 3) << "+ moved the selection";
    // The recorder stores a memory from its own panel while the list is
    // open: the list shows it at once and the chosen line stays chosen;
    // cleared again, it goes.
    ASSERT_EQ(run.sim.Control("project memory 5 576000 Solo"), "ok");  // 12 s
    ASSERT_TRUE(WaitUntil([&] { return ListLine(gotoDialog, IDC_MEMORY_LIST, 3) == "05\tSolo\t00:00:12:00"; },
                          kConditionTimeoutMs))
        << ListLine(gotoDialog, IDC_MEMORY_LIST, 3);
    EXPECT_EQ(ListSelection(gotoDialog, IDC_MEMORY_LIST), 4) << "the refill lost the chosen line";
    ASSERT_EQ(run.sim.Control("project memory 5 0"), "ok");
    ASSERT_TRUE(WaitUntil([&] { return ListLine(gotoDialog, IDC_MEMORY_LIST, 3) == "07\tBridge\t00:00:24:00"; },
                          kConditionTimeoutMs))
        << ListLine(gotoDialog, IDC_MEMORY_LIST, 3);
    EXPECT_EQ(ListSelection(gotoDialog, IDC_MEMORY_LIST), 3);
    // Enter locates to the chosen line as Locate does.
    PressKey(VK_RETURN);
    ASSERT_TRUE(run.Gone(gotoDialog));
    EXPECT_TRUE(run.PositionIs(24 * kSecond)) << run.Transport("position");

    // 29.97 drop-frame: frame 2 starts at sample 3203.2, so the first sample
    // that shows 00:00:00:02 is 3204; the memory list shows the new rate.
    ASSERT_EQ(run.sim.Control("project framerate 4"), "ok");
    ASSERT_EQ(WaitForText(run.window, IDC_FORMAT, "24 Bit, 29.97D fps", 10000), "24 Bit, 29.97D fps");
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("2", "00:00:00:02"));
    EXPECT_TRUE(run.PositionIs(3204)) << run.Transport("position");
    PressKeys(run.window, {'G'});
    gotoDialog = run.Dialog("Goto");
    ASSERT_NE(gotoDialog, nullptr);
    EXPECT_EQ(ListLine(gotoDialog, IDC_MEMORY_LIST, 3), "07\tBridge\t00:00:23:29");
    ClickListLine(gotoDialog, IDC_MEMORY_LIST, 3);
    ASSERT_TRUE(WaitUntil([&] { return ListSelection(gotoDialog, IDC_MEMORY_LIST) == 3; }, kConditionTimeoutMs));
    ClickIn(gotoDialog, IDOK);
    ASSERT_TRUE(run.Gone(gotoDialog));
    EXPECT_TRUE(run.PositionIs(24 * kSecond));

    // Bars: bar 1 beat 3 of the demo's 4/4 at 120 is one second in.
    ASSERT_EQ(run.sim.Control("project framerate 2"), "ok");
    PressKeys(run.window, {VK_CONTROL, 'D'});
    ASSERT_TRUE(WaitUntil([&] { return (run.Transport("options") & 0x08) != 0; }, kConditionTimeoutMs));
    // The window has taken up the change (and told its dialogs) once its In
    // time shows bars; a dialog opened before could be refreshed under the
    // typing.
    ASSERT_TRUE(WaitUntil(
        [&] { return ControlText(run.window, IDC_IN_TIME).find('.') != std::string::npos; }, kConditionTimeoutMs))
        << ControlText(run.window, IDC_IN_TIME);
    // Delete gives bar 1 beat 1; "3" and "." then make beat 3.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("3.", "0001.03.01"));
    EXPECT_TRUE(run.PositionIs(kSecond)) << run.Transport("position");
    run.Exit();
}

// ---------------------------------------------------------------------------
// Memories made, renamed, re-timed and deleted in "AutoLocator Memory" with
// the keyboard reach the recorder on Store, and come back from it into the
// lists.

TEST(Dialogs, MemoriesEditedInTheAutoLocatorReachTheRecorder)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // Now at 50 s, for the new memory.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("5000", "00:00:50:00"));
    ASSERT_TRUE(run.PositionIs(50 * kSecond));
    ASSERT_EQ(run.sim.Control("log clear"), "ok");

    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Intro", 5000), "Intro");
    // Renamed on the recorder's panel while shown and not edited here: the
    // editor shows the new name, and the old one when it comes back.
    ASSERT_EQ(run.sim.Control("project memory 0 96000 Opening"), "ok");
    EXPECT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Opening", kConditionTimeoutMs), "Opening");
    ASSERT_EQ(run.sim.Control("project memory 0 96000 Intro"), "ok");
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Intro", kConditionTimeoutMs), "Intro");
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    // The list has the keys from the start: two down to 03 Chorus.
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_LIST)) << "the dialog opened without the focus in its list";
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Chorus", 5000), "Chorus");
    // Tab to the name (all of it selected, so typing replaces it), Tab to
    // the position, typed from zero there: renamed and moved to 20 s.
    PressKey(VK_TAB);
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_NAME));
    ASSERT_TRUE(TypeText("Refrain"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Refrain", 5000), "Refrain");
    PressKey(VK_TAB);
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_TIME));
    ASSERT_TRUE(TypeText("2000"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_TIME, "00:00:20:00", 5000), "00:00:20:00");
    // Back to the list and down to 07 Bridge: deleted with the Delete key,
    // the question answered with Enter.
    PressKey(VK_TAB, {VK_SHIFT});
    PressKey(VK_TAB, {VK_SHIFT});
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_LIST));
    PressKey(VK_DOWN);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Bridge", 5000), "Bridge");
    EXPECT_EQ(ListLine(locator, IDC_MEMORY_LIST, 2), "03\tRefrain\t00:00:20:00") << "committed when left";
    PressKey(VK_DELETE);
    HWND question = WaitForOwnedBox(locator);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(WindowTitle(question), "Delete Autolocator");
    EXPECT_EQ(MessageBoxText(question), "Are you sure you want to delete Autolocator ID 07?");
    PressKeys(question, {VK_RETURN});
    ASSERT_TRUE(WaitUntil([&] { return ListCount(locator, IDC_MEMORY_LIST) == 4; }, kConditionTimeoutMs));
    // N in the list: memory 02 at Now.
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_LIST)) << "the focus left the list with the question";
    PressKey('N');
    ASSERT_TRUE(WaitUntil([&] { return ListCount(locator, IDC_MEMORY_LIST) == 5; }, kConditionTimeoutMs));
    EXPECT_EQ(ListLine(locator, IDC_MEMORY_LIST, 2), "02\tMemory 02\t00:00:50:00");
    EXPECT_TRUE(run.Requests("SetLocatePoint").empty()) << "nothing is sent before Store";
    // Enter (in the name, where N put the focus) stores.
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_NAME));
    PressKey(VK_RETURN);
    ASSERT_TRUE(run.Gone(locator));

    const std::vector<std::string> stores = run.Requests("SetLocatePoint");
    ASSERT_EQ(stores.size(), 3u) << run.sim.Control("log 200");
    const struct {
        long long id, position;
        const char* name;
    } sent[] = {{258, 50 * kSecond, "name=\"Memory 02\""}, {259, 20 * kSecond, "name=\"Refrain\""}, {263, 0, "name=\"\""}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(AnswerField(stores[i], "id"), sent[i].id) << stores[i];
        EXPECT_EQ(AnswerField(stores[i], "position"), sent[i].position) << stores[i];
        EXPECT_NE(stores[i].find(sent[i].name), std::string::npos) << stores[i];
    }

    // The recorder reports the new list; Goto shows it.
    const std::vector<std::string> expected = {"00\tIntro\t00:00:02:00", "01\tVerse 1\t00:00:08:00",
                                               "02\tMemory 02\t00:00:50:00", "03\tRefrain\t00:00:20:00",
                                               "12\t\t00:00:30:00"};
    HWND gotoDialog = GotoShowing(run, [&](HWND d) { return ListLines(d, IDC_MEMORY_LIST) == expected; });
    ASSERT_NE(gotoDialog, nullptr);
    EXPECT_EQ(ListLines(gotoDialog, IDC_MEMORY_LIST), expected);
    ClickCancel(gotoDialog);
    ASSERT_TRUE(run.Gone(gotoDialog));
    run.Exit();
}

// ---------------------------------------------------------------------------
// Memories re-timed, renamed (with Edit and with its key), deleted and made
// in "AutoLocator Memory", all with real clicks and keys: after Store the
// recorder holds them as edited, and the lanes' marker row shows them there.

namespace {

constexpr int kSamplesPerPixel = 256;  // the default zoom
constexpr int kLanePicture = 3072;     // columns, the play position at the middle
constexpr COLORREF kMarkColour = RGB(0x78, 0xC8, 0xFF);

// The default zoom and no name column, whatever an earlier run left.
void DefaultLaneView()
{
    for (const char* name : {"Zoom", "TrackNames"}) {
        const DWORD value = name[0] == 'Z' ? 2 : 0;
        RegSetKeyValueA(HKEY_CURRENT_USER, "Software\\Brel\\Tovex Quill24", name, REG_DWORD, &value, sizeof value);
    }
}

// The marker row under the lanes, read from the screen: the memories' marks
// (a 7 x 7 point, ORed onto the row) and their labels "[NN] name" centred
// under them.
class AMarkerRow {
public:
    explicit AMarkerRow(HWND window)
    {
        lanes_ = FindWindowExA(window, nullptr, "ATrackLanes", nullptr);
        RECT first = {}, second = {};
        GetWindowRect(GetDlgItem(window, IDC_TRACK_NUMBER_FIRST), &first);
        GetWindowRect(GetDlgItem(window, IDC_TRACK_NUMBER_FIRST + 1), &second);
        if (lanes_ != nullptr)
            GetWindowRect(lanes_, &rect_);
        // All 24 lanes fit at 1024 x 768; the row starts a pixel below them.
        top_ = rect_.top + 24 * (second.top - first.top) + 1;
        AWindowDC screen(nullptr);
        font_.Reset(CreateFontA(-MulDiv(10, GetDeviceCaps(screen.Get(), LOGPIXELSY), 72), 0, 0, 0, FW_BOLD, 0, 0, 0, 0,
                                0, 0, 0, 0, "Arial Bold"));
    }
    bool Found() const { return lanes_ != nullptr && rect_.bottom > top_ + 20; }

    // The screen column of a sample with the transport standing at `now`.
    int Column(uint32_t sample, uint32_t now) const
    {
        const int width = rect_.right - rect_.left;
        return rect_.left + kLanePicture / 2 - (kLanePicture - width) / 2 +
               static_cast<int>((int64_t(sample) - int64_t(now)) / kSamplesPerPixel);
    }

    // Reads the row from the screen.
    void Capture()
    {
        width_ = rect_.right - rect_.left;
        height_ = rect_.bottom - top_;
        pixels_ = ScreenPixels(RECT{rect_.left, top_, rect_.right, rect_.bottom});
        if (pixels_.size() != static_cast<size_t>(width_) * height_)
            pixels_.assign(static_cast<size_t>(width_) * height_, CLR_INVALID);
    }

    // The column of a mark within `reach` of x, or -1.
    int MarkNear(int x, int reach) const
    {
        for (int d = 0; d <= reach; ++d)
            for (int c : {x - d, x + d})
                if (MarkAt(c))
                    return c;
        return -1;
    }

    // Whether the label under the mark at column c is `label`: its text
    // starts where that text, centred there, starts.
    bool LabelIs(int c, const std::string& label, std::string& seen) const
    {
        AWindowDC screen(nullptr);
        ASelectedObject font(screen.Get(), font_.Get());
        SIZE size = {};
        GetTextExtentPoint32A(screen.Get(), label.c_str(), static_cast<int>(label.size()), &size);
        const int expected = c - size.cx / 2;
        int left = -1;
        for (int x = c - 130; x <= c && left < 0; ++x)
            for (int y = top_ + 7; y < top_ + height_ - 1; ++y)
                if (At(x, y) == kMarkColour) {
                    left = x;
                    break;
                }
        seen = "label from x " + std::to_string(left) + ", \"" + label + "\" from " + std::to_string(expected);
        return left >= expected && left <= expected + 2;
    }

private:
    COLORREF At(int x, int y) const
    {
        const int i = x - rect_.left;
        const int j = y - top_;
        if (i < 0 || i >= width_ || j < 0 || j >= height_)
            return CLR_INVALID;
        return pixels_[static_cast<size_t>(j) * width_ + i];
    }
    // The point's rows 0, 1, 3 and 5 (7, 5, 3 and 1 pixels wide) over the
    // row's own background, taken beside it.
    bool MarkAt(int c) const
    {
        for (const auto& [row, half] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{3, 1}, std::pair{5, 0}}) {
            const int y = top_ + row;
            const COLORREF background = At(c - 5, y);
            const COLORREF lit = background | kMarkColour;
            if (background == CLR_INVALID || lit == background)
                return false;
            for (int x = c - half; x <= c + half; ++x)
                if (At(x, y) != lit)
                    return false;
            if (At(c - half - 1, y) != background || At(c + half + 1, y) != background)
                return false;
        }
        return true;
    }

    HWND lanes_ = nullptr;
    RECT rect_ = {};
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<COLORREF> pixels_;
    AFont font_;
};

// What one place of the marker row should show: the memory's label, or
// nothing (no mark within four columns).
struct AMarkerShown {
    uint32_t sample;
    const char* label;  // null: no mark
};

}  // namespace

TEST(Dialogs, MemoriesEditedInTheAutoLocatorShowOnTheRecorderAndOnTheLanes)
{
    DefaultLaneView();
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // The start-up box covers the middle of the lanes for a while.
    ASSERT_TRUE(
        WaitUntil([&] { return run.program.FindTopWindow("#32770", nullptr) == run.window; }, kConditionTimeoutMs));
    AMarkerRow row(run.window);
    ASSERT_TRUE(row.Found());

    // Locates to `now` (typed, in frames) and waits until the row shows
    // every place as expected.
    const auto expectRow = [&](const char* typed, const char* shown, uint32_t now,
                               const std::vector<AMarkerShown>& places) {
        SCOPED_TRACE(shown);
        ASSERT_NO_FATAL_FAILURE(run.GotoTyped(typed, shown));
        ASSERT_TRUE(run.PositionIs(now));
        std::string why;
        const bool shows = WaitUntil([&] {
            row.Capture();
            for (const AMarkerShown& place : places) {
                const int x = row.Column(place.sample, now);
                const int mark = row.MarkNear(x, place.label != nullptr ? 1 : 4);
                if (place.label == nullptr && mark >= 0) {
                    why = "a mark at x " + std::to_string(mark) + " for sample " + std::to_string(place.sample);
                    return false;
                }
                if (place.label != nullptr && mark < 0) {
                    why = "no mark near x " + std::to_string(x) + " for " + place.label;
                    return false;
                }
                if (place.label != nullptr && !row.LabelIs(mark, place.label, why))
                    return false;
            }
            return true;
        });
        EXPECT_TRUE(shows) << why;
    };
    const uint32_t at8s4 = 8 * kSecond + 19200, at8s8 = 8 * kSecond + 38400;
    const uint32_t at24s4 = 24 * kSecond + 19200, at24s8 = 24 * kSecond + 38400;
    const uint32_t at30s4 = 30 * kSecond + 19200;

    // The demo's memories where the recorder has them.
    ASSERT_NO_FATAL_FAILURE(expectRow("810", "00:00:08:10", at8s4, {{8 * kSecond, "[01] Verse 1"}, {at8s8, nullptr}}));
    ASSERT_NO_FATAL_FAILURE(expectRow("1700", "00:00:17:00", 17 * kSecond, {{16 * kSecond, "[03] Chorus"}}));
    ASSERT_NO_FATAL_FAILURE(
        expectRow("2410", "00:00:24:10", at24s4, {{24 * kSecond, "[07] Bridge"}, {at24s8, nullptr}}));
    ASSERT_NO_FATAL_FAILURE(expectRow("3010", "00:00:30:10", at30s4, {{30 * kSecond, "[12] "}}));

    // Now at 24.8 s for the new memory.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("2420", "00:00:24:20"));
    ASSERT_TRUE(run.PositionIs(at24s8));
    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Intro", 5000), "Intro");
    HWND name = GetDlgItem(locator, IDC_MEMORY_NAME);
    BringToFront(locator);

    // 01 Verse 1: re-timed to 8.8 s, typed into the position.
    ClickListLine(locator, IDC_MEMORY_LIST, 1);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Verse 1", 5000), "Verse 1");
    ClickControl(locator, IDC_MEMORY_TIME);
    ASSERT_TRUE(
        WaitUntil([&] { return FocusOf(locator) == GetDlgItem(locator, IDC_MEMORY_TIME); }, kConditionTimeoutMs));
    ASSERT_TRUE(TypeText("820"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_TIME, "00:00:08:20", 5000), "00:00:08:20");

    // 03 Chorus: "&Edit" puts the focus on the name with all of it
    // selected, so what is typed replaces it.
    ClickListLine(locator, IDC_MEMORY_LIST, 2);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Chorus", 5000), "Chorus");
    EXPECT_EQ(ListLine(locator, IDC_MEMORY_LIST, 1), "01\tVerse 1\t00:00:08:20") << "committed when left";
    ClickControl(locator, IDC_MEMORY_EDIT);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(locator) == name; }, kConditionTimeoutMs))
        << "Edit left the focus elsewhere";
    ASSERT_TRUE(TypeText("Last Chorus Again"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Last Chorus Again", 5000), "Last Chorus Again");

    // 12 (no name): E in the list does what Edit does.
    ClickListLine(locator, IDC_MEMORY_LIST, 4);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_TIME, "00:00:30:00", 5000), "00:00:30:00");
    ASSERT_TRUE(
        WaitUntil([&] { return FocusOf(locator) == GetDlgItem(locator, IDC_MEMORY_LIST); }, kConditionTimeoutMs));
    PressKey('E');
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(locator) == name; }, kConditionTimeoutMs))
        << "E left the focus in the list";
    ASSERT_TRUE(TypeText("Outro"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Outro", 5000), "Outro");

    // 07 Bridge: the Delete key in the list, answered OK.
    ClickListLine(locator, IDC_MEMORY_LIST, 3);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Bridge", 5000), "Bridge");
    ASSERT_TRUE(
        WaitUntil([&] { return FocusOf(locator) == GetDlgItem(locator, IDC_MEMORY_LIST); }, kConditionTimeoutMs));
    PressKey(VK_DELETE);
    HWND question = WaitForOwnedBox(locator);
    ASSERT_NE(question, nullptr);
    ClickIn(question, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return ListCount(locator, IDC_MEMORY_LIST) == 4; }, kConditionTimeoutMs));

    // "&New": memory 02 at Now, its name selected for typing.
    BringToFront(locator);
    ClickControl(locator, IDC_MEMORY_NEW);
    ASSERT_TRUE(WaitUntil([&] { return ListCount(locator, IDC_MEMORY_LIST) == 5; }, kConditionTimeoutMs));
    EXPECT_EQ(ListLine(locator, IDC_MEMORY_LIST, 2), "02\tMemory 02\t00:00:24:20");
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(locator) == name; }, kConditionTimeoutMs));
    ASSERT_TRUE(TypeText("Drop"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Drop", 5000), "Drop");
    ASSERT_EQ(run.sim.Control("project memories"),
              "ok 0:96000:\"Intro\" 1:384000:\"Verse 1\" 3:768000:\"Chorus\" 7:1152000:\"Bridge\" 12:1440000:\"\"")
        << "sent before Store";
    ClickControl(locator, IDOK);
    ASSERT_TRUE(run.Gone(locator));

    const std::string stored =
        "ok 0:96000:\"Intro\" 1:422400:\"Verse 1\" 2:1190400:\"Drop\" 3:768000:\"Last Chorus Again\" "
        "12:1440000:\"Outro\"";
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("project memories") == stored; }, kConditionTimeoutMs))
        << run.sim.Control("project memories");

    // On the lanes: moved, renamed twice, deleted and made; seen after a
    // locate far past the lanes' picture and back, which must leave the
    // lanes on the recorder's position.
    ASSERT_NO_FATAL_FAILURE(run.GotoTyped("50000", "00:05:00:00"));
    ASSERT_TRUE(run.PositionIs(300 * kSecond));
    EXPECT_NO_FATAL_FAILURE(expectRow("810", "00:00:08:10", at8s4, {{8 * kSecond, nullptr}, {at8s8, "[01] Verse 1"}}));
    EXPECT_NO_FATAL_FAILURE(expectRow("1700", "00:00:17:00", 17 * kSecond, {{16 * kSecond, "[03] Last Chorus Again"}}));
    EXPECT_NO_FATAL_FAILURE(
        expectRow("2410", "00:00:24:10", at24s4, {{24 * kSecond, nullptr}, {at24s8, "[02] Drop"}}));
    EXPECT_NO_FATAL_FAILURE(expectRow("3010", "00:00:30:10", at30s4, {{30 * kSecond, "[12] Outro"}}));
    run.Exit();
}

// ---------------------------------------------------------------------------
// A host-drive root changed in the dialog serves the recorder's next
// request; a root that names a device is refused and nothing is saved.

namespace {

const char* const kSettingsKey = "Software\\Brel\\Tovex Quill24";

std::string StoredRoot(int drive)
{
    char value[600] = {};
    DWORD size = sizeof value;
    const std::string name = "HostDrive " + std::to_string(drive);
    if (RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, name.c_str(), RRF_RT_REG_SZ, nullptr, value, &size) !=
        ERROR_SUCCESS)
        return {};
    return value;
}

// The roots this test changes go back to what they were.
struct ARestoredRoots {
    std::vector<std::pair<int, std::string>> saved;
    explicit ARestoredRoots(std::initializer_list<int> drives)
    {
        for (int d : drives)
            saved.push_back({d, StoredRoot(d)});
    }
    ~ARestoredRoots()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
            return;
        for (const auto& [d, value] : saved) {
            const std::string name = "HostDrive " + std::to_string(d);
            if (value.empty())
                RegDeleteValueA(key, name.c_str());
            else
                RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
        }
        RegCloseKey(key);
    }
};

std::string FreshFolder(const char* name)
{
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + name + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    for (const char* file : {"\\TAKE1.WAV", "\\TAKE2.WAV"}) {
        HANDLE h = CreateFileA((folder + file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
    }
    return folder;
}

std::string WaitForHostVerdict(ASimProcess& sim)
{
    std::string verdict;
    WaitUntil(
        [&] {
            verdict = sim.Control("host status");
            return verdict.rfind("ok running", 0) != 0;
        },
        kConditionTimeoutMs);
    return verdict;
}

}  // namespace

TEST(Dialogs, AHostRootChangedInTheDialogServesTheNextRequest)
{
    ARestoredRoots restore({1, 2, 3});
    const std::string folder = FreshFolder("q24-host-");
    const std::string other = FreshFolder("q24-other-");
    std::string stored = folder + "/";
    for (char& c : stored)
        if (c == '\\')
            c = '/';
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());

    PressKeys(run.window, {VK_CONTROL, 'H'});
    HWND dialog = run.Dialog("Host Drive Locations");
    ASSERT_NE(dialog, nullptr);
    const std::string oldRoot2 = ControlText(dialog, IDC_HOST_ROOT_FIRST + 2);
    const std::string oldRoot3 = ControlText(dialog, IDC_HOST_ROOT_FIRST + 3);
    // The folder typed into HOST #1's field, then Tab: stored at once, and
    // kept although the dialog is then cancelled.
    ASSERT_NO_FATAL_FAILURE(ReplaceText(dialog, IDC_HOST_ROOT_FIRST + 1, folder));
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return StoredRoot(1) == stored; }, kConditionTimeoutMs)) << StoredRoot(1);
    // Another folder typed into HOST #3 and Escape at once: the field had
    // not been applied, so it stays as it was.
    ASSERT_NO_FATAL_FAILURE(ReplaceText(dialog, IDC_HOST_ROOT_FIRST + 3, other));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(run.Gone(dialog));
    EXPECT_EQ(StoredRoot(3), restore.saved[2].second) << "Escape applied a field";

    ASSERT_EQ(run.sim.Control("host run list 1:/"), "ok");
    const std::string verdict = WaitForHostVerdict(run.sim);
    EXPECT_EQ(verdict.rfind("ok pass list", 0), 0u) << verdict;
    EXPECT_GE(std::atoi(verdict.c_str() + std::string("ok pass list ").size()), 2) << verdict;

    // A device name: refused with the reason (one box, although the click
    // on OK also took the focus from the field), nothing saved, the dialog
    // stays open until it is mended or cancelled.
    PressKeys(run.window, {VK_CONTROL, 'H'});
    dialog = run.Dialog("Host Drive Locations");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(dialog, IDC_HOST_ROOT_FIRST + 1), stored) << "shown as stored";
    EXPECT_EQ(ControlText(dialog, IDC_HOST_ROOT_FIRST + 3), oldRoot3) << "shown as it was";
    ASSERT_NO_FATAL_FAILURE(ReplaceText(dialog, IDC_HOST_ROOT_FIRST + 2, folder + "\\NUL"));
    ClickIn(dialog, IDOK);
    HWND box = WaitForOwnedBox(dialog);
    ASSERT_NE(box, nullptr) << "no refusal";
    EXPECT_EQ(WindowTitle(box), "Host Drive Locations");
    const std::string text = MessageBoxText(box);
    EXPECT_NE(text.find("\"NUL\" is the name of a device"), std::string::npos) << text;
    EXPECT_NE(text.find("Nothing was saved."), std::string::npos) << text;
    ClickIn(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kConditionTimeoutMs));
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(FocusOn(dialog, IDC_HOST_ROOT_FIRST + 2)) << "the refused field did not get the focus back";
    EXPECT_EQ(StoredRoot(2), restore.saved[1].second);
    // The close box cancels.
    ClickCancel(dialog);
    ASSERT_TRUE(run.Gone(dialog));
    // Drive 2 still serves from where it did.
    PressKeys(run.window, {VK_CONTROL, 'H'});
    dialog = run.Dialog("Host Drive Locations");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ControlText(dialog, IDC_HOST_ROOT_FIRST + 2), oldRoot2);
    PressKeys(dialog, {VK_ESCAPE});
    ASSERT_TRUE(run.Gone(dialog));
    run.Exit();
}

// ---------------------------------------------------------------------------
// What a user meets in each dialog, read from the screen and driven by real
// keys.

namespace {

// A label as the dialog manager has it drawn: left-aligned, broken at words,
// in the dialog's font (its template's "MS Sans Serif" at 8 points, made the
// way the dialog manager makes it) and the window-text colour. The pixels in
// that colour are compared, so the background the theme draws around the
// text does not count.
bool LabelInDialogFont(HWND label, std::string& why)
{
    char text[128] = {};
    GetWindowTextA(label, text, sizeof text);
    const RECT r = ScreenRectOf(label);
    const SIZE size = {r.right - r.left, r.bottom - r.top};
    const int pixels = MulDiv(8, GetDeviceCaps(AWindowDC(nullptr).Get(), LOGPIXELSY), 72);
    const AFont font(CreateFontA(-pixels, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                 PROOF_QUALITY, FF_DONTCARE, "MS Sans Serif"));
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    const APicture expected = Drawn(size, [&](HDC dc) {
        RECT all = {0, 0, size.cx, size.cy};
        FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
        const ASelectedObject face(dc, font.Get());
        SetTextColor(dc, ink);
        SetBkMode(dc, TRANSPARENT);
        DrawTextA(dc, text, -1, &all, DT_LEFT | DT_EXPANDTABS | DT_WORDBREAK);
    });
    const APicture shown = Grab(r);
    const int differences = ColourDifferences(shown, expected, ink);
    why = std::string("\"") + text + "\": " + std::to_string(differences) + " of " +
          std::to_string(expected.Count(ink)) + " text pixels differ from the dialog font";
    return shown.width > 0 && expected.Count(ink) > 0 && differences == 0;
}

// The label with that text in a dialog.
HWND LabelOf(HWND dialog, const char* text)
{
    return FindWindowExA(dialog, nullptr, "Static", text);
}

}  // namespace

// The time fields are given fonts of their own after the dialog manager has
// handed every control the dialog's font: the dialog's labels stay in that
// font (a field deleting the font it replaced left them in the wider system
// font, cut at their ends).
TEST(DialogLooks, EveryDialogDrawsItsLabelsInItsOwnFont)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    const struct {
        const char* title;
        std::vector<WORD> keys;  // empty: from the lanes' context menu (Move)
        const char* label;
    } dialogs[] = {
        {"Copy", {VK_CONTROL, 'C'}, "Automation Edit"},
        {"Cut", {VK_CONTROL, 'X'}, "Automation Edit"},
        {"Erase", {VK_SHIFT, VK_DELETE}, "Automation Edit"},
        {"Insert", {VK_SHIFT, VK_INSERT}, "No. of Inserts"},
        {"Paste", {VK_CONTROL, 'V'}, "Automation Edit"},
        {"Move", {}, "Automation Edit"},
        {"Goto Timecode", {VK_SHIFT, 'G'}, "Enter position to locate to:"},
        {"AutoLocator Memory", {'M'}, "Select memory to edit:"},
        {"Goto", {'G'}, "Select marker to locate to:"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        if (d.keys.empty())
            ASSERT_NO_FATAL_FAILURE(run.PickFromContextMenu(5));
        else
            PressKeyList(run.window, d.keys);
        HWND dialog = run.Dialog(d.title);
        ASSERT_NE(dialog, nullptr);
        HWND label = LabelOf(dialog, d.label);
        ASSERT_NE(label, nullptr) << d.label;
        std::string why;
        EXPECT_TRUE(WaitUntil([&] { return LabelInDialogFont(label, why); }, kConditionTimeoutMs)) << why;
        PressKeys(dialog, {VK_ESCAPE});
        ASSERT_TRUE(run.Gone(dialog));
    }
    run.Exit();
}

namespace {

// Tab pressed until the focus is on control `id`; false when a round of
// the dialog's tab stops did not bring it there.
bool TabTo(HWND dialog, int id)
{
    BringToFront(dialog);
    for (int i = 0; i < 16; ++i) {
        if (FocusOn(dialog, id))
            return true;
        PressKey(VK_TAB);
    }
    return FocusOn(dialog, id);
}

}  // namespace

// Enter in Move runs the button that has the focus, whichever it is.
TEST(DialogLooks, EnterInMoveRunsTheFocusedButton)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_EQ(run.sim.Control("duration edit 300"), "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTrackOne(run));
    const struct {
        int button;
        const char* operation;
    } cases[] = {{IDC_MOVE_OUT_TO_NOW, "operation=5 "}, {IDC_MOVE_IN_TO_NOW, "operation=6 "},
                 {IDC_MOVE_OUT_TO_NOW, "operation=5 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        ASSERT_NO_FATAL_FAILURE(run.PickFromContextMenu(5));
        HWND move = run.Dialog("Move");
        ASSERT_NE(move, nullptr);
        ASSERT_TRUE(TabTo(move, c.button));
        ASSERT_EQ(run.sim.Control("log clear"), "ok");
        PressKey(VK_RETURN);
        ASSERT_TRUE(run.Gone(move));
        const std::string start = run.LastRequest("EditStart");
        EXPECT_NE(start.find(c.operation), std::string::npos) << start;
    }
    run.Exit();
}

// The edit dialogs' times are displays: Tab goes round the dialog's buttons,
// count and list without landing on one, and none is drawn as selected.
TEST(DialogLooks, TabPassesTheReadOnlyTimesOfTheEditDialogs)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    const int times[] = {IDC_EDIT_IN, IDC_EDIT_LENGTH, IDC_EDIT_OUT, IDC_EDIT_NOW};
    PressKeys(run.window, {VK_CONTROL, 'V'});
    HWND paste = run.Dialog("Paste");
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(BringToFront(paste));
    std::vector<int> visited;
    HWND focus = FocusOf(paste);
    // Paste's tab stops: the button, Cancel, the list and the count; twice
    // round them.
    for (int i = 0; i < 8; ++i) {
        PressKey(VK_TAB);
        const HWND before = focus;
        ASSERT_TRUE(WaitUntil([&] { return (focus = FocusOf(paste)) != before; }, kConditionTimeoutMs))
            << "Tab left the focus where it was";
        visited.push_back(GetDlgCtrlID(focus));
    }
    for (int id : times)
        EXPECT_EQ(std::count(visited.begin(), visited.end(), id), 0) << "Tab landed on time field " << id;
    const COLORREF selected = GetSysColor(COLOR_HIGHLIGHT);
    for (int id : times)
        EXPECT_EQ(ShotOf(GetDlgItem(paste, id)).Count(selected), 0) << "time field " << id << " drawn as selected";
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(run.Gone(paste));
    run.Exit();
}

// Delete alone in the AutoLocator's position field is an edit: Store sends
// the memory at the position it shows.
TEST(DialogLooks, DeleteInTheAutoLocatorPositionIsStored)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    ClickListLine(locator, IDC_MEMORY_LIST, 2);  // 03 Chorus at 16 s
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Chorus", 5000), "Chorus");
    ClickIn(locator, IDC_MEMORY_TIME);
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_TIME));
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    PressKey(VK_DELETE);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_TIME, "00:00:00:00", 5000), "00:00:00:00");
    ClickIn(locator, IDOK);
    ASSERT_TRUE(run.Gone(locator));
    const std::vector<std::string> stores = run.Requests("SetLocatePoint");
    ASSERT_EQ(stores.size(), 1u) << run.sim.Control("log 200");
    EXPECT_EQ(AnswerField(stores[0], "id"), 259) << stores[0];
    EXPECT_EQ(AnswerField(stores[0], "position"), 0) << stores[0];
    EXPECT_NE(stores[0].find("name=\"Chorus\""), std::string::npos) << stores[0];
    run.Exit();
}

// An edit with no track selected says why before anything is sent, and the
// dialog stays for a selection made on the recorder meanwhile.
TEST(DialogLooks, AnEditWithoutATrackSaysWhyAndSendsNothing)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_EQ(run.Transport("selected"), 0);
    PressKeys(run.window, {VK_CONTROL, 'X'});
    HWND cut = run.Dialog("Cut");
    ASSERT_NE(cut, nullptr);
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    PressKeys(cut, {VK_RETURN});
    HWND box = WaitForOwnedBox(cut);
    ASSERT_NE(box, nullptr) << "no box";
    EXPECT_EQ(WindowTitle(box), "Edit:Cut");
    EXPECT_EQ(MessageBoxText(box), "Select at least one track");
    EXPECT_TRUE(run.Requests("EditStart").empty()) << "sent before the reason was told";
    ClickIn(box, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kConditionTimeoutMs));
    EXPECT_TRUE(IsWindowVisible(cut));
    EXPECT_TRUE(run.Requests("EditStart").empty());
    PressKeys(cut, {VK_ESCAPE});
    ASSERT_TRUE(run.Gone(cut));
    run.Exit();
}

// The edit's progress bar fills in black.
TEST(DialogLooks, TheEditProgressBarIsBlack)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    ASSERT_EQ(run.sim.Control("duration edit 4000"), "ok");
    ASSERT_NO_FATAL_FAILURE(SelectTrackOne(run));
    PressKeys(run.window, {VK_CONTROL, 'C'});
    HWND copy = run.Dialog("Copy");
    ASSERT_NE(copy, nullptr);
    PressKeys(copy, {VK_RETURN});
    HWND bar = GetDlgItem(copy, IDC_EDIT_PROGRESS);
    // The filled part: from the bar's left end inside its frame to where
    // its position has come, along the middle row.
    std::string seen;
    const auto filledBlack = [&] {
        const LRESULT percent = SendMessageA(bar, PBM_GETPOS, 0, 0);
        const APicture shown = ShotOf(bar);
        const int from = 3, to = from + (shown.width - 2 * from) * static_cast<int>(percent) / 100 - 2;
        if (percent < 20 || to <= from + 4)
            return false;
        int black = 0;
        for (int x = from; x < to; ++x)
            black += shown.At(x, shown.height / 2) == RGB(0, 0, 0) ? 1 : 0;
        char colour[16];
        std::snprintf(colour, sizeof colour, "%06lx", static_cast<unsigned long>(shown.At(from + 1, shown.height / 2)));
        seen = std::to_string(percent) + "%: " + std::to_string(black) + " of " + std::to_string(to - from) +
               " filled pixels black, the first 0x" + colour;
        return black == to - from;
    };
    EXPECT_TRUE(WaitUntil(filledBlack, kConditionTimeoutMs)) << seen;
    ASSERT_TRUE(run.Gone(copy));
    run.Exit();
}

// Goto Timecode's display sits wholly inside its field: every lit pixel of
// the time as the font draws it is on the screen, inside the field's edge.
TEST(DialogLooks, GotoTimecodeShowsTheWholeTimeInsideItsField)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    // The font the program carries, installed here for this process.
    const std::string fontFile = ProgramFolder() + "\\dotmatrix.ttf";
    ASSERT_GT(AddFontResourceExA(fontFile.c_str(), FR_PRIVATE, nullptr), 0) << fontFile;
    const AFont font = MakePointFont("DotMatrix", 21, FW_NORMAL);
    constexpr COLORREF kAmber = RGB(0xFA, 0xB9, 0x32);
    PressKeys(run.window, {VK_SHIFT, 'G'});
    HWND timecode = run.Dialog("Goto Timecode");
    ASSERT_NE(timecode, nullptr);
    // 8 lights every dot a digit has, the top row's among them.
    ASSERT_NO_FATAL_FAILURE(TypeIntoTime(timecode, IDC_GOTO_TIME, "88888888", "88:88:88:88"));
    HWND field = GetDlgItem(timecode, IDC_GOTO_TIME);
    RECT client = {};
    GetClientRect(field, &client);
    const APicture whole = Render({client.right * 2, client.bottom * 2}, font.Get(), "88:88:88:88", kAmber,
                                  client.right / 2, client.bottom / 2, false);
    const int lit = whole.Count(kAmber);
    ASSERT_GT(lit, 0);
    std::string seen;
    const auto inside = [&] {
        POINT origin = {0, 0};
        ClientToScreen(field, &origin);
        const APicture shown = Grab(RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom});
        int top = shown.height, bottom = -1, left = shown.width, right = -1;
        for (int y = 0; y < shown.height; ++y)
            for (int x = 0; x < shown.width; ++x)
                if (shown.At(x, y) == kAmber) {
                    top = std::min(top, y), bottom = std::max(bottom, y);
                    left = std::min(left, x), right = std::max(right, x);
                }
        seen = std::to_string(shown.Count(kAmber)) + " of " + std::to_string(lit) + " lit pixels shown, rows " +
               std::to_string(top) + ".." + std::to_string(bottom) + " and columns " + std::to_string(left) + ".." +
               std::to_string(right) + " of " + std::to_string(shown.width) + " x " + std::to_string(shown.height);
        // The field's sunken edge is 2 pixels wide.
        return shown.Count(kAmber) == lit && top >= 2 && left >= 2 && bottom < shown.height - 2 &&
               right < shown.width - 2;
    };
    EXPECT_TRUE(WaitUntil(inside, kConditionTimeoutMs)) << seen;
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(run.Gone(timecode));
    run.Exit();
}

// A refresh while AutoLocator is open (here from a change of the display
// form, which refills its list) keeps what was edited and not yet stored,
// and the typing goes on in the memory it began in.
TEST(DialogLooks, AnAutoLocatorRefreshKeepsTheEditsAndTheMemoryBeingTyped)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    // 01 Verse 1 re-timed to 8.8 s; left for 03 Chorus, whose name is half
    // typed over.
    ClickListLine(locator, IDC_MEMORY_LIST, 1);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Verse 1", 5000), "Verse 1");
    ASSERT_NO_FATAL_FAILURE(TypeIntoTime(locator, IDC_MEMORY_TIME, "820", "00:00:08:20"));
    ClickListLine(locator, IDC_MEMORY_LIST, 2);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Chorus", 5000), "Chorus");
    ASSERT_NO_FATAL_FAILURE(ReplaceText(locator, IDC_MEMORY_NAME, "Ref"));

    ASSERT_EQ(run.sim.Control("project framerate 4"), "ok");
    ASSERT_EQ(run.sim.Control("project announce"), "ok");
    EXPECT_TRUE(WaitUntil([&] { return ListLine(locator, IDC_MEMORY_LIST, 3) == "07\tBridge\t00:00:23:29"; },
                          kConditionTimeoutMs))
        << ListLine(locator, IDC_MEMORY_LIST, 3);
    EXPECT_EQ(ListSelection(locator, IDC_MEMORY_LIST), 2) << "the refresh moved the selection";
    EXPECT_EQ(ControlText(locator, IDC_MEMORY_NAME), "Ref") << "the refresh dropped what was typed";
    EXPECT_EQ(ListLine(locator, IDC_MEMORY_LIST, 1).substr(0, 11), "01\tVerse 1\t");
    ASSERT_TRUE(FocusOn(locator, IDC_MEMORY_NAME));
    ASSERT_TRUE(TypeText("rain"));
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Refrain", 5000), "Refrain");
    PressKey(VK_RETURN);
    ASSERT_TRUE(run.Gone(locator));
    const std::string stored =
        "ok 0:96000:\"Intro\" 1:422400:\"Verse 1\" 3:768000:\"Refrain\" 7:1152000:\"Bridge\" 12:1440000:\"\"";
    EXPECT_TRUE(WaitUntil([&] { return run.sim.Control("project memories") == stored; }, kConditionTimeoutMs))
        << run.sim.Control("project memories");
    run.Exit();
}

// A typed time past the last one the labels show is refused the same way in
// Goto Timecode and in AutoLocator: the same box says so and gives the
// range, nothing is sent, and the dialog stays for the time to be mended.
TEST(DialogLooks, ATimeOutOfRangeIsRefusedAlikeInGotoTimecodeAndAutoLocator)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    const std::string told = "99:99:99:99 is out of range.\n\nPositions run from 00:00:00:00 to 23:59:59:24.";
    const auto expectRefused = [&](HWND dialog, const char* title) {
        HWND box = WaitForOwnedBox(dialog);
        ASSERT_NE(box, nullptr) << "no box";
        EXPECT_EQ(WindowTitle(box), title);
        EXPECT_EQ(MessageBoxText(box), told);
        ClickIn(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kConditionTimeoutMs));
        EXPECT_TRUE(IsWindowVisible(dialog));
    };

    PressKeys(run.window, {VK_SHIFT, 'G'});
    HWND timecode = run.Dialog("Goto Timecode");
    ASSERT_NE(timecode, nullptr);
    ASSERT_NO_FATAL_FAILURE(TypeIntoTime(timecode, IDC_GOTO_TIME, "99999999", "99:99:99:99"));
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    PressKey(VK_RETURN);
    ASSERT_NO_FATAL_FAILURE(expectRefused(timecode, "Goto Timecode"));
    EXPECT_TRUE(run.Requests("RemoteFunction").empty()) << run.sim.Control("log 50");
    EXPECT_EQ(run.Transport("position"), 0);
    PressKeys(timecode, {VK_ESCAPE});
    ASSERT_TRUE(run.Gone(timecode));

    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    ClickListLine(locator, IDC_MEMORY_LIST, 2);  // 03 Chorus
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Chorus", 5000), "Chorus");
    ASSERT_NO_FATAL_FAILURE(TypeIntoTime(locator, IDC_MEMORY_TIME, "99999999", "99:99:99:99"));
    ASSERT_EQ(run.sim.Control("log clear"), "ok");
    ClickIn(locator, IDOK);
    ASSERT_NO_FATAL_FAILURE(expectRefused(locator, "AutoLocator Memory"));
    EXPECT_EQ(ListSelection(locator, IDC_MEMORY_LIST), 2);
    // Leaving the line for another is refused alike.
    ClickListLine(locator, IDC_MEMORY_LIST, 0);
    ASSERT_NO_FATAL_FAILURE(expectRefused(locator, "AutoLocator Memory"));
    EXPECT_EQ(ListSelection(locator, IDC_MEMORY_LIST), 2) << "the line being edited is left";
    EXPECT_EQ(ControlText(locator, IDC_MEMORY_NAME), "Chorus");
    EXPECT_TRUE(run.Requests("SetLocatePoint").empty());
    PressKeys(locator, {VK_ESCAPE});
    ASSERT_TRUE(run.Gone(locator));
    EXPECT_TRUE(run.Requests("SetLocatePoint").empty());
    run.Exit();
}

// A memory name of the full 31 characters is cut with "..." in the Goto
// and AutoLocator lists, and the position stays in its column, on the
// screen as in the line.
TEST(DialogLooks, ALongMemoryNameLeavesThePositionInItsColumn)
{
    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    const std::string name = "Verse one with the longest name";
    ASSERT_EQ(name.size(), 31u);
    PressKeys(run.window, {'M'});
    HWND locator = run.Dialog("AutoLocator Memory");
    ASSERT_NE(locator, nullptr);
    ClickListLine(locator, IDC_MEMORY_LIST, 1);
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Verse 1", 5000), "Verse 1");
    ASSERT_NO_FATAL_FAILURE(ReplaceText(locator, IDC_MEMORY_NAME, name));
    ClickListLine(locator, IDC_MEMORY_LIST, 0);  // commits the line
    ASSERT_EQ(WaitForText(locator, IDC_MEMORY_NAME, "Intro", 5000), "Intro");
    // "01", a tab, the name's start and "...", a tab, the position.
    const auto cut = [&](const std::string& line) {
        const size_t first = line.find('\t'), second = line.rfind('\t');
        if (first == std::string::npos || second == first || line.substr(0, first) != "01" ||
            line.substr(second + 1) != "00:00:08:00")
            return false;
        const std::string shown = line.substr(first + 1, second - first - 1);
        return shown.size() > 4 && shown.substr(shown.size() - 3) == "..." &&
               shown.size() - 3 < name.size() && name.rfind(shown.substr(0, shown.size() - 3), 0) == 0;
    };
    EXPECT_TRUE(cut(ListLine(locator, IDC_MEMORY_LIST, 1))) << ListLine(locator, IDC_MEMORY_LIST, 1);
    ClickIn(locator, IDOK);
    ASSERT_TRUE(run.Gone(locator));
    ASSERT_TRUE(WaitUntil([&] { return run.sim.Control("project memories").find(name) != std::string::npos; },
                          kConditionTimeoutMs))
        << "the whole name was not stored";

    // Goto opened again until its copy of the points has the new name.
    HWND gotoDialog = GotoShowing(
        run, [&](HWND d) { return ListLine(d, IDC_MEMORY_LIST, 1).find("Verse 1") == std::string::npos; });
    ASSERT_NE(gotoDialog, nullptr);
    EXPECT_TRUE(cut(ListLine(gotoDialog, IDC_MEMORY_LIST, 1))) << ListLine(gotoDialog, IDC_MEMORY_LIST, 1);
    // On the screen: line 1 (not selected, black on grey) shows the
    // position at the list's second tab stop, whole, as the dialog font
    // draws it.
    HWND list = GetDlgItem(gotoDialog, IDC_MEMORY_LIST);
    const int pixels = MulDiv(8, GetDeviceCaps(AWindowDC(nullptr).Get(), LOGPIXELSY), 72);
    const AFont font(CreateFontA(-pixels, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                 PROOF_QUALITY, FF_DONTCARE, "MS Sans Serif"));
    int unit = 0;
    Drawn({1, 1}, [&](HDC dc) {
        const ASelectedObject face(dc, font.Get());
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        SIZE size = {};
        GetTextExtentPoint32A(dc, alphabet, 52, &size);
        unit = (size.cx / 26 + 1) / 2;
    });
    const int stop = MulDiv(128, unit, 4);
    const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    const int row = (1 - static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0))) * height;
    RECT client = {};
    GetClientRect(list, &client);
    POINT origin = {stop - 4, row};
    ClientToScreen(list, &origin);
    const SIZE size = {client.right - (stop - 4), height};
    std::string seen;
    const auto positionShown = [&] {
        const APicture shown = Grab(RECT{origin.x, origin.y, origin.x + size.cx, origin.y + size.cy});
        int best = -1;
        for (int dx = 2; dx <= 6; ++dx) {
            const APicture expected = Drawn(size, [&](HDC dc) {
                RECT all = {0, 0, size.cx, size.cy};
                FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
                const ASelectedObject face(dc, font.Get());
                SetTextColor(dc, RGB(0, 0, 0));
                SetBkMode(dc, TRANSPARENT);
                TextOutA(dc, dx, 0, "00:00:08:00", 11);
            });
            const int differences = ColourDifferences(shown, expected, RGB(0, 0, 0));
            if (best < 0 || differences < best)
                best = differences;
        }
        seen = std::to_string(best) + " text pixels differ from 00:00:08:00 at the tab stop (x " +
               std::to_string(stop) + ")";
        return best == 0;
    };
    EXPECT_TRUE(WaitUntil(positionShown, kConditionTimeoutMs)) << seen;
    ClickCancel(gotoDialog);
    ASSERT_TRUE(run.Gone(gotoDialog));
    run.Exit();
}

// A root named in any script: typed into the dialog, stored as its
// characters, shown again as typed, and the recorder's write and read
// round-trip in it.

namespace {

std::wstring StoredWideRoot(int drive)
{
    wchar_t value[600] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    const std::wstring name = L"HostDrive " + std::to_wstring(drive);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Brel\\Tovex Quill24", name.c_str(), RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return {};
    return value;
}

// Another process's field read whole, in UTF-16.
std::wstring WideControlText(HWND dialog, int id)
{
    wchar_t text[600] = {};
    SendDlgItemMessageW(dialog, id, WM_GETTEXT, 599, reinterpret_cast<LPARAM>(text));
    return text;
}

}  // namespace

TEST(Dialogs, ARootNamedInAnyScriptIsTypedStoredAndServesAWriteAndRead)
{
    ARestoredRoots restore({4});
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // Chinese, Greek and accented letters.
    const std::wstring folder =
        std::wstring(temp) + L"q24-\u97F3\u4E50 \u03A9\u03BC\u03AD\u03B3\u03B1 Caf\u00E9-" + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::wstring stored = folder + L"/";
    std::replace(stored.begin(), stored.end(), L'\\', L'/');

    ADialogsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    PressKeys(run.window, {VK_CONTROL, 'H'});
    HWND dialog = run.Dialog("Host Drive Locations");
    ASSERT_NE(dialog, nullptr);
    const int field = IDC_HOST_ROOT_FIRST + 4;
    ClickIn(dialog, field);
    ASSERT_TRUE(FocusOn(dialog, field));
    const size_t length = WideControlText(dialog, field).size();
    PressKey(VK_END);
    for (size_t i = 0; i < length; ++i)
        PressKey(VK_BACK);
    TypeCharacters(folder);
    ASSERT_TRUE(WaitUntil([&] { return WideControlText(dialog, field) == folder; }, kConditionTimeoutMs))
        << "the field lost characters";
    PressKey(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return StoredWideRoot(4) == stored; }, kConditionTimeoutMs))
        << "stored other characters";
    ClickIn(dialog, IDOK);
    ASSERT_TRUE(run.Gone(dialog));

    // The recorder makes a folder there, writes a file into it, reads it
    // back and removes it.
    ASSERT_EQ(run.sim.Control("host run write 4:/TAKES 50000"), "ok");
    const std::string verdict = WaitForHostVerdict(run.sim);
    EXPECT_EQ(verdict.rfind("ok pass write", 0), 0u) << verdict;
    EXPECT_NE(GetFileAttributesW((folder + L"\\TAKES").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the recorder's folder is not in the root";

    PressKeys(run.window, {VK_CONTROL, 'H'});
    dialog = run.Dialog("Host Drive Locations");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(WideControlText(dialog, field) == stored) << "not shown as stored";
    PressKeys(dialog, {VK_ESCAPE});
    ASSERT_TRUE(run.Gone(dialog));
    run.Exit();
    RemoveDirectoryW((folder + L"\\TAKES").c_str());
    RemoveDirectoryW(folder.c_str());
}
