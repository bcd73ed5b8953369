#pragma once
// The dots per inch a window is drawn at: its monitor's where the program is
// aware of each monitor's scale, the system's otherwise.

#include <windows.h>

// The window's DPI (96 when nothing better is known); a null window gives
// the system's.
int WindowDpi(HWND window);

// The DPI of `monitor` where the system tells each monitor's (Windows 8.1
// and later), the system's otherwise.
int MonitorDpi(HMONITOR monitor);

// A function of a system library that not every system has, or null: the
// library is loaded if it is not yet.
template <typename Function>
Function OptionalSystemFunction(const char* library, const char* name)
{
    HMODULE module = GetModuleHandleA(library);
    if (module == nullptr)
        module = LoadLibraryA(library);
    return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                             : nullptr;
}
