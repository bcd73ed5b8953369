#pragma once
// What typing does to the text of the timecode edit control, apart from any
// window: digits come in at the right end like on a calculator and push the
// earlier ones left, while the separators ":" and "." stay where they are.
// The control knows nothing of time; its text is whatever its owner set.

#include <cstddef>
#include <string>

enum class ATypingKey { Backspace, Home, Delete };

class ATimecodeTyping {
public:
    // Display text = text, every character of it takes part in typing, and
    // nothing counts as typed.
    void SetText(std::string text);
    const std::string& Text() const { return display_; }
    size_t EditLength() const { return editLength_; }
    const std::string& Typed() const { return typed_; }

    // Bar.beat.clock texts fill a field with "01" instead of "00".
    void SetBarsMode(bool on) { barsMode_ = on; }
    bool BarsMode() const { return barsMode_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    bool ReadOnly() const { return readOnly_; }

    // The next digit starts a fresh entry (the focus arrived).
    void ClearTyped() { typed_.clear(); }

    // A character message. False when it is refused (read-only, or there is
    // no text); true otherwise, also for a character that changes nothing,
    // since the owner hears of every character taken.
    bool Character(char c);
    // A key-down message; false when ignored (read-only).
    bool Key(ATypingKey key);

private:
    // Places the last digits of source at the right end of the edited part
    // of the text, keeping every separator in its place.
    void Rebuild(const std::string& source);

    std::string display_;
    std::string typed_;
    size_t editLength_ = 0;
    bool barsMode_ = false;
    bool readOnly_ = false;
};
