#include "goto_model.h"

#include "shown_time.h"

#include <algorithm>
#include <atomic>

namespace {

// Set and read on the user-interface thread; atomic so that a test or a
// later reader on another thread cannot race it.
std::atomic<uint32_t> lastGotoPosition{0};

constexpr size_t kGotoTextLimit = 11;

}  // namespace

void AGotoModel::Load(std::vector<ALocatePoint> points)
{
    points_ = std::move(points);
    lines_ = MemoryLines(points_);
    if (lines_.empty())
        lines_.push_back(kNoMarkersLine);
}

bool AGotoModel::LocateLine(const std::string& line) const
{
    const int number = LineNumber(line);
    // LineNumber gives -1 for a line without a number, and the check stops it from becoming a huge
    // id. A line starting with "7" asks for kLocateMemoryBase + 7.
    return number >= 0 && LocateId(kLocateMemoryBase + static_cast<uint32_t>(number));
}

bool AGotoModel::LocateId(uint32_t id) const
{
    const ALocatePoint* point = FindPoint(points_, id);
    if (point == nullptr)
        return false;
    point->Locate();
    return true;
}

bool GotoKeyTarget(unsigned virtualKey, AGotoKey& target)
{
    // Virtual-key codes: End, Home, I, O, numeric-pad + and -.
    switch (virtualKey) {
    case 0x23: target = {kLocateProjectEndId, true}; return true;
    case 0x24: target = {kLocateProjectStartId, true}; return true;
    case 'I': target = {kLocateInId, true}; return true;
    case 'O': target = {kLocateOutId, true}; return true;
    case 0x6B: target = {kLocateNextCueId, false}; return true;
    case 0x6D: target = {kLocatePreviousCueId, false}; return true;
    default: return false;
    }
}

uint32_t LastGotoPosition()
{
    return lastGotoPosition.load();
}

std::string LastGotoText()
{
    return ShownTimeOfDisplay(lastGotoPosition.load());
}

bool AcceptGotoText(std::string_view text, uint32_t& position)
{
    const std::string_view read = text.substr(0, kGotoTextLimit);
    if (!TypedPosition(read, position))
        return false;
    lastGotoPosition.store(static_cast<uint32_t>(std::clamp<int64_t>(ParseShownTime(read), 0, UINT32_MAX)));
    return true;
}
