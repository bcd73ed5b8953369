#include "assembly.h"
#include "demo_simulator.h"
#include "frame.h"

// The program's entry point: the frame around the application's objects.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // Nothing else on the command line changes anything.
    AApplicationAssembly assembly(HasDemoSwitch(commandLine));
    return RunFrame(instance, assembly);
}
