#pragma once
// The main window's private messages and timers. Worker threads talk to the
// window only by posting MsgConnectionFailed, MsgConnectionRestored,
// MsgConnectionChanged and MsgAutoRecordBlink, and the engine's change
// hook posts MsgChangesWaiting.

#include <windows.h>

inline constexpr UINT MsgRefreshStatus = 0x415;
inline constexpr UINT MsgRedrawTimeline = 0x416;
inline constexpr UINT MsgRefreshTracks = 0x417;
inline constexpr UINT MsgConnectionFailed = 0x418;
inline constexpr UINT MsgRescaleTimeline = 0x419;
inline constexpr UINT MsgRefreshDialogs = 0x41A;
inline constexpr UINT MsgRefreshLocator = 0x41B;
inline constexpr UINT MsgRedrawTrackNames = 0x41C;
inline constexpr UINT MsgAutoRecordBlink = 0x41D;
// The recorder reported lost is back: the failure report is withdrawn.
inline constexpr UINT MsgConnectionRestored = 0x41E;
// The link was lost, is being mended or is back: the transport's name says.
inline constexpr UINT MsgConnectionChanged = 0x41F;
// A change the window dispatches was raised while its dispatch was parked.
inline constexpr UINT MsgChangesWaiting = 0x420;
// Posted by the first paint: what it does not need comes after it.
inline constexpr UINT MsgAfterFirstPaint = 0x421;

inline constexpr UINT_PTR TimerRecordBlink = 11;
inline constexpr UINT_PTR TimerUndoPoll = 13;
inline constexpr UINT_PTR TimerChanges = 15;
inline constexpr UINT_PTR TimerFirstShow = 16;

// Commands sent to an open dialog to make it re-read what it shows.
inline constexpr UINT kDialogRefreshCommand = 117;
inline constexpr UINT kTimecodeDialogRefreshCommand = 1081;
