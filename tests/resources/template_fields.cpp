/*
 * Turns the bytes of a dialog resource into a DialogTemplate. LoadDialogTemplate finds and locks
 * the resource and hands its bytes and size to ParseDialogTemplate, which runs the reader once and
 * copies the result over field by field, with names, classes and texts going through small
 * converters. A failure on the way comes back as nullopt rather than as a half-filled template.
 */
#include "resources/template_fields.h"

// The tests' view of a template, read by the program's own reader
// (src/geometry/dialog_template.h) and put in the terms the layout tables
// use: ASCII texts and the classes and titles as number or text.
#include "dialog_template.h"

namespace {

// Works on UTF-16 units, so the length is kept: "Café" becomes "Caf?", and a character stored as a
// surrogate pair becomes two question marks.
std::string Ascii(const std::u16string& text)
{
    std::string ascii;
    for (char16_t c : text)
        ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return ascii;
}

DialogText FromName(const ATemplateName& name)
{
    DialogText text;
    if (name.isNumber)
        text.ordinal = name.number;
    else
        text.text = Ascii(name.text);
    return text;
}

// A class other than kNamed passes on its enumerator's value, so the ordinals depend on how
// ADialogItemClass is numbered.
DialogText ClassOf(const ADialogItem& item)
{
    DialogText text;
    if (item.itemClass == ADialogItemClass::kNamed)
        text.text = Ascii(item.className);
    else
        text.ordinal = static_cast<std::uint16_t>(item.itemClass);
    return text;
}

}  // namespace

// With duplicate ids the first item in template order wins. The pointer leads into items, so it
// must not outlive the template or a change to that vector.
const DialogItem* DialogTemplate::Find(int id) const
{
    for (const DialogItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size)
{
    ADialogTemplate read;
    if (ReadDialogTemplate(static_cast<const std::uint8_t*>(data), size, read) != ATemplateError::kNone ||
        !read.extended)
        return std::nullopt;
    DialogTemplate t;
    t.style = read.style;
    t.exStyle = read.exStyle;
    t.x = read.x;
    t.y = read.y;
    t.cx = read.width;
    t.cy = read.height;
    t.menu = FromName(read.menu);
    t.windowClass = FromName(read.windowClass);
    t.title = Ascii(read.title);
    t.pointSize = read.fontPoints;
    t.typeface = Ascii(read.fontName);
    for (const ADialogItem& from : read.items) {
        DialogItem item;
        item.style = from.style;
        item.exStyle = from.exStyle;
        item.x = from.x;
        item.y = from.y;
        item.cx = from.width;
        item.cy = from.height;
        // The id becomes signed: a control stored with 0xFFFFFFFF is found as -1.
        item.id = static_cast<std::int32_t>(from.id);
        item.windowClass = ClassOf(from);
        item.title = FromName(from.title);
        t.items.push_back(item);
    }
    return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, int id)
{
    // The type is spelled out in its narrow form because RT_DIALOG turns wide in a UNICODE build,
    // which the A call would not accept.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    return ParseDialogTemplate(bytes, SizeofResource(module, found));
}
