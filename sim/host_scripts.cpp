#include "host_scripts.h"

#include "host_family.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <random>

namespace sim {

namespace {

constexpr uint8_t kOk = 0;
constexpr uint8_t kNotFound = 91;
constexpr uint8_t kNotChanged = 93;
constexpr uint8_t kBadHandle = 106;
constexpr uint8_t kFailed = 185;
constexpr uint8_t kCancelled = 188;

enum class AGo { kNext, kRepeat, kFail };

struct AOutcome {
    AGo go = AGo::kNext;
    std::string reason;
};

AOutcome Next() { return {}; }
AOutcome Repeat() { return {AGo::kRepeat, {}}; }
AOutcome Fail(const std::string& why) { return {AGo::kFail, why}; }

// What the steps of one script share.
struct AContext {
    std::map<std::string, uint32_t> handles;
    std::vector<uint8_t> data;
    size_t offset = 0;
    size_t chunk = 65536;
    uint32_t count = 0;
    std::vector<AHostEntry> seen;
    std::string detail;
    // Milliseconds each step took, from its first request to its last
    // completion, and what to add to the verdict once all have passed.
    std::vector<double> stepMs;
    std::function<void(AContext&)> finish;
};

struct AStep {
    std::string label;
    std::function<AHostCall(AContext&)> make;
    std::function<AOutcome(AContext&, const AHostCall&)> check;
};

AHostCall Call(uint32_t code, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0)
{
    AHostCall c;
    c.code = code;
    c.arguments[0] = a0;
    c.arguments[1] = a1;
    c.arguments[2] = a2;
    return c;
}

AHostCall Named(uint32_t code, const std::string& name, uint32_t a0 = 0)
{
    AHostCall c = Call(code, a0);
    c.first = name;
    c.nameFlags = 1;
    return c;
}

AHostCall TwoNames(uint32_t code, const std::string& first, const std::string& second)
{
    AHostCall c = Call(code);
    c.first = first;
    c.second = second;
    c.nameFlags = 2;
    return c;
}

std::string Describe(const AHostCall& c)
{
    std::string text = "status " + std::to_string(c.status) + " value " + std::to_string(c.value);
    if (!c.protocolErrors.empty())
        text += " (" + c.protocolErrors + ")";
    return text;
}

AOutcome Want(const AHostCall& c, std::initializer_list<uint8_t> statuses)
{
    if (!c.protocolErrors.empty())
        return Fail(c.protocolErrors);
    if (std::find(statuses.begin(), statuses.end(), c.status) == statuses.end())
        return Fail(Describe(c));
    return Next();
}

AStep Expect(const std::string& label, AHostCall call, std::initializer_list<uint8_t> statuses)
{
    std::vector<uint8_t> wanted(statuses);
    return {label, [call](AContext&) { return call; },
            [wanted](AContext&, const AHostCall& c) {
                if (!c.protocolErrors.empty())
                    return Fail(c.protocolErrors);
                if (std::find(wanted.begin(), wanted.end(), c.status) == wanted.end())
                    return Fail(Describe(c));
                return Next();
            }};
}

// Opens a file and keeps its handle under key.
AStep Open(const std::string& key, const std::string& path, uint32_t mode)
{
    return {"open " + path, [=](AContext&) { return Named(1, path, mode); },
            [key](AContext& x, const AHostCall& c) {
                AOutcome o = Want(c, {kOk});
                if (o.go == AGo::kNext)
                    x.handles[key] = c.value;
                return o;
            }};
}

AStep Close(const std::string& key)
{
    return {"close", [key](AContext& x) { return Call(2, x.handles[key]); },
            [](AContext&, const AHostCall& c) { return Want(c, {kOk}); }};
}

// Writes x.data from the start in chunks.
AStep WriteAll(const std::string& key)
{
    return {"write",
            [key](AContext& x) {
                const size_t n = std::min(x.chunk, x.data.size() - x.offset);
                AHostCall c = Call(4, x.handles[key]);
                c.fetchCount = uint32_t(n);
                c.data.assign(x.data.begin() + std::ptrdiff_t(x.offset), x.data.begin() + std::ptrdiff_t(x.offset + n));
                return c;
            },
            [](AContext& x, const AHostCall& c) {
                AOutcome o = Want(c, {kOk});
                if (o.go != AGo::kNext)
                    return o;
                if (c.value != c.fetchCount || c.fetchOffset != c.data.size())
                    return Fail("wrote " + std::to_string(c.value) + " of " + std::to_string(c.fetchCount));
                x.offset += c.fetchCount;
                if (x.offset < x.data.size())
                    return Repeat();
                x.offset = 0;
                return Next();
            }};
}

// Reads x.data back in chunks and compares.
AStep ReadAll(const std::string& key)
{
    return {"read",
            [key](AContext& x) {
                AHostCall c = Call(3, x.handles[key]);
                c.returnCount = uint32_t(std::min(x.chunk, x.data.size() - x.offset));
                return c;
            },
            [](AContext& x, const AHostCall& c) {
                AOutcome o = Want(c, {kOk});
                if (o.go != AGo::kNext)
                    return o;
                if (c.value != c.returnCount || c.returned.size() != c.value)
                    return Fail("read " + std::to_string(c.value) + " with " + std::to_string(c.returned.size()) +
                                " bytes back, of " + std::to_string(c.returnCount));
                if (!std::equal(c.returned.begin(), c.returned.end(), x.data.begin() + std::ptrdiff_t(x.offset)))
                    return Fail("bytes at " + std::to_string(x.offset) + " differ from those written");
                x.offset += c.returned.size();
                return x.offset < x.data.size() ? Repeat() : Next();
            }};
}

AStep Seek(const std::string& key, int32_t offset, uint32_t origin, uint32_t expected)
{
    return {"seek " + std::to_string(offset) + "," + std::to_string(origin),
            [=](AContext& x) { return Call(5, x.handles[key], uint32_t(offset), origin); },
            [expected](AContext&, const AHostCall& c) {
                AOutcome o = Want(c, {kOk});
                if (o.go == AGo::kNext && c.value != expected)
                    return Fail("position " + std::to_string(c.value) + ", not " + std::to_string(expected));
                return o;
            }};
}

// Reads count bytes and checks them against x.data at from.
AStep ReadAt(const std::string& key, uint32_t count, size_t from)
{
    return {"read " + std::to_string(count),
            [=](AContext& x) {
                AHostCall c = Call(3, x.handles[key]);
                c.returnCount = count;
                return c;
            },
            [=](AContext& x, const AHostCall& c) {
                AOutcome o = Want(c, {kOk});
                if (o.go != AGo::kNext)
                    return o;
                const size_t want = from >= x.data.size() ? 0 : std::min<size_t>(count, x.data.size() - from);
                if (c.value != want || c.returned.size() != want)
                    return Fail("read " + std::to_string(c.value) + ", not " + std::to_string(want));
                if (!std::equal(c.returned.begin(), c.returned.end(), x.data.begin() + std::ptrdiff_t(from)))
                    return Fail("bytes at " + std::to_string(from) + " differ");
                return Next();
            }};
}

bool SaneEntry(const AHostEntry& e, uint32_t handle)
{
    return e.handle == handle && (e.attributes == 0x64 || e.attributes == 0x66) && !e.name.empty();
}

// One entry of a search, kept in x.seen; with untilEnd the step repeats
// until "no more entries".
AStep Entries(const std::string& key, bool untilEnd)
{
    return {"entry of " + key, [key](AContext& x) { return Call(7, x.handles[key]); },
            [key, untilEnd](AContext& x, const AHostCall& c) {
                if (untilEnd && c.status == kNotFound && c.entries.empty())
                    return Next();
                AOutcome o = Want(c, {kOk});
                if (o.go != AGo::kNext)
                    return o;
                if (c.entries.size() != 1 || !SaneEntry(c.entries[0], x.handles[key]))
                    return Fail("entry not as sent");
                x.seen.push_back(c.entries[0]);
                return untilEnd ? Repeat() : Next();
            }};
}

class AStepScript : public AHostScript {
public:
    AStepScript(std::string name, std::vector<AStep> steps, AContext context)
        : name_(std::move(name)), steps_(std::move(steps)), x_(std::move(context))
    {
    }

    void Begin(AState& s) override
    {
        stepStarted_ = std::chrono::steady_clock::now();
        Ask(s);
    }

    void Completed(AState& s, const AHostCall& call) override
    {
        if (call.id != asked_ || done_)
            return;
        const AOutcome o = steps_[index_].check(x_, call);
        if (o.go == AGo::kFail) {
            verdict_ = "fail " + name_ + ": " + steps_[index_].label + ": " + o.reason;
            done_ = true;
            return;
        }
        if (o.go == AGo::kNext) {
            x_.stepMs.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStarted_).count());
            ++index_;
            stepStarted_ = std::chrono::steady_clock::now();
        }
        if (index_ == steps_.size()) {
            if (x_.finish)
                x_.finish(x_);
            verdict_ = "pass " + name_ + (x_.detail.empty() ? "" : " " + x_.detail);
            done_ = true;
            return;
        }
        Ask(s);
    }

    void Lost(AState&, const AHostCall& call) override
    {
        if (call.id != asked_ || done_)
            return;
        verdict_ = "fail " + name_ + ": " + steps_[index_].label + ": the connection ended before it was completed";
        done_ = true;
    }

    std::string Verdict(const AState&) const override
    {
        return done_ ? verdict_ : "running " + name_ + " step " + std::to_string(index_ + 1) + "/" +
                                      std::to_string(steps_.size());
    }

    AContext& Context() { return x_; }

private:
    void Ask(AState& s) { asked_ = QueueHostCall(s, steps_[index_].make(x_)); }

    std::string name_;
    std::vector<AStep> steps_;
    AContext x_;
    size_t index_ = 0;
    uint32_t asked_ = 0;
    bool done_ = false;
    std::chrono::steady_clock::time_point stepStarted_;
    std::string verdict_;
};

// Many requests at once, each checked as it completes.
class ABatchScript : public AHostScript {
public:
    ABatchScript(bool exitCheck, uint32_t count) : exit_(exitCheck), count_(count) {}

    void Begin(AState& s) override
    {
        for (uint32_t i = 0; i < count_; ++i) {
            const uint32_t id = QueueHostCall(s, Call(2, 0xFFFF0000u + i));
            if (i == 0)
                first_ = id;
        }
    }

    void Completed(AState&, const AHostCall& c) override
    {
        if (c.id < first_ || c.id >= first_ + count_)
            return;
        if (c.id != first_ + completed_ && failure_.empty())
            failure_ = "request " + std::to_string(c.id - first_) + " completed out of order";
        ++completed_;
        if (!c.continueServing) {
            ++cancelled_;
            if ((c.value != 0xFFFFFFFFu || c.status != kCancelled) && failure_.empty())
                failure_ = "a cancelled request answered " + Describe(c);
        } else if (c.status != kBadHandle && failure_.empty()) {
            failure_ = "a stale handle answered " + Describe(c);
        }
    }

    void Lost(AState&, const AHostCall& c) override
    {
        if (c.id >= first_ && c.id < first_ + count_ && failure_.empty())
            failure_ = "request " + std::to_string(c.id - first_) + " was lost with the connection";
    }

    std::string Verdict(const AState& s) const override
    {
        const std::string name = exit_ ? "exit" : "flood";
        const std::string counts = "completed=" + std::to_string(completed_) + "/" + std::to_string(count_) +
                                   " cancelled=" + std::to_string(cancelled_);
        if (!failure_.empty())
            return "fail " + name + ": " + failure_;
        if (completed_ == count_)
            return "pass " + name + " " + counts;
        // Once the PC has gone, every request it was handed must have been
        // completed; those never handed over are the recorder's own.
        if (exit_ && !s.connected) {
            if (!s.host.handed.empty())
                return "fail " + name + ": " + std::to_string(s.host.handed.size()) +
                       " requests handed over were never completed " + counts;
            return "pass " + name + " " + counts;
        }
        return "running " + name + " " + counts;
    }

private:
    bool exit_;
    uint32_t count_;
    uint32_t first_ = 0;
    uint32_t completed_ = 0;
    uint32_t cancelled_ = 0;
    std::string failure_;
};

// A recorder that never stops asking: every completion, cancelled or not,
// hands over one more request (a close of a handle the PC never gave), so
// the PC's serving and its cancelling at exit only end where it ends them.
class AEndlessScript : public AHostScript {
public:
    void Begin(AState& s) override { QueueHostCall(s, Call(2, 0xFFFE0000u)); }

    void Completed(AState& s, const AHostCall& c) override
    {
        ++completed_;
        if (!c.continueServing)
            ++cancelled_;
        QueueHostCall(s, Call(2, 0xFFFE0000u + completed_));
    }

    void Lost(AState&, const AHostCall&) override {}

    std::string Verdict(const AState&) const override
    {
        return "running endless completed=" + std::to_string(completed_) + " cancelled=" + std::to_string(cancelled_);
    }

private:
    uint32_t completed_ = 0;
    uint32_t cancelled_ = 0;
};

std::string Child(const std::string& dir, const std::string& name)
{
    if (dir.empty() || dir.back() == '/' || dir.back() == ':')
        return dir + name;
    return dir + "/" + name;
}

std::shared_ptr<AHostScript> WriteScript(const std::string& dir, size_t n, size_t chunk)
{
    AContext x;
    x.chunk = chunk;
    std::random_device device;
    std::mt19937 random(device());
    x.data.resize(n);
    for (uint8_t& b : x.data)
        b = uint8_t(random());
    x.detail = std::to_string(n) + " bytes written and read back";
    // The writing is step 3 and the reading back step 6.
    x.finish = [n](AContext& c) {
        if (n > 0 && c.stepMs.size() > 5)
            c.detail += " write_ms=" + std::to_string(c.stepMs[2]) + " read_ms=" + std::to_string(c.stepMs[5]);
    };
    const std::string file = Child(dir, "Q24W.BIN");
    std::vector<AStep> steps = {
        Expect("create folder", Named(11, dir), {kOk, kNotChanged}),
        Open("f", file, 1),
        WriteAll("f"),
        Close("f"),
        Open("f", file, 0),
    };
    if (n > 0)
        steps.push_back(ReadAll("f"));
    steps.push_back(ReadAt("f", 100, n));  // at the end: nothing more
    steps.push_back(Close("f"));
    steps.push_back(Expect("remove", Named(9, file), {kOk}));
    return std::make_shared<AStepScript>("write", std::move(steps), std::move(x));
}

std::shared_ptr<AHostScript> ListScript(const std::string& dir)
{
    std::vector<AStep> steps = {
        Open("s", Child(dir, "*.*"), 0),
        Entries("s", true),
        Close("s"),
    };
    // The search is opened with request 6, not 1.
    steps[0].make = [dir](AContext&) { return Named(6, Child(dir, "*.*")); };
    steps[2].make = [](AContext& x) { return Call(8, x.handles["s"]); };
    steps[2].check = [](AContext& x, const AHostCall& c) {
        AOutcome o = Want(c, {kOk});
        x.detail = std::to_string(x.seen.size()) + " entries";
        return o;
    };
    return std::make_shared<AStepScript>("list", std::move(steps), AContext{});
}

std::shared_ptr<AHostScript> SeekScript(const std::string& dir)
{
    AContext x;
    x.data.resize(1000);
    for (size_t i = 0; i < x.data.size(); ++i)
        x.data[i] = uint8_t(i * 7 + 3);
    x.chunk = 1000;
    const std::string file = Child(dir, "Q24S.BIN");
    std::vector<AStep> steps = {
        Open("f", file, 0x202), WriteAll("f"),    Seek("f", 0, 2, 1000), Seek("f", -10, 1, 990),
        ReadAt("f", 10, 990),   Seek("f", 5, 0, 5), ReadAt("f", 1, 5),    Seek("f", 0, 7, 0xFFFFFFFFu),
        Close("f"),             Expect("remove", Named(9, file), {kOk}),
    };
    return std::make_shared<AStepScript>("seek", std::move(steps), std::move(x));
}

std::shared_ptr<AHostScript> FilesScript(const std::string& dir)
{
    AContext x;
    x.data = {'h', 'e', 'l', 'l', 'o'};
    const std::string sub = Child(dir, "Q24SUB");
    const std::string a = Child(sub, "A.TXT"), b = Child(sub, "B.TXT");
    std::vector<AStep> steps = {
        Expect("create folder", Named(11, sub), {kOk, kNotChanged}),
        Expect("create it again", Named(11, sub), {kNotChanged}),
        Open("f", a, 1),
        WriteAll("f"),
        Close("f"),
        Expect("rename", TwoNames(10, a, b), {kOk}),
        Expect("remove the old name", Named(9, a), {kNotChanged}),
        Open("f", b, 0),
        ReadAt("f", 5, 0),
        Close("f"),
        Expect("remove", Named(9, b), {kOk}),
    };
    return std::make_shared<AStepScript>("files", std::move(steps), std::move(x));
}

std::shared_ptr<AHostScript> DescribeScript(const std::string& path)
{
    AStep step{"describe", [path](AContext&) { return Named(12, path); },
               [](AContext& x, const AHostCall& c) {
                   AOutcome o = Want(c, {kOk});
                   if (o.go != AGo::kNext)
                       return o;
                   if (c.volumes.size() != 1)
                       return Fail(std::to_string(c.volumes.size()) + " descriptions sent");
                   const AHostVolume& v = c.volumes[0];
                   if (!v.wellFormed || v.bytesPerSector == 0 || v.totalBytes < v.freeBytes)
                       return Fail("description not sound");
                   x.detail = "type " + std::to_string(v.typeCode) + " free " + std::to_string(v.freeBytes) +
                              " of " + std::to_string(v.totalBytes) + " label \"" + v.label + "\"";
                   return Next();
               }};
    return std::make_shared<AStepScript>("describe", std::vector<AStep>{step}, AContext{});
}

std::shared_ptr<AHostScript> SearchesScript(const std::string& dir)
{
    const std::string a = Child(dir, "Q24A.BIN"), b = Child(dir, "Q24B.BIN");
    auto openSearch = [dir](const std::string& key) {
        AStep s = Open(key, "", 0);
        s.label = "open search " + key;
        s.make = [dir](AContext&) { return Named(6, Child(dir, "*.*")); };
        return s;
    };
    auto closeSearch = [](const std::string& key) {
        AStep s = Close(key);
        s.make = [key](AContext& x) { return Call(8, x.handles[key]); };
        return s;
    };
    AStep compare{"compare",
                  [](AContext& x) { return Call(8, x.handles["s1"]); },  // closes s1 at the same time
                  [](AContext& x, const AHostCall& c) {
                      AOutcome o = Want(c, {kOk});
                      if (o.go != AGo::kNext)
                          return o;
                      const auto& e = x.seen;
                      if (x.handles["s1"] == x.handles["s2"])
                          return Fail("both searches have one handle");
                      if (e[0].name != e[1].name || e[2].name != e[3].name || e[0].name == e[2].name)
                          return Fail("the searches share a position: " + e[0].name + " " + e[1].name + " " +
                                      e[2].name + " " + e[3].name);
                      return Next();
                  }};
    std::vector<AStep> steps = {
        Open("a", a, 1), Close("a"), Open("b", b, 1), Close("b"),
        openSearch("s1"), openSearch("s2"), Entries("s1", false), Entries("s2", false), Entries("s1", false), Entries("s2", false),
        compare, closeSearch("s2"),
        Expect("remove", Named(9, a), {kOk}), Expect("remove", Named(9, b), {kOk}),
    };
    return std::make_shared<AStepScript>("searches", std::move(steps), AContext{});
}

std::shared_ptr<AHostScript> HostileScript(const std::string& drive)
{
    const std::string paths[] = {
        "../Q24X",        "A/../../Q24X", "..\\Q24X", "A\\..\\..\\Q24X", "C:/Q24X",   "C:Q24X",
        "/\\server\\x",   "\\Q24X",       "//server/share/x", "CON",       "nul.txt",   "COM1 ",
        "LPT9.log",       "conout$",      std::string("A\x01") + "B",      "Q24X:stream",
    };
    std::vector<AStep> steps;
    for (const std::string& p : paths) {
        const std::string full = drive + "/" + p;
        steps.push_back(Expect("open " + full, Named(1, full, 1), {kNotFound}));
        steps.push_back(Expect("search " + full, Named(6, full), {kNotFound}));
        steps.push_back(Expect("create " + full, Named(11, full), {kNotChanged}));
        steps.push_back(Expect("remove " + full, Named(9, full), {kNotChanged}));
        steps.push_back(Expect("describe " + full, Named(12, full), {kFailed}));
    }
    steps.push_back(Expect("rename out of the root", TwoNames(10, drive + "/Q24H.TXT", drive + "/../Q24H.TXT"),
                           {kNotChanged}));
    AContext x;
    x.detail = std::to_string(steps.size()) + " refusals";
    return std::make_shared<AStepScript>("hostile", std::move(steps), std::move(x));
}

bool Count(const std::string& text, uint64_t max, uint64_t& value)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoull(text);
    return value <= max;
}

} // namespace

std::shared_ptr<AHostScript> MakeHostScript(const std::vector<std::string>& w, std::string& error)
{
    const std::string name = w.empty() ? std::string() : w[0];
    auto arguments = [&](size_t least, size_t most) {
        if (w.size() - 1 >= least && w.size() - 1 <= most)
            return true;
        error = "error " + name + " takes " + std::to_string(least) + (least == most ? "" : " to " + std::to_string(most)) +
                " arguments";
        return false;
    };
    uint64_t n = 0, chunk = 65536;
    if (name == "write") {
        if (!arguments(2, 3))
            return nullptr;
        if (!Count(w[2], 256u * 1024 * 1024, n) || (w.size() == 4 && (!Count(w[3], 16u * 1024 * 1024, chunk) || chunk == 0))) {
            error = "error write takes a byte count up to 268435456 and a chunk of 1 to 16777216";
            return nullptr;
        }
        return WriteScript(w[1], size_t(n), size_t(chunk));
    }
    if (name == "list")
        return arguments(1, 1) ? ListScript(w[1]) : nullptr;
    if (name == "seek")
        return arguments(1, 1) ? SeekScript(w[1]) : nullptr;
    if (name == "files")
        return arguments(1, 1) ? FilesScript(w[1]) : nullptr;
    if (name == "describe")
        return arguments(1, 1) ? DescribeScript(w[1]) : nullptr;
    if (name == "searches")
        return arguments(1, 1) ? SearchesScript(w[1]) : nullptr;
    if (name == "hostile")
        return arguments(1, 1) ? HostileScript(w[1]) : nullptr;
    if (name == "flood" || name == "exit") {
        if (!arguments(1, 1))
            return nullptr;
        if (!Count(w[1], 100000, n) || n == 0) {
            error = "error " + name + " takes a count of 1 to 100000";
            return nullptr;
        }
        return std::make_shared<ABatchScript>(name == "exit", uint32_t(n));
    }
    if (name == "endless")
        return arguments(0, 0) ? std::make_shared<AEndlessScript>() : nullptr;
    error = "error unknown script \"" + name + "\" (write list seek files describe searches hostile flood exit endless)";
    return nullptr;
}

} // namespace sim
