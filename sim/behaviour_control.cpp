/*
 * Turns one control line, already split into words, into a change of the recorder's state and a
 * one-line answer. The first word picks a branch, which checks the word count and numbers, applies
 * the change inside recorder.Change and answers "ok". Bad arguments give an "error" answer
 * instead. Values stored under behaviour take effect later, when the recorder's command handlers
 * read them.
 */
#include "behaviour_control.h"

#include "control_words.h"
#include "transport.h"

#include <cstdio>

namespace sim {

namespace {

// Copies the state inside Change and formats the copy afterwards. Advance runs before the copy, so
// the answer shows the state after that step.
std::string TransportLine(ARecorder& recorder)
{
    AState s;
    recorder.Change([&](AState& state) {
        Advance(state);
        s = state;
    });
    char text[320];
    // A zero state letter is printed as '0', because a NUL written by %c would end the returned
    // string right after "state=".
    std::snprintf(text, sizeof text,
                  "ok state=%c position=%u speed=%d varispeed=%d options=0x%02X armed=0x%06X selected=0x%06X "
                  "active=0x%06X free=%llu operations=%zu",
                  s.transport.state ? s.transport.state : '0', s.transport.position, s.transport.speed,
                  s.transport.varispeed, s.project.options, s.project.armed, s.project.selected, s.project.active,
                  static_cast<unsigned long long>(s.project.freeSpace), s.operations.size());
    return text;
}

// The motions of the recorder's own transport keys.
bool Motion(const std::string& word, char& letter, int32_t& speed)
{
    // The letters and speeds match functions 0 to 4 in RunFunction; keep the two in step.
    static const struct {
        const char* word;
        char letter;
        int32_t speed;
    } kMotions[] = {{"stop", 'X', 0},
                    {"play", 'P', kNormalSpeed},
                    {"record", 'R', kNormalSpeed},
                    {"forward", 'F', 8 * kNormalSpeed},
                    {"rewind", 'W', -8 * kNormalSpeed}};
    for (const auto& m : kMotions) {
        if (word == m.word) {
            letter = m.letter;
            speed = m.speed;
            return true;
        }
    }
    return false;
}

// "edit" or "undo" as the second word.
bool Which(const std::vector<std::string>& w, bool& edit)
{
    // Reads w[1] unchecked, so the caller must test the word count first.
    if (w[1] != "edit" && w[1] != "undo")
        return false;
    edit = w[1] == "edit";
    return true;
}

// The answer a "refuse" line switches: edits, undo and redo, or functions.
bool* RefusalOf(AState& s, const std::string& which)
{
    // The pointer leads into the state passed in, so it has to be looked up again for another
    // state; null marks an unknown word.
    if (which == "edit")
        return &s.behaviour.refuseEdits;
    if (which == "undo")
        return &s.behaviour.refuseUndo;
    if (which == "function")
        return &s.behaviour.refuseFunctions;
    return nullptr;
}

} // namespace

// Needs at least one word. The result says whether the verb was known, not whether the line
// succeeded: "busy 7" returns true with an error answer, while an unknown verb returns false and
// leaves answer untouched.
bool RunBehaviourLine(ARecorder& recorder, const std::vector<std::string>& w, std::string& answer)
{
    const std::string& verb = w[0];
    uint64_t value = 0;
    std::string error;
    bool edit = false;

    char letter = 0;
    int32_t speed = 0;
    if (verb == "transport") {
        if (w.size() == 1)
            answer = TransportLine(recorder);
        else if (w.size() == 2 && Motion(w[1], letter, speed)) {
            recorder.Change([&](AState& s) {
                Advance(s);
                SetMotion(s, letter, speed);
            });
            answer = "ok";
        } else {
            answer = "error transport takes nothing, or stop, play, record, forward or rewind";
        }
    } else if (verb == "locate") {
        // The size test comes first because Number indexes the words directly. A wrong count also
        // leaves error empty, which selects the usage text; a bad number brings its own message.
        // The armed, busy, pollresult and meters branches work the same way.
        if (w.size() != 2 || !Number(w, 1, 0xFFFFFFFFu, "sample", value, error))
            answer = error.empty() ? "error locate takes a sample position" : error;
        else {
            recorder.Change([&](AState& s) {
                Advance(s);
                Locate(s, uint32_t(value));
            });
            answer = "ok";
        }
    } else if (verb == "armed") {
        if (w.size() != 2 || !Number(w, 1, 0x00FFFFFF, "mask", value, error))
            answer = error.empty() ? "error armed takes a track mask" : error;
        else {
            recorder.Change([&](AState& s) {
                s.project.armed = uint32_t(value);
                s.updateFlags |= kFlagTrackState;
            });
            answer = "ok";
        }
    } else if (verb == "busy") {
        if (w.size() != 2 || !Number(w, 1, 1, "busy", value, error))
            answer = error.empty() ? "error busy takes 0 or 1" : error;
        else {
            recorder.Change([&](AState& s) { s.behaviour.busy = value != 0; });
            answer = "ok";
        }
    } else if (verb == "refuse") {
        // A throwaway state lets the word be checked before the real one is touched, so the
        // dereference inside Change below cannot meet null.
        AState probe;
        if (w.size() != 3 || RefusalOf(probe, w[1]) == nullptr)
            answer = "error refuse takes edit, undo or function, then 0 or 1";
        else if (!Number(w, 2, 1, "refuse", value, error))
            answer = error;
        else {
            recorder.Change([&](AState& s) { *RefusalOf(s, w[1]) = value != 0; });
            answer = "ok";
        }
    } else if (verb == "pollresult") {
        if (w.size() != 2 || !Number(w, 1, 255, "result", value, error))
            answer = error.empty() ? "error pollresult takes a number" : error;
        else {
            recorder.Change([&](AState& s) { s.behaviour.pollResult = uint8_t(value); });
            answer = "ok";
        }
    } else if (verb == "meters") {
        uint64_t peak = 0;
        // The peak is parsed only when a third word exists; without one the level serves for both,
        // so "meters 500" sets 500 and 500.
        if ((w.size() != 2 && w.size() != 3) || !Number(w, 1, 0xFFFFFFFFu, "level", value, error) ||
            (w.size() == 3 && !Number(w, 2, 0xFFFFFFFFu, "peak", peak, error)))
            answer = error.empty() ? "error meters takes a level and a peak" : error;
        else {
            recorder.Change([&](AState& s) {
                s.behaviour.fixedMeterLevel = uint32_t(value);
                s.behaviour.fixedMeterPeak = uint32_t(w.size() == 3 ? peak : value);
                // The recorder flags its meters whenever they change, also
                // with the transport standing still.
                s.updateFlags |= kFlagMeters;
            });
            answer = "ok";
        }
    } else if (verb == "duration") {
        if (w.size() != 3 || !Which(w, edit))
            answer = "error duration takes edit or undo, then milliseconds";
        else if (!Number(w, 2, 600000, "milliseconds", value, error))
            answer = error;
        else {
            // StartOperation copies the duration into the operation, so one already running keeps
            // its old value. With 0 an operation finishes at its first poll, where Progress tests
            // the elapsed time before it divides.
            recorder.Change([&](AState& s) {
                (edit ? s.behaviour.editDurationMs : s.behaviour.undoDurationMs) = uint32_t(value);
            });
            answer = "ok";
        }
    } else {
        return false;
    }
    return true;
}

} // namespace sim
