/*
 * Holds the list of command families that ARecorder builds its opcode table from, and the
 * functions that collect a request's decoded fields as text for the log.
 */
#include "sim_command.h"

#include <cstdio>

namespace sim {

const std::vector<const AFamily*>& Families()
{
    // Built on the first call and shared from then on, so the reference stays valid.
    static const std::vector<const AFamily*> families = {&kConnectionFamily, &kPollFamily,    &kTempoFamily,
                                                          &kFunctionFamily,   &kProjectFamily, &kWaveformFamily,
                                                          &kHostFamily};
    return families;
}

// Fields appear in the order of the calls: "id=256 position=0".
void AExchange::Append(const char* name, const std::string& value)
{
    if (!fields_.empty())
        fields_ += ' ';
    fields_ += name;
    fields_ += '=';
    fields_ += value;
}

void AExchange::Field(const char* name, uint64_t value)
{
    Append(name, std::to_string(value));
}

void AExchange::FieldHex(const char* name, uint64_t value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    Append(name, text);
}

void AExchange::FieldText(const char* name, const std::string& text)
{
    Append(name, '"' + text + '"');
}

} // namespace sim
