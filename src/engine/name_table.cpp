/*
 * Resolves tracks and slots to names, falling back to one shared default string. The results are
 * references into the table, so copy them before releasing the model's lock.
 */
#include "name_table.h"

const std::string& ANameTable::NameOfTrack(uint32_t track) const
{
    if (track >= kTracks)
        return default_;
    // A mapping from the recorder past the last slot shows the default.
    return NameOfSlot(mapping_[track]);
}

const std::string& ANameTable::NameOfSlot(uint32_t slot) const
{
    // The range test must precede the array access, since a 16-bit mapping can exceed 255.
    return slot < kSlots && set_[slot] != 0 ? names_[slot] : default_;
}

void ANameTable::SetName(uint32_t slot, const std::string& name)
{
    if (slot >= kSlots)
        return;
    names_[slot] = name;
    set_[slot] = 1;
}

void ANameTable::SetMapping(const uint16_t (&mapping)[kTracks])
{
    for (uint32_t i = 0; i < kTracks; ++i)
        mapping_[i] = mapping[i];
}
