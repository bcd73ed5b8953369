#pragma once
// The user's earlier In/Out/track selections, so that "Previous IN/OUT
// Times" and "Next IN/OUT Times" can bring them back. The current selection
// is stored before every change the user makes to it; stepping sends the
// stored In, Out and tracks to the recorder, whose state poll then shows
// them like any other change. Lost when the program ends.

#include "history_ring.h"

#include <cstdint>

class AEngine;

struct InOutEntry {
    uint32_t in = 0;
    uint32_t out = 0;
    uint32_t tracks = 0;
};

inline bool operator==(const InOutEntry& a, const InOutEntry& b)
{
    return a.in == b.in && a.out == b.out && a.tracks == b.tracks;
}

class AInOutHistory {
public:
    static constexpr size_t kCapacity = 20;

    explicit AInOutHistory(AEngine& engine) : engine_(engine) {}

    // Records the recorder's current In, Out and selected tracks; false when
    // that selection is all zero or the same as the newest one kept.
    bool Store();
    void StepBack();
    void StepForward();

    const AHistoryRing<InOutEntry, kCapacity>& Ring() const { return ring_; }

private:
    // Traces "Undo" or "Redo" with the entry and sends it.
    void Apply(const char* direction, const InOutEntry& entry);

    AEngine& engine_;
    AHistoryRing<InOutEntry, kCapacity> ring_;
};
