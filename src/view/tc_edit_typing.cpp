#include "tc_edit_typing.h"

#include <algorithm>

namespace {

// Far more than any time text has digits: a key held down for minutes
// keeps only the digits that can still come back with Backspace.
constexpr size_t kTypedLimit = 256;

bool IsSeparator(char c)
{
    return c == ':' || c == '.';
}

}  // namespace

void ATimecodeTyping::SetText(std::string text)
{
    display_ = std::move(text);
    editLength_ = display_.size();
    typed_.clear();
}

bool ATimecodeTyping::Character(char c)
{
    if (readOnly_ || display_.empty())
        return false;
    if (c >= '0' && c <= '9')
        typed_ += c;
    else if (c == ' ' || c == '.' || c == ':' || c == ';')
        typed_ += barsMode_ ? "01" : "00";
    else
        return true;
    if (typed_.size() > kTypedLimit)
        typed_.erase(0, typed_.size() - kTypedLimit);
    Rebuild(typed_);
    return true;
}

bool ATimecodeTyping::Key(ATypingKey key)
{
    if (readOnly_)
        return false;
    switch (key) {
    case ATypingKey::Backspace:
        if (!typed_.empty()) {
            typed_.pop_back();
            Rebuild("0" + typed_);
        }
        break;
    case ATypingKey::Home:
        typed_.clear();
        break;
    case ATypingKey::Delete:
        Rebuild(barsMode_ ? "0000010101" : "0000000000");
        typed_.clear();
        break;
    }
    return true;
}

void ATimecodeTyping::Rebuild(const std::string& source)
{
    std::string digits;
    size_t separators = 0;
    for (char c : display_) {
        if (IsSeparator(c))
            ++separators;
        else
            digits += c;
    }
    // The edited part's digits; with the whole text edited, all of them.
    const size_t n = std::min(digits.size(), editLength_ > separators ? editLength_ - separators : 0);
    // Never more typed digits than the edited part holds, so the text keeps
    // its shape whatever was typed.
    const size_t k = std::min(source.size(), n);
    const std::string fresh = digits.substr(0, n - k) + source.substr(source.size() - k) + digits.substr(n);

    std::string rebuilt;
    size_t used = 0;
    size_t length = 0;
    for (char c : display_) {
        if (IsSeparator(c)) {
            rebuilt += c;
            continue;
        }
        if (used == fresh.size())
            break;
        rebuilt += fresh[used++];
        if (used == n)
            length = rebuilt.size();
    }
    rebuilt.append(fresh, used, std::string::npos);
    display_ = std::move(rebuilt);
    editLength_ = n == 0 ? 0 : length;
}
