#pragma once
// Where the eight roots are kept between runs: the settings values
// "HostDrive 0" to "HostDrive 7".

#include <cstdint>
#include <string>

class AHostRootStore {
public:
    virtual ~AHostRootStore() = default;
    // The stored root, or fallback when there is none that can be read.
    virtual std::string LoadRoot(uint32_t drive, const std::string& fallback) = 0;
    // A write that fails is ignored: the new root still serves this run.
    virtual void SaveRoot(uint32_t drive, const std::string& root) = 0;
};

// The store over the program's settings.
AHostRootStore& SettingsRootStore();

// "c:/" for drive 0 up to "j:/" for drive 7.
std::string DefaultRoot(uint32_t drive);
