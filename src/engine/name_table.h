#pragma once
// The recorder's track names: 256 named slots and the slot each of the 24
// tracks shows. Not locked itself: it lives inside the state model and is
// used under the model's lock.

#include <array>
#include <cstdint>
#include <string>

class ANameTable {
public:
    static constexpr uint32_t kSlots = 256;
    static constexpr uint32_t kTracks = 24;

    // The name of the slot the track shows, or the empty default while that
    // slot has no name yet.
    const std::string& NameOfTrack(uint32_t track) const;
    const std::string& NameOfSlot(uint32_t slot) const;
    // Slots of 256 or more are ignored.
    void SetName(uint32_t slot, const std::string& name);
    void SetMapping(const uint16_t (&mapping)[kTracks]);

private:
    std::array<uint16_t, kTracks> mapping_ = {};
    std::array<std::string, kSlots> names_;
    std::array<uint8_t, kSlots> set_ = {};
    std::string default_;
};
