#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A dialog template as the resource compiler stores it (the extended form,
// DLGTEMPLATEEX), read back field by field so tests can compare it with the
// layout tables in dialog units, before the dialog manager rounds anything.
struct DialogText
{
    std::optional<std::uint16_t> ordinal;  // set when the field is a number
    std::string text;                      // otherwise the text (ASCII)
};

struct DialogItem
{
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    DialogText windowClass;
    DialogText title;
};

struct DialogTemplate
{
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    DialogText menu;
    DialogText windowClass;
    std::string title;
    int pointSize = 0;
    std::string typeface;
    std::vector<DialogItem> items;

    const DialogItem* Find(int id) const;
};

// Reads an extended template; nullopt when the bytes are not one or end
// early.
std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size);

// Finds, loads and parses the template `id` of `module`.
std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, int id);
