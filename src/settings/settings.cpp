/*
 * Holds the settings object shared by the process and the conversion the stores use for numbers
 * kept as text.
 */
#include "settings.h"

#include <cctype>
#include <cstdint>

ASettings& Settings()
{
    static ASettings settings;
    return settings;
}

uint32_t DecimalTextToNumber(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    // Wraps like a 32-bit conversion would; only the low 32 bits are kept.
    uint32_t value = 0;
    while (std::isdigit(static_cast<unsigned char>(*text)))
        value = value * 10u + static_cast<uint32_t>(*text++ - '0');
    // Unsigned subtraction wraps, so "-1" gives 4294967295 and "-0" gives 0.
    return negative ? 0u - value : value;
}
