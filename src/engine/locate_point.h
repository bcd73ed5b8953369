#pragma once
// The recorder's locate points: In and Out, the autolocator memories
// (ids 256 + n) and whatever other points it reports. The engine keeps the
// list, rebuilt whole whenever the recorder says it changed; each point
// knows its owner, through which it stores itself after an edit and
// locates the recorder to itself.

#include "lock.h"

#include <cstdint>
#include <string>
#include <vector>

enum LocateKind : uint32_t {
    kLocateOther = 0,
    kLocateInOut = 1,
    kLocateMemory = 2,
};

constexpr uint32_t kLocateInId = 1;
constexpr uint32_t kLocateOutId = 2;
constexpr uint32_t kLocateMemoryBase = 256;
// The enumeration asks for ids below this (memories 0 .. 99).
constexpr uint32_t kLocateIdLimit = 356;

class ALocatePoint;

// What owns the list: the engine.
class ALocatePointOwner {
public:
    virtual ~ALocatePointOwner() = default;
    // Sends the point to the recorder; returns the recorder's result.
    virtual uint32_t StoreLocatePoint(const ALocatePoint& point) = 0;
    // Locates the recorder to the point; returns the recorder's result.
    virtual uint32_t LocateToPoint(const ALocatePoint& point) = 0;

protected:
    // The engine lock; it also guards the list.
    ALock lock_;
    std::vector<ALocatePoint> locatePoints_;
};

// "I", "O", "??" or the memory number ("%02d" of id - 256).
std::string LocateLabel(uint32_t id);
LocateKind LocateKindOf(uint32_t id);

class ALocatePoint {
public:
    ALocatePoint() = default;
    // Label and kind follow from the id.
    ALocatePoint(uint32_t id, uint32_t position, const std::string& name, ALocatePointOwner* owner);

    uint32_t position = 0;
    std::string label;
    std::string name;  // at most 31 characters
    LocateKind kind = kLocateOther;
    uint32_t id = 0;
    ALocatePointOwner* owner = nullptr;

    // Forward to the owner; 0 without one.
    uint32_t Store() const { return owner ? owner->StoreLocatePoint(*this) : 0; }
    uint32_t Locate() const { return owner ? owner->LocateToPoint(*this) : 0; }
};
