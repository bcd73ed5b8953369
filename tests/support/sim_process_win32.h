#pragma once
// quill24-sim.exe started for one test run on a pipe path of its own, and
// its control pipe. The simulator is asked to quit when the object goes,
// and killed if it does not; it also sits in a job that ends it with this
// process, so a crashed test leaves nothing running.

#include "win32_owners.h"

#include <windows.h>

#include <string>

class ASimProcess {
public:
    ASimProcess() = default;
    ~ASimProcess();
    ASimProcess(const ASimProcess&) = delete;
    ASimProcess& operator=(const ASimProcess&) = delete;

    // Starts the simulator and waits (bounded) until its control pipe
    // answers. False with the reason on failure.
    bool Start(std::string& error);
    // The same on a path given (a recorder that comes back where it was).
    bool Start(const std::string& path, std::string& error);
    // Talks to a simulator someone else started on path (its control pipe
    // opened now); false when nothing serves it. Quit then lets the
    // control pipe go and leaves the simulator to its owner.
    bool Attach(const std::string& path);
    // One control line and its answer ("" when the control pipe failed).
    std::string Control(const std::string& line);
    // The device path to give the program (QUILL24_DEVICE).
    const std::string& Path() const { return path_; }
    // Asks the simulator to quit and waits for it; true when it ended by
    // itself with exit code 0.
    bool Quit();

private:
    bool OpenControl();

    std::string path_;
    AJob job_;
    AProcess process_;
    AKernelHandle control_;
};

// The simulator's path as Windows sees it (a Unix build path is on drive Z:
// under Wine).
std::string SimulatorExecutable();
