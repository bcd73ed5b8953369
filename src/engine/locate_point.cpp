/*
 * Derives a point's label and kind from its id alone, and stores the owner pointer without taking
 * ownership.
 */
#include "locate_point.h"

#include "project_commands.h"

#include <cstdio>

std::string LocateLabel(uint32_t id)
{
    // In and Out come first because their ids 1 and 2 would also pass the below-256 test.
    if (id == kLocateInId)
        return "I";
    if (id == kLocateOutId)
        return "O";
    if (id < kLocateMemoryBase)
        return "??";
    char text[16];
    // Id 261 gives "05".
    std::snprintf(text, sizeof text, "%02d", static_cast<int>(id - kLocateMemoryBase));
    return text;
}

LocateKind LocateKindOf(uint32_t id)
{
    if (id == kLocateInId || id == kLocateOutId)
        return kLocateInOut;
    return id >= kLocateMemoryBase ? kLocateMemory : kLocateOther;
}

ALocatePoint::ALocatePoint(uint32_t pointId, uint32_t at, const std::string& text, ALocatePointOwner* pointOwner)
    : position(at),
      label(LocateLabel(pointId)),
      name(text.substr(0, kLocateNameLength)),
      kind(LocateKindOf(pointId)),
      id(pointId),
      owner(pointOwner)
{
}
