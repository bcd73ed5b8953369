#pragma once
// One copy of the program per desktop: a named mutex, and the running
// copy's main window handle in the settings so a second start can bring it
// forward.

#include "win32_owners.h"

#include <windows.h>

#include <string>

inline constexpr const char* kInstanceMutexName = "TovexQuill24";

class AInstanceGuard {
public:
    AInstanceGuard();
    ~AInstanceGuard();  // closes the mutex on every path
    AInstanceGuard(const AInstanceGuard&) = delete;
    AInstanceGuard& operator=(const AInstanceGuard&) = delete;

    bool AnotherInstanceRuns() const { return anotherInstance_; }
    // "<program file base name> Instance".
    const std::string& InstanceValueName() const { return valueName_; }

    // Brings the running copy's window forward when its handle is stored.
    void ActivateRunningInstance() const;
    // Stores this copy's main window for a later second start.
    void PublishWindow(HWND window) const;
    // Closes the mutex; the copy that created it also deletes the stored
    // window handle.
    void Release();

private:
    AKernelHandle mutex_;
    bool anotherInstance_ = false;
    bool createdMutex_ = false;
    std::string valueName_;
};

// The base name of the running program file, without folder and extension,
// as the file system spells it.
std::string ProgramBaseName();
