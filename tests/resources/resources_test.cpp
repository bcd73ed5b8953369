// The compiled resources, loaded the way the program loads them. The
// expected values are written out from the layout and key tables, not taken
// from resource_ids.h, so a wrong number there shows up here.
#include "resource_ids.h"
#include "win32_owners.h"
#include "resources/template_fields.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the resources linked into the running executable against tables written out here: dialog
// templates, bitmaps, accelerators, strings, icon, version block, manifest and font. Templates are
// first parsed by LoadDialogTemplate and compared item by item, then built as real windows so that
// the dialog manager has to resolve their bitmaps and classes. Pictures go through LoadPicture,
// which turns them into top-down 32-bit pixels that the tests sample at chosen points. The
// parameterised suites run each test once per layout or dialog. The font tests share a fixture
// that installs the font privately, and the key test reads its result from a global written by a
// window procedure.
HMODULE Module()
{
    // A null name means the executable of the process, so the resources have to be linked into the
    // test program itself. The call takes no reference, so nothing has to be freed.
    return GetModuleHandleA(nullptr);
}

// ---------------------------------------------------------------------------
// Dialog templates

constexpr std::uint16_t kStaticClass = 0x0082;
// Marks a place or size that the tables leave unchecked. No entry can therefore ask for a real
// value of -1.
constexpr int kAny = -1;

// Each kind stands for a static type together with its sunken edge or visibility, and CheckControl
// spells out the combination. The hidden picture is a kind of its own because its visibility is
// asserted as strictly as that of the shown ones.
enum class Kind { Frame, SunkenFrame, Picture, HiddenPicture, Text, SunkenCentredText };

// One expected control of a main window, in dialog units as the template stores them. The position
// is always compared, while width and height can each be left open on their own.
struct ControlCase
{
    int id;
    Kind kind;
    int x, y, cx, cy;  // cx, cy kAny where the table leaves the size open
    // Resource id of the picture, read for the two picture kinds alone; the other entries carry 0
    // as filler.
    int bitmap;        // for pictures
};

// The resource compiler stores the class of a CONTROL statement as the text
// it was given and that of LTEXT and CTEXT as the predefined number; the
// dialog manager takes either.
bool IsStatic(const DialogText& windowClass)
{
    // When the class is stored as a number, that number decides and the text is not looked at.
    if (windowClass.ordinal)
        return *windowClass.ordinal == kStaticClass;
    // Window class names ignore case, so "static" and "STATIC" name the same class.
    return _stricmp(windowClass.text.c_str(), "Static") == 0;
}

// Looks the control up by id and compares place, size and style. A fatal assertion in here returns
// from this helper but not from the calling test, so a loop over a table still goes on to report
// its other wrong controls.
void CheckControl(const DialogTemplate& t, const ControlCase& c)
{
    SCOPED_TRACE("control " + std::to_string(c.id));
    const DialogItem* item = t.Find(c.id);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(IsStatic(item->windowClass));
    EXPECT_EQ(item->x, c.x);
    EXPECT_EQ(item->y, c.y);
    if (c.cx != kAny) {
        EXPECT_EQ(item->cx, c.cx);
    }
    if (c.cy != kAny) {
        EXPECT_EQ(item->cy, c.cy);
    }
    // The low bits of a static's style hold one number, not separate flags, so they are cut out
    // and compared whole. Testing single bits would confuse types: SS_BLACKFRAME (7) contains the
    // bit of SS_CENTER (1).
    const std::uint32_t type = item->style & SS_TYPEMASK;
    const bool visible = (item->style & WS_VISIBLE) != 0;
    switch (c.kind) {
    case Kind::Frame:
    case Kind::SunkenFrame:
        EXPECT_EQ(type, static_cast<std::uint32_t>(SS_BLACKFRAME));
        // Compared in both directions: a plain frame with a sunken edge fails just as a sunken
        // frame without one does.
        EXPECT_EQ((item->style & SS_SUNKEN) != 0, c.kind == Kind::SunkenFrame);
        EXPECT_TRUE(visible);
        break;
    case Kind::Picture:
    case Kind::HiddenPicture:
        EXPECT_EQ(type, static_cast<std::uint32_t>(SS_BITMAP));
        // For a bitmap static the title holds the picture's resource id as a number. The fatal
        // check keeps the next line from reading an empty optional.
        ASSERT_TRUE(item->title.ordinal.has_value());
        EXPECT_EQ(*item->title.ordinal, c.bitmap);
        EXPECT_EQ(visible, c.kind == Kind::Picture);
        break;
    case Kind::Text:
        // Both left-aligned types pass; they differ in whether long text wraps.
        EXPECT_TRUE(type == SS_LEFT || type == SS_LEFTNOWORDWRAP) << type;
        EXPECT_TRUE(visible);
        break;
    case Kind::SunkenCentredText:
        EXPECT_EQ(type, static_cast<std::uint32_t>(SS_CENTER));
        EXPECT_NE(item->style & SS_SUNKEN, 0u);
        EXPECT_TRUE(visible);
        break;
    }
}

// Bitmaps a control shows before the program sets its state: LEDs start off.
constexpr int kYellowOff = 131, kGreenOff = 129, kRedOff = 130;

// Expected controls of dialog 102. The numbered track rows are left out because
// EveryTrackRowHasItsNumberAndThreeLeds works out their places from the row pitch.
const std::vector<ControlCase> kFullControls = {
    {1073, Kind::Frame, 0, 0, 682, 90, 0},
    {1074, Kind::Frame, 0, 89, 682, 30, 0},
    {1082, Kind::Frame, 230, 91, 165, 26, 0},
    {1084, Kind::SunkenCentredText, 12, 97, 65, 16, 0},
    {1085, Kind::SunkenCentredText, 89, 97, 65, 16, 0},
    {1079, Kind::Picture, 190, 94, kAny, kAny, kGreenOff},
    {1080, Kind::Picture, 190, 106, kAny, kAny, kGreenOff},
    {1081, Kind::Picture, 398, 93, kAny, kAny, kYellowOff},
    {1087, Kind::Picture, 158, 94, kAny, kAny, kYellowOff},
    {7015, Kind::Picture, 158, 106, kAny, kAny, kYellowOff},
    {1128, Kind::Text, 399, 107, kAny, kAny, 0},
    {1183, Kind::Picture, 425, 91, 37, 12, 167},
    {1086, Kind::SunkenFrame, 463, 91, 135, 27, 0},
    {1179, Kind::Frame, 601, 91, 25, 8, 0},
    {1178, Kind::Frame, 601, 100, 25, 8, 0},
    {1180, Kind::Frame, 631, 91, 42, 8, 0},
    {1083, Kind::Frame, 631, 100, 42, 8, 0},
    {1075, Kind::Frame, 72, 119, 609, 22, 0},
    {1076, Kind::Frame, 0, 119, 72, 333, 0},
    {1077, Kind::Frame, 72, 141, 609, 329, 0},
    {1078, Kind::Frame, 0, 451, 72, 19, 0},
    {1092, Kind::Picture, 30, 127, kAny, kAny, kGreenOff},
    {1088, Kind::HiddenPicture, 42, 125, 28, 14, 103},
    {1129, Kind::Frame, 0, 470, 682, 2, 0},
    {1130, Kind::Frame, 681, 0, 2, 472, 0},
};

// Expected controls of dialog 103. It shares most ids with the full table at other places, but
// 1086 is a plain frame here and a sunken one there, and 1131, 1132 and 1126 exist in this layout
// alone.
const std::vector<ControlCase> kCompactControls = {
    {1073, Kind::Frame, 0, 0, 532, 90, 0},
    {1074, Kind::Frame, 0, 89, 532, 65, 0},
    {1082, Kind::Frame, 240, 111, 163, 26, 0},
    {1084, Kind::SunkenCentredText, 21, 100, 65, 16, 0},
    {1085, Kind::SunkenCentredText, 21, 121, 65, 16, 0},
    {1079, Kind::Picture, 412, 102, kAny, kAny, kGreenOff},
    {1080, Kind::Picture, 412, 113, kAny, kAny, kGreenOff},
    {1081, Kind::Picture, 412, 124, kAny, kAny, kYellowOff},
    {1087, Kind::Picture, 482, 102, kAny, kAny, kYellowOff},
    {7015, Kind::Picture, 482, 113, kAny, kAny, kYellowOff},
    {1128, Kind::Text, 413, 136, kAny, kAny, 0},
    {1183, Kind::Picture, 100, 95, 37, 12, 167},
    {1086, Kind::Frame, 99, 110, 135, 27, 0},
    {1179, Kind::Frame, 411, 91, 28, 8, 0},
    {1178, Kind::Frame, 442, 91, 28, 8, 0},
    {1180, Kind::Frame, 481, 92, 42, 8, 0},
    {1083, Kind::Frame, 482, 125, 42, 10, 0},
    {1075, Kind::Frame, 72, 154, 460, 22, 0},
    {1076, Kind::Frame, 0, 154, 72, 200, 0},
    {1077, Kind::Frame, 72, 176, 460, 193, 0},
    {1078, Kind::Frame, 0, 353, 72, 16, 0},
    {1092, Kind::Picture, 30, 161, kAny, kAny, kGreenOff},
    {1088, Kind::HiddenPicture, 42, 159, 28, 14, 103},
    {1131, Kind::Picture, 1, 82, 7, 6, 126},
    {1132, Kind::Picture, 524, 82, 7, 6, 127},
    {1126, Kind::Picture, 5, 140, 11, 10, 164},
};

// Texts both layouts carry, exactly as shown before the program fills in
// anything.
const std::vector<std::pair<int, std::string>> kTexts = {
    {1084, "00:00:00:01"}, {1085, "00:00:00:02"}, {1119, "I:"},        {1120, "O:"},
    {1121, "Ext T/C"},     {1123, "Ext W/C"},     {1122, "BBC"},       {1125, "Cycle"},
    {1141, "Preroll"},     {1128, "Relative"},    {1124, "0h 00m"},    {1176, "Auto\nRec"},
    {1181, "Rx/Tx"},       {1093, "Project :"},   {1094, "Sample Rate :"},
};

// What distinguishes the two main windows. Row i sits at firstRowTop + rowPitch * i, so the last
// full row is at 143 + 13 * 23 = 442 and the last compact one at 178 + 15 * 11 = 343. The controls
// pointer refers to a table at namespace scope, which outlives the copies the test framework
// keeps.
struct Layout
{
    int templateId;
    int width, height;
    int rows;
    int firstRowTop, rowPitch;
    const std::vector<ControlCase>* controls;
    std::vector<int> absent;  // controls the other layout has and this one lacks
};

// Ids first + from up to but not including first + to: IdsFrom(1095, 12, 24) gives 1107 to 1118.
// The result is empty when from is not below to.
std::vector<int> IdsFrom(int first, int from, int to)
{
    std::vector<int> ids;
    for (int i = from; i < to; ++i)
        ids.push_back(first + i);
    return ids;
}

// Builds the parameters of the MainTemplate suite. Each layout also names the ids of the other one
// that must not turn up in it.
std::vector<Layout> Layouts()
{
    std::vector<int> compactAbsent = {1129, 1130};
    // Four id blocks describe a track row: number, red, green and yellow LED. The compact window
    // stops after row 12, so the upper half of each block must be absent, which makes 4 * 12 + 2 =
    // 50 ids in all.
    for (int first : {1095, 1049, 1025, 1001}) {
        std::vector<int> more = IdsFrom(first, 12, 24);
        compactAbsent.insert(compactAbsent.end(), more.begin(), more.end());
    }
    return {
        {102, 682, 472, 24, 143, 13, &kFullControls, {1131, 1132, 1126}},
        {103, 532, 369, 12, 178, 15, &kCompactControls, compactAbsent},
    };
}

// The test framework finds this overload through the namespace of its argument, and a failure then
// names the dialog instead of dumping the bytes of the struct.
void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << "dialog " << layout.templateId;
}

// Runs each of the tests below once for the full and once for the compact window.
class MainTemplate : public ::testing::TestWithParam<Layout> {};

TEST_P(MainTemplate, IsACaptionlessBorderlessPopupInMsSansSerif8)
{
    const Layout& layout = GetParam();
    auto t = LoadDialogTemplate(Module(), layout.templateId);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->cx, layout.width);
    EXPECT_EQ(t->cy, layout.height);
    EXPECT_NE(t->style & WS_POPUP, 0u);
    // The masked style must be zero, so not one bit of these may be set; WS_CAPTION itself
    // consists of two. Without WS_VISIBLE the dialog manager leaves a newly created window hidden.
    EXPECT_EQ(t->style & (WS_CAPTION | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE), 0u);
    EXPECT_EQ(t->title, "");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->typeface, "MS Sans Serif");
}

TEST_P(MainTemplate, ControlsSitWhereTheLayoutTableSays)
{
    const Layout& layout = GetParam();
    auto t = LoadDialogTemplate(Module(), layout.templateId);
    ASSERT_TRUE(t.has_value());
    for (const ControlCase& c : *layout.controls)
        CheckControl(*t, c);
    // These texts are the same in both layouts and are compared character for character, including
    // the line break in "Auto\nRec".
    for (const auto& [id, text] : kTexts) {
        const DialogItem* item = t->Find(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->title.text, text) << id;
    }
    // For these three ids mere presence is asked; place and style stay unchecked.
    for (int id : {1089, 1090, 1091})
        EXPECT_NE(t->Find(id), nullptr) << id;
    // Catches a control carried over from the other layout, which the position table alone would
    // not notice.
    for (int id : layout.absent)
        EXPECT_EQ(t->Find(id), nullptr) << id;
}

// Works out each row from the layout's top and pitch, so the expected places need no table of
// their own.
TEST_P(MainTemplate, EveryTrackRowHasItsNumberAndThreeLeds)
{
    const Layout& layout = GetParam();
    auto t = LoadDialogTemplate(Module(), layout.templateId);
    ASSERT_TRUE(t.has_value());
    for (int i = 0; i < layout.rows; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const int top = layout.firstRowTop + layout.rowPitch * i;
        // The row ids form blocks of 24: 1001 to 1024, 1025 to 1048, 1049 to 1072 and 1095 to
        // 1118. The first three adjoin, so a 25th row would run into the ids of the next block.
        const DialogItem* label = t->Find(1095 + i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, 10);
        EXPECT_EQ(label->y, top);
        EXPECT_EQ(label->title.text, std::to_string(i + 1));
        // The LEDs are expected with their "off" pictures and on the same line as the number.
        // Their size is left open.
        CheckControl(*t, {1049 + i, Kind::Picture, 30, top, kAny, kAny, kRedOff});
        CheckControl(*t, {1025 + i, Kind::Picture, 44, top, kAny, kAny, kGreenOff});
        CheckControl(*t, {1001 + i, Kind::Picture, 57, top, kAny, kAny, kYellowOff});
    }
}

// A click on a static reaches the window as a command only with SS_NOTIFY;
// without it the click goes to the window underneath, which is what the
// lanes and the meter bridge need (the window handles presses on them).
TEST_P(MainTemplate, ExactlyTheClickableControlsNotify)
{
    const Layout& layout = GetParam();
    auto t = LoadDialogTemplate(Module(), layout.templateId);
    ASSERT_TRUE(t.has_value());
    // The ids that must notify in both layouts. Those that a layout does not contain are harmless
    // here, because the loop below walks the template's items and not this set.
    std::set<int> clickable = {1079, 1081, 1087, 7015, 1092, 1128, 1131, 1132, 1126, 1183};
    // Control 1080 takes clicks in the full window; in the compact one it must let them through.
    if (layout.templateId == 102)
        clickable.insert(1080);
    for (int i = 0; i < layout.rows; ++i)
        clickable.insert({1001 + i, 1025 + i, 1049 + i});
    // Comparing the two truths covers both mistakes at once: a clickable control without the flag
    // and a passive one that has it.
    for (const DialogItem& item : t->items)
        EXPECT_EQ((item.style & SS_NOTIFY) != 0, clickable.count(item.id) == 1) << item.id;
}

// A lookup by id, such as GetDlgItem, yields a single control, so a second one with the same id
// could not be reached that way.
TEST_P(MainTemplate, ControlIdsAreUnique)
{
    auto t = LoadDialogTemplate(Module(), GetParam().templateId);
    ASSERT_TRUE(t.has_value());
    std::set<int> seen;
    // Statics without an id of their own share -1 and may repeat. Both spellings are let through,
    // as an id kept in 16 bits reads back as 0xFFFF.
    for (const DialogItem& item : t->items)
        if (item.id != -1 && item.id != 0xFFFF) {
            EXPECT_TRUE(seen.insert(item.id).second) << item.id;
        }
}

// The lambda puts the template id in the test's name, as in Dialog102. Such names must be unique
// within the suite and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Layouts, MainTemplate, ::testing::ValuesIn(Layouts()),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.templateId); });

// The startup box must name picture 122 in exactly one static and hold the text control 1127.
TEST(StartupTemplate, HoldsTheSplashAndTheVersionText)
{
    auto t = LoadDialogTemplate(Module(), 123);
    ASSERT_TRUE(t.has_value());
    EXPECT_NE(t->style & WS_POPUP, 0u);
    // WS_CAPTION is the sum of the border and dialog-frame bits. Comparing with the full mask
    // allows the box to have one of them, a plain border for instance, but not both.
    EXPECT_NE(t->style & WS_CAPTION, static_cast<std::uint32_t>(WS_CAPTION));
    EXPECT_EQ(t->typeface, "MS Sans Serif");
    int pictures = 0;
    for (const DialogItem& item : t->items)
        if ((item.style & SS_TYPEMASK) == SS_BITMAP && item.title.ordinal == 122)
            ++pictures;
    EXPECT_EQ(pictures, 1);
    const DialogItem* text = t->Find(1127);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(IsStatic(text->windowClass));
}

// Dialog procedure for windows that are built just to be inspected. TRUE for WM_INITDIALOG lets
// the dialog manager set the first focus, and FALSE for the rest leaves messages to its default
// handling.
INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// Owns a window until the end of the scope, so a failed assertion that leaves the test early still
// destroys it. A null handle from a failed creation is accepted. Keep it as a local and do not
// copy it, since each destructor destroys the handle it holds.
struct Window
{
    HWND hwnd;
    ~Window()
    {
        if (hwnd)
            DestroyWindow(hwnd);
    }
};

// Place of a child in the dialog's client area, in pixels rather than dialog units.
RECT ChildRect(HWND dialog, HWND child)
{
    RECT r;
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. The RECT is handed over as two points, its
    // upper left and lower right corner, hence the count of 2.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The dialog manager builds every template, finds every bitmap it names and
// leaves the main windows without a caption.
TEST(Dialogs, BuildWithEveryPictureLoaded)
{
    for (int id : {102, 103, 123}) {
        SCOPED_TRACE("dialog " + std::to_string(id));
        Window w{CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), nullptr, QuietDialog, 0)};
        ASSERT_NE(w.hwnd, nullptr) << GetLastError();
        const LONG style = GetWindowLongA(w.hwnd, GWL_STYLE);
        EXPECT_NE(style & WS_CAPTION, WS_CAPTION);
        int pictures = 0;
        // Walks the direct children as they exist after creation, including those without an id.
        for (HWND child = GetWindow(w.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) != SS_BITMAP)
                continue;
            ++pictures;
            // Asks the control for the bitmap it holds; 0 means that it has none, so the id named
            // in the template led to no picture.
            EXPECT_NE(SendMessageA(child, STM_GETIMAGE, IMAGE_BITMAP, 0), 0) << GetDlgCtrlID(child);
        }
        // Without this the test would also pass for a dialog in which the loop met no picture at
        // all.
        EXPECT_GT(pictures, 0);
    }
}

// Measures the built startup box in pixels. The template test cannot show how the picture lies
// against the text, because the text is placed in dialog units and the picture has a size in
// pixels.
TEST(Dialogs, StartupTextIsBelowTheSplashInsideTheBox)
{
    Window w{CreateDialogParamA(Module(), MAKEINTRESOURCEA(123), nullptr, QuietDialog, 0)};
    ASSERT_NE(w.hwnd, nullptr);
    HWND picture = nullptr;
    for (HWND child = GetWindow(w.hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP)
            picture = child;
    ASSERT_NE(picture, nullptr);
    HWND text = GetDlgItem(w.hwnd, 1127);
    ASSERT_NE(text, nullptr);
    RECT client, p = ChildRect(w.hwnd, picture), t = ChildRect(w.hwnd, text), overlap;
    GetClientRect(w.hwnd, &client);
    // These are the dimensions of bitmap 122 itself, so the static must have taken its picture's
    // size.
    EXPECT_EQ(p.right - p.left, 300);
    EXPECT_EQ(p.bottom - p.top, 150);
    EXPECT_FALSE(IntersectRect(&overlap, &p, &t));
    EXPECT_GE(t.top, p.bottom);
    EXPECT_LE(t.bottom, client.bottom);
    // The box's width comes from dialog units, which turn into pixels by the font's measures, so
    // an exact match cannot be asked. The picture may reach 2 pixels past the client area or stop
    // 8 short of it: a client width of 302 accepts right edges from 294 to 304.
    EXPECT_LE(p.right, client.right + 2) << "the splash should fill the box's width";
    EXPECT_GE(p.right, client.right - 8) << "the splash should fill the box's width";
}

// ---------------------------------------------------------------------------
// The dialogs' templates. Classes: the predefined ones by number, the
// others by name.

enum class Class { Button, Edit, Static, ListBox, ComboBox, TimecodeEdit, UpDown, Progress };

// The enumerators serve as indices into both arrays, so their order must stay the same in all
// three places, with the classes that have a predefined number first.
bool IsClass(const DialogText& windowClass, Class c)
{
    // ComboBox is the fifth entry although its number is 0x0085: 0x0084 belongs to the scroll bar,
    // which these tables do not use.
    static const std::uint16_t ordinals[] = {0x0080, 0x0081, 0x0082, 0x0083, 0x0085};
    static const char* names[] = {"Button", "Edit", "Static", "ListBox", "ComboBox",
                                  "TCEDIT", "msctls_updown32", "msctls_progress32"};
    const int index = static_cast<int>(c);
    // The bound is tested first, so a class known by name alone never reads past the five numbers;
    // it simply does not match a numeric class.
    if (windowClass.ordinal)
        return index < 5 && *windowClass.ordinal == ordinals[index];
    return _stricmp(windowClass.text.c_str(), names[index]) == 0;
}

// One expected control of a captioned dialog. An x of kAny leaves all four measures unchecked, so
// a row gives either the whole rectangle or none of it. Rows that leave out the last member
// describe a visible control.
struct DialogControl
{
    int id;
    Class windowClass;
    int x, y, cx, cy;  // kAny where the table leaves the place open
    const char* text;  // nullptr: not checked
    bool visible = true;
};

// Everything expected of one captioned dialog. A width of kAny leaves the height unchecked as
// well. Labels are looked for by their text because they have no id to find them by.
struct DialogCase
{
    int templateId;
    const char* caption;
    int width, height;  // kAny where the table leaves the size open
    std::vector<DialogControl> controls;
    std::vector<int> absent;
    std::vector<const char*> labels;  // static texts without an id of their own
};

// The eight controls the six edit dialogs have in common. nowShown changes the visibility of 1140
// alone: in the dialogs that do not show it the control must still exist, but hidden.
std::vector<DialogControl> EditDialogControls(bool nowShown)
{
    return {
        {2, Class::Button, 7, 156, 50, 15, "Cancel"},
        {1137, Class::TimecodeEdit, 7, 101, 50, 14, nullptr},
        {1138, Class::TimecodeEdit, 67, 101, 50, 14, nullptr},
        {1139, Class::TimecodeEdit, 127, 101, 50, 14, nullptr},
        {1140, Class::TimecodeEdit, 67, 129, 50, 14, nullptr, nowShown},
        {1163, Class::Static, 55, 13, 75, 72, nullptr},
        {1173, Class::ComboBox, 126, 129, 50, 50, nullptr},
        {1177, Class::Progress, 7, 147, 168, 7, nullptr},
    };
}

// Derives an edit dialog's expectations from its name and count label. Insert gets 8 common
// controls, its action button and the 2 count controls, 11 in all. Move gets 8 + 2 = 10 and must
// lack ids 1, 1167 and 1175.
DialogCase EditDialog(int id, const char* name, bool nowShown, const char* countLabel)
{
    DialogCase c{id, name, 185, 178, EditDialogControls(nowShown), {}, {"In", "In > Out", "Out", "Now", "Automation Edit"}};
    if (std::strcmp(name, "Move") == 0) {
        c.controls.push_back({112, Class::Button, 127, 156, 50, 15, "Out > Now"});
        // The two spaces after "In" belong to the expected caption, since texts are compared
        // exactly.
        c.controls.push_back({113, Class::Button, 67, 156, 50, 15, "In  > Now"});
        c.absent.push_back(1);
    } else {
        // The action button bears the dialog's own name and stands where Move has "Out > Now".
        c.controls.push_back({1, Class::Button, 127, 156, 50, 15, name});
        c.absent.insert(c.absent.end(), {112, 113});
    }
    // The count field, its spin control and its label come together or not at all; without a label
    // the first two must be absent.
    if (countLabel != nullptr) {
        c.controls.push_back({1167, Class::Edit, 7, 129, 50, 14, nullptr});
        c.controls.push_back({1175, Class::UpDown, kAny, kAny, kAny, kAny, nullptr});
        c.labels.push_back(countLabel);
    } else {
        c.absent.insert(c.absent.end(), {1167, 1175});
    }
    return c;
}

// The parameters of the DialogTemplates suite: six edit dialogs, two for locating, the memory
// editor and the host list, ten in all. EveryDialogTemplateBuilds lists the same ten ids, so a new
// dialog belongs in both places.
std::vector<DialogCase> DialogCases()
{
    std::vector<DialogCase> cases = {
        EditDialog(133, "Copy", false, nullptr),
        EditDialog(134, "Cut", false, nullptr),
        EditDialog(135, "Erase", false, nullptr),
        EditDialog(136, "Insert", true, "No. of Inserts"),
        EditDialog(137, "Paste", true, "No. of Pastes"),
        EditDialog(138, "Move", true, nullptr),
    };
    // The list box and its three column headings, copied into both the Goto and the AutoLocator
    // Memory case.
    const std::vector<DialogControl> heads = {
        {1143, Class::Static, kAny, kAny, kAny, kAny, "Mem"},
        {1144, Class::Static, kAny, kAny, kAny, kAny, "Name"},
        {1145, Class::Static, kAny, kAny, kAny, kAny, "Position"},
        {1147, Class::ListBox, kAny, kAny, kAny, kAny, nullptr},
    };
    DialogCase gotoDialog{145, "Goto", kAny, kAny, heads, {}, {}};
    gotoDialog.controls.insert(gotoDialog.controls.end(), {
        {1, Class::Button, kAny, kAny, kAny, kAny, "Locate"},
        {1151, Class::Button, kAny, kAny, kAny, kAny, "Locate and Play"},
        {2, Class::Button, kAny, kAny, kAny, kAny, "Cancel"},
        {1142, Class::Static, kAny, kAny, kAny, kAny, "Select marker to locate to:"},
        {1148, Class::Static, kAny, kAny, kAny, kAny, "Press i/o to locate to in/out point"},
        {1149, Class::Static, kAny, kAny, kAny, kAny, "Press Home/End to locate to project start/end"},
        {1150, Class::Static, kAny, kAny, kAny, kAny, "Press Numpad +/- to locate to next/previous cue"},
    });
    cases.push_back(gotoDialog);
    cases.push_back({144, "Goto Timecode", kAny, kAny, {
        {1154, Class::TimecodeEdit, kAny, kAny, kAny, kAny, nullptr},
        {1, Class::Button, kAny, kAny, kAny, kAny, "Locate"},
        {1151, Class::Button, kAny, kAny, kAny, kAny, "Locate and Play"},
        {2, Class::Button, kAny, kAny, kAny, kAny, "Cancel"},
        {1142, Class::Static, kAny, kAny, kAny, kAny, "Enter position to locate to:"},
    }, {}, {}});
    DialogCase locator{146, "AutoLocator Memory", kAny, kAny, heads, {}, {"Select memory to edit:", "Name", "Position"}};
    locator.controls.insert(locator.controls.end(), {
        {1159, Class::Edit, kAny, kAny, kAny, kAny, nullptr},
        {1158, Class::TimecodeEdit, kAny, kAny, kAny, kAny, nullptr},
        {1, Class::Button, kAny, kAny, kAny, kAny, "Store"},
        {2, Class::Button, kAny, kAny, kAny, kAny, "Cancel"},
        {1157, Class::Button, kAny, kAny, kAny, kAny, "&New"},
        {1160, Class::Button, kAny, kAny, kAny, kAny, "&Edit"},
    });
    cases.push_back(locator);
    // This dialog has an OK button and must not contain a control with id 2, the Cancel id.
    DialogCase hosts{156, "Host Drive Locations", kAny, kAny, {{1, Class::Button, kAny, kAny, kAny, kAny, "OK"}}, {2}, {}};
    static const char* hostLabels[] = {"HOST #0", "HOST #1", "HOST #2", "HOST #3",
                                       "HOST #4", "HOST #5", "HOST #6", "HOST #7"};
    // The fields run from 1182 to 1189. Id 1183 is also a picture in the main windows, which does
    // no harm because ids need to be unique within a single dialog.
    for (int i = 0; i < 8; ++i) {
        hosts.controls.push_back({1182 + i, Class::Edit, kAny, kAny, kAny, kAny, nullptr});
        hosts.labels.push_back(hostLabels[i]);
    }
    cases.push_back(hosts);
    return cases;
}

void PrintTo(const DialogCase& c, std::ostream* out)
{
    *out << "dialog " << c.templateId;
}

// Runs the three tests below once for each entry of DialogCases.
class DialogTemplates : public ::testing::TestWithParam<DialogCase> {};

TEST_P(DialogTemplates, AreModalCaptionedDialogsInMsSansSerif8)
{
    const DialogCase& c = GetParam();
    auto t = LoadDialogTemplate(Module(), c.templateId);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->title, c.caption);
    if (c.width != kAny) {
        EXPECT_EQ(t->cx, c.width);
        EXPECT_EQ(t->cy, c.height);
    }
    EXPECT_NE(t->style & DS_MODALFRAME, 0u);
    // Both bits of WS_CAPTION have to be present; testing for non-zero would accept a mere border.
    EXPECT_EQ(t->style & WS_CAPTION, static_cast<std::uint32_t>(WS_CAPTION));
    EXPECT_NE(t->style & WS_SYSMENU, 0u) << "the close box cancels";
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->typeface, "MS Sans Serif");
}

TEST_P(DialogTemplates, ControlsAndTextsAreThoseOfTheTable)
{
    const DialogCase& c = GetParam();
    auto t = LoadDialogTemplate(Module(), c.templateId);
    ASSERT_TRUE(t.has_value());
    for (const DialogControl& control : c.controls) {
        SCOPED_TRACE("control " + std::to_string(control.id));
        const DialogItem* item = t->Find(control.id);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(IsClass(item->windowClass, control.windowClass)) << item->windowClass.text;
        // x stands for the whole rectangle: when it is open, y, cx and cy are skipped too.
        if (control.x != kAny) {
            EXPECT_EQ(item->x, control.x);
            EXPECT_EQ(item->y, control.y);
            EXPECT_EQ(item->cx, control.cx);
            EXPECT_EQ(item->cy, control.cy);
        }
        if (control.text != nullptr) {
            EXPECT_EQ(item->title.text, control.text);
        }
        // Also checked for hidden controls, so the Now field of Copy, Cut and Erase fails if it
        // becomes visible.
        EXPECT_EQ((item->style & WS_VISIBLE) != 0, control.visible);
    }
    for (int id : c.absent)
        EXPECT_EQ(t->Find(id), nullptr) << id;
    for (const char* label : c.labels) {
        // Restricted to statics, so that a button or group box with the same text cannot stand in
        // for the label.
        const bool found = std::any_of(t->items.begin(), t->items.end(), [&](const DialogItem& item) {
            return IsStatic(item.windowClass) && item.title.text == label;
        });
        EXPECT_TRUE(found) << label;
    }
}

TEST_P(DialogTemplates, DefaultButtonIsTheAction)
{
    const DialogCase& c = GetParam();
    auto t = LoadDialogTemplate(Module(), c.templateId);
    ASSERT_TRUE(t.has_value());
    for (const DialogItem& item : t->items) {
        if (!IsClass(item.windowClass, Class::Button))
            continue;
        // The low four bits of a button's style are a number. A group box (7) contains the bit of
        // BS_DEFPUSHBUTTON (1), so the field has to be compared as a whole.
        const bool isDefault = (item.style & 0xF) == BS_DEFPUSHBUTTON;
        // One default per dialog: Move's "Out > Now"; its "In  > Now" is
        // the default only while it has the focus.
        const bool action = item.id == 1 || item.id == 112;
        // Asked of every button in the dialog, so a second default button fails as well as an
        // action button that is not one.
        EXPECT_EQ(isDefault, action) << item.id;
    }
}

// The count's up-down control attaches itself to the control just before it
// and writes its number there without separators.
TEST(EditDialogTemplates, CountSpinFollowsItsBuddy)
{
    for (int id : {136, 137}) {
        auto t = LoadDialogTemplate(Module(), id);
        ASSERT_TRUE(t.has_value());
        auto spin = std::find_if(t->items.begin(), t->items.end(), [](const DialogItem& i) { return i.id == 1175; });
        ASSERT_NE(spin, t->items.end());
        // std::prev on the first element would be undefined, so the spin control must not open the
        // list.
        ASSERT_NE(spin, t->items.begin());
        // UDS_AUTOBUDDY picks the window before it in z-order, which for dialog controls is the
        // order of the template. Moving a control between the two would make the spin control
        // write its number somewhere else.
        EXPECT_EQ(std::prev(spin)->id, 1167);
        EXPECT_EQ(spin->style & (UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS),
                  static_cast<std::uint32_t>(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS));
        const DialogItem* count = t->Find(1167);
        EXPECT_NE(count->style & ES_RIGHT, 0u);
        EXPECT_NE(t->Find(1177)->style & PBS_SMOOTH, 0u);
    }
}

// Lines sorted by their label, keys handed to the dialog, tab stops.
TEST(MemoryListTemplates, SortAndPassKeysToTheDialog)
{
    for (int id : {145, 146}) {
        auto t = LoadDialogTemplate(Module(), id);
        ASSERT_TRUE(t.has_value());
        const DialogItem* list = t->Find(1147);
        ASSERT_NE(list, nullptr);
        // Masking with the wanted flags and comparing with them demands all four; a test for
        // non-zero would be content with one.
        const std::uint32_t wanted = LBS_SORT | LBS_USETABSTOPS | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY;
        EXPECT_EQ(list->style & wanted, wanted) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTemplates, ::testing::ValuesIn(DialogCases()),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.templateId); });

// Every dialog builds, with a stand-in for the timecode edit control's
// class (the view layer registers the real one).
TEST(Dialogs, EveryDialogTemplateBuilds)
{
    // Registers the window classes of the up-down and progress controls. The dialog manager gives
    // up on a dialog when the class of one of its controls is unknown.
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA standIn = {};
    standIn.lpfnWndProc = DefWindowProcA;
    standIn.hInstance = Module();
    standIn.lpszClassName = "TCEDIT";
    // Registration fails when the process already has a class of this name. The dialogs then use
    // that one, and the flag keeps this test from removing a class it did not add.
    const bool registered = RegisterClassA(&standIn) != 0;
    for (int id : {133, 134, 135, 136, 137, 138, 144, 145, 146, 156}) {
        Window w{CreateDialogParamA(Module(), MAKEINTRESOURCEA(id), nullptr, QuietDialog, 0)};
        EXPECT_NE(w.hwnd, nullptr) << id << " " << GetLastError();
    }
    // Comes after the loop because a class cannot be unregistered while a window of it exists;
    // each Window is destroyed at the end of its round.
    if (registered)
        UnregisterClassA("TCEDIT", Module());
}

// ---------------------------------------------------------------------------
// Bitmaps

struct Picture
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, top row first

    // The caller keeps x and y inside the picture, as nothing checks them here. In a picture 7
    // pixels wide, (3, 1) is element 1 * 7 + 3 = 10. The mask drops the fourth byte, which carries
    // no colour.
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

// Packs red into the high byte, as the pixels of a 32-bit DIB read. The Windows RGB macro puts red
// lowest, so its values cannot be compared with At().
std::uint32_t Rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}
int Red(std::uint32_t p) { return p >> 16 & 0xFF; }
int Green(std::uint32_t p) { return p >> 8 & 0xFF; }
int Blue(std::uint32_t p) { return p & 0xFF; }

// Loads a bitmap resource and copies it into memory in one fixed pixel format, whatever depth it
// is stored in. The result is empty when the resource cannot be loaded or not all of its rows
// could be copied.
std::optional<Picture> LoadPicture(int id)
{
    // Zero for both sizes keeps the picture's own dimensions. LR_CREATEDIBSECTION keeps its stored
    // colours, which a conversion to the screen's format might round.
    const ABitmap owned(static_cast<HBITMAP>(
        LoadImageA(Module(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    const HBITMAP bitmap = owned.Get();
    if (!bitmap)
        return std::nullopt;
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    Picture p;
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = p.width;
    // A negative height asks for the top row first. With a positive one the rows would arrive
    // bottom up and At() would read the picture upside down.
    bi.bmiHeader.biHeight = -p.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    const AWindowDC screen(nullptr);
    // The return value is the number of rows copied, so anything other than the full height counts
    // as a failure.
    const int rows = GetDIBits(screen.Get(), bitmap, 0, p.height, p.pixels.data(), &bi, DIB_RGB_COLORS);
    if (rows != p.height)
        return std::nullopt;
    return p;
}

struct BitmapCase
{
    int id, width, height;
};

const BitmapCase kBitmaps[] = {
    {103, 42, 16},   {107, 13, 13},   {109, 13, 13},   {112, 7, 18},    {113, 7, 18},
    {114, 7, 7},     {116, 1027, 145}, {117, 13, 13},  {122, 300, 150}, {126, 9, 9},
    {127, 9, 9},     {129, 13, 13},   {130, 13, 13},   {131, 13, 13},   {155, 111, 115},
    {156, 111, 115}, {157, 111, 115}, {158, 111, 115}, {159, 111, 115}, {160, 111, 115},
    {164, 16, 16},   {165, 16, 16},   {166, 54, 18},   {167, 54, 18},
};

// Stops at the first bitmap that does not load, since there is nothing to measure, but goes on
// after a wrong size.
TEST(Bitmaps, EveryBitmapLoadsAtItsSize)
{
    for (const BitmapCase& c : kBitmaps) {
        auto p = LoadPicture(c.id);
        ASSERT_TRUE(p.has_value()) << c.id;
        EXPECT_EQ(p->width, c.width) << c.id;
        EXPECT_EQ(p->height, c.height) << c.id;
    }
}

// Meter rows from the top of a 110-pixel meter: five linear segments,
// rounded half away from zero.
int MeterRow(int db)
{
    struct Segment { int low, high, pixels; };
    // The segments adjoin and rise in level. Their heights add up to 6 + 10 + 60 + 11 + 18 = 105,
    // so a full-scale signal ends at row 110 - 105 = 5 and not at the very top.
    const Segment segments[] = {{-60, -50, 6}, {-50, -40, 10}, {-40, -10, 60}, {-10, -4, 11}, {-4, 0, 18}};
    double lit = 0;
    for (const Segment& s : segments) {
        // A level at or above the segment's upper end lights all of it. Levels above 0 collect all
        // five segments and stay at row 5.
        if (db >= s.high) {
            lit += s.pixels;
            continue;
        }
        // The segment holding the level adds its share, rounded by adding a half and cutting off.
        // For -45 that is 6 + int(5 / 10 * 10 + 0.5) = 11, hence row 99. Below -60 neither
        // condition ever holds, nothing is lit and the row is 110.
        if (db >= s.low) {
            lit += static_cast<int>(static_cast<double>(db - s.low) / (s.high - s.low) * s.pixels + 0.5);
            break;
        }
    }
    return 110 - static_cast<int>(lit);
}

// Pins the helper down before the next test relies on it. The pairs include levels beyond both
// ends and some that fall on a half pixel, such as -3, where 4.5 becomes 5 and the row 110 - 92 =
// 18.
TEST(MeterBridge, ScaleLawMatchesItsWorkedExamples)
{
    const std::pair<int, int> examples[] = {{-65, 110}, {-60, 110}, {-55, 107}, {-45, 99}, {-30, 74},
                                            {-20, 54},  {-7, 28},   {-3, 18},   {-2, 14},  {-1, 9},
                                            {0, 5},     {3, 5}};
    for (auto [db, row] : examples)
        EXPECT_EQ(MeterRow(db), row) << db;
}

// Left edge of the first meter of each group: inputs, tracks 1-12, tracks
// 13-24, groups, FX sends, FX returns, aux sends.
const int kGroupLefts[] = {27, 234, 441, 648, 786, 859, 936};
// Row of the bridge picture at which the meters begin. It is added to MeterRow's result, so the 0
// mark is expected at 21 + 5 = 26.
constexpr int kMeterTop = 21;

// Reads the scale ticks back from the picture and compares them with the rows computed for the
// marked levels, group by group.
TEST(MeterBridge, ScaleMarksSitOnTheRowsOfTheScaleLaw)
{
    auto p = LoadPicture(116);
    ASSERT_TRUE(p.has_value());
    const std::uint32_t background = p->At(0, 0);
    std::set<int> expected;
    for (int db : {0, -2, -4, -10, -15, -20, -25, -30, -35, -40, -50})
        expected.insert(kMeterTop + MeterRow(db));
    for (int left : kGroupLefts) {
        // The tick column just left of the group's first meter.
        std::set<int> marked;
        // The sweep takes in row 110 as well, so a stray tick at the foot of a meter is found too.
        for (int y = kMeterTop; y <= kMeterTop + 110; ++y)
            if (p->At(left - 4, y) != background)
                marked.insert(y);
        // Whole sets are compared, so a tick too many fails just as a tick that is not there.
        EXPECT_EQ(marked, expected) << "group at " << left;
    }
}

TEST(MeterBridge, TitlesStandAboveEveryGroupAndTheCornerKeepsTheBackground)
{
    auto p = LoadPicture(116);
    ASSERT_TRUE(p.has_value());
    const std::uint32_t background = p->At(0, 0);
    // The program fills what the picture does not cover with pixel (0, 0):
    // it must be the bridge's own background, not part of the menu box.
    EXPECT_EQ(background, p->At(p->width - 1, p->height - 1));
    EXPECT_EQ(background, p->At(p->width - 1, 0));
    // The three channels must stay under 100 on average, and the next check wants more blue than
    // red.
    EXPECT_LT(Red(background) + Green(background) + Blue(background), 3 * 100) << "dark navy";
    EXPECT_GT(Blue(background), Red(background));
    // Right ends of the groups, exclusive, matched by index with kGroupLefts; both arrays need the
    // same seven entries in the same order.
    const int rights[] = {213, 420, 627, 770, 844, 920, 994};
    for (int g = 0; g < 7; ++g) {
        int ink = 0;
        // Stops a row short of the meters, so that their edges do not count as title ink. Each
        // differing pixel adds 1.
        for (int y = 0; y < kMeterTop - 1; ++y)
            for (int x = kGroupLefts[g]; x < rights[g]; ++x)
                ink += p->At(x, y) != background;
        EXPECT_GT(ink, 40) << "title over the group at " << kGroupLefts[g];
    }
    int box = 0;
    // Looks at the 10 by 10 pixels inside the box; more than half of these 100 must differ from
    // the background.
    for (int y = 1; y < 11; ++y)
        for (int x = 1; x < 11; ++x)
            box += p->At(x, y) != background;
    EXPECT_GT(box, 50) << "menu box in the corner";
}

TEST(Bitmaps, LaneMarksAreOnBlackWithTheirLabelColourAtPixelThreeOne)
{
    // The lanes combine the marks by bitwise or: black is see-through.
    for (int id : {112, 113, 114}) {
        auto p = LoadPicture(id);
        ASSERT_TRUE(p.has_value()) << id;
        EXPECT_EQ(p->At(0, p->height - 1), 0u) << id;
        EXPECT_EQ(p->At(p->width - 1, p->height - 1), 0u) << id;
    }
    // Can be read without a check because the loop above has already ended the test if 112 or 114
    // did not load.
    EXPECT_EQ(LoadPicture(112)->At(3, 1), Rgb(255, 255, 255));
    const std::uint32_t memory = LoadPicture(114)->At(3, 1);
    EXPECT_GT(Blue(memory), 200);
    EXPECT_GT(Blue(memory), Red(memory) + 60) << "light blue";
}

// The picture holds two icons side by side on a key colour. The four corners must show exactly
// that colour, since a nearly green pixel would not count as transparent.
TEST(Bitmaps, ColumnIconsAreDrawnOnTheTransparentGreen)
{
    auto p = LoadPicture(103);
    ASSERT_TRUE(p.has_value());
    const std::uint32_t key = Rgb(0, 255, 0);
    EXPECT_EQ(p->At(0, 0), key);
    EXPECT_EQ(p->At(p->width - 1, 0), key);
    EXPECT_EQ(p->At(0, p->height - 1), key);
    EXPECT_EQ(p->At(p->width - 1, p->height - 1), key);
    // Counts the drawn pixels of each half separately, columns 0 to 20 and 21 to 41, so that one
    // icon cannot make up for an empty other half.
    int left = 0, right = 0;
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            if (p->At(x, y) != key)
                (x < p->width / 2 ? left : right)++;
    EXPECT_GT(left, 20) << "scissors";
    EXPECT_GT(right, 20) << "speaker";
}

// A lit picture with its dark counterpart, and the colour name that selects the hue rule in the
// test.
struct LedCase
{
    int on, off;
    const char* colour;
};

TEST(Bitmaps, LedsAreLitInTheirColourAndDarkWhenOff)
{
    const LedCase leds[] = {{107, 131, "yellow"}, {109, 129, "green"}, {117, 130, "red"}};
    for (const LedCase& led : leds) {
        SCOPED_TRACE(led.colour);
        auto on = LoadPicture(led.on);
        auto off = LoadPicture(led.off);
        ASSERT_TRUE(on && off);
        const std::uint32_t lit = on->At(8, 8), dark = off->At(8, 8);
        // Compares the sums of the three channels: the lit LED must be brighter by more than 150
        // in total, not in each channel.
        EXPECT_GT(Red(lit) + Green(lit) + Blue(lit), Red(dark) + Green(dark) + Blue(dark) + 150);
        // The hue rule applies to both states, so a dark LED still has to show its colour. It
        // works with ratios, which hold at low brightness too.
        for (std::uint32_t p : {lit, dark}) {
            const int r = Red(p), g = Green(p), b = Blue(p);
            if (std::strcmp(led.colour, "yellow") == 0)
                EXPECT_TRUE(r > 2 * b && g > 2 * b) << std::hex << p;
            else if (std::strcmp(led.colour, "green") == 0)
                EXPECT_TRUE(g > 2 * r && g > 2 * b) << std::hex << p;
            else
                EXPECT_TRUE(r > 2 * g && r > 2 * b) << std::hex << p;
        }
        // They sit on the window's grey.
        EXPECT_EQ(on->At(0, 0), Rgb(230, 230, 230));
        EXPECT_EQ(off->At(12, 12), Rgb(230, 230, 230));
    }
}

TEST(Bitmaps, EachEditOperationHasItsOwnDiagram)
{
    std::vector<Picture> diagrams;
    for (int id = 155; id <= 160; ++id) {
        auto p = LoadPicture(id);
        ASSERT_TRUE(p.has_value()) << id;
        diagrams.push_back(*p);
    }
    // Compares each pair once, which makes 15 comparisons for the six pictures, so a diagram
    // stored under two ids is found.
    for (std::size_t i = 0; i < diagrams.size(); ++i)
        for (std::size_t j = i + 1; j < diagrams.size(); ++j)
            EXPECT_NE(diagrams[i].pixels, diagrams[j].pixels) << 155 + i << " and " << 155 + j;
}

// ---------------------------------------------------------------------------
// Accelerators

struct KeyCase
{
    WORD key;
    BYTE modifiers;  // FSHIFT, FCONTROL, FALT
    WORD command;
};

// The expected accelerators: 40 single entries and 24 function keys. Command 7016 appears twice
// because two key combinations lead to it.
std::vector<KeyCase> KeyTable()
{
    std::vector<KeyCase> keys = {
        {VK_RETURN, 0, 7001},        {VK_NUMPAD0, 0, 7002},       {VK_MULTIPLY, 0, 7003},
        {VK_NUMPAD3, 0, 7004},       {VK_NUMPAD1, 0, 7005},       {VK_DECIMAL, 0, 7006},
        {VK_NUMPAD2, 0, 7007},       {VK_NUMPAD5, 0, 7008},       {VK_NUMPAD9, 0, 7009},
        {VK_NUMPAD7, 0, 7010},       {VK_NUMPAD6, 0, 7011},       {VK_NUMPAD4, 0, 7012},
        {'I', 0, 7013},              {'O', 0, 7014},              {'P', FCONTROL, 7015},
        {'Z', FCONTROL, 7016},       {VK_BACK, FALT, 7016},       {'Y', FCONTROL, 7017},
        {'G', 0, 7019},              {'G', FSHIFT, 7020},         {'M', 0, 7021},
        {VK_ADD, 0, 7028},           {VK_SUBTRACT, 0, 7029},      {VK_RIGHT, FSHIFT, 7030},
        {VK_LEFT, FSHIFT, 7031},     {VK_SPACE, 0, 7032},         {'T', 0, 7033},
        {VK_UP, FSHIFT, 7034},       {VK_DOWN, FSHIFT, 7035},     {'H', FCONTROL, 7036},
        {'C', FCONTROL, 108},        {'X', FCONTROL, 107},        {VK_DELETE, FSHIFT, 111},
        {VK_INSERT, FSHIFT, 109},    {'V', FCONTROL, 110},        {'D', FCONTROL, 1081},
        {'T', FCONTROL, 1079},       {'R', FCONTROL, 1128},       {VK_NUMPAD8, FCONTROL, 1087},
        {'K', FCONTROL, 7037},
    };
    // F1 to F12 give commands 1025 to 1036 and with Shift 1037 to 1048. These are the ids of the
    // green LEDs in the track rows, so a key and a click on the LED arrive as the same command; F3
    // sends 1027 and Shift+F3 1039.
    for (int i = 0; i < 12; ++i) {
        keys.push_back({static_cast<WORD>(VK_F1 + i), 0, static_cast<WORD>(1025 + i)});
        keys.push_back({static_cast<WORD>(VK_F1 + i), FSHIFT, static_cast<WORD>(1037 + i)});
    }
    return keys;
}

TEST(Accelerators, TableHoldsExactlyTheKeyTable)
{
    HACCEL table = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(105));
    ASSERT_NE(table, nullptr);
    // With no buffer the call returns the number of entries, which sizes the vector for the second
    // call.
    std::vector<ACCEL> entries(static_cast<std::size_t>(CopyAcceleratorTableA(table, nullptr, 0)));
    CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size()));
    // Multisets keep repeated entries, so an accelerator listed twice shows up as a difference.
    std::multiset<std::tuple<WORD, BYTE, WORD>> actual, expected;
    for (const ACCEL& a : entries) {
        // Without FVIRTKEY the key would be taken as a character code instead of a virtual key,
        // and the letters and function keys of the table would mean something else.
        EXPECT_NE(a.fVirt & FVIRTKEY, 0) << a.cmd;
        // Keeps the three modifier bits and drops the others, which the key table does not
        // describe.
        actual.insert({a.key, static_cast<BYTE>(a.fVirt & (FSHIFT | FCONTROL | FALT)), a.cmd});
    }
    for (const KeyCase& k : KeyTable())
        expected.insert({k.key, k.modifiers, k.command});
    EXPECT_EQ(actual, expected);
}

// Last command received by RecordCommands. A window procedure is a plain function, so the test
// reads the result from here and sets it to 0 before each key.
int g_lastCommand = 0;

// Notes the command id from the low word. TranslateAccelerator sends WM_COMMAND directly instead
// of posting it, so the value is already there when that call returns and no message loop is
// needed.
LRESULT CALLBACK RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_lastCommand = LOWORD(wParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The modifiers must match exactly: G is Goto, Shift+G Goto Timecode; T
// toggles the names, Ctrl+T is the timecode LED.
TEST(Accelerators, TranslateKeysWithTheirModifiers)
{
    HACCEL table = LoadAcceleratorsA(Module(), MAKEINTRESOURCEA(105));
    ASSERT_NE(table, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordCommands;
    wc.hInstance = Module();
    wc.lpszClassName = "Q24AcceleratorProbe";
    RegisterClassA(&wc);
    Window w{CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, Module(), nullptr)};
    ASSERT_NE(w.hwnd, nullptr);
    const KeyCase cases[] = {{'G', 0, 7019},        {'G', FSHIFT, 7020},  {'T', 0, 7033},
                             {'T', FCONTROL, 1079}, {VK_F3, 0, 1027},     {VK_F3, FSHIFT, 1039},
                             {VK_BACK, FALT, 7016}, {VK_SPACE, 0, 7032},  {VK_NUMPAD8, FCONTROL, 1087}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " modifiers " + std::to_string(c.modifiers));
        // Accelerator lookup takes the modifiers from the thread's keyboard state, not from the
        // message. The state is therefore built anew for each case, with 0x80 marking a key that
        // is held down.
        BYTE state[256] = {};
        if (c.modifiers & FSHIFT)
            state[VK_SHIFT] = 0x80;
        if (c.modifiers & FCONTROL)
            state[VK_CONTROL] = 0x80;
        if (c.modifiers & FALT)
            state[VK_MENU] = 0x80;
        ASSERT_TRUE(SetKeyboardState(state));
        // Windows reports a key pressed with Alt as a system key, so the Alt+Backspace case has to
        // arrive as WM_SYSKEYDOWN.
        const UINT message = (c.modifiers & FALT) ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // Alt held shows in bit 29 of a system key's lParam.
        const LPARAM flags = (c.modifiers & FALT) ? (1 | 1 << 29) : 1;
        MSG key{w.hwnd, message, c.key, flags, 0, {}};
        g_lastCommand = 0;
        EXPECT_TRUE(TranslateAcceleratorA(w.hwnd, table, &key));
        EXPECT_EQ(g_lastCommand, c.command);
    }
    // Without its modifier a key that only has a modified entry does nothing.
    BYTE clear[256] = {};
    // The last case left Ctrl marked as held. Without clearing it, the plain Z below would be
    // taken for Ctrl+Z and find its entry.
    SetKeyboardState(clear);
    MSG plainZ{w.hwnd, WM_KEYDOWN, 'Z', 1, 0, {}};
    g_lastCommand = 0;
    EXPECT_FALSE(TranslateAcceleratorA(w.hwnd, table, &plainZ));
    EXPECT_EQ(g_lastCommand, 0);
}

// ---------------------------------------------------------------------------
// Strings, icon, version, manifest

TEST(Strings, ProgramNameAndWindowClass)
{
    char text[64];
    // The return value is the length of the text, and 0 means there is no such string.
    ASSERT_GT(LoadStringA(Module(), 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "Tovex");
    ASSERT_GT(LoadStringA(Module(), 2, text, sizeof text), 0);
    EXPECT_STREQ(text, "TovexWindowClass");
}

// Shows that the icon can be loaded at each size asked for, including the two the system uses at
// its current scale. LoadImage stretches an image when none fits, so the stored sizes are checked
// separately in the next test.
TEST(Icon, LoadsAtTheSmallAndLargeSizes)
{
    for (int size : {16, 32, 48, 256, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CXICON)}) {
        const AIcon icon(static_cast<HICON>(LoadImageA(Module(), MAKEINTRESOURCEA(125), IMAGE_ICON, size, size, 0)));
        ASSERT_TRUE(icon) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
        // GetIconInfo creates both bitmaps anew and leaves them to the caller, so they are put
        // into owners that delete them, also when an assertion ends the test.
        const ABitmap colourPicture(info.hbmColor);
        const ABitmap maskPicture(info.hbmMask);
        BITMAP colour{};
        GetObjectA(info.hbmColor, sizeof colour, &colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
    }
}

// Each size is an image of its own, so none is scaled from another.
TEST(Icon, CarriesOneImageForEachSize)
{
    HRSRC group = FindResourceA(Module(), MAKEINTRESOURCEA(125), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* directory = static_cast<const BYTE*>(LockResource(LoadResource(Module(), group)));
    ASSERT_NE(directory, nullptr);
    // The directory begins with three 16-bit words, the third being the number of images. Entries
    // of 14 bytes follow from offset 6, each beginning with its width, so the third width is at 6
    // + 14 * 2 = 34.
    const WORD count = *reinterpret_cast<const WORD*>(directory + 4);
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        const BYTE width = directory[6 + 14 * i];  // 0 stands for 256
        sizes.push_back(width == 0 ? 256 : width);
    }
    // The order counts as well: the images must be stored from the smallest to the largest.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48, 256}));
}

// Reads one text from the US English, Unicode part of the version block. A name that is not found
// gives an empty string, which then fails the comparison. The value points into the block and is
// copied on return.
std::string VersionString(const std::vector<char>& block, const char* name)
{
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return {};
    return value;
}

TEST(Version, CarriesTheProgramVersion)
{
    char path[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // The major number sits in the high word and the minor in the low one, and MAKELONG takes the
    // low word first: 1.21 is MAKELONG(21, 1).
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(21, 1));
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(VersionString(block, "FileVersion"), "1.21.00");
    EXPECT_EQ(VersionString(block, "ProductName"), "Tovex Quill24");
    EXPECT_EQ(VersionString(block, "OriginalFilename"), "quill24.exe");
    // Ties the text constant that the code uses to the one in the version block, so that one
    // cannot be raised without the other.
    EXPECT_EQ(std::string(Q24_VERSION_TEXT), "1.21.00");
}

TEST(Manifest, AsksForCommonControls6AndDpiAwareness)
{
    HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(Module(), found)));
    // The length is passed explicitly because resource data need not end with a null character.
    const std::string manifest(bytes, SizeofResource(Module(), found));
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find("supportedOS"), std::string::npos);
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos);
    // The system reads the manifest when it starts the process: the effects
    // are visible from inside.
    EXPECT_TRUE(IsProcessDPIAware());
    // Aware of each monitor's scale where the system knows of it (Windows
    // 10 1607 and later, Wine).
    using ContextFunction = void*(WINAPI*)();
    using AwarenessFunction = int(WINAPI*)(void*);
    // The two functions are looked up at run time, so the test program still starts on systems
    // whose user32 does not export them; the check below is then skipped.
    HMODULE user = GetModuleHandleA("user32.dll");
    const auto threadContext = reinterpret_cast<ContextFunction>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetThreadDpiAwarenessContext")));
    const auto awarenessOf = reinterpret_cast<AwarenessFunction>(
        reinterpret_cast<void*>(GetProcAddress(user, "GetAwarenessFromDpiAwarenessContext")));
    if (threadContext != nullptr && awarenessOf != nullptr) {
        EXPECT_EQ(awarenessOf(threadContext()), 2) << "per-monitor aware";
    }
    // Version 6 of the common controls is a side-by-side assembly: with the
    // manifest the process gets it from the assembly store, without it the
    // system folder's version 5. (Wine's copy reports 5 from DllGetVersion
    // either way, so the place is what tells them apart.)
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    // Makes sure the common controls library is loaded before its module handle is asked for.
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    HMODULE comctl = GetModuleHandleA("comctl32.dll");
    ASSERT_NE(comctl, nullptr);
    char where[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(comctl, where, MAX_PATH), 0u);
    std::string place = where;
    // Paths may come back in any mix of cases, so the name is brought to lower case before the
    // search.
    for (char& c : place)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(place.find("microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::string::npos) << where;
}

// ---------------------------------------------------------------------------
// The DotMatrix font

class DotMatrixFont : public ::testing::Test
{
protected:
    // Writes the font resource to a temporary file and installs it from there for the test. When
    // one of these assertions fails, the test body is skipped but TearDown still runs, so each
    // thing it cleans up is recorded as soon as it exists.
    void SetUp() override
    {
        HRSRC found = FindResourceA(Module(), MAKEINTRESOURCEA(119), MAKEINTRESOURCEA(8));  // RT_FONT
        ASSERT_NE(found, nullptr);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(Module(), found)));
        const DWORD size = SizeofResource(Module(), found);
        ASSERT_GT(size, 12u);
        ASSERT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t>{0, 1, 0, 0}))
            << "TrueType outlines";
        char folder[MAX_PATH];
        ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
        char file[MAX_PATH];
        ASSERT_NE(GetTempFileNameA(folder, "q24", 0, file), 0u);
        // GetTempFileName has already created the file at this point, so the path is kept at once
        // and TearDown can delete it even if writing fails.
        path_ = file;
        DWORD written = 0;
        {
            // The file is opened without sharing. The enclosing block closes the handle before the
            // font is installed, as nobody else could open the file until then.
            const AKernelHandle h(
                CreateFileA(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(h);
            WriteFile(h.Get(), bytes, size, &written, nullptr);
        }
        ASSERT_EQ(written, size);
        // FR_PRIVATE keeps the font to this process. The return value is the number of fonts
        // added, and 0 means that the file was not accepted.
        added_ = AddFontResourceExA(path_.c_str(), FR_PRIVATE, nullptr);
        ASSERT_GT(added_, 0);
        dc_.Reset(CreateCompatibleDC(nullptr));
    }

    // Undoes SetUp in reverse: first the device context, then the font, and last the file the font
    // was read from. The removal must pass the same flag as the installation. Steps that SetUp did
    // not reach are skipped.
    void TearDown() override
    {
        dc_.Reset();
        if (added_)
            RemoveFontResourceExA(path_.c_str(), FR_PRIVATE, nullptr);
        if (!path_.empty())
            DeleteFileA(path_.c_str());
    }

    // A negative height sets the size of the characters themselves, a positive one that of the
    // whole cell. Windows substitutes another font when the name is unknown, which is why
    // IsFoundByItsFaceName asks for the face it really got.
    AFont Font(int height)
    {
        return AFont(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                           CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "DotMatrix"));
    }

    // Draws `text` white on black with its cell's top at row 0 and returns
    // which pixels got ink.
    std::vector<std::vector<bool>> Ink(const char* text, int height, int* lineHeight)
    {
        const AFont font = Font(height);
        // Declared after the font so that it is destroyed first; a font should not be deleted
        // while it is selected. The picture below follows the same order.
        const ASelectedObject selectedFont(dc_.Get(), font.Get());
        TEXTMETRICA tm{};
        GetTextMetricsA(dc_.Get(), &tm);
        *lineHeight = tm.tmHeight;
        SIZE extent{};
        GetTextExtentPoint32A(dc_.Get(), text, static_cast<int>(std::strlen(text)), &extent);
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        // Four columns more than the measured text leave room for ink that reaches past the last
        // character's cell.
        bi.bmiHeader.biWidth = extent.cx + 4;
        // Top row first, so that row y of the result is y pixels below the top of the line.
        bi.bmiHeader.biHeight = -tm.tmHeight;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        const ABitmap picture(CreateDIBSection(dc_.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        const ASelectedObject selectedPicture(dc_.Get(), picture.Get());
        RECT all{0, 0, bi.bmiHeader.biWidth, tm.tmHeight};
        FillRect(dc_.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        SetTextColor(dc_.Get(), RGB(255, 255, 255));
        SetBkMode(dc_.Get(), TRANSPARENT);
        SetTextAlign(dc_.Get(), TA_TOP | TA_LEFT);
        TextOutA(dc_.Get(), 0, 0, text, static_cast<int>(std::strlen(text)));
        // GDI may hold drawing calls back in a batch. The pixels are read straight from memory, so
        // the drawing has to be finished first.
        GdiFlush();
        std::vector<std::vector<bool>> ink(static_cast<std::size_t>(tm.tmHeight),
                                           std::vector<bool>(static_cast<std::size_t>(all.right)));
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // Rows of 32-bit pixels need no padding, so row y starts at y * width. Any non-black pixel
        // counts as ink, including the grey edges that antialiasing leaves.
        for (int y = 0; y < tm.tmHeight; ++y)
            for (int x = 0; x < all.right; ++x)
                ink[y][x] = (pixels[y * all.right + x] & 0xFFFFFF) != 0;
        return ink;
    }

    std::string path_;
    int added_ = 0;
    AMemoryDC dc_;
};

// Enumeration callback that gathers the names of TrueType faces in the set passed through the last
// parameter. Returning 1 keeps the enumeration going.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD type, LPARAM out)
{
    if (type & TRUETYPE_FONTTYPE)
        reinterpret_cast<std::set<std::string>*>(out)->insert(font->lfFaceName);
    return 1;
}

TEST_F(DotMatrixFont, IsFoundByItsFaceName)
{
    LOGFONTA query{};
    // Asks for all character sets, so one face can be reported several times; the set reduces
    // these to a single name.
    query.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(query.lfFaceName, "DotMatrix");
    std::set<std::string> faces;
    EnumFontFamiliesExA(dc_.Get(), &query, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    EXPECT_EQ(faces, std::set<std::string>{"DotMatrix"});
    // Being listed is not enough: this part selects the font and asks which face the device
    // context really uses.
    const AFont font = Font(-28);
    const ASelectedObject selected(dc_.Get(), font.Get());
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc_.Get(), LF_FACESIZE, face);
    EXPECT_STREQ(face, "DotMatrix");
}

TEST_F(DotMatrixFont, HasEveryPrintableCharacterInOneFixedWidth)
{
    std::string all;
    // Builds the 95 characters from space to tilde.
    for (char c = ' '; c <= '~'; ++c)
        all.push_back(c);
    const AFont font = Font(-28);
    const ASelectedObject selected(dc_.Get(), font.Get());
    std::vector<WORD> glyphs(all.size());
    // With this flag a character the font lacks is marked 0xFFFF; otherwise it would get the
    // font's default glyph and pass unnoticed.
    ASSERT_EQ(GetGlyphIndicesA(dc_.Get(), all.c_str(), static_cast<int>(all.size()), glyphs.data(),
                               GGI_MARK_NONEXISTING_GLYPHS),
              all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_NE(glyphs[i], 0xFFFF) << "'" << all[i] << "'";
    TEXTMETRICA tm{};
    GetTextMetricsA(dc_.Get(), &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the flag is set for variable pitch";
    INT widths['~' - ' ' + 1];
    ASSERT_TRUE(GetCharWidth32A(dc_.Get(), ' ', '~', widths));
    for (char c = ' '; c <= '~'; ++c)
        EXPECT_EQ(widths[c - ' '], widths[0]) << "'" << c << "'";
}

// The clock and the goto field draw 21-point text into a box 5 pixels lower
// than the font's line: figures must lie wholly above that cut, descenders
// may not.
TEST_F(DotMatrixFont, ClockFiguresStayAboveTheFivePixelCut)
{
    // The lower-case string leaves out g, j, p, q and y, the letters with descenders, which are
    // tested on their own below. The height of -28 is 21 points at 96 dots per inch: 21 * 96 / 72
    // = 28.
    for (const char* text : {"0123456789", ":.-+", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefhiklmnorstuvwxz"}) {
        int line = 0;
        auto ink = Ink(text, -28, &line);
        SCOPED_TRACE(text);
        ASSERT_GT(line, 10);
        int above = 0, cut = 0;
        // Sorts the ink into the last five rows and everything above them. Some ink must lie
        // above, since an empty drawing would also leave the cut free.
        for (int y = 0; y < line; ++y)
            for (bool lit : ink[y])
                (y < line - 5 ? above : cut) += lit;
        EXPECT_GT(above, 0);
        EXPECT_EQ(cut, 0);
    }
    int line = 0;
    auto ink = Ink("gjpqy", -28, &line);
    int cut = 0;
    for (int y = line - 5; y < line; ++y)
        for (bool lit : ink[y])
            cut += lit;
    EXPECT_GT(cut, 0) << "descenders reach below the cut, so the cut above really is measured";
}

// Dot-matrix, not strokes: across the top row of an 8 (.###.) a large
// rendering meets three separate dots.
TEST_F(DotMatrixFont, GlyphsAreMadeOfSeparateDots)
{
    const AFont font = Font(-120);
    const ASelectedObject selected(dc_.Get(), font.Get());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc_.Get(), &tm);
    int line = 0;
    auto ink = Ink("8", -120, &line);
    // The top row of dots is centred 832 of 1024 units above the baseline.
    const int y = tm.tmAscent - 832 * 120 / 1024;
    // Row y is used as an index below, so it must lie inside the drawing.
    ASSERT_GT(y, 0);
    int runs = 0;
    // Counts the places where ink begins, meaning a lit pixel with none to its left, so a wide dot
    // still counts once.
    for (std::size_t x = 0; x < ink[y].size(); ++x)
        runs += ink[y][x] && (x == 0 || !ink[y][x - 1]);
    EXPECT_EQ(runs, 3);
    int second = 0;  // the second row (#...#) has two dots
    // At 120 pixels for 1024 units this row lies 704 * 120 / 1024 = 82 pixels above the baseline
    // after cutting off, and the top row 97. The two samples are thus 15 rows apart and meet
    // different rows of dots.
    const int y1 = tm.tmAscent - 704 * 120 / 1024;
    for (std::size_t x = 0; x < ink[y1].size(); ++x)
        second += ink[y1][x] && (x == 0 || !ink[y1][x - 1]);
    EXPECT_EQ(second, 2);
}

} // namespace
