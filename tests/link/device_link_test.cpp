// The link's connect and close sequences, mode flags, failure handling and
// counters, against the simulated recorder in the same process.

#include "command.h"
#include "connection_commands.h"
#include "link/sim_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Opcodes = std::vector<uint16_t>;

// Flags added while the link is closed are stored and merged: 1 and 2 become 3 and go out once,
// with 0x8E, after the handshake. The 0x8C behind it fetches the word that Status() then returns
// without sending a request.
TEST_F(SimLinkTest, ConnectSendsTheHandshakeThenAnnouncesThePc)
{
    link.AddModeFlags(1);
    link.AddModeFlags(2);
    EXPECT_TRUE(TakeOpcodes().empty()) << "mode flags are not sent while closed";

    ASSERT_TRUE(link.Open());
    const auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 6u);
    const std::vector<std::pair<uint16_t, std::string>> expected = {
        {0x00, "version=2 revision=2 status=0"},
        {0x7C, "milliseconds=60000"},
        {0x8E, "flags=0x3"},
        {0x8C, ""},
        {0x42, ""},
        {0x56, ""},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].opcode, expected[i].first) << i;
        EXPECT_EQ(requests[i].fields, expected[i].second) << i;
        EXPECT_EQ(requests[i].note, "") << i;
    }
    EXPECT_TRUE(link.IsOpen());
    EXPECT_EQ(link.ProtocolVersion(), 2);
    EXPECT_EQ(link.ProtocolRevision(), 2);
    EXPECT_EQ(link.Status(), recorder.State().statusWord);
    const sim::AState s = recorder.State();
    EXPECT_TRUE(s.connected && s.remoteOpen && s.ready);
    EXPECT_EQ(s.timeoutMs, 60000u);
    EXPECT_EQ(s.modeFlags, 3u);

    EXPECT_TRUE(link.Open()) << "opening an open link keeps it open";
    EXPECT_TRUE(TakeOpcodes().empty()) << "and sends nothing";

    // Close sends 0x40 before 0x01 and drops the stored status word, so a closed link reports 0
    // instead of the recorder's last answer.
    link.Close();
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x40, 0x01}));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.Status(), 0u);
    EXPECT_FALSE(recorder.State().connected);
}

// What the recorder answers to the handshake. An answer of version 2, revision 2, status 0 and
// accepted would open the link; each case below spoils one of the four.
struct Refusal {
    const char* name;
    uint8_t version, revision, status;
    bool accepted;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name; without
// it the struct would be shown as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os)
{
    *os << c.name;
}

class HandshakeRefusal : public SimLinkTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(HandshakeRefusal, ClosesWithTheTwoClosingCommands)
{
    const Refusal& r = GetParam();
    SetHandshake(r.version, r.revision, r.status, r.accepted);
    EXPECT_FALSE(link.Open());
    // The refusal ends the sequence before 0x7C, so the closing pair follows the handshake
    // directly.
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x00, 0x40, 0x01}));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(GetStatus(&link), 0u);
    EXPECT_TRUE(TakeOpcodes().empty()) << "a closed link sends nothing";
}

INSTANTIATE_TEST_SUITE_P(Answers, HandshakeRefusal,
                         ::testing::Values(Refusal{"version3", 3, 2, 0, true}, Refusal{"revision0", 2, 0, 0, true},
                                           Refusal{"statusNotZero", 2, 2, 1, true},
                                           Refusal{"notAccepted", 2, 2, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimLinkTest, AFailedHandshakeExchangeReadsAsARefusal)
{
    // Armed before Open, the fault hits the reply to the first request, the handshake. The failed
    // exchange leaves zeros in the reply, so the version reads 0 and is refused.
    Arm(sim::AFaultKind::Short);
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.ProtocolVersion(), 0);
    // The failed exchange closed the link at once, with the closing commands.
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x00, 0x40, 0x01}));
}

// With revision 1 the connect sequence leaves out both 0x8E and 0x8C, so the status word stays 0.
// SetModeFlags just stores as well, while AddModeFlags and ClearModeFlags send the flags and ask
// for the status.
TEST_F(SimLinkTest, RevisionOneSkipsTheFlagsAtConnectButNotWhenTheyChange)
{
    SetHandshake(2, 1, 0, true);
    link.AddModeFlags(3);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x00, 0x7C, 0x42, 0x56}));
    EXPECT_EQ(link.ProtocolRevision(), 1);

    recorder.Change([](sim::AState& s) { s.statusWord = 0x21; });
    // Set replaces the stored 3 by 8. The recorder already holds 0x21, but the returned word is
    // the 0 the link still remembers.
    EXPECT_EQ(link.SetModeFlags(8), 0u) << "nothing was asked, so the status word is the last one";
    EXPECT_TRUE(TakeOpcodes().empty());
    EXPECT_EQ(link.ModeFlags(), 8u);

    // Add merges 8 and 4 to 0xC and sends the full set, not the difference; the 0x8C that follows
    // brings back the status word it returns.
    EXPECT_EQ(link.AddModeFlags(4), 0x21u);
    auto requests = TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].opcode, 0x8E);
    EXPECT_EQ(requests[0].fields, "flags=0xC");
    EXPECT_EQ(requests[1].opcode, 0x8C);

    EXPECT_EQ(link.ClearModeFlags(8), 0x21u);
    requests = TakeRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].fields, "flags=0x4");
    EXPECT_EQ(requests[1].opcode, 0x8C);
    EXPECT_EQ(link.Status(), 0x21u);
}

TEST_F(SimLinkTest, RevisionTwoSendsTheFlagsOnEverySet)
{
    ASSERT_TRUE(link.Open());
    TakeOpcodes();
    link.SetModeFlags(0x10);
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x8E, 0x8C}));
    EXPECT_EQ(recorder.State().modeFlags, 0x10u);
}

// Each fault on the reply of a 66-byte command (GetRecorderVersion), what the
// caller then sees and whether the link is still open.
struct FaultCase {
    const char* name;
    sim::AFaultKind kind;
    // A parameter read according to kind. The delays compare with the 60000 ms read wait: 30
    // arrives in time, 60300 does not.
    uint32_t value;
    // Whether the caller gets all 66 bytes or zeros. It does not follow from staysOpen: a reply
    // with the wrong opcode is thrown away although the link stays open.
    bool delivered;
    bool staysOpen;
    // Whether the closing commands still reach the recorder (they cannot
    // once a time-out or the recorder has closed the pipes).
    bool closingSent;
};

void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class InjectedFault : public SimLinkTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(InjectedFault, GivesAZeroFilledReplyOrTheWholeOne)
{
    const FaultCase& c = GetParam();
    const std::string text(50, 'q');
    recorder.Change([&](sim::AState& s) { s.versionText = text; });
    ASSERT_TRUE(link.Open());
    TakeOpcodes();
    // Armed after the connect, the fault strikes the version reply and is used up there, so the
    // follow-up exchanges below get sound replies.
    Arm(c.kind, c.value);

    // Running the call by hand gives access to the header bytes, which GetRecorderVersion does not
    // hand out. The zeros put into the reply declare its expected length, 16 + 50 = 66.
    ACommandCall call(kOpGetRecorderVersion);
    call.reply.PutZeros(kRecorderVersionSize);
    call.Run(&link);
    const uint8_t* bytes = call.reply.Buffer();
    ASSERT_EQ(call.reply.Limit(), 66);
    if (c.delivered) {
        EXPECT_EQ(bytes[0], 0xA5);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 16), 50), text);
    } else {
        for (int i = 0; i < 66; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
    EXPECT_EQ(link.IsOpen(), c.staysOpen);
    const Opcodes sent = TakeOpcodes();
    if (c.staysOpen) {
        EXPECT_EQ(sent, Opcodes{0x47});
        // Nothing of the spoiled reply is left to disturb the next exchange.
        recorder.Change([](sim::AState& s) { s.statusWord = 0xABCD; });
        EXPECT_EQ(GetStatus(&link), 0xABCDu);
    } else {
        EXPECT_EQ(sent, c.closingSent ? (Opcodes{0x47, 0x40, 0x01}) : Opcodes{0x47});
        EXPECT_TRUE(link.Open()) << "the recorder takes the program again";
    }
}

// The sizes take different paths through the exchange. 100 bytes fit the first 2048-byte read,
// 5000 need continuation reads, and 4096 leave exactly one block after the first. A total of
// exactly 2048 fills the first read, and that costs both the reply and the link.
INSTANTIATE_TEST_SUITE_P(
    Faults, InjectedFault,
    ::testing::Values(FaultCase{"wrongMagic", sim::AFaultKind::WrongMagic, 0, false, false, true},
                      FaultCase{"wrongOpcode", sim::AFaultKind::WrongOpcode, 0, false, true, false},
                      FaultCase{"noReplyBit", sim::AFaultKind::NoReplyBit, 0, false, true, false},
                      FaultCase{"shortReply", sim::AFaultKind::Short, 1, false, false, true},
                      FaultCase{"longerThanExpected", sim::AFaultKind::Long, 100, true, true, false},
                      FaultCase{"exactly2048", sim::AFaultKind::Exact2048, 0, false, false, false},
                      FaultCase{"over2048", sim::AFaultKind::Oversize, 5000, true, true, false},
                      FaultCase{"twoFullBlocks", sim::AFaultKind::Oversize, 4096, true, true, false},
                      FaultCase{"pipesClosed", sim::AFaultKind::ClosePipes, 0, false, false, false},
                      FaultCase{"shortDelay", sim::AFaultKind::Delay, 30, true, true, false},
                      FaultCase{"delayPastTheReadWait", sim::AFaultKind::Delay, 60300, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimLinkTest, AVersionTextOfExactlyFiftyCharactersIsCutAtFifty)
{
    const std::string text = "Quill24 O/S 9.99.99 build 2026-12-22 long edition!";
    ASSERT_EQ(text.size(), 50u);
    recorder.Change([&](sim::AState& s) { s.versionText = text; });
    ASSERT_TRUE(link.Open());

    ACommandCall raw(kOpGetRecorderVersion);
    raw.reply.PutZeros(kRecorderVersionSize);
    raw.Run(&link);
    EXPECT_EQ(std::memchr(raw.reply.Buffer() + 16, 0, 50), nullptr) << "a full field has no terminator";

    // One byte more than the field, for the terminator that GetRecorderVersion adds. The X filling
    // keeps a missing terminator from being hidden by a zero that happened to be there.
    char copy[kRecorderVersionSize + 1];
    std::memset(copy, 'X', sizeof copy);
    GetRecorderVersion(copy, &link);
    EXPECT_EQ(std::string(copy), text);

    recorder.Change([](sim::AState& s) { s.versionText = "1.21"; });
    GetRecorderVersion(copy, &link);
    EXPECT_STREQ(copy, "1.21");
}

TEST_F(SimLinkTest, ByteCountsStartAtConnectAndAreTakenOnce)
{
    ASSERT_TRUE(link.Open());
    // The connect sequence has already exchanged several messages, yet both counts are 0, so they
    // start after it.
    const AByteCounts atConnect = link.TakeByteCounts();
    EXPECT_EQ(atConnect.sent, 0u);
    EXPECT_EQ(atConnect.received, 0u);
    GetStatus(&link);
    SetTimeout(20000, &link);
    // The status request is a bare 16-byte header and its reply 16 + 4; the time-out command is
    // the reverse, 20 out and 16 back. That makes 36 each way.
    const AByteCounts counts = link.TakeByteCounts();
    EXPECT_EQ(counts.sent, 16u + 20u);
    EXPECT_EQ(counts.received, 20u + 16u);
    const AByteCounts again = link.TakeByteCounts();
    EXPECT_EQ(again.sent + again.received, 0u);
}

TEST_F(SimLinkTest, CommandsGoThroughTheCurrentLinkUntilItIsDestroyed)
{
    {
        // A new link makes itself the current one. Its destructor closes it and leaves no current
        // link, although the fixture's own link still exists.
        ASimLink current(recorder);
        EXPECT_EQ(CurrentLink(), &current);
        ASSERT_TRUE(current.Open());
        recorder.Change([](sim::AState& s) { s.statusWord = 0x77; });
        EXPECT_EQ(GetStatus(CurrentLink()), 0x77u);
        TakeOpcodes();
    }
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x40, 0x01})) << "destroying an open link closes it";
    EXPECT_EQ(CurrentLink(), nullptr);
    EXPECT_EQ(GetStatus(CurrentLink()), 0u);
    EXPECT_TRUE(TakeOpcodes().empty());
}

// The base class works as a link without a device: Open fails, but flags are still stored and
// commands still write zeros into their outputs.
TEST(NoDeviceLink, NeverOpensAndReadsZeros)
{
    ADeviceLink link;
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.AddModeFlags(3), 0u);
    EXPECT_EQ(link.ModeFlags(), 3u);
    EXPECT_EQ(GetStatus(&link), 0u);
    char text[kRecorderVersionSize + 1];
    GetRecorderVersion(text, &link);
    EXPECT_STREQ(text, "");
    link.Close();
}

// A request and its reply must be one unbroken step. Each thread alternates two commands with
// replies of 20 and 66 bytes, so a swapped reply would fail the opcode check and be counted in
// wrong.
TEST_F(SimLinkTest, ExchangesFromSeveralThreadsNeverInterleave)
{
    recorder.Change([](sim::AState& s) { s.statusWord = 0x5A5A5A5A; });
    ASSERT_TRUE(link.Open());
    TakeOpcodes();
    link.TakeByteCounts();
    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            char text[kRecorderVersionSize + 1];
            for (int i = 0; i < kEach; ++i) {
                if (GetStatus(&link) != 0x5A5A5A5Au)
                    ++wrong;
                GetRecorderVersion(text, &link);
                if (std::string(text) != recorder.State().versionText)
                    ++wrong;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_TRUE(link.IsOpen());
    // 4 * 200 = 800 rounds, each sending 32 bytes and receiving 86: 25600 out and 68800 in. An
    // update lost between threads would show here.
    const AByteCounts counts = link.TakeByteCounts();
    EXPECT_EQ(counts.sent, uint32_t(kThreads * kEach * (16 + 16)));
    EXPECT_EQ(counts.received, uint32_t(kThreads * kEach * (20 + 66)));
    EXPECT_EQ(TakeOpcodes().size(), size_t(kThreads * kEach * 2));
}

} // namespace
