// The simulated recorder on its own: it decodes the hand-made requests,
// encodes the hand-made replies, and answers what it does not know.

#include "link/golden_frames.h"
#include "sim_recorder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A whole request in one write, answered.
sim::AReplyPlan Ask(sim::ARecorder& recorder, const Bytes& request)
{
    // The one-element list of sizes tells the recorder that the request came in a single write. A
    // request in several writes passes one size for each, and those end up in the log note.
    sim::AReplyPlan plan;
    recorder.Answer(request.data(), request.size(), {uint32_t(request.size())}, plan);
    return plan;
}

// Builds a request as a 16-byte header followed by the fields. The opcode and the total length go
// in low byte first, and the length counts the header too: two field bytes give 18 in bytes 4 and
// 5. The remaining header bytes stay zero.
Bytes Request(uint16_t opcode, const Bytes& fields = {})
{
    Bytes m(16 + fields.size(), 0);
    m[0] = 0xA5;
    m[2] = uint8_t(opcode);
    m[3] = uint8_t(opcode >> 8);
    m[4] = uint8_t(m.size());
    m[5] = uint8_t(m.size() >> 8);
    for (size_t i = 0; i < fields.size(); ++i)
        m[16 + i] = fields[i];
    return m;
}

// Returns a default entry when nothing has been logged, because back() on an empty vector is
// undefined. A test that expected an entry then fails on its comparison instead of crashing.
sim::ALogEntry LastEntry(const sim::ARecorder& recorder)
{
    const auto log = recorder.Log();
    return log.empty() ? sim::ALogEntry{} : log.back();
}

TEST(SimFrames, HandMadeRequestsDecodeIntoTheLog)
{
    sim::ARecorder recorder;
    Ask(recorder, golden::kHandshakeRequest);
    EXPECT_EQ(LastEntry(recorder).name, "Handshake");
    EXPECT_EQ(LastEntry(recorder).fields, "version=2 revision=2 status=0");
    Ask(recorder, golden::kSetTimeoutRequest);
    EXPECT_EQ(LastEntry(recorder).fields, "milliseconds=60000");
    // The log shows what was decoded, the state shows that it was also applied. 60000 is 0xEA60,
    // so it travels as 0x60 0xEA 0x00 0x00.
    EXPECT_EQ(recorder.State().timeoutMs, 60000u);
    Ask(recorder, golden::kSendModeFlagsRequest);
    EXPECT_EQ(recorder.State().modeFlags, 3u);
    Ask(recorder, golden::kRemoteCloseRequest);
    EXPECT_EQ(LastEntry(recorder).opcode, 0x40);
    // An empty note means nothing unusual happened: the tests below find unknown opcodes,
    // malformed requests, split writes and faults recorded there.
    EXPECT_EQ(LastEntry(recorder).note, "");
}

TEST(SimFrames, RepliesMatchTheHandMadeBytes)
{
    sim::ARecorder recorder;
    // The state must be set before the requests are sent, since the replies are built from it. The
    // four bytes of the status word all differ, so a swapped byte order would show in the
    // comparison.
    recorder.Change([](sim::AState& s) {
        s.handshake = {2, 1, 0, true};
        s.statusWord = 0x12345678;
        s.versionText = "V1.2";
    });
    EXPECT_EQ(Ask(recorder, golden::kHandshakeRequest).bytes, golden::kHandshakeReply);
    EXPECT_EQ(Ask(recorder, Request(0x8C)).bytes, golden::kGetStatusReply);
    EXPECT_EQ(Ask(recorder, Request(0x47)).bytes, golden::VersionReply());
}

TEST(SimFrames, TheStatusPollAnswersSeventyBytes)
{
    sim::ARecorder recorder;
    recorder.Change([](sim::AState& s) {
        // Each number is chosen so that its bytes reveal order and sign. The speed is a
        // fixed-point value with 65536 as 1.0, so -65536 is 0xFFFF0000 and goes out as 00 00 FF
        // FF; -5 takes only two bytes, FB FF.
        s.transport = {'p', 0x01020304, -65536, -5, 44100, true};
        s.behaviour.frozenClock = true;  // a moving transport would change the frame
        s.updateFlags = 0x108;
    });
    const Bytes reply = Ask(recorder, Request(0x79)).bytes;
    // The reply carries the request's opcode with 0x8000 added, so 0x79 comes back as 79 80. The
    // bytes listed come to 16 of header and 1 + 4 + 4 + 2 + 4 + 4 + 1 of fields, 36 in all.
    const Bytes expected = {0xA5, 0x00, 0x79, 0x80, 70, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            'p', 0x04, 0x03, 0x02, 0x01,    // position
                            0x00, 0x00, 0xFF, 0xFF,         // speed -1.0
                            0xFB, 0xFF,                     // varispeed -5
                            0x44, 0xAC, 0x00, 0x00,         // 44100
                            0x08, 0x01, 0x00, 0x00,         // update flags
                            0x01};                          // auto-record armed
    // This has to stop the test on failure, because the slices below would run past the end of a
    // shorter reply.
    ASSERT_EQ(reply.size(), 70u);
    EXPECT_EQ(Bytes(reply.begin(), reply.begin() + 36), expected);
    EXPECT_EQ(Bytes(reply.begin() + 36, reply.end()), Bytes(34, 0)) << "no host request, result 0";
    // Byte 31 is the low byte of the update flags: 16 of header, then state, position, speed,
    // varispeed and rate take 15 more. It held 0x08 in the first reply, which cleared the flags.
    EXPECT_EQ(Ask(recorder, Request(0x79)).bytes[31], 0) << "update flags are handed over once";
}

TEST(SimRequests, AnUnknownOpcodeGetsAHeaderMarkedUnknown)
{
    sim::ARecorder recorder;
    const Bytes reply = Ask(recorder, Request(0x1FF, {1, 2, 3})).bytes;
    // 0x1FF with the reply bit is 0x81FF, hence FF 81, which also shows that the opcode's high
    // byte is kept. The three field bytes are not echoed: the length is 16, the bare header.
    EXPECT_EQ(reply, (Bytes{0xA5, 0x00, 0xFF, 0x81, 16, 0, sim::kFlagUnknownOpcode, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(LastEntry(recorder).name, "?");
    EXPECT_EQ(LastEntry(recorder).note, "unknown");
}

struct MalformedCase {
    const char* name;
    Bytes request;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw contents.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

class SimMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(SimMalformed, IsAnsweredByAHeaderAndChangesNothing)
{
    sim::ARecorder recorder;
    const Bytes& request = GetParam().request;
    const Bytes reply = Ask(recorder, request).bytes;
    ASSERT_EQ(reply.size(), 16u);
    EXPECT_EQ(reply[0], 0xA5);
    EXPECT_EQ(reply[6], sim::kFlagMalformed);
    // A new recorder's timeout is 0, and the cases are variations of a request to set it, so a
    // value other than 0 here would mean that a malformed request had been acted on.
    EXPECT_EQ(recorder.State().timeoutMs, 0u);
    EXPECT_NE(LastEntry(recorder).note.find("malformed len=" + std::to_string(request.size())), std::string::npos);
}

// Takes the message by value, so the shared golden request stays as it was for the other cases.
// The index must lie within the message.
Bytes WithByte(Bytes m, size_t at, uint8_t value)
{
    m[at] = value;
    return m;
}

// The intact request is 20 bytes (0x14), so 0x15 and 0x13 miss by one either way. In the last two
// cases the length field agrees with the bytes sent, 18 and 21, and only the field size is wrong
// for the opcode.
INSTANTIATE_TEST_SUITE_P(
    Requests, SimMalformed,
    ::testing::Values(MalformedCase{"shorterThanAHeader", Bytes{0xA5, 0x00, 0x7C, 0x00, 0x14}},
                      MalformedCase{"wrongMagic", WithByte(golden::kSetTimeoutRequest, 0, 0xA6)},
                      MalformedCase{"lengthFieldTooLarge", WithByte(golden::kSetTimeoutRequest, 4, 0x15)},
                      MalformedCase{"lengthFieldTooSmall", WithByte(golden::kSetTimeoutRequest, 4, 0x13)},
                      MalformedCase{"fieldsMissing", Request(0x7C, {0x60, 0xEA})},
                      MalformedCase{"fieldsInExcess", Request(0x7C, {0x60, 0xEA, 0, 0, 0})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimRequests, ARequestInSeveralWritesIsAnsweredOnceWhole)
{
    sim::ARequestAssembler assembler;
    const Bytes& request = golden::kHandshakeRequest;
    // A complete header is not enough: its length field says 19, so Add keeps returning false
    // until the last three bytes are in.
    EXPECT_FALSE(assembler.Add(request.data(), 16));
    EXPECT_FALSE(assembler.Add(request.data() + 16, 2));
    EXPECT_TRUE(assembler.Add(request.data() + 18, 1));
    EXPECT_EQ(assembler.Request(), request);
    sim::ARecorder recorder;
    sim::AReplyPlan plan;
    recorder.Answer(assembler.Request().data(), assembler.Request().size(), assembler.Parts(), plan);
    EXPECT_EQ(LastEntry(recorder).note, "parts=16+2+1");
    EXPECT_EQ(LastEntry(recorder).fields, "version=2 revision=2 status=0");

    // Without a header to say how long it is, a write is taken whole.
    assembler.Reset();
    EXPECT_TRUE(assembler.Add(request.data(), 10));
    assembler.Reset();
    // Forty bytes are more than a header, so it is the wrong magic alone that ends the wait here.
    // Read as a length, 0x5A5A would ask for 23130 bytes.
    const Bytes badMagic(40, 0x5A);
    EXPECT_TRUE(assembler.Add(badMagic.data(), badMagic.size()));
}

struct FaultShape {
    const char* name;
    sim::AFaultKind kind;
    // Its meaning depends on the kind: bytes cut off for Short, bytes added for Long, the whole
    // size for Oversize, milliseconds for Delay. The other cases pass 0.
    uint32_t value;
    size_t size;        // of the spoiled 20-byte GetStatus reply
    uint16_t magic;
    uint16_t opcode;
    uint16_t length;
    uint32_t delayMs;
    bool closes;
};

void PrintTo(const FaultShape& c, std::ostream* os)
{
    *os << c.name;
}

class SimFaultShape : public ::testing::TestWithParam<FaultShape> {};

TEST_P(SimFaultShape, SpoilsTheReplyAsNamed)
{
    const FaultShape& c = GetParam();
    sim::ARecorder recorder;
    // The middle value is how many replies the fault spoils; the check for a normal reply at the
    // end relies on it being 1.
    recorder.InjectFault({c.kind, 1, c.value});
    const sim::AReplyPlan plan = Ask(recorder, Request(0x8C));
    ASSERT_EQ(plan.bytes.size(), c.size);
    EXPECT_EQ(plan.delayMs, c.delayMs);
    EXPECT_EQ(plan.closePipes, c.closes);
    // A closed pipe leaves no reply bytes, so there is no header to look at.
    if (c.size >= 6) {
        // The shift binds tighter than the or, and the bytes are widened to int first, so 0x8C and
        // 0x80 combine to 0x808C.
        EXPECT_EQ(plan.bytes[0] | plan.bytes[1] << 8, c.magic);
        EXPECT_EQ(plan.bytes[2] | plan.bytes[3] << 8, c.opcode);
        EXPECT_EQ(plan.bytes[4] | plan.bytes[5] << 8, c.length);
    }
    EXPECT_NE(LastEntry(recorder).note.find(std::string("fault=") + sim::FaultName(c.kind)), std::string::npos);
    EXPECT_EQ(Ask(recorder, Request(0x8C)).bytes.size(), 20u) << "one reply only";
}

// The size and length columns agree wherever there is a reply: a short, long or oversize reply
// states its own spoiled size in its header, so the header alone does not give the fault away.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimFaultShape,
    ::testing::Values(FaultShape{"magic", sim::AFaultKind::WrongMagic, 0, 20, 0x005A, 0x808C, 20, 0, false},
                      FaultShape{"opcode", sim::AFaultKind::WrongOpcode, 0, 20, 0x00A5, 0x808D, 20, 0, false},
                      FaultShape{"nobit", sim::AFaultKind::NoReplyBit, 0, 20, 0x00A5, 0x008C, 20, 0, false},
                      FaultShape{"short", sim::AFaultKind::Short, 3, 17, 0x00A5, 0x808C, 17, 0, false},
                      FaultShape{"long", sim::AFaultKind::Long, 16, 36, 0x00A5, 0x808C, 36, 0, false},
                      FaultShape{"exact2048", sim::AFaultKind::Exact2048, 0, 2048, 0x00A5, 0x808C, 2048, 0, false},
                      FaultShape{"oversize", sim::AFaultKind::Oversize, 5000, 5000, 0x00A5, 0x808C, 5000, 0, false},
                      FaultShape{"close", sim::AFaultKind::ClosePipes, 0, 0, 0, 0, 0, 0, true},
                      FaultShape{"delay", sim::AFaultKind::Delay, 250, 20, 0x00A5, 0x808C, 20, 250, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SimFaults, ArmedFaultsActInTurnForTheirCount)
{
    sim::ARecorder recorder;
    recorder.InjectFault({sim::AFaultKind::WrongMagic, 2, 0});
    recorder.InjectFault({sim::AFaultKind::Long, 1, 4});
    // Counts the replies still to be spoiled, 2 + 1, not the faults armed.
    EXPECT_EQ(recorder.PendingFaults(), 3u);
    EXPECT_EQ(Ask(recorder, Request(0x8C)).bytes[0], 0x5A);
    EXPECT_EQ(Ask(recorder, Request(0x8C)).bytes[0], 0x5A);
    // The second fault starts only once the first has used up its count; 20 bytes plus 4 added
    // make 24.
    EXPECT_EQ(Ask(recorder, Request(0x8C)).bytes.size(), 24u);
    const Bytes clean = Ask(recorder, Request(0x8C)).bytes;
    EXPECT_EQ(clean.size(), 20u);
    EXPECT_EQ(clean[0], 0xA5);
    EXPECT_EQ(recorder.PendingFaults(), 0u);
}

TEST(SimLog, KeepsTheNewestEntriesAndNumbersOn)
{
    sim::ARecorder recorder;
    const Bytes request = Request(0x8C);
    for (size_t i = 0; i < sim::ARequestLog::kCapacity + 5; ++i)
        Ask(recorder, request);
    const auto log = recorder.Log();
    ASSERT_EQ(log.size(), sim::ARequestLog::kCapacity);
    // Numbering starts at 1 and goes on when old entries are dropped: five too many push out 1 to
    // 5, leaving 6 as the oldest.
    EXPECT_EQ(log.front().sequence, 6u);
    EXPECT_EQ(log.back().sequence, sim::ARequestLog::kCapacity + 5);
    // rfind with position 0 tests only the start of the text, so the time after "t=", which
    // differs from run to run, is left out of the comparison.
    EXPECT_EQ(log.back().Format().rfind("#10005 t=", 0), 0u);
    EXPECT_NE(log.back().Format().find(" 0x8C GetStatus"), std::string::npos);
}

} // namespace
