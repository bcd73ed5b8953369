// A copy of the program's start as far as the single-instance guard, for the
// test that starts two at the same moment: it waits for the go, takes the
// guard, says it has, and holds it until told to end. Its exit code says
// what the guard answered: 10 when it runs alone, 11 when another copy does.
//
//   instance_child.exe <round name>

#include "instance_guard.h"
#include "win32_owners.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string round = argv[1];
    const AKernelHandle go(OpenEventA(SYNCHRONIZE, FALSE, (round + "-go").c_str()));
    const AKernelHandle taken(OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, (round + "-taken").c_str()));
    const AKernelHandle end(OpenEventA(SYNCHRONIZE, FALSE, (round + "-end").c_str()));
    if (!go || !taken || !end)
        return 3;
    if (WaitForSingleObject(go.Get(), 30000) != WAIT_OBJECT_0)
        return 4;
    AInstanceGuard guard;
    const int verdict = guard.AnotherInstanceRuns() ? 11 : 10;
    ReleaseSemaphore(taken.Get(), 1, nullptr);
    WaitForSingleObject(end.Get(), 30000);
    guard.Release();
    return verdict;
}
