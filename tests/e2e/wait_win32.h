#pragma once
// The waits of the end-to-end tests. What they wait for is read off other
// processes (their windows, the screen, the simulator's log), and every look
// costs those processes time, so a condition is looked at every 20 ms.

#include "support/wait_until.h"

#include <windows.h>

// True as soon as the condition holds; false when it did not within
// timeoutMs.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs)
{
    return WaitUntil(condition, std::chrono::milliseconds(timeoutMs), std::chrono::milliseconds(20));
}
