#include "assembly.h"
#include "frame.h"

// The program's entry point: the frame around the application's objects.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    AApplicationAssembly assembly;
    return RunFrame(instance, assembly);
}
