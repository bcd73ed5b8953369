#pragma once
// Where the eight roots are kept between runs. The program keeps them in its
// settings (the assembly provides that store); tests, benchmarks and tools
// keep them in memory so the user's settings stay as they are.

#include <cstdint>
#include <map>
#include <string>

class AHostRootStore {
public:
    virtual ~AHostRootStore() = default;
    // The stored root, or fallback when there is none that can be read.
    virtual std::string LoadRoot(uint32_t drive, const std::string& fallback) = 0;
    // A write that fails is ignored: the new root still serves this run.
    virtual void SaveRoot(uint32_t drive, const std::string& root) = 0;
};

// Roots kept in memory for the run, with the writes counted.
class AMemoryRootStore : public AHostRootStore {
public:
    std::string LoadRoot(uint32_t drive, const std::string& fallback) override;
    void SaveRoot(uint32_t drive, const std::string& root) override;

    std::map<uint32_t, std::string> stored;
    int writes = 0;
};

// "c:/" for drive 0 up to "j:/" for drive 7.
std::string DefaultRoot(uint32_t drive);
