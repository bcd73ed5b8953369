/*
 * Keeps an editable text list of memories beside a private copy of the points it came from, and
 * sends only the differences. points_ and edits_ run in parallel by index, while a line in lines_
 * finds its point only through its label. Commit, New and Delete change the lines and set marks in
 * edits_; Store carries marked lines back into their points, hands those to the owner and clears
 * the marks, so a second Store without changes sends nothing.
 */
#include "autolocator_model.h"

#include "shown_time.h"


void AAutoLocatorModel::Load(std::vector<ALocatePoint> points)
{
    points_ = std::move(points);
    edits_.assign(points_.size(), AEdits{});
    lines_ = MemoryLines(points_);
}

ALocatorLine AAutoLocatorModel::Shown(int line) const
{
    if (line < 0 || static_cast<size_t>(line) >= lines_.size())
        return {};
    return SplitLine(lines_[static_cast<size_t>(line)]);
}

// Deleted points stay in points_ with kind kLocateOther and are passed over here, so a label leads
// to a live memory or to -1.
int AAutoLocatorModel::PointOf(const std::string& label) const
{
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].kind == kLocateMemory && points_[i].label == label)
            return static_cast<int>(i);
    return -1;
}

void AAutoLocatorModel::Commit(int line, const std::string& name, const std::string& positionText, bool nameEdited,
                               bool positionEdited)
{
    if (line < 0 || static_cast<size_t>(line) >= lines_.size())
        return;
    std::string& text = lines_[static_cast<size_t>(line)];
    ALocatorLine shown = SplitLine(text);
    const int point = PointOf(shown.label);
    if (point >= 0) {
        edits_[static_cast<size_t>(point)].name |= nameEdited;
        edits_[static_cast<size_t>(point)].position |= positionEdited;
    }
    shown.name = name.substr(0, kMemoryNameLimit);
    for (char& c : shown.name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    shown.position = ShownTimeOfDisplay(ParseShownTime(positionText.substr(0, kMemoryTimeLimit)));
    text = JoinLine(shown);
}

int AAutoLocatorModel::New(uint32_t position)
{
    // The lines must be sorted by number: as long as there is no gap, line i carries number i.
    // With numbers 0, 1, 3 the walk stops at 2, which is both the free number and the place to
    // insert.
    int number = 0;
    while (static_cast<size_t>(number) < lines_.size() && LineNumber(lines_[static_cast<size_t>(number)]) <= number)
        ++number;
    if (number >= kMemoryCount)
        return -1;
    const std::string label = {char('0' + number / 10), char('0' + number % 10)};
    const std::string name = "Memory " + label;
    const uint32_t id = kLocateMemoryBase + static_cast<uint32_t>(number);
    ALocatePoint point(id, position, name, &owner_);
    point.kind = kLocateMemory;
    point.label = label;
    // A memory deleted in this session comes back as the same point, so
    // Store sends its number once, with the new line's name and position.
    size_t slot = points_.size();
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].id == id)
            slot = i;
    if (slot == points_.size()) {
        points_.push_back(point);
        edits_.push_back({});
    } else {
        points_[slot] = point;
    }
    edits_[slot] = {true, true};
    lines_.insert(lines_.begin() + number, JoinLine({label, name, ShownTime(position)}));
    return number;
}

int AAutoLocatorModel::Delete(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= lines_.size())
        return lines_.empty() ? -1 : 0;
    // The label has to be read before the line is erased, since it is the only way from the line
    // to its point.
    const int point = PointOf(SplitLine(lines_[static_cast<size_t>(line)]).label);
    if (point >= 0) {
        ALocatePoint& p = points_[static_cast<size_t>(point)];
        edits_[static_cast<size_t>(point)] = {true, true};
        p.name.clear();
        p.position = 0;
        p.kind = kLocateOther;
    }
    lines_.erase(lines_.begin() + line);
    if (lines_.empty())
        return -1;
    return line < static_cast<int>(lines_.size()) ? line : static_cast<int>(lines_.size()) - 1;
}

int AAutoLocatorModel::Store()
{
    int sent = 0;
    for (const std::string& text : lines_) {
        const ALocatorLine line = SplitLine(text);
        const int index = PointOf(line.label);
        if (index < 0 || !edits_[static_cast<size_t>(index)].Any())
            continue;
        ALocatePoint& point = points_[static_cast<size_t>(index)];
        AEdits& edits = edits_[static_cast<size_t>(index)];
        // An unedited position keeps the point's own value instead of one read back from the
        // line's display text.
        if (edits.position)
            point.position = PositionOfShown(line.position);
        if (edits.name)
            point.name = line.name;
        // Cleared before the loop below, which sends whatever is still marked: the deleted points,
        // which have no line.
        edits = {};
        owner_.StoreLocatePoint(point);
        ++sent;
    }
    for (size_t i = 0; i < points_.size(); ++i) {
        if (!edits_[i].Any())
            continue;
        edits_[i] = {};
        owner_.StoreLocatePoint(points_[i]);
        ++sent;
    }
    return sent;
}
