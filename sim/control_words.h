#pragma once
// Reading the words and numbers of a control line.

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

std::vector<std::string> Words(const std::string& line);
// Decimal or 0x-hexadecimal, at most max.
bool ParseNumber(const std::string& text, uint64_t max, uint64_t& value);
// Reads words[index] as a number of at most max, or says why it cannot.
bool Number(const std::vector<std::string>& words, size_t index, uint64_t max, const char* what, uint64_t& value,
            std::string& error);

} // namespace sim
