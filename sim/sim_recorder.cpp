/*
 * Answers requests from one recorder state and logs each of them. Answer looks the opcode up in a
 * table built from all families, lets the command fill in the reply, and spoils the result if a
 * fault is armed. ARequestAssembler comes before it and joins written chunks into whole requests.
 * State, faults and log share mutex_, as links and control lines may use them from different
 * threads.
 */
#include "sim_recorder.h"

#include "host_family.h"

#include <cstdio>

namespace sim {

ARecorder::ARecorder()
{
    // Keeps pointers into the families' tables, which must outlive the recorder. If two families
    // list an opcode, the later one wins.
    for (const AFamily* family : Families())
        for (size_t i = 0; i < family->count; ++i)
            commands_[family->commands[i].opcode] = &family->commands[i];
}

uint64_t ARecorder::Elapsed() const
{
    return uint64_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count());
}

// Writes of 2048 and 100 bytes become "2048+100".
static std::string PartsText(const std::vector<uint32_t>& parts)
{
    std::string text;
    for (uint32_t p : parts) {
        if (!text.empty())
            text += '+';
        text += std::to_string(p);
    }
    return text;
}

static void AddNote(std::string& note, const std::string& text)
{
    if (!note.empty())
        note += ' ';
    note += text;
}

void ARecorder::Answer(const uint8_t* request, size_t size, const std::vector<uint32_t>& parts, AReplyPlan& plan)
{
    // The caller reuses its plan, so a close or stall left from the previous reply would otherwise
    // act again.
    plan.bytes.clear();
    plan.delayMs = 0;
    plan.closePipes = false;
    plan.stopReading = false;

    const AHeader header = DecodeHeader(request, size);
    ALogEntry entry;
    entry.opcode = header.opcode;
    if (parts.size() > 1)
        AddNote(entry.note, "parts=" + PartsText(parts));

    // Held to the end, command included, so an answer function must not call a recorder method
    // that locks.
    std::lock_guard<std::mutex> hold(mutex_);
    entry.timeMs = Elapsed();
    const auto found = commands_.find(header.opcode);
    const ACommand* command = found == commands_.end() ? nullptr : found->second;
    entry.name = command ? command->name : "?";

    uint8_t flags = 0;
    // The header's length and the command's fixed size must both match exactly. Malformed wins
    // over unknown, so only a sound header is reported as an unknown opcode.
    if (size < kHeaderSize || header.magic != kMagic || header.length != size ||
        (command && size != kHeaderSize + command->requestSize)) {
        flags = kFlagMalformed;
        AddNote(entry.note, "malformed len=" + std::to_string(size));
    } else if (!command) {
        flags = kFlagUnknownOpcode;
        AddNote(entry.note, "unknown");
    }

    // A refused request is answered too, with a bare header carrying the flag.
    EncodeHeader(plan.bytes, uint16_t(header.opcode | kReplyBit), flags);
    if (flags == 0) {
        AExchange exchange(request + kHeaderSize, size - kHeaderSize, plan.bytes);
        command->answer(state_, exchange);
        entry.fields = exchange.Fields();
    }
    // The length is known only once the fields are written, and has to be right before a fault
    // spoils the finished reply.
    PatchLength(plan.bytes);

    AFault fault;
    if (TakeFault(fault)) {
        ApplyFault(fault, header.opcode, plan);
        std::string text = "fault=";
        text += FaultName(fault.kind);
        // Only kinds that take a value have a default other than 0, hence "fault=short:1" but
        // "fault=close".
        if (DefaultFaultValue(fault.kind) != 0) {
            text += ':';
            text += std::to_string(fault.value);
        }
        AddNote(entry.note, text);
    }
    log_.Add(std::move(entry));
}

// Expects mutex_ to be held. A fault with count 3 serves three replies before the next one moves
// up; a count of 0 would wrap, which is why InjectFault drops it.
bool ARecorder::TakeFault(AFault& fault)
{
    if (faults_.empty())
        return false;
    fault = faults_.front();
    if (--faults_.front().count == 0)
        faults_.pop_front();
    return true;
}

AState ARecorder::State() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return state_;
}

void ARecorder::InjectFault(const AFault& fault)
{
    std::lock_guard<std::mutex> hold(mutex_);
    if (fault.count > 0)
        faults_.push_back(fault);
}

void ARecorder::ClearFaults()
{
    std::lock_guard<std::mutex> hold(mutex_);
    faults_.clear();
}

size_t ARecorder::PendingFaults() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    size_t n = 0;
    // Adds up replies, not entries: faults with counts 3 and 1 give 4.
    for (const AFault& f : faults_)
        n += f.count;
    return n;
}

std::vector<ALogEntry> ARecorder::Log() const
{
    std::lock_guard<std::mutex> hold(mutex_);
    return {log_.Entries().begin(), log_.Entries().end()};
}

void ARecorder::ClearLog()
{
    std::lock_guard<std::mutex> hold(mutex_);
    log_.Clear();
}

void ARecorder::Note(const std::string& event)
{
    std::lock_guard<std::mutex> hold(mutex_);
    ALogEntry entry;
    entry.request = false;
    entry.timeMs = Elapsed();
    entry.name = event;
    log_.Add(std::move(entry));
}

void ARecorder::BeginConnection()
{
    // Note locks mutex_ itself, so it must run before the lock below.
    Note("connected");
    std::lock_guard<std::mutex> hold(mutex_);
    DropHandedHostCalls(state_);
}

// Returns true once the request is whole: a header announcing 300 bytes gives false after 256 and
// true after 44 more. Surplus bytes stay in, and Answer then finds the length wrong. Reset must
// follow before the next request.
bool ARequestAssembler::Add(const uint8_t* data, size_t size)
{
    bytes_.insert(bytes_.end(), data, data + size);
    parts_.push_back(uint32_t(size));
    const AHeader header = DecodeHeader(bytes_.data(), bytes_.size());
    // Without a sound header there is no length to wait for: what came is
    // the whole (malformed) request.
    if (bytes_.size() < kHeaderSize || header.magic != kMagic || header.length < kHeaderSize)
        return true;
    return bytes_.size() >= header.length;
}

void ARequestAssembler::Reset()
{
    bytes_.clear();
    parts_.clear();
}

} // namespace sim
