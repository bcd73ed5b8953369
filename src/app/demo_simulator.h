#pragma once
// The demo: the recorder simulator shipped beside the program, started for
// this run only. It serves a pipe path named after this process, so it can
// never answer another copy or stand in for a real recorder, and it sits in
// a job that ends it when this process ends, however that happens.

#include "win32_owners.h"

#include <windows.h>

#include <string>

inline constexpr const char* kDemoSwitch = "--demo";
inline constexpr const char* kSimulatorFile = "quill24-sim.exe";

// Whether the command line (without the program name, as WinMain gets it)
// carries the demo switch as a word of its own.
bool HasDemoSwitch(const char* commandLine);

// "\\.\pipe\quill24-demo-<process id>": the demo's device path.
std::string DemoDevicePath(DWORD processId);

class ADemoSimulator {
public:
    ADemoSimulator() = default;
    ADemoSimulator(const ADemoSimulator&) = delete;
    ADemoSimulator& operator=(const ADemoSimulator&) = delete;
    // The job goes last: the simulator ends with it.
    ~ADemoSimulator() = default;

    // Starts the simulator from the program's folder and waits (bounded)
    // until its pipes are served. False with the reason for the user.
    bool Start(std::string& error);
    // The path to open the link on.
    const std::string& DevicePath() const { return path_; }

private:
    bool WaitUntilServed(std::string& error);

    std::string path_;
    AJob job_;
    AProcess process_;
};
