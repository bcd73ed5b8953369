/*
 * Holds a working copy of the recorder's locate points and passes changes to the owner only in
 * Store. points_ and edits_ run in parallel, so an entry added to or moved in one needs the same
 * in the other. lines_ is derived from points_ and must be rebuilt with Relist after a change.
 * Callers' line numbers index lines_, not points_, so a line is matched to its point through its
 * label.
 */
#include "autolocator_model.h"

#include "shown_time.h"

#include <algorithm>

void AAutoLocatorModel::Load(std::vector<ALocatePoint> points)
{
    points_ = std::move(points);
    edits_.assign(points_.size(), AEdits{});
    Relist();
}

// Edited points win over fresh ones with the same id and stay even when the recorder no longer has
// them. A deleted memory counts as edited, so a refresh does not bring it back before Store.
void AAutoLocatorModel::Refresh(std::vector<ALocatePoint> points)
{
    std::vector<ALocatePoint> kept;
    std::vector<AEdits> keptEdits;
    for (size_t i = 0; i < points_.size(); ++i)
        if (edits_[i].Any()) {
            kept.push_back(points_[i]);
            keptEdits.push_back(edits_[i]);
        }
    for (ALocatePoint& point : points) {
        const bool edited =
            std::any_of(kept.begin(), kept.end(), [&](const ALocatePoint& p) { return p.id == point.id; });
        if (!edited) {
            kept.push_back(std::move(point));
            keptEdits.push_back({});
        }
    }
    points_ = std::move(kept);
    edits_ = std::move(keptEdits);
    Relist();
}

void AAutoLocatorModel::Relist()
{
    lines_ = MemoryLines(points_);
}

ALocatorLine AAutoLocatorModel::Shown(int line) const
{
    if (line < 0 || static_cast<size_t>(line) >= lines_.size())
        return {};
    return SplitLine(lines_[static_cast<size_t>(line)]);
}

int AAutoLocatorModel::LineOf(const std::string& label) const
{
    if (label.empty())
        return -1;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (SplitLine(lines_[i]).label == label)
            return static_cast<int>(i);
    return -1;
}

int AAutoLocatorModel::PointOf(const std::string& label) const
{
    // The kind is checked too, because a deleted memory keeps its label but no longer its kind.
    for (size_t i = 0; i < points_.size(); ++i)
        if (points_[i].kind == kLocateMemory && points_[i].label == label)
            return static_cast<int>(i);
    return -1;
}

bool AAutoLocatorModel::Commit(int line, const std::string& name, const std::string& positionText, bool nameEdited,
                               bool positionEdited)
{
    const int index = PointOf(Shown(line).label);
    // A line without a point has nothing to commit, which counts as success.
    if (index < 0)
        return true;
    ALocatePoint& point = points_[static_cast<size_t>(index)];
    AEdits& edits = edits_[static_cast<size_t>(index)];
    uint32_t position = point.position;
    // The position is parsed into a local before the point is touched, so a refusal leaves name,
    // position and marks unchanged.
    if (positionEdited && !TypedPosition(positionText.substr(0, kMemoryTimeLimit), position))
        return false;
    point.position = position;
    if (nameEdited)
        point.name = ShownName(name.substr(0, kMemoryNameLimit));
    // Marks add up: a name committed now and a position later leave both set until Store.
    edits.name |= nameEdited;
    edits.position |= positionEdited;
    Relist();
    return true;
}

int AAutoLocatorModel::New(uint32_t position)
{
    int number = 0;
    // Finds the lowest free number, relying on lines in ascending order: with 0, 1 and 3 taken it
    // stops at 2, as the third line's number 3 is greater.
    while (static_cast<size_t>(number) < lines_.size() && LineNumber(lines_[static_cast<size_t>(number)]) <= number)
        ++number;
    if (number >= kMemoryCount)
        return -1;
    // Always two digits, so 7 becomes "07".
    const std::string label = {char('0' + number / 10), char('0' + number % 10)};
    const uint32_t id = kLocateMemoryBase + static_cast<uint32_t>(number);
    // At the position its line shows, as if that were typed: the memory
    // lands where the user saw it.
    ALocatePoint point(id, PositionOfShown(ShownTime(position)), "Memory " + label, &owner_);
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
    // Both marks are set so that Store sends the memory even if nothing is typed.
    edits_[slot] = {true, true};
    Relist();
    return LineOf(label);
}

int AAutoLocatorModel::Delete(int line)
{
    if (line < 0 || static_cast<size_t>(line) >= lines_.size())
        return lines_.empty() ? -1 : 0;
    const int point = PointOf(Shown(line).label);
    if (point >= 0) {
        ALocatePoint& p = points_[static_cast<size_t>(point)];
        edits_[static_cast<size_t>(point)] = {true, true};
        // The point is blanked rather than erased, because Store still has to send the emptied
        // memory under its id.
        p.name.clear();
        p.position = 0;
        p.kind = kLocateOther;
    }
    Relist();
    if (lines_.empty())
        return -1;
    return line < static_cast<int>(lines_.size()) ? line : static_cast<int>(lines_.size()) - 1;
}

int AAutoLocatorModel::Store()
{
    int sent = 0;
    const auto send = [&](size_t index) {
        // The mark is cleared on sending, so the second pass skips what the first has sent and
        // each point goes out at most once.
        if (!edits_[index].Any())
            return;
        edits_[index] = {};
        owner_.StoreLocatePoint(points_[index]);
        ++sent;
    };
    for (const std::string& text : lines_) {
        const int index = PointOf(SplitLine(text).label);
        if (index >= 0)
            send(static_cast<size_t>(index));
    }
    // What is left: the deleted memories, which have no line.
    for (size_t i = 0; i < points_.size(); ++i)
        send(i);
    return sent;
}
