/*
 * Brings up the simulator first because the program needs its path, then waits for the window; a
 * failure ends Start at once.
 */
#include "e2e/program_on_sim_win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr DWORD kMainWindowTimeoutMs = 20000;
}  // namespace

void AProgramOnSim::Start()
{
    std::string error;
    ASSERT_TRUE(sim.Start(error)) << error;
    ASSERT_TRUE(program.Start(sim.Path(), error)) << error;
    window = program.WaitForWindow("#32770", "Tovex Quill24", kMainWindowTimeoutMs);
    ASSERT_NE(window, nullptr) << "no main window";
}
