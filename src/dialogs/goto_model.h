#pragma once
// "Goto": a copy of the locate points, the lines of its memory list, and
// the locates its keys and buttons ask for. "Goto Timecode": the position
// last typed, kept for the next opening.

#include "locator_lines.h"
#include "locate_point.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Ids the keys of the Goto list locate to.
inline constexpr uint32_t kLocateProjectStartId = 5;
inline constexpr uint32_t kLocateProjectEndId = 6;
inline constexpr uint32_t kLocateNextCueId = 100;
inline constexpr uint32_t kLocatePreviousCueId = 101;

class AGotoModel {
public:
    void Load(std::vector<ALocatePoint> points);
    // The memories' lines, or the single line saying there are none.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Locates to the memory whose number a line shows; false (nothing sent)
    // when the line names none.
    bool LocateLine(const std::string& line) const;
    // Locates to the copied point with that id; false when there is none.
    bool LocateId(uint32_t id) const;

private:
    std::vector<ALocatePoint> points_;
    std::vector<std::string> lines_;
};

// What a key pressed in the Goto list does: locate to a point and whether
// the dialog then closes. False for the keys the list keeps for itself.
struct AGotoKey {
    uint32_t id;
    bool closes;
};
bool GotoKeyTarget(unsigned virtualKey, AGotoKey& target);

// The position last located to from "Goto Timecode", in display samples
// (0 at start), for the whole run.
uint32_t LastGotoPosition();
// lastGotoPosition shown in the current display form.
std::string LastGotoText();
// Reads at most 11 characters of the typed text. When they name a position
// the recorder takes, keeps it as lastGotoPosition and gives the absolute
// position to locate to; false, nothing kept, otherwise (TypedPosition).
bool AcceptGotoText(std::string_view text, uint32_t& position);
