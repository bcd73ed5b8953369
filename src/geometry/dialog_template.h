#pragma once
// What a dialog template resource says: the dialog's style, place and font
// and every item's id, place, style, class and text, read from the bytes
// the resource compiler wrote (the extended form, or the classic one).
// Portable: the bytes come from the resource loader on Windows and from
// the tests elsewhere. Every read is bounds-checked; a short or malformed
// template gives an error, never a read past its end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The predefined control classes a template names by number.
enum class ADialogItemClass : uint16_t {
    kNamed = 0,  // given by name (see className)
    kButton = 0x80,
    kEdit = 0x81,
    kStatic = 0x82,
    kListBox = 0x83,
    kScrollBar = 0x84,
    kComboBox = 0x85,
};

// A name-or-number field (class, text, menu): text when `isNumber` is false.
struct ATemplateName {
    bool isNumber = false;
    uint16_t number = 0;
    std::u16string text;
};

struct ADialogItem {
    uint32_t id = 0;  // 16 bits in the classic form
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    ADialogItemClass itemClass = ADialogItemClass::kNamed;
    std::u16string className;  // the name when itemClass is kNamed
    ATemplateName title;       // a picture static's title is its resource number
};

struct ADialogTemplate {
    bool extended = false;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int x = 0;  // dialog units
    int y = 0;
    int width = 0;
    int height = 0;
    ATemplateName menu;
    ATemplateName windowClass;
    std::u16string title;
    bool hasFont = false;
    int fontPoints = 0;
    int fontWeight = 0;
    bool fontItalic = false;
    std::u16string fontName;
    std::vector<ADialogItem> items;
};

enum class ATemplateError {
    kNone,
    kTruncated,     // the bytes end inside a field or an item
    kBadSignature,  // an extended header with a version other than 1
    kUnterminated,  // a text runs to the end without its terminating zero
};

// Reads a template from `size` bytes at `data` into `out` (left empty on
// an error).
ATemplateError ReadDialogTemplate(const uint8_t* data, size_t size, ADialogTemplate& out);

// Whether an item is of a predefined class, given by number or by name
// (names compare without regard to case: "STATIC" is the static class).
bool IsItemClass(const ADialogItem& item, ADialogItemClass predefined);

// A picture or icon static that the system sizes to its picture (the
// template's size is not used), unless told to keep its own.
bool SizesItselfToPicture(const ADialogItem& item);

// Which template item each of a dialog's children was made from, given the
// children's ids in the order the window system lists them: the item's
// index, or -1 for a child the template does not account for. The dialog
// manager makes the items in template order (so the list follows it, or
// runs backwards); an item it could not make leaves a gap. When neither
// order fits, only ids that occur once in both are paired.
std::vector<int> PairChildrenWithItems(const std::vector<uint32_t>& childIds, const ADialogTemplate& dialog);
