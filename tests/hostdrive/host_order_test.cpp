// Requests are completed in the order the recorder handed them, also when
// the shutdown cancels the queue while a request is still being served.

#include "host_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The ids of the completions the recorder saw, in the order they came.
std::vector<uint32_t> CompletionIds(const std::vector<sim::ALogEntry>& requests)
{
    std::vector<uint32_t> ids;
    for (const auto& e : requests) {
        if (e.opcode != 0x84)
            continue;
        const size_t at = e.fields.find("id=");
        if (at != std::string::npos)
            ids.push_back(static_cast<uint32_t>(std::stoul(e.fields.substr(at + 3))));
    }
    return ids;
}

TEST_F(HostDrivesTest, ACancelWaitsForTheRequestBeingServed)
{
    // The first brings a megabyte to fetch in many exchanges (and then
    // names no open file); the second is in the queue behind it.
    sim::AHostCall write = Call(kHostWrite, 0xFFFF0001u);
    write.data = Pattern(1 << 20);
    write.fetchCount = static_cast<uint32_t>(write.data.size());
    uint32_t first = 0, second = 0;
    recorder.Change([&](sim::AState& s) {
        first = sim::QueueHostCall(s, write);
        second = sim::QueueHostCall(s, Call(kHostCloseFile, 0xFFFF0000u));
    });
    for (int poll = 0; poll < 2; ++poll) {
        StatusRecord record;
        ASSERT_EQ(PollState(record, &link), 0);
        ASSERT_TRUE(drives.QueueRequest(record.hostRequest));
    }
    TakeRequests();

    std::thread serving([&] { drives.ServeRequests(); });
    // The serving thread is inside the first request once it has fetched
    // some of its data.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    bool asked = false;
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        const auto log = recorder.Log();
        asked = std::any_of(log.begin(), log.end(), [](const sim::ALogEntry& e) { return e.opcode == 0x82; });
        if (!asked)
            std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(asked) << "the first request's data was never fetched";
    drives.CancelRequests();
    serving.join();

    EXPECT_EQ(CompletionIds(TakeRequests()), (std::vector<uint32_t>{first, second}));
    recorder.Change([&](sim::AState& s) {
        ASSERT_TRUE(s.host.done.count(first) && s.host.done.count(second));
        EXPECT_EQ(s.host.done[first].status, kHostBadHandle) << "the first was served to its end";
    });
}

}  // namespace
