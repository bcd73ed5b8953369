#include "in_out_history.h"

#include "debug_print.h"
#include "engine.h"

namespace {

constexpr uint32_t kSetInFunction = 19;
constexpr uint32_t kSetOutFunction = 20;
constexpr uint32_t kSelectTracksFunction = 25;

bool WorthStoring(const InOutEntry& entry, const InOutEntry* newest)
{
    if (entry == InOutEntry{})
        return false;
    return newest == nullptr || !(entry == *newest);
}

}  // namespace

bool AInOutHistory::Store()
{
    ARecorderState& state = engine_.State();
    InOutEntry entry;
    {
        // One selection, not an In from before a change and an Out from after.
        ALockGuard guard(state.Lock());
        entry = {state.InPoint(), state.OutPoint(), state.SelectedTracks()};
    }
    DebugPrint("Storing %lu/%lu/%08lx\n", static_cast<unsigned long>(entry.in), static_cast<unsigned long>(entry.out),
               static_cast<unsigned long>(entry.tracks));
    return ring_.Store(entry, WorthStoring);
}

void AInOutHistory::StepBack()
{
    // The selection the user stands on is kept first, so that Next can
    // come back to it.
    if (ring_.AtEnd() && Store())
        ring_.StepBack();
    if (const InOutEntry* entry = ring_.StepBack())
        Apply("Undo", *entry);
}

void AInOutHistory::StepForward()
{
    if (const InOutEntry* entry = ring_.StepForward())
        Apply("Redo", *entry);
}

void AInOutHistory::Apply(const char* direction, const InOutEntry& entry)
{
    DebugPrint("%s: %lu/%lu/%08lx\n", direction, static_cast<unsigned long>(entry.in),
               static_cast<unsigned long>(entry.out), static_cast<unsigned long>(entry.tracks));
    engine_.SendControl(kSetInFunction, entry.in);
    engine_.SendControl(kSetOutFunction, entry.out);
    engine_.SendControl(kSelectTracksFunction, entry.tracks);
}
