// The main window's keys: the one list the accelerator table (quill24.rc)
// and the program's "Keyboard shortcuts" window and menu key texts are made
// from, so what the window says is what the keys do. Read by the resource
// compiler as well as the C++ code: plain macros only.
//
//   Q24_KEY(key, modifiers, command, group, description)
//
// key: a virtual key (a letter through Q24_LETTER); modifiers: Q24_PLAIN, Q24_SHIFT, Q24_CTRL or
// Q24_ALT; group: one of the Q24_GROUP_ values below; description: what
// the key does, as the shortcuts window says it. A row whose description
// holds %d is one of a track's keys: %d is its track (1..24), and runs of
// such rows are shown as one line.
#ifndef Q24_RESOURCES_KEY_TABLE_H
#define Q24_RESOURCES_KEY_TABLE_H

#include "resource_ids.h"
#include "virtual_keys.h"

// A letter key: the resource compiler takes it as a one-letter text, the
// C++ code as its character.
#ifdef RC_INVOKED
#define Q24_LETTER(c) #c
#else
#define Q24_LETTER(c) (#c[0])
#endif

#define Q24_GROUP_TRANSPORT 0
#define Q24_GROUP_LOCATE 1
#define Q24_GROUP_TRACKS 2
#define Q24_GROUP_EDITS 3
#define Q24_GROUP_VIEW 4
#define Q24_GROUP_DIALOGS 5

// The key of the shortcuts window itself, which no other row uses.
#define Q24_SHORTCUTS_KEY Q24_LETTER(K)

#define Q24_KEY_TABLE(Q24_KEY) \
    Q24_KEY(VK_RETURN, Q24_PLAIN, IDM_PLAY, Q24_GROUP_TRANSPORT, "Play") \
    Q24_KEY(VK_SPACE, Q24_PLAIN, IDM_PLAY_STOP, Q24_GROUP_TRANSPORT, "Play when stopped, else stop") \
    Q24_KEY(VK_NUMPAD0, Q24_PLAIN, IDM_STOP, Q24_GROUP_TRANSPORT, "Stop") \
    Q24_KEY(VK_MULTIPLY, Q24_PLAIN, IDM_RECORD, Q24_GROUP_TRANSPORT, "Record on or off") \
    Q24_KEY(VK_NUMPAD1, Q24_PLAIN, IDM_KEYPAD_1, Q24_GROUP_TRANSPORT, "Recorder function of keypad 1") \
    Q24_KEY(VK_NUMPAD2, Q24_PLAIN, IDM_KEYPAD_2, Q24_GROUP_TRANSPORT, "Recorder function of keypad 2") \
    Q24_KEY(VK_NUMPAD3, Q24_PLAIN, IDM_KEYPAD_3, Q24_GROUP_TRANSPORT, "Recorder function of keypad 3") \
    Q24_KEY(VK_NUMPAD4, Q24_PLAIN, IDM_KEYPAD_4, Q24_GROUP_TRANSPORT, "Recorder function of keypad 4") \
    Q24_KEY(VK_NUMPAD5, Q24_PLAIN, IDM_KEYPAD_5, Q24_GROUP_TRANSPORT, "Recorder function of keypad 5") \
    Q24_KEY(VK_NUMPAD6, Q24_PLAIN, IDM_KEYPAD_6, Q24_GROUP_TRANSPORT, "Recorder function of keypad 6") \
    Q24_KEY(VK_NUMPAD7, Q24_PLAIN, IDM_KEYPAD_7, Q24_GROUP_TRANSPORT, "Recorder function of keypad 7") \
    Q24_KEY(VK_NUMPAD9, Q24_PLAIN, IDM_KEYPAD_9, Q24_GROUP_TRANSPORT, "Recorder function of keypad 9") \
    Q24_KEY(VK_DECIMAL, Q24_PLAIN, IDM_KEYPAD_DECIMAL, Q24_GROUP_TRANSPORT, "Recorder function of keypad .") \
    Q24_KEY(Q24_LETTER(P), Q24_CTRL, IDC_PREROLL_LED, Q24_GROUP_TRANSPORT, "Preroll on or off") \
    Q24_KEY(VK_NUMPAD8, Q24_CTRL, IDC_CYCLE_LED, Q24_GROUP_TRANSPORT, "Cycle on or off") \
    Q24_KEY(Q24_LETTER(T), Q24_CTRL, IDC_EXT_TIMECODE_LED, Q24_GROUP_TRANSPORT, "External timecode on or off") \
    Q24_KEY(Q24_LETTER(I), Q24_PLAIN, IDM_SET_IN, Q24_GROUP_LOCATE, "Set In at the play position") \
    Q24_KEY(Q24_LETTER(O), Q24_PLAIN, IDM_SET_OUT, Q24_GROUP_LOCATE, "Set Out at the play position") \
    Q24_KEY(VK_ADD, Q24_PLAIN, IDM_NUDGE_LATER, Q24_GROUP_LOCATE, "Locate one pixel later") \
    Q24_KEY(VK_SUBTRACT, Q24_PLAIN, IDM_NUDGE_EARLIER, Q24_GROUP_LOCATE, "Locate one pixel earlier") \
    Q24_KEY(VK_F1, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 0, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F2, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 1, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F3, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 2, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F4, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 3, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F5, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 4, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F6, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 5, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F7, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 6, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F8, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 7, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F9, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 8, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F10, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 9, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F11, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 10, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F12, Q24_PLAIN, IDC_EDIT_SELECT_FIRST + 11, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F1, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 12, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F2, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 13, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F3, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 14, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F4, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 15, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F5, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 16, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F6, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 17, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F7, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 18, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F8, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 19, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F9, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 20, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F10, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 21, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F11, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 22, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(VK_F12, Q24_SHIFT, IDC_EDIT_SELECT_FIRST + 23, Q24_GROUP_TRACKS, "Select track %d for editing") \
    Q24_KEY(Q24_LETTER(C), Q24_CTRL, IDM_EDIT_COPY, Q24_GROUP_EDITS, "Copy") \
    Q24_KEY(Q24_LETTER(X), Q24_CTRL, IDM_EDIT_CUT, Q24_GROUP_EDITS, "Cut") \
    Q24_KEY(VK_DELETE, Q24_SHIFT, IDM_EDIT_ERASE, Q24_GROUP_EDITS, "Erase") \
    Q24_KEY(VK_INSERT, Q24_SHIFT, IDM_EDIT_INSERT, Q24_GROUP_EDITS, "Insert") \
    Q24_KEY(Q24_LETTER(V), Q24_CTRL, IDM_EDIT_PASTE, Q24_GROUP_EDITS, "Paste") \
    Q24_KEY(Q24_LETTER(Z), Q24_CTRL, IDM_UNDO, Q24_GROUP_EDITS, "Undo") \
    Q24_KEY(VK_BACK, Q24_ALT, IDM_UNDO, Q24_GROUP_EDITS, "Undo") \
    Q24_KEY(Q24_LETTER(Y), Q24_CTRL, IDM_REDO, Q24_GROUP_EDITS, "Redo") \
    Q24_KEY(VK_RIGHT, Q24_SHIFT, IDM_ZOOM_IN, Q24_GROUP_VIEW, "Zoom in") \
    Q24_KEY(VK_LEFT, Q24_SHIFT, IDM_ZOOM_OUT, Q24_GROUP_VIEW, "Zoom out") \
    Q24_KEY(VK_UP, Q24_SHIFT, IDM_WAVE_GAIN_UP, Q24_GROUP_VIEW, "Waveforms taller") \
    Q24_KEY(VK_DOWN, Q24_SHIFT, IDM_WAVE_GAIN_DOWN, Q24_GROUP_VIEW, "Waveforms lower") \
    Q24_KEY(Q24_LETTER(T), Q24_PLAIN, IDM_TRACK_NAMES, Q24_GROUP_VIEW, "Track names on or off") \
    Q24_KEY(Q24_LETTER(D), Q24_CTRL, IDC_BARS_LED, Q24_GROUP_VIEW, "Bars or timecode") \
    Q24_KEY(Q24_LETTER(R), Q24_CTRL, IDC_RELATIVE, Q24_GROUP_VIEW, "Relative or absolute time") \
    Q24_KEY(Q24_LETTER(G), Q24_PLAIN, IDM_GOTO, Q24_GROUP_DIALOGS, "Goto a memory or mark") \
    Q24_KEY(Q24_LETTER(G), Q24_SHIFT, IDM_GOTO_TIMECODE, Q24_GROUP_DIALOGS, "Goto Timecode") \
    Q24_KEY(Q24_LETTER(M), Q24_PLAIN, IDM_AUTOLOCATOR, Q24_GROUP_DIALOGS, "AutoLocator Memory") \
    Q24_KEY(Q24_LETTER(H), Q24_CTRL, IDM_HOST_DRIVES, Q24_GROUP_DIALOGS, "Host Drive Locations") \
    Q24_KEY(Q24_SHORTCUTS_KEY, Q24_CTRL, IDM_SHORTCUTS, Q24_GROUP_DIALOGS, "Keyboard shortcuts")

#endif
