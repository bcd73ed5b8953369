#pragma once
// Times as the dialogs show and take them: in the current display form
// (timecode or bar.beat.clock, relative or absolute), without subframes.
// A text produced here and typed back reads as the position that showed it,
// so a memory or a locate lands exactly where the user saw it.

#include <cstdint>
#include <string>
#include <string_view>

// The shown text of an absolute position.
std::string ShownTime(int64_t position);
// The text of a position already in display samples.
std::string ShownTimeOfDisplay(int64_t shown);
// A typed text read in the current display form, in display samples.
int64_t ParseShownTime(std::string_view text);
// The absolute position a typed text names, kept within what the recorder
// takes (0 .. 2^32 - 1).
uint32_t PositionOfShown(std::string_view text);
// The absolute position a typed text names, when the recorder takes it
// (0 .. 2^32 - 1) and the display shows it as typed (timecode labels go up
// to 24 hours and then start again); false, position untouched, for a text
// before the start or past the end. Every dialog that takes a typed time refuses such a text
// the same way, with OutOfRangeText, rather than sending something else.
bool TypedPosition(std::string_view text, uint32_t& position);
// What the user is told of a typed text that names no position the
// recorder takes: the text and the range, in the current display form.
std::string OutOfRangeText(std::string_view typed);
// The same for display samples.
uint32_t PositionOfDisplay(int64_t shown);
