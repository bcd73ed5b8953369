#pragma once
// The frame around the whole run: single instance, screen check, display
// kept awake, common controls, then the application assembly, then the
// teardown in reverse.

#include "program.h"

#include <windows.h>

class AFontInstaller;

// The application objects (link, engine, main view, main window): created,
// run and destroyed by the assembly.
class AAssembly {
public:
    virtual ~AAssembly() = default;
    // Creates the objects, installs the font, opens the main window and runs
    // the message loop; returns the loop's result (0 without a window).
    // `publishWindow` stores the main window for a second start.
    virtual int Run(bool compact, AFontInstaller& font, void (*publishWindow)(HWND, void*), void* context) = 0;
    // Destroys the objects, after the font is removed.
    virtual void Teardown() = 0;
};

int RunFrame(HINSTANCE instance, AAssembly& assembly);
