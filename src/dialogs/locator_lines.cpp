#include "locator_lines.h"

#include "shown_time.h"

#include <algorithm>

bool IsListedMemory(const ALocatePoint& point)
{
    return point.kind == kLocateMemory && !point.label.empty();
}

std::string JoinLine(const ALocatorLine& line)
{
    return line.label + '\t' + line.name + '\t' + line.position;
}

ALocatorLine SplitLine(const std::string& text)
{
    ALocatorLine line;
    const size_t first = text.find('\t');
    line.label = text.substr(0, first);
    if (first == std::string::npos)
        return line;
    const size_t second = text.find('\t', first + 1);
    // With no second tab the name runs to the end: "3<tab>Verse" gives label "3", name "Verse" and
    // an empty position.
    line.name = text.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (second != std::string::npos)
        line.position = text.substr(second + 1);
    return line;
}

std::string ShownName(std::string name)
{
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return name;
}

std::string MemoryLine(const ALocatePoint& point)
{
    return JoinLine({point.label, ShownName(point.name), ShownTime(point.position)});
}

std::vector<std::string> MemoryLines(const std::vector<ALocatePoint>& points)
{
    std::vector<std::string> lines;
    for (const ALocatePoint& point : points)
        if (IsListedMemory(point))
            lines.push_back(MemoryLine(point));
    // Lines are compared as text from the label on, so number order needs labels of equal width.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string ListedLine(const std::string& line, int nameWidth, const std::function<int(std::string_view)>& width)
{
    ALocatorLine split = SplitLine(line);
    if (width(split.name) <= nameWidth)
        return line;
    constexpr std::string_view kEllipsis = "...";
    std::string& name = split.name;
    while (!name.empty() && width(name + std::string(kEllipsis)) > nameWidth)
        name.pop_back();
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    name += kEllipsis;
    return JoinLine(split);
}

int LineNumber(const std::string& text)
{
    const std::string label = text.substr(0, text.find('\t'));
    // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
    if (label.empty() || label.size() > 9)
        return -1;
    int n = 0;
    for (char c : label) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The result points into the vector and is good only until that vector changes.
const ALocatePoint* FindPoint(const std::vector<ALocatePoint>& points, uint32_t id)
{
    for (const ALocatePoint& point : points)
        if (point.id == id)
            return &point;
    return nullptr;
}
