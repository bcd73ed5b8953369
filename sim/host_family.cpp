// The recorder's side of the host-request commands: it gives the PC the
// names and the data of the request being served, takes the result data,
// folder entries and drive descriptions, and learns the outcome. Transfers
// in the wrong form (a count outside its form's range) are refused and
// noted on the call, so a fault of the PC's size choice shows.

#include "host_family.h"

#include "host_scripts.h"
#include "sim_command.h"

#include <algorithm>

namespace sim {

// Takes the call by value and gives it the next id, which a script can later pass to FindDoneCall.
// The call stays in waiting until PutNextHostRequest moves it to handed.
uint32_t QueueHostCall(AState& s, AHostCall call)
{
    call.id = s.host.nextId++;
    // When the counter wraps to 0 it goes on at 1, because the empty block of PutNextHostRequest
    // carries 0 where the id stands.
    if (s.host.nextId == 0)
        s.host.nextId = 1;
    // Copied out first, since the move below gives the call away.
    const uint32_t id = call.id;
    s.host.waiting.push_back(std::move(call));
    return id;
}

// Hands over at most one call, the oldest waiting one. From here on its id can be found by Handed,
// so fetches and returns for it are accepted.
void PutNextHostRequest(AState& s, AWriter& out)
{
    if (s.host.waiting.empty()) {
        out.Zeros(kHostRequestBlockSize);
        return;
    }
    AHostCall call = std::move(s.host.waiting.front());
    s.host.waiting.pop_front();
    out.U32(call.code);
    out.U32(call.fetchCount);
    out.U32(call.returnCount);
    out.U32(call.id);
    for (uint32_t a : call.arguments)
        out.U32(a);
    out.U8(call.nameFlags);
    s.host.handed.push_back(std::move(call));
}

// Gives up the calls handed over but not completed and tells the script about each. Calls still
// waiting are untouched.
void DropHandedHostCalls(AState& s)
{
    std::deque<AHostCall> lost;
    // Emptying handed before the loop keeps the iteration valid whatever the script does to the
    // queues in Lost.
    lost.swap(s.host.handed);
    for (const AHostCall& call : lost) {
        ++s.host.lost;
        // The local shared_ptr keeps the script alive through the call, even if s.host.script is
        // replaced meanwhile.
        if (std::shared_ptr<AHostScript> script = s.host.script)
            script->Lost(s, call);
    }
}

// The pointer leads into done, so it must not be held across a CompleteRequest, which may drop
// that entry.
const AHostCall* FindDoneCall(const AState& s, uint32_t id)
{
    const auto it = s.host.done.find(id);
    return it == s.host.done.end() ? nullptr : &it->second;
}

namespace {

// Finds only calls handed over and not yet completed; an id that is still waiting or already done
// gives null.
AHostCall* Handed(AState& s, uint32_t id)
{
    for (AHostCall& call : s.host.handed)
        if (call.id == id)
            return &call;
    return nullptr;
}

void Note(AHostCall* call, const std::string& text)
{
    if (!call)
        return;
    if (!call->protocolErrors.empty())
        call->protocolErrors += "; ";
    call->protocolErrors += text;
}

// The names belong to the request being served: the oldest one handed over.
void GetRequestName(AState& s, AExchange& x)
{
    const AHostCall* call = s.host.handed.empty() ? nullptr : &s.host.handed.front();
    x.out.Text(call ? call->first : std::string(), 256);
    x.out.Bool(call != nullptr);
}

void GetRequestNames(AState& s, AExchange& x)
{
    const AHostCall* call = s.host.handed.empty() ? nullptr : &s.host.handed.front();
    x.out.Text(call ? call->first : std::string(), 256);
    x.out.Text(call ? call->second : std::string(), 256);
    x.out.Bool(call != nullptr);
}

// The request names no offset: fetches read the data in sequence from fetchOffset. The reply has
// the same length whatever the outcome: the count, a full block padded with zeros, and the flag.
void Fetch(AState& s, AExchange& x, size_t block, size_t least)
{
    const uint32_t id = x.in.U32();
    const uint32_t count = x.in.U32();
    x.Field("id", id);
    x.Field("count", count);
    AHostCall* call = Handed(s, id);
    size_t n = 0;
    bool ok = call != nullptr;
    // The small form takes 1 to kHostSmallBlock bytes and the large form the counts above that, so
    // each valid count has exactly one right form.
    if (call && (count < least || count > block)) {
        Note(call, "fetch of " + std::to_string(count) + " in the " + std::to_string(block) + "-byte form");
        ok = false;
    }
    if (ok) {
        // Cannot underflow, as fetchOffset grows only by an n capped at what was left.
        const size_t left = call->data.size() - call->fetchOffset;
        n = std::min<size_t>(count, left);
        const int64_t limit = s.host.failFetchAfter;
        // A negative limit means no fault. With limit 1000, offset 600 and a count of 512, only
        // 400 bytes go out; the next fetch starts at 1000, gets 0 and fails.
        if (limit >= 0)
            n = call->fetchOffset >= size_t(limit) ? 0 : std::min<size_t>(n, size_t(limit) - call->fetchOffset);
        // A fetch at the end of the data therefore fails too.
        ok = n > 0;
    }
    x.out.U32(uint32_t(n));
    if (n > 0)
        x.out.Bytes(call->data.data() + call->fetchOffset, n);
    x.out.Zeros(block - n);
    x.out.Bool(ok);
    if (ok)
        call->fetchOffset += n;
}

// Takes a block whole or not at all, unlike Fetch, which may deliver less than was asked.
void Return(AState& s, AExchange& x, size_t block, size_t least)
{
    const uint32_t id = x.in.U32();
    const uint32_t count = x.in.U32();
    x.Field("id", id);
    x.Field("count", count);
    AHostCall* call = Handed(s, id);
    bool ok = call != nullptr;
    if (call && (count < least || count > block)) {
        Note(call, "return of " + std::to_string(count) + " in the " + std::to_string(block) + "-byte form");
        ok = false;
    }
    const int64_t limit = s.host.failReturnAfter;
    // With limit 1000 and 600 bytes held, a count of 400 passes, while 512 would make 1112 and is
    // refused with nothing stored.
    if (ok && limit >= 0 && call->returned.size() + count > size_t(limit))
        ok = false;
    if (ok) {
        x.in.Append(count, call->returned);
        // The block is sent at full size, so the padding after the count is stepped over.
        x.in.Skip(block - count);
    }
    x.out.Bool(ok);
}

void FetchData(AState& s, AExchange& x) { Fetch(s, x, kHostLargeBlock, kHostSmallBlock + 1); }
void FetchDataSmall(AState& s, AExchange& x) { Fetch(s, x, kHostSmallBlock, 1); }
void ReturnData(AState& s, AExchange& x) { Return(s, x, kHostLargeBlock, kHostSmallBlock + 1); }
void ReturnDataSmall(AState& s, AExchange& x) { Return(s, x, kHostSmallBlock, 1); }

// The entry is read before the id is looked up; for an unknown id it is dropped and the answer is
// false.
void SendDirEntry(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    AHostEntry entry;
    entry.handle = x.in.U32();
    entry.name = x.in.Text(256);
    for (uint8_t& b : entry.created)
        b = x.in.U8();
    for (uint8_t& b : entry.written)
        b = x.in.U8();
    entry.attributes = x.in.U8();
    x.Field("id", id);
    x.FieldText("name", entry.name);
    AHostCall* call = Handed(s, id);
    if (call)
        call->entries.push_back(entry);
    x.out.Bool(call != nullptr);
}

void SendVolumeInfo(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    AHostVolume v;
    bool fixed = true;
    v.typeKnown = x.in.Bool();
    for (int i = 0; i < 72; ++i)
        fixed = fixed && x.in.U8() == 0;
    v.typeCode = x.in.U8();
    v.removable = x.in.Bool();
    fixed = fixed && x.in.U8() == 1;
    v.bytesPerSector = x.in.U32();
    v.totalSectors = x.in.U32();
    v.cdRom = x.in.Bool();
    fixed = fixed && x.in.U8() == 1;
    v.label = x.in.Text(10);
    fixed = fixed && x.in.U32() == 0;
    v.freeBytes = x.in.U64();
    v.totalBytes = x.in.U64();
    v.wellFormed = fixed;
    x.Field("id", id);
    AHostCall* call = Handed(s, id);
    if (call)
        call->volumes.push_back(v);
    x.out.Bool(call != nullptr);
}

// Settles the finished call first and hands over the next request last, in the same reply.
void CompleteRequest(AState& s, AExchange& x)
{
    const uint32_t id = x.in.U32();
    const uint32_t value = x.in.U32();
    const uint8_t status = x.in.U8();
    const bool continueServing = x.in.Bool();
    const uint32_t wait = x.in.U32();
    x.Field("id", id);
    x.FieldHex("value", value);
    x.Field("status", status);
    x.Field("continue", continueServing);
    x.Field("wait", wait);
    // Counted before the lookup, so completions and cancelled include stray ones.
    ++s.host.completions;
    if (!continueServing)
        ++s.host.cancelled;
    auto it = std::find_if(s.host.handed.begin(), s.host.handed.end(), [&](const AHostCall& c) { return c.id == id; });
    if (it == s.host.handed.end()) {
        ++s.host.strayCompletions;
    } else {
        // Taken out of handed before the script runs, so the script no longer sees it as being
        // served.
        AHostCall call = std::move(*it);
        s.host.handed.erase(it);
        call.completed = true;
        call.value = value;
        call.status = status;
        call.continueServing = continueServing;
        // The script may queue its next request, which this reply then
        // carries.
        if (std::shared_ptr<AHostScript> script = s.host.script)
            script->Completed(s, call);
        // The data of a write is the script's; only the results are kept.
        call.data.clear();
        // Clearing alone would keep the capacity, and up to kDoneKept calls stay in memory.
        call.data.shrink_to_fit();
        // Stored only after Completed has run, so FindDoneCall does not yet find this call from
        // inside it.
        s.host.done[id] = std::move(call);
        while (s.host.done.size() > AHostSide::kDoneKept)
            s.host.done.erase(s.host.done.begin());
    }
    PutNextHostRequest(s, x.out);
    x.out.Bool(true);
}

// The third value is the size of the request's payload and must match what the handler reads:
// CompleteRequest takes 4 + 4 + 1 + 1 + 4 = 14 bytes.
const ACommand kCommands[] = {
    {0x82, "FetchData", 8, FetchData},
    {0x83, "ReturnData", 8 + kHostLargeBlock, ReturnData},
    {0x84, "CompleteRequest", 14, CompleteRequest},
    {0x85, "FetchDataSmall", 8, FetchDataSmall},
    {0x86, "ReturnDataSmall", 8 + kHostSmallBlock, ReturnDataSmall},
    {0x87, "SendDirEntry", 4 + 277, SendDirEntry},
    {0x88, "SendVolumeInfo", 4 + 116, SendVolumeInfo},
    {0x96, "GetRequestName", 0, GetRequestName},
    {0x97, "GetRequestNames", 0, GetRequestNames},
};
} // namespace

const AFamily kHostFamily = {"host", kCommands, sizeof kCommands / sizeof kCommands[0]};

} // namespace sim
