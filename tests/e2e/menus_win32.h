#pragma once
// The program's open menus seen from outside. Wine does not read another
// process's menu items, so a menu is known by its window: where its rows
// lie, and what its rows show on the screen.

#include <windows.h>

#include <vector>

// The visible top-level windows of a class of a process.
std::vector<HWND> VisibleWindowsOf(DWORD processId, const char* className);
// The visible menus (class "#32768") of a process.
std::vector<HWND> MenusOf(DWORD processId);

// A real click on an item of an open menu, found by where its middle lies:
// `middle` rows down of the menu's `rows` (a separator counts as half a
// row).
void ClickMenuItem(HWND menu, double middle, double rows);
