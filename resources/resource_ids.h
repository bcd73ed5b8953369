// Numbers of the resources the program carries and of the controls and
// commands in them. Plain #defines: the resource compiler reads this file
// as well as the C++ code.
#ifndef Q24_RESOURCES_RESOURCE_IDS_H
#define Q24_RESOURCES_RESOURCE_IDS_H

// Dialog templates
#define IDD_MAIN_FULL 102     // main window, screens 768 pixels high or more
#define IDD_MAIN_COMPACT 103  // main window, smaller screens
#define IDD_STARTUP 123       // start-up box
#define IDD_EDIT_COPY 133
#define IDD_EDIT_CUT 134
#define IDD_EDIT_ERASE 135
#define IDD_EDIT_INSERT 136
#define IDD_EDIT_PASTE 137
#define IDD_EDIT_MOVE 138
#define IDD_GOTO_TIMECODE 144
#define IDD_GOTO 145
#define IDD_AUTOLOCATOR 146
#define IDD_HOST_DRIVES 156
#define IDD_SHORTCUTS 170  // "Keyboard shortcuts"
#define IDD_ABOUT 171      // "About Tovex Quill24"

// Accelerator table, icon, font
#define IDR_ACCELERATORS 105
#define IDI_PROGRAM 125
#define IDF_DOTMATRIX 119  // TrueType bytes, resource type RT_FONT

// Strings
#define IDS_PROGRAM_NAME 1  // "Tovex"
#define IDS_WINDOW_CLASS 2  // "TovexWindowClass"

// Bitmaps
#define IDB_COLUMN_ICONS 103  // scissors and speaker over the track buttons
#define IDB_LED_YELLOW_ON 107
#define IDB_LED_GREEN_ON 109
#define IDB_IN_FLAG 112
#define IDB_OUT_FLAG 113
#define IDB_MEMORY_MARK 114
#define IDB_METER_BRIDGE 116
#define IDB_LED_RED_ON 117
#define IDB_SPLASH 122
#define IDB_SCROLL_LEFT 126
#define IDB_SCROLL_RIGHT 127
#define IDB_LED_GREEN_OFF 129
#define IDB_LED_RED_OFF 130
#define IDB_LED_YELLOW_OFF 131
#define IDB_EDIT_COPY 155
#define IDB_EDIT_CUT 156
#define IDB_EDIT_INSERT 157
#define IDB_EDIT_PASTE 158
#define IDB_EDIT_MOVE 159
#define IDB_EDIT_ERASE 160
#define IDB_PAGE_1 164
#define IDB_PAGE_2 165
#define IDB_KEYBOARD_ON 166
#define IDB_KEYBOARD_OFF 167
// The same pictures drawn for 150 and 200 %: the 100 % id plus the set's
// offset (bitmap ids have a space of their own, apart from controls).
#define IDB_SET_150_OFFSET 2000
#define IDB_SET_200_OFFSET 4000

// Controls of the main window. Per-track controls: first id + track index.
#define IDC_TRACK_ACTIVE_FIRST 1001  // speaker column, yellow LED
#define IDC_EDIT_SELECT_FIRST 1025   // green LED
#define IDC_RECORD_READY_FIRST 1049  // red LED
#define IDC_METER_BRIDGE 1073
#define IDC_TRANSPORT_STRIP 1074
#define IDC_TIMELINE 1075
#define IDC_TRACK_COLUMN 1076
#define IDC_TRACK_LANES 1077
#define IDC_TRANSPORT_NAME 1078
#define IDC_EXT_TIMECODE_LED 1079
#define IDC_EXT_WORDCLOCK_LED 1080
#define IDC_BARS_LED 1081
#define IDC_CLOCK 1082
#define IDC_DISK_BAR 1083
#define IDC_IN_TIME 1084
#define IDC_OUT_TIME 1085
#define IDC_PROJECT_BOX 1086
#define IDC_CYCLE_LED 1087
#define IDC_COLUMN_ICONS 1088
#define IDC_PROJECT_NAME 1089
#define IDC_SAMPLE_RATE 1090
#define IDC_FORMAT 1091
#define IDC_AUTO_REC_LED 1092
#define IDC_PROJECT_LABEL 1093
#define IDC_SAMPLE_RATE_LABEL 1094
#define IDC_TRACK_NUMBER_FIRST 1095
#define IDC_IN_LABEL 1119
#define IDC_OUT_LABEL 1120
#define IDC_EXT_TIMECODE_TEXT 1121
#define IDC_BARS_TEXT 1122
#define IDC_EXT_WORDCLOCK_TEXT 1123
#define IDC_DISK_TIME 1124
#define IDC_CYCLE_TEXT 1125
#define IDC_PAGE 1126
#define IDC_STARTUP_TEXT 1127
#define IDC_RELATIVE 1128
#define IDC_BOTTOM_EDGE 1129
#define IDC_RIGHT_EDGE 1130
#define IDC_METER_SCROLL_LEFT 1131
#define IDC_METER_SCROLL_RIGHT 1132
#define IDC_PREROLL_TEXT 1141
#define IDC_AUTO_REC_TEXT 1176
#define IDC_TX_BAR 1178
#define IDC_RX_BAR 1179
#define IDC_CACHE_BAR 1180
#define IDC_TRAFFIC_LABEL 1181
#define IDC_KEYBOARD 1183
#define IDC_PREROLL_LED 7015

// Controls of the dialogs. The dialogs' own buttons use IDOK (1) and
// IDCANCEL (2) beside these.
#define IDC_MOVE_OUT_TO_NOW 112
#define IDC_MOVE_IN_TO_NOW 113
#define IDC_EDIT_IN 1137
#define IDC_EDIT_LENGTH 1138
#define IDC_EDIT_OUT 1139
#define IDC_EDIT_NOW 1140
#define IDC_DIALOG_PROMPT 1142
#define IDC_HEAD_MEMORY 1143
#define IDC_HEAD_NAME 1144
#define IDC_HEAD_POSITION 1145
#define IDC_MEMORY_LIST 1147
#define IDC_GOTO_HINT_IN_OUT 1148
#define IDC_GOTO_HINT_HOME_END 1149
#define IDC_GOTO_HINT_CUES 1150
#define IDC_LOCATE_AND_PLAY 1151
#define IDC_GOTO_TIME 1154
#define IDC_MEMORY_NEW 1157
#define IDC_MEMORY_TIME 1158
#define IDC_MEMORY_NAME 1159
#define IDC_MEMORY_EDIT 1160
#define IDC_EDIT_PICTURE 1163
#define IDC_EDIT_COUNT 1167
#define IDC_EDIT_AUTOMATION 1173
#define IDC_EDIT_COUNT_SPIN 1175
#define IDC_EDIT_PROGRESS 1177
#define IDC_HOST_ROOT_FIRST 1182  // host drive n: IDC_HOST_ROOT_FIRST + n
#define IDC_SHORTCUTS_TEXT 1190
#define IDC_ABOUT_ICON 1191
#define IDC_ABOUT_TEXT 1192

// Commands of the main window's menus and keys. Keys that stand for a
// clickable control send that control's id (F1..F12 and Shift+F1..F12 are
// the edit-select buttons of tracks 1 to 24).
#define IDM_EXIT 104
#define IDM_RESTORE 105
#define IDM_MINIMIZE 106
#define IDM_EDIT_CUT 107
#define IDM_EDIT_COPY 108
#define IDM_EDIT_INSERT 109
#define IDM_EDIT_PASTE 110
#define IDM_EDIT_ERASE 111
#define IDM_EDIT_MOVE 114
#define IDM_PREVIOUS_IN_OUT 115
#define IDM_NEXT_IN_OUT 116
#define IDM_PLAY 7001
#define IDM_STOP 7002
#define IDM_RECORD 7003
#define IDM_KEYPAD_3 7004
#define IDM_KEYPAD_1 7005
#define IDM_KEYPAD_DECIMAL 7006
#define IDM_KEYPAD_2 7007
#define IDM_KEYPAD_5 7008
#define IDM_KEYPAD_9 7009
#define IDM_KEYPAD_7 7010
#define IDM_KEYPAD_6 7011
#define IDM_KEYPAD_4 7012
#define IDM_SET_IN 7013
#define IDM_SET_OUT 7014
#define IDM_UNDO 7016
#define IDM_REDO 7017
#define IDM_GOTO 7019
#define IDM_GOTO_TIMECODE 7020
#define IDM_AUTOLOCATOR 7021
#define IDM_NUDGE_LATER 7028
#define IDM_NUDGE_EARLIER 7029
#define IDM_ZOOM_IN 7030
#define IDM_ZOOM_OUT 7031
#define IDM_PLAY_STOP 7032
#define IDM_TRACK_NAMES 7033
#define IDM_WAVE_GAIN_UP 7034
#define IDM_WAVE_GAIN_DOWN 7035
#define IDM_HOST_DRIVES 7036
#define IDM_SHORTCUTS 7037  // the "Keyboard shortcuts" window
#define IDM_ABOUT 7038      // the "About Tovex Quill24" box

// The program's version, shown in the start-up box and the connection
// failure text and stamped into the version information.
#define Q24_VERSION_TEXT "1.21.00"
#define Q24_VERSION_NUMBERS 1, 21, 0, 0

#endif
