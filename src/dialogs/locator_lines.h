#pragma once
// The memory lists of "Goto" and "AutoLocator Memory": one line per
// autolocator memory, "label<tab>name<tab>position", in memory order.

#include "locate_point.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct ALocatorLine {
    std::string label;
    std::string name;
    std::string position;
};

inline constexpr const char* kNoMarkersLine = "No Autolocate Markers to Display";

// Only memories with a label are listed.
bool IsListedMemory(const ALocatePoint& point);
std::string JoinLine(const ALocatorLine& line);
// Fields missing from the text read as empty.
ALocatorLine SplitLine(const std::string& text);
// A name with every tab or other control character as a blank, so that it
// cannot shift the list's columns or what is read back from a line.
std::string ShownName(std::string name);
// The point's line: its name as shown, its position in the current display
// form.
std::string MemoryLine(const ALocatePoint& point);
// The lines of every listed memory, sorted as the list keeps them.
std::vector<std::string> MemoryLines(const std::vector<ALocatePoint>& points);
// The label (the text before the first tab) as a decimal number; -1 when
// it is empty or holds anything but digits.
int LineNumber(const std::string& text);
// A line as the list shows it: the name cut to fit `nameWidth`, ending in
// "..." when it had to be cut, so that the position after it keeps its
// column and is always seen. `width` gives the width of a text in the
// list's font.
std::string ListedLine(const std::string& line, int nameWidth, const std::function<int(std::string_view)>& width);

// The point with that id, or null.
const ALocatePoint* FindPoint(const std::vector<ALocatePoint>& points, uint32_t id);
