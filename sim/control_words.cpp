/*
 * Splits a control line at whitespace and reads unsigned numbers from its words, up to a limit the
 * caller sets. A number that fails to parse leaves the caller's value unchanged.
 */
#include "control_words.h"

#include <sstream>

namespace sim {

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value)
{
    if (text.empty() || text.size() > 20)
        return false;
    size_t i = 0;
    int base = 10;
    // A bare "0x" is too short for this test, stays decimal and fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        i = 2;
    }
    uint64_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Tests the limit before multiplying, so v cannot wrap. With max 255 and v 25, the digit 5
        // passes as 250 / 10 is 25, but 6 fails as 249 / 10 is 24.
        if (uint64_t(digit) > max || v > (max - uint64_t(digit)) / uint64_t(base))
            return false;
        v = v * uint64_t(base) + uint64_t(digit);
    }
    value = v;
    return true;
}


bool Number(const std::vector<std::string>& words, size_t index, uint64_t max, const char* what, uint64_t& value,
            std::string& error)
{
    if (ParseNumber(words[index], max, value))
        return true;
    error = std::string("error ") + what + " must be a number 0.." + std::to_string(max) + ", not \"" + words[index] +
            "\"";
    return false;
}

} // namespace sim
