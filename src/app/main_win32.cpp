#include <windows.h>

// The program's entry point. The window, the engine and the connection to
// the recorder are assembled here as they are built; for now it only reports
// that it cannot run yet.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    MessageBoxA(nullptr, "This build of Tovex Quill24 cannot run yet.", "Tovex Quill24", MB_OK | MB_ICONINFORMATION);
    return 0;
}
