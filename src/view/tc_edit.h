#pragma once
// The "TCEDIT" window control: a time text that the user types like a
// calculator (see tc_edit_typing.h), drawn in one of seven colour schemes.
// The dialogs set its text, font, scheme, bars mode and read-only flag with
// window messages and read the text back; after every character it takes,
// and after every key that changes the text (Backspace, Delete), it tells
// its parent with an edit-change command.
//
//   WM_SETTEXT / WM_GETTEXT / WM_GETTEXTLENGTH   the shown text
//   WM_SETFONT        the font to draw in, borrowed as the system's controls
//                     borrow theirs: it stays the sender's, who keeps it
//                     alive while the control lives (the dialog manager hands
//                     every control the dialog's own font the same way);
//                     without a font nothing is painted
//   WM_COMMAND        low word kTimecodeEditScheme: scheme = high word
//                     (0..6, others refused); low word kTimecodeEditBars:
//                     bars mode = high word != 0
//   EM_SETREADONLY    typing ignored, no highlight

#include <windows.h>

inline constexpr const char* kTimecodeEditClass = "TCEDIT";
inline constexpr WORD kTimecodeEditScheme = 0;
inline constexpr WORD kTimecodeEditBars = 1;
inline constexpr int kTimecodeEditSchemeCount = 7;

// Registers the class once; true when it is registered afterwards.
bool RegisterTimecodeEdit(HINSTANCE instance);

// A control made by code rather than from a template.
HWND CreateTimecodeEdit(HWND parent, int id, const RECT& placed, HINSTANCE instance);

// Text and background colour of a scheme (0 .. 6).
struct ATimecodeColours {
    COLORREF text;
    COLORREF background;
};
ATimecodeColours TimecodeEditColours(int scheme);
