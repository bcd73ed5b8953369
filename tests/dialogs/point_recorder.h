#pragma once
// A locate-point owner that keeps what it was asked to send.

#include "locate_point.h"

#include <vector>

class APointRecorder : public ALocatePointOwner {
public:
    uint32_t StoreLocatePoint(const ALocatePoint& point) override
    {
        stored.push_back(point);
        return 0;
    }
    uint32_t LocateToPoint(const ALocatePoint& point) override
    {
        located.push_back(point.id);
        return 0;
    }
    ALocatePoint Memory(int number, uint32_t position, const std::string& name)
    {
        return ALocatePoint(kLocateMemoryBase + uint32_t(number), position, name, this);
    }
    std::vector<ALocatePoint> stored;
    std::vector<uint32_t> located;
};

// One second at the settings' default of the tests: 48 kHz.
inline constexpr uint32_t kSecond = 48000;
