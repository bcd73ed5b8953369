#pragma once
// How a command family plugs into the simulator: a table of the opcodes it
// answers, each with its request size and the function that reads the
// request's fields, changes the recorder and writes the reply's fields.
// A new family is a new unit with its table, listed once in sim_families.cpp.

#include "sim_state.h"
#include "sim_wire.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

// One request being answered. The header of both is the core's business.
class AExchange {
public:
    AExchange(const uint8_t* payload, size_t size, std::vector<uint8_t>& reply) : in(payload, size), out(reply) {}

    // The decoded fields, for the request log.
    void Field(const char* name, uint64_t value);
    void FieldHex(const char* name, uint64_t value);
    void FieldText(const char* name, const std::string& text);
    const std::string& Fields() const { return fields_; }

    AReader in;
    AWriter out;

private:
    void Append(const char* name, const std::string& value);

    std::string fields_;
};

using AAnswer = void (*)(AState& state, AExchange& exchange);

struct ACommand {
    uint16_t opcode;
    const char* name;
    // Bytes after the header; a request of any other length is malformed.
    size_t requestSize;
    AAnswer answer;
};

struct AFamily {
    const char* name;
    const ACommand* commands;
    size_t count;
};

// Every family the simulator answers.
const std::vector<const AFamily*>& Families();

extern const AFamily kConnectionFamily;
extern const AFamily kPollFamily;
extern const AFamily kTempoFamily;
extern const AFamily kFunctionFamily;
extern const AFamily kProjectFamily;
extern const AFamily kWaveformFamily;
extern const AFamily kHostFamily;

} // namespace sim
