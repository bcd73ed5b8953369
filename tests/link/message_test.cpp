/*
 * Checks the message format from two sides: AMessage writing and reading fields in a caller's
 * buffer, and the commands built on it, run against a scripted link. Frames written by hand are
 * the reference, so an error made alike in writing and reading still shows. A message has a set
 * order: WriteHeader takes the buffer and its limit, Put calls move the position, PatchLength
 * turns that position into length and limit, and ReadHeader returns to the first field for the Get
 * calls. The command tests queue replies first, then compare what was written or what the caller
 * got.
 */
#include "command.h"
#include "connection_commands.h"
#include "link/golden_frames.h"
#include "message.h"
#include "link/scripted_link.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(const AMessage& m, size_t n)
{
    return {m.Buffer(), m.Buffer() + n};
}

TEST(Message, HeaderZeroesTheWholeBufferAndARequestWithoutFieldsIsSixteenBytes)
{
    uint8_t buffer[kMessageBufferSize];
    // The 0xCC filling shows that WriteHeader clears the buffer up to its limit. Until PatchLength
    // runs, the limit is the full buffer; afterwards it is the position reached, here the bare
    // 16-byte header.
    std::memset(buffer, 0xCC, sizeof buffer);
    AMessage m;
    m.WriteHeader(buffer, sizeof buffer, 0x40, 0);
    EXPECT_EQ(m.Position(), 16);
    EXPECT_EQ(m.Limit(), kMessageBufferSize);
    for (size_t i = 16; i < sizeof buffer; ++i)
        ASSERT_EQ(buffer[i], 0) << "byte " << i;
    m.PatchLength();
    EXPECT_EQ(m.Limit(), 16);
    EXPECT_EQ(Bytes(m, 16), golden::kRemoteCloseRequest);
}

TEST(Message, TypedFieldsAreCopiedLittleEndianWithoutPadding)
{
    uint8_t buffer[kMessageBufferSize];
    AMessage m;
    m.WriteHeader(buffer, sizeof buffer, 0x1234, 0x07);
    const uint8_t a = 0x9A;
    const int16_t b = -2;
    const uint32_t c = 0x01020304;
    const int64_t d = 0x1122334455667788;
    m.Put8(&a);
    m.Put16(&b);
    m.Put32(&c);
    m.Put64(&d);
    m.PatchLength();
    // Length 0x1F is 31 = 16 + 1 + 2 + 4 + 8. The fields follow each other without alignment, so
    // the 16-bit value starts at the odd offset 17, and -2 goes out as FE FF.
    const std::vector<uint8_t> expected = {0xA5, 0x00, 0x34, 0x12, 0x1F, 0x00, 0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0x9A, 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x88, 0x77, 0x66, 0x55,
                                           0x44, 0x33, 0x22, 0x11};
    EXPECT_EQ(Bytes(m, m.Limit()), expected);

    AMessageHeader h;
    m.ReadHeader(&h);
    EXPECT_EQ(h.opcode, 0x1234);
    EXPECT_EQ(h.length, 31);
    EXPECT_EQ(h.flags, 0x07);
    EXPECT_EQ(m.Position(), 16);
    uint8_t ra = 0;
    int16_t rb = 0;
    uint32_t rc = 0;
    int64_t rd = 0;
    EXPECT_EQ(m.Get8(&ra), 1u);
    EXPECT_EQ(m.Get16(&rb), 2u);
    EXPECT_EQ(m.Get32(&rc), 4u);
    EXPECT_EQ(m.Get64(&rd), 8u);
    EXPECT_EQ(ra, a);
    EXPECT_EQ(rb, b);
    EXPECT_EQ(rc, c);
    EXPECT_EQ(rd, d);
}

TEST(Message, PutWithoutSourceDeclaresTheExpectedLength)
{
    uint8_t buffer[kMessageBufferSize];
    std::memset(buffer, 0xCC, sizeof buffer);
    AMessage reply;
    reply.WriteHeader(buffer, sizeof buffer, 0x47, 0);
    // PutZeros moves the position as a real field would: 16 + 50 + 8 = 74. On a reply, that
    // position is how many bytes the caller expects back.
    reply.PutZeros(50);
    reply.PutZeros(4 * 2);
    EXPECT_EQ(reply.Position(), 16 + 50 + 8);
    for (int i = 16; i < reply.Position(); ++i)
        ASSERT_EQ(buffer[i], 0);
}

TEST(Message, FieldsThatDoNotFitAreCutOnWritingAndReadShort)
{
    uint8_t buffer[24];
    std::memset(buffer, 0xCC, sizeof buffer);
    AMessage m;
    // The limit of 21 leaves room for 5 of the value's 8 bytes, so 01 to 05 are written, the last
    // at offset 20. The array is larger than the limit so that a write past it can be seen.
    m.WriteHeader(buffer, 21, 0x01, 0);
    const uint64_t big = 0x0807060504030201;
    m.Put64(&big);
    EXPECT_EQ(m.Position(), 21);
    EXPECT_EQ(buffer[20], 0x05);
    EXPECT_EQ(buffer[21], 0xCC) << "written past the limit";

    m.ReadHeader(nullptr);
    uint8_t out[8];
    std::memset(out, 0xEE, sizeof out);
    // Reading is cut the same way and returns the bytes really copied: 5 here, then 0 once the
    // position is at the limit.
    EXPECT_EQ(m.Get(out), 5u);
    EXPECT_EQ(out[4], 0x05);
    EXPECT_EQ(out[5], 0xEE) << "bytes beyond what was read must be left alone";
    EXPECT_EQ(m.Get8(out), 0u);
}

// A field's width is fixed by its value's type: a 16-bit field cannot be
// read into a 32-bit value, nor a 32-bit one written from a 16-bit value.
template <typename T>
concept AReadsAs16 = requires(AMessage m, T* value) { m.Get16(value); };
template <typename T>
concept AWritesAs32 = requires(AMessage m, const T* value) { m.Put32(value); };
// A requires expression turns a call that does not compile into false, so these rules are checked
// while building. Signed and unsigned types both pass, but a different width or a void pointer is
// refused.
static_assert(AReadsAs16<uint16_t> && AReadsAs16<int16_t>);
static_assert(!AReadsAs16<uint32_t> && !AReadsAs16<uint8_t> && !AReadsAs16<void>);
static_assert(AWritesAs32<uint32_t> && !AWritesAs32<uint16_t> && !AWritesAs32<uint64_t>);

TEST(Message, TypedFieldsTakeTheWidthOfTheirValue)
{
    uint8_t buffer[kMessageBufferSize];
    AMessage m;
    m.WriteHeader(buffer, sizeof buffer, 0x01, 0);
    const uint16_t word = 0x0201;
    const uint32_t values[2] = {0x06050403, 0x0A090807};
    m.Put(word);
    m.Put(values);
    m.PutZeros(3);
    EXPECT_EQ(m.Position(), kMessageHeaderSize + 2 + 8 + 3);
    // Behind the header, the word takes offsets 0 and 1 and values[0] takes 2 to 5, so offset 9 is
    // the last and highest byte of values[1], 0x0A.
    EXPECT_EQ(buffer[kMessageHeaderSize + 9], 0x0A);

    m.ReadHeader(nullptr);
    uint16_t readWord = 0;
    uint32_t readValues[2] = {};
    EXPECT_EQ(m.Get(readWord), 2u);
    EXPECT_EQ(m.Get(readValues), 8u);
    EXPECT_EQ(readWord, word);
    EXPECT_EQ(readValues[1], values[1]);
    EXPECT_EQ(m.Skip(3), 3u);
}

TEST(Message, BoolsAreOneByteOnTheWireAndAnyNonZeroByteIsTrue)
{
    uint8_t buffer[kMessageBufferSize];
    AMessage m;
    m.WriteHeader(buffer, sizeof buffer, 0x01, 0);
    const uint32_t values[4] = {0, 5, 0xFFFFFFFF, 1};
    // Wide values shrink to one byte of 0 or 1: 0, 5, 0xFFFFFFFF, 1 become 0, 1, 1, 1. A null
    // source writes zeros for its count, so the length is 16 + 4 + 2 + 3 = 25.
    m.PutBools(values, 4);
    m.PutBools(nullptr, 2);
    const uint8_t raw[3] = {0x02, 0x00, 0x80};
    m.Put8(raw, 3);
    m.PatchLength();
    EXPECT_EQ(Bytes(m, m.Limit()),
              (std::vector<uint8_t>{0xA5, 0, 0x01, 0, 25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 2, 0,
                                    0x80}));
    m.ReadHeader(nullptr);
    m.GetBools(nullptr, 6);
    uint32_t read[3] = {7, 7, 7};
    m.GetBools(read, 3);
    EXPECT_EQ(read[0], 1u);
    EXPECT_EQ(read[1], 0u);
    EXPECT_EQ(read[2], 1u);
}

TEST(Message, AWrongMagicDecodesAsAnEmptyHeaderInBothForms)
{
    std::vector<uint8_t> block = golden::kGetStatusReply;
    AMessageHeader h;
    ReadHeader(block.data(), &h);
    EXPECT_EQ(h.opcode, 0x808C);
    EXPECT_EQ(h.length, 20);

    block[0] = 0xA6;
    h = {0x1111, 0x2222, 0x33};
    ReadHeader(block.data(), &h);
    EXPECT_EQ(h.opcode, 0);
    EXPECT_EQ(h.length, 0);
    EXPECT_EQ(h.flags, 0);

    AMessage m;
    // WriteHeader puts 0xA5 back into the same storage, so the magic has to be spoiled again after
    // it. The position still goes to 16 when the header is refused.
    m.WriteHeader(block.data(), uint16_t(block.size()), 0x8C, 0);
    block[0] = 0x00;
    h = {0x1111, 0x2222, 0x33};
    m.ReadHeader(&h);
    EXPECT_EQ(h.opcode, 0);
    EXPECT_EQ(m.Position(), 16);
}

// What the program's commands put on the wire, against the hand-made frames.
TEST(CommandFrames, RequestsMatchTheHandMadeBytes)
{
    AScriptedLink link;
    link.open = true;
    // Each command finds its reply, so that the link stays open.
    link.Returns(MakeReply(0x00, 20));
    link.Returns(MakeReply(0x7C, 16));
    link.Returns(MakeReply(0x8E, 16));
    link.Returns(MakeReply(0x40, 16));
    uint8_t version = 2, revision = 2, status = 0;
    Handshake(version, revision, status, &link);
    SetTimeout(60000, &link);
    SendModeFlags(3, &link);
    RemoteClose(&link);
    ASSERT_EQ(link.writes.size(), 4u);
    EXPECT_EQ(link.writes[0], golden::kHandshakeRequest);
    EXPECT_EQ(link.writes[1], golden::kSetTimeoutRequest);
    EXPECT_EQ(link.writes[2], golden::kSendModeFlagsRequest);
    EXPECT_EQ(link.writes[3], golden::kRemoteCloseRequest);
}

TEST(CommandFrames, RepliesDecodeFromTheHandMadeBytes)
{
    AScriptedLink link;
    link.open = true;
    link.Returns(golden::kHandshakeReply);
    link.Returns(golden::kGetStatusReply);
    link.Returns(golden::VersionReply());
    // A revision of 2 and a status of 9 differ from the reply's 1 and 0, so the checks prove that
    // both were replaced.
    uint8_t version = 2, revision = 2, status = 9;
    EXPECT_TRUE(Handshake(version, revision, status, &link));
    EXPECT_EQ(version, 2);
    EXPECT_EQ(revision, 1);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetStatus(&link), 0x12345678u);
    char text[kRecorderVersionSize + 1];
    GetRecorderVersion(text, &link);
    EXPECT_STREQ(text, "V1.2");
    EXPECT_TRUE(link.open);
}

// Transact keeps a reply only when it carries the request's opcode with the
// reply bit; anything else reads as zeros (and the link stays open).
struct ReplyCase {
    const char* name;
    uint16_t replyOpcode;
    bool kept;
};

void PrintTo(const ReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransactPairing : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TransactPairing, OnlyTheMatchingReplyIsKept)
{
    AScriptedLink link;
    link.open = true;
    std::vector<uint8_t> reply = golden::kGetStatusReply;
    // Bytes 2 and 3 hold the opcode; the rest of the reply stays good, so a rejection can come
    // from the opcode alone.
    std::memcpy(&reply[2], &GetParam().replyOpcode, 2);
    link.Returns(reply);
    EXPECT_EQ(GetStatus(&link), GetParam().kept ? 0x12345678u : 0u);
    EXPECT_TRUE(link.open);
    EXPECT_EQ(link.reads.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, TransactPairing,
                         ::testing::Values(ReplyCase{"matching", 0x808C, true},
                                           ReplyCase{"withoutReplyBit", 0x008C, false},
                                           ReplyCase{"otherCommand", 0x808E, false},
                                           ReplyCase{"otherCommandWithoutBit", 0x0047, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Transact, PatchesTheRequestLengthAndAsksForTheDeclaredReply)
{
    AScriptedLink link;
    link.open = true;
    link.Returns(MakeReply(0x00, 20));
    uint8_t version = 2, revision = 2, status = 0;
    Handshake(version, revision, status, &link);
    ASSERT_EQ(link.writes.size(), 1u);
    EXPECT_EQ(link.writes[0].size(), 19u);
    EXPECT_EQ(link.writes[0][4], 19);
    // A 20-byte reply is complete in one read of a block.
    ASSERT_EQ(link.reads.size(), 1u);
    EXPECT_EQ(link.reads[0].length, 2048u);
    EXPECT_EQ(link.reads[0].timeoutMs, 60000u);
}

TEST(Transact, WithoutALinkOrWithAClosedOneEveryFieldReadsZero)
{
    {
        AScriptedLink closed;
        // A good reply is waiting, so reading 0 shows that the closed link was not used.
        closed.Returns(golden::kGetStatusReply);
        EXPECT_EQ(GetStatus(&closed), 0u);
        EXPECT_TRUE(closed.writes.empty()) << "a closed link must not be written";
    }
    EXPECT_EQ(CurrentLink(), nullptr);
    EXPECT_EQ(GetStatus(nullptr), 0u);
    uint8_t version = 2, revision = 2, status = 0;
    EXPECT_FALSE(Handshake(version, revision, status, nullptr));
    EXPECT_EQ(version, 0);
    EXPECT_EQ(revision, 0);
    // The outputs are cleared even without a link, so a caller's old text does not survive as an
    // answer.
    char text[kRecorderVersionSize + 1] = "stale";
    GetRecorderVersion(text, nullptr);
    EXPECT_STREQ(text, "");
}

} // namespace
