#pragma once
// The recorder's side of the host drives: requests it asks of the PC, each
// handed over in a status reply (or a completion's reply), its names and
// data pulled by the PC, its results pushed back and its completion.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

struct AHostEntry {
    uint32_t handle = 0;
    std::string name;
    uint8_t created[8] = {};  // second minute hour 0 day month year(16)
    uint8_t written[8] = {};
    uint8_t attributes = 0;
};

struct AHostVolume {
    bool typeKnown = false;
    uint8_t typeCode = 0;
    bool removable = false;
    bool cdRom = false;
    uint32_t bytesPerSector = 0;
    uint32_t totalSectors = 0;
    std::string label;
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    // The fixed fields (spare texts 0, the two always-true bools 1, the
    // spare word 0) were as they must be.
    bool wellFormed = false;
};

struct AHostCall {
    uint32_t code = 0;
    uint32_t fetchCount = 0;
    uint32_t returnCount = 0;
    uint32_t id = 0;
    uint32_t arguments[4] = {};
    uint8_t nameFlags = 0;
    std::string first;
    std::string second;
    // The data of a write, fetched by the PC from fetchOffset on.
    std::vector<uint8_t> data;
    size_t fetchOffset = 0;
    std::vector<uint8_t> returned;
    std::vector<AHostEntry> entries;
    std::vector<AHostVolume> volumes;
    // Transfers in the wrong form or size, described.
    std::string protocolErrors;
    bool completed = false;
    uint32_t value = 0;
    uint8_t status = 0;
    bool continueServing = false;
};

class AHostScript;

struct AHostSide {
    std::deque<AHostCall> waiting;  // not yet handed to the PC
    std::deque<AHostCall> handed;   // with the PC, oldest first
    // The newest completed calls by id (the oldest are dropped), without
    // the data they carried to the PC.
    std::map<uint32_t, AHostCall> done;
    static constexpr size_t kDoneKept = 64;
    uint32_t nextId = 1;
    uint64_t completions = 0;
    uint64_t cancelled = 0;         // completions with continue false
    uint64_t strayCompletions = 0;  // for ids the recorder did not hand out
    uint64_t lost = 0;              // handed over, then the connection ended
    // Fault knobs: the fetch (or return) of a call fails once this many of
    // its bytes have moved; -1 never.
    int64_t failFetchAfter = -1;
    int64_t failReturnAfter = -1;
    std::shared_ptr<AHostScript> script;
};

} // namespace sim
