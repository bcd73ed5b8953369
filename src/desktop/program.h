#pragma once
// What the whole program shares: its module instance and its version text.

#include <windows.h>

inline constexpr const char* kVersionText = "1.21.00";
inline constexpr const char* kProgramTitle = "Tovex Quill24";

// The exit codes of the process.
inline constexpr int kExitAnotherInstance = -1;
inline constexpr int kExitScreenOrRecorder = -2;

void SetModuleInstance(HINSTANCE instance);
// The module every resource (bitmaps, dialogs, the font) is loaded from.
HINSTANCE ModuleInstance();
