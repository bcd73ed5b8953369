#include "app/frame.h"

#include "app/program.h"

// The program's entry point. The assembly of the link, the engine and the
// main window is still being built; until it is, the frame runs around an
// assembly that only says so.
namespace {

class APendingAssembly : public AAssembly {
public:
    int Run(bool, AFontInstaller&, void (*)(HWND, void*), void*) override
    {
        MessageBoxA(nullptr, "This build of Tovex Quill24 cannot run yet.", kProgramTitle,
                    MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    void Teardown() override {}
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    APendingAssembly assembly;
    return RunFrame(instance, assembly);
}
