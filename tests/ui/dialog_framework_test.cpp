/*
 * Drives the dialog framework through real windows made from the test template, and checks its
 * centring arithmetic on plain rectangles. A test hands a factory to the open call; the factory
 * makes a controller for the new window, and that controller writes what it sees into a Record the
 * test reads afterwards. The Record is shared by plain pointer, so it must outlive the window.
 * Modeless tests send messages or pump the queue themselves, while the modal one relies on a click
 * posted during initialisation to end the dialog's own loop.
 */
#include "dialog_controller.h"
#include "view.h"
#include "dpi_scale.h"
#include "window_dpi.h"

#include "ui/test_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The controller's destructor still writes here, so a test must destroy its window before its
// Record leaves scope.
struct Record {
    std::vector<UINT> commands;
    int inits = 0;
    int destroyed = 0;
    // Starts true so that false proves OnInit ran and found no table.
    bool acceleratorsAtInit = true;
    int dpiChangedTo = 0;
    RECT okAtInit = {};
    HWND window = nullptr;
};

class ATestController : public ADialogController {
public:
    ATestController(HWND window, Record* record, bool modal, INT_PTR closeWith)
        : ADialogController(window, record, modal), record_(record), closeWith_(closeWith)
    {
    }
    ~ATestController() override { ++record_->destroyed; }

    // Logs the id first, then answers false for the edit control alone, which gives the tests both
    // a handled and an unhandled command. After Close only the parameter is read, so the answer
    // does not depend on the controller still existing.
    bool OnCommand(HWND, UINT id, UINT) override
    {
        record_->commands.push_back(id);
        if (id == IDC_TEST_BUTTON && IsModal())
            Close(closeWith_);
        return id != IDC_TEST_EDIT;
    }
    bool OnNotify(HWND, UINT, NMHDR*) override { return false; }
    INT_PTR OnMessage(HWND, UINT, WPARAM, LPARAM) override { return 0; }
    void OnDpiChanged(HWND, int dpi) override { record_->dpiChangedTo = dpi; }
    void OnInit(HWND window) override
    {
        ++record_->inits;
        record_->window = window;
        record_->acceleratorsAtInit = Accelerators() != nullptr;
        // Measured here rather than after opening, so a layout done later than OnInit would be
        // noticed.
        record_->okAtInit = ChildRectIn(window, GetDlgItem(window, IDOK));
        if (IsModal())
            PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0);
    }

private:
    Record* record_;
    INT_PTR closeWith_;
};

class ATestFactory : public AControllerFactory {
public:
    ATestFactory(Record* record, bool modal, INT_PTR closeWith = 0, bool refuse = false)
        : AControllerFactory(modal), record_(record), closeWith_(closeWith), refuse_(refuse)
    {
    }
    // The factory keeps no pointer to what it makes; the tests count destructor calls to see that
    // the controller goes with its window. A refusing factory returns null, which leaves a window
    // without a controller.
    ADialogController* Create(HWND window) override
    {
        return refuse_ ? nullptr : new ATestController(window, record_, IsModal(), closeWith_);
    }

private:
    Record* record_;
    INT_PTR closeWith_;
    bool refuse_;
};

// Empties the queue and returns, since PeekMessage does not wait. A message that PreTranslate
// takes is not dispatched as well, or one key would act twice.
void Pump()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ADialogController* controller = ADialogController::FromWindow(message.hwnd);
        if (controller != nullptr && controller->PreTranslate(message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

MSG KeyDown(HWND window, WPARAM key)
{
    MSG message{};
    message.hwnd = window;
    message.message = WM_KEYDOWN;
    message.wParam = key;
    // The low word is the repeat count, one, and the scan code starts at bit 16: scan code 0x1C
    // gives 0x001C0001.
    message.lParam = 1 | (MapVirtualKeyA(static_cast<UINT>(key), 0) << 16);
    return message;
}

HINSTANCE Module()
{
    return GetModuleHandleA(nullptr);
}

TEST(DialogFramework, ModelessWindowGetsItsControllerAndLosesItOnDestroy)
{
    Record record;
    ATestFactory factory(&record, false);
    HWND window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, factory);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(record.inits, 1);
    ADialogController* controller = ADialogController::FromWindow(window);
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->IsModal());

    EXPECT_EQ(SendMessageA(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, BN_CLICKED), 0), 0)
        << "a dialog procedure's answer is not the window's result";
    // Checked before the direct calls below, which add two more commands to the record.
    ASSERT_EQ(record.commands.size(), 1u);
    EXPECT_EQ(record.commands[0], static_cast<UINT>(IDC_TEST_BUTTON));
    // Calling the procedure directly shows its own answer, which SendMessage hides behind the
    // dialog's message result.
    EXPECT_EQ(SharedDialogProcedure(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, 0), 0), 1) << "handled";
    EXPECT_EQ(SharedDialogProcedure(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_EDIT, 0), 0), 0) << "not handled";
    EXPECT_EQ(SharedDialogProcedure(window, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);

    // Destroys the window and the controller before returning, so the pointer must not be used
    // after this.
    controller->Close(0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(record.destroyed, 1);
}

// RECT holds edges and APixelRect a corner with a size: left 10 and right 60 match x 10 and width
// 50.
bool SameRect(const RECT& r, const APixelRect& p)
{
    return r.left == p.x && r.top == p.y && r.right - r.left == p.width && r.bottom - r.top == p.height;
}

// Keeps the sign: a negative lfHeight means character height, hence the negated point sizes in the
// checks.
int FontHeight(HFONT font)
{
    LOGFONTA described = {};
    GetObjectA(font, sizeof described, &described);
    return described.lfHeight;
}

// The template's places at the window's scale before the controller sees
// them, the template's font on the dialog and its children, and the same
// again at a new scale when the window moves to a monitor of another.
TEST(DialogFramework, TheTemplateIsLaidOutAtTheWindowsScaleAndAgainWhenItChanges)
{
    Record record;
    ATestFactory factory(&record, false);
    HWND window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, factory);
    ASSERT_NE(window, nullptr);
    const int dpi = WindowDpi(window);
    EXPECT_TRUE(SameRect(record.okAtInit, DialogUnitsToPixels(10, 50, 50, 14, dpi)))
        << record.okAtInit.left << "," << record.okAtInit.top << " " << record.okAtInit.right << "," << record.okAtInit.bottom;
    RECT client = {};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, DialogUnitsAcross(160, dpi));
    EXPECT_EQ(client.bottom, DialogUnitsDown(80, dpi));
    const HFONT font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontHeight(font), -PointsToPixels(8, dpi));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(window, IDC_TEST_EDIT), WM_GETFONT, 0, 0)), font);

    RECT suggested = {40, 30, 400, 300};
    // Both halves of wParam carry the new DPI and lParam points to the suggested rectangle.
    // Sending, not posting, keeps that local valid and has the change finished before the checks.
    SendMessageA(window, 0x02E0, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(record.dpiChangedTo, 192);
    EXPECT_TRUE(SameRect(ChildRectIn(window, GetDlgItem(window, IDOK)), DialogUnitsToPixels(10, 50, 50, 14, 192)));
    GetClientRect(window, &client);
    // The suggestion is 360 by 270, but the size expected is the template's 160 by 80 units at the
    // new scale; only the corner is taken from the suggestion.
    EXPECT_EQ(client.right, DialogUnitsAcross(160, 192));
    EXPECT_EQ(client.bottom, DialogUnitsDown(80, 192));
    RECT placed = {};
    GetWindowRect(window, &placed);
    EXPECT_EQ(placed.left, 40) << "where the system suggested, inside the work area";
    EXPECT_EQ(placed.top, 30);
    const HFONT larger = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    EXPECT_EQ(FontHeight(larger), -PointsToPixels(8, 192));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(window, IDOK), WM_GETFONT, 0, 0)), larger);
    DestroyWindow(window);
}

TEST(DialogFramework, MessagesWithoutAControllerGetZeroAndDoNothing)
{
    Record record;
    ATestFactory refusing(&record, false, 0, true);
    HWND window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, refusing);
    ASSERT_NE(window, nullptr) << "the window exists, inert";
    EXPECT_EQ(ADialogController::FromWindow(window), nullptr);
    EXPECT_EQ(SharedDialogProcedure(window, WM_COMMAND, MAKEWPARAM(IDC_TEST_BUTTON, 0), 0), 0);
    EXPECT_EQ(SharedDialogProcedure(window, WM_GETDLGCODE, 0, 0), 0);
    EXPECT_TRUE(record.commands.empty());
    DestroyWindow(window);
}

TEST(DialogFramework, AnAcceleratorWinsOverDialogNavigation)
{
    HACCEL keys = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(IDA_TEST_KEYS));
    ASSERT_NE(keys, nullptr);

    Record withKeys;
    ATestFactory factory(&withKeys, false);
    HWND window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, factory, keys);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(withKeys.acceleratorsAtInit) << "the table is handed over after initialisation";
    MSG enter = KeyDown(window, VK_RETURN);
    EXPECT_TRUE(ADialogController::FromWindow(window)->PreTranslate(enter));
    // Delivers anything the key left queued, so the count of one also rules out a second, late
    // command.
    Pump();
    ASSERT_EQ(withKeys.commands.size(), 1u);
    EXPECT_EQ(withKeys.commands[0], static_cast<UINT>(ID_TEST_ENTER_COMMAND));
    DestroyWindow(window);

    Record plain;
    ATestFactory plainFactory(&plain, false);
    // Same template and key, but no table, so the accelerator is the only difference between the
    // halves.
    window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, plainFactory);
    ASSERT_NE(window, nullptr);
    enter = KeyDown(window, VK_RETURN);
    EXPECT_TRUE(ADialogController::FromWindow(window)->PreTranslate(enter)) << "navigation took the key";
    Pump();
    // The window asks for all keys, so Enter reaches it instead of pressing
    // the default button.
    EXPECT_TRUE(plain.commands.empty());
    DestroyWindow(window);
    DestroyAcceleratorTable(keys);
}

TEST(DialogFramework, OnlyKeyboardAndMouseMessagesArePreTranslated)
{
    Record record;
    ATestFactory factory(&record, false);
    HWND window = OpenModelessDialog(Module(), IDD_TEST_DIALOG, nullptr, factory);
    ASSERT_NE(window, nullptr);
    MSG timer{};
    timer.hwnd = window;
    timer.message = WM_TIMER;
    // The window has a live controller, so the refusal comes from the kind of message.
    EXPECT_FALSE(ADialogController::FromWindow(window)->PreTranslate(timer));
    DestroyWindow(window);
}

TEST(DialogFramework, ModalDialogEndsWithTheControllersCode)
{
    Record record;
    ATestFactory factory(&record, true, 7);
    // Returns only once the dialog has ended: OnInit posts the click, OnCommand closes with 7, and
    // 7 comes back here.
    EXPECT_EQ(OpenModalDialog(Module(), IDD_TEST_DIALOG, nullptr, factory), 7);
    EXPECT_EQ(record.inits, 1);
    EXPECT_EQ(record.destroyed, 1);
    // The modal call gives no handle back, so the one saved in OnInit is used.
    EXPECT_FALSE(IsWindow(record.window));
}

// The rectangles are edges, not sizes; expected is the dialog's top left corner.
struct CentreCase {
    RECT dialog, reference, work;
    POINT expected;
};

class Centring : public ::testing::TestWithParam<CentreCase> {};

TEST_P(Centring, PlacesTheDialogInsideTheWorkArea)
{
    const CentreCase& c = GetParam();
    const POINT at = CentredPosition(c.dialog, c.reference, c.work);
    EXPECT_EQ(at.x, c.expected.x);
    EXPECT_EQ(at.y, c.expected.y);
}

// Worked through: (1024 - 200) / 2 is 412. The left owner's centre 50 less 150 is -100, raised to
// 0. The right owner's centre 962 less 150 is 812, beyond the last fitting 1024 - 300 = 724. In
// the odd case the dialog is 101 by 52 wherever it stood, giving 400 - 50 = 350 and 300 - 26 =
// 274.
INSTANTIATE_TEST_SUITE_P(
    DialogFramework, Centring,
    ::testing::Values(
        // over the work area
        CentreCase{{0, 0, 200, 100}, {0, 0, 1024, 740}, {0, 0, 1024, 740}, {412, 320}},
        // over an owner near the left edge: pushed right
        CentreCase{{0, 0, 300, 100}, {0, 0, 100, 100}, {0, 0, 1024, 740}, {0, 0}},
        // over an owner near the bottom right: pushed back in
        CentreCase{{0, 0, 300, 200}, {900, 700, 1024, 740}, {0, 0, 1024, 740}, {724, 540}},
        // odd sizes use integer halves
        CentreCase{{10, 10, 111, 62}, {0, 0, 801, 601}, {0, 0, 801, 601}, {350, 274}}));

}  // namespace
