#pragma once
// The working state of "AutoLocator Memory": a copy of the locate points,
// the list's lines, and per copied point whether its name and its position
// were changed. Nothing reaches the recorder before Store; Cancel simply
// drops the model.

#include "locator_lines.h"
#include "locate_point.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr size_t kMemoryNameLimit = 31;
inline constexpr size_t kMemoryTimeLimit = 19;
inline constexpr int kMemoryCount = 100;

class AAutoLocatorModel {
public:
    explicit AAutoLocatorModel(ALocatePointOwner& owner) : owner_(owner) {}

    // Starts over from a fresh copy of the points: unsaved edits are lost.
    void Load(std::vector<ALocatePoint> points);
    // Takes a fresh copy of the points while the dialog is open: every
    // memory edited, made or deleted here and not yet stored stays as it
    // is here; the others are taken as the recorder now has them.
    void Refresh(std::vector<ALocatePoint> points);

    const std::vector<std::string>& Lines() const { return lines_; }
    // The line split for the editors; empty fields without such a line.
    ALocatorLine Shown(int line) const;
    // The line of the memory with that label; -1 when there is none.
    int LineOf(const std::string& label) const;

    // Takes the editors' texts into line `line` and its point, marked with
    // what was edited. Marks add up: a name edited before the position was
    // is still sent. The position is read in the current display form, so
    // the line then shows what the typed text means. False, nothing taken,
    // when the edited position names none the recorder takes
    // (TypedPosition).
    bool Commit(int line, const std::string& name, const std::string& positionText, bool nameEdited,
                bool positionEdited);

    // A new memory at `position` under the smallest free number, named
    // "Memory %02d"; returns its line, or -1 when all 100 are taken.
    int New(uint32_t position);

    // Removes the line; its point is sent as deleted (kind 0, no name,
    // position 0) by Store. Returns the line to select next, or -1 when
    // none is left.
    int Delete(int line);

    // Sends every changed point in list order, then the deleted ones;
    // returns how many were sent.
    int Store();

private:
    struct AEdits {
        bool name = false;
        bool position = false;
        bool Any() const { return name || position; }
    };
    // The live memory a line's label belongs to; -1 when there is none.
    int PointOf(const std::string& label) const;
    // The lines again from the points: the points hold every edit.
    void Relist();

    ALocatePointOwner& owner_;
    std::vector<ALocatePoint> points_;
    std::vector<AEdits> edits_;  // one per point
    std::vector<std::string> lines_;
};
