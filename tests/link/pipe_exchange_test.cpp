// The exchange over the request and reply pipes: write retries, the first
// block, the reads that take the rest of a long reply, and the drain.

#include "link/scripted_link.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint16_t kOp = 0x8C;
constexpr uint32_t kExpected = 20;

struct Pipes : ::testing::Test {
    Pipes() { link.open = true; }

    // The reply buffer is refilled with 0xCC on each run and holds exactly kExpected bytes, so
    // what a test compares cannot come from an earlier run.
    bool Run()
    {
        reply.assign(kExpected, 0xCC);
        return link.Exchange(request.data(), uint32_t(request.size()), reply.data(), kExpected);
    }

    std::vector<uint32_t> ReadLengths() const
    {
        std::vector<uint32_t> v;
        for (const auto& r : link.reads)
            v.push_back(r.length);
        return v;
    }

    AScriptedLink link;
    std::vector<uint8_t> request = MakeReply(kOp, 16);
    std::vector<uint8_t> reply;
};

TEST_F(Pipes, AWriteIsTriedTenTimesBeforeTheExchangeFails)
{
    // Nine failures leave the tenth try to succeed. With ten the exchange gives up and reads
    // nothing, because no request went out that could be answered.
    link.failWrites = 9;
    link.Returns(MakeReply(kOp, kExpected));
    EXPECT_TRUE(Run());
    EXPECT_EQ(link.writes.size(), 10u);

    link.writes.clear();
    link.reads.clear();
    link.failWrites = 10;
    link.Returns(MakeReply(kOp, kExpected));
    EXPECT_FALSE(Run());
    EXPECT_EQ(link.writes.size(), 10u);
    EXPECT_TRUE(link.reads.empty());
}

TEST(WriteChunks, AWriteIsCutIntoChunksOfAtMost4096Bytes)
{
    struct Case {
        uint32_t length;
        std::vector<uint32_t> chunks;
    };
    // 9000 splits into 4096 + 4096 + 808, and a length of 0 succeeds without a call. The offset
    // check in the callback relies on the chunks before the last being full.
    const Case cases[] = {{0, {}}, {4096, {4096}}, {4097, {4096, 1}}, {9000, {4096, 4096, 808}}};
    std::vector<uint8_t> bytes(9000, 0x42);
    for (const Case& c : cases) {
        std::vector<uint32_t> chunks;
        EXPECT_TRUE(WriteInChunks(bytes.data(), c.length, kWriteChunkSize, [&](const uint8_t* p, uint32_t n) {
            EXPECT_EQ(p, bytes.data() + 4096 * chunks.size());
            chunks.push_back(n);
            return true;
        }));
        EXPECT_EQ(chunks, c.chunks) << "length " << c.length;
    }
    int calls = 0;
    EXPECT_FALSE(WriteInChunks(bytes.data(), 9000, kWriteChunkSize, [&](const uint8_t*, uint32_t) {
        return ++calls < 2;
    }));
    EXPECT_EQ(calls, 2) << "the chunks after a failed one must not be written";
}

TEST_F(Pipes, AReplyAsLongAsExpectedIsDeliveredWithoutFurtherReads)
{
    const std::vector<uint8_t> answer = MakeReply(kOp, kExpected);
    link.Returns(answer);
    EXPECT_TRUE(Run());
    EXPECT_EQ(reply, answer);
    ASSERT_EQ(link.reads.size(), 1u);
    EXPECT_EQ(link.reads[0].length, 2048u);
    EXPECT_EQ(link.reads[0].timeoutMs, 60000u);
}

TEST_F(Pipes, ALongerReplyIsAcceptedAndOnlyItsFirstBytesAreUsed)
{
    const std::vector<uint8_t> answer = MakeReply(kOp, 100);
    link.Returns(answer);
    EXPECT_TRUE(Run());
    EXPECT_EQ(reply, std::vector<uint8_t>(answer.begin(), answer.begin() + kExpected));
    EXPECT_EQ(link.reads.size(), 1u);
}

TEST_F(Pipes, AShortReplyOrAShortLengthFieldFails)
{
    // Three ways to fail: 19 bytes arrive, 20 arrive but the length field says 19, or the magic is
    // wrong. Both the received size and the announced one have to reach kExpected.
    link.Returns(MakeReply(kOp, kExpected - 1));
    EXPECT_FALSE(Run());
    link.Returns(MakeReply(kOp, kExpected, kExpected - 1));
    EXPECT_FALSE(Run());
    std::vector<uint8_t> wrongMagic = MakeReply(kOp, kExpected);
    wrongMagic[0] = 0x5A;
    link.Returns(wrongMagic);
    EXPECT_FALSE(Run());
    EXPECT_EQ(link.reads.size(), 3u) << "a reply shorter than a block is not drained";
    EXPECT_EQ(link.closeDeviceCalls, 0);
}

TEST_F(Pipes, TheRestOfAReplyBeyondTheFirstBlockIsReadAndThrownAway)
{
    // 5000 bytes: 2048 + 2048 + 904.
    link.Returns(MakeReply(kOp, 2048, 5000));
    link.Returns(std::vector<uint8_t>(2048, 0xEE));
    link.Returns(std::vector<uint8_t>(904, 0xEE));
    EXPECT_TRUE(Run());
    EXPECT_EQ(reply, MakeReply(kOp, kExpected, 5000));
    EXPECT_EQ(ReadLengths(), (std::vector<uint32_t>{2048, 2048, 2048}));
    EXPECT_EQ(link.reads[1].timeoutMs, 0u);
    EXPECT_EQ(link.reads[2].timeoutMs, 0u);
}

// After the first block 4096 - 2048 = 2048 bytes remain. Asking for 1024 leaves 1024 for the final
// 2048-byte read, which so comes back shorter than asked; a full read could also mean that more
// data waits.
TEST_F(Pipes, WhenExactlyOneBlockRemainsHalfABlockIsAskedFor)
{
    // 4096 bytes: the second read asks for 1024, the third for the rest.
    link.Returns(MakeReply(kOp, 2048, 4096));
    link.Returns(std::vector<uint8_t>(1024, 0xEE));
    link.Returns(std::vector<uint8_t>(1024, 0xEE));
    EXPECT_TRUE(Run());
    EXPECT_EQ(ReadLengths(), (std::vector<uint32_t>{2048, 1024, 2048}));
}

// The expected bytes were already in the first block, so losing the rest does not spoil the reply.
TEST_F(Pipes, AFailedContinuationReadStillDeliversTheReply)
{
    link.Returns(MakeReply(kOp, 2048, 5000));
    link.script.push_back({false, {}});
    EXPECT_TRUE(Run());
    EXPECT_EQ(reply, MakeReply(kOp, kExpected, 5000));
}

TEST_F(Pipes, AContinuationReadThatBringsNothingEndsTheExchange)
{
    link.Returns(MakeReply(kOp, 2048, 5000));
    // Five empty reads are queued but one is used: a read without bytes makes no progress toward
    // 5000, so the loop stops there.
    for (int i = 0; i < 5; ++i)
        link.Returns({});
    EXPECT_TRUE(Run());
    EXPECT_EQ(link.reads.size(), 2u);
}

TEST_F(Pipes, MoreThanTheLengthFieldAnnouncedIsDrainedAndFails)
{
    // 3000 - 2048 = 952 bytes are due, but the next read brings 2048, more than announced.
    // Draining then goes on until a read returns less than a block, here 10 bytes.
    link.Returns(MakeReply(kOp, 2048, 3000));
    link.Returns(std::vector<uint8_t>(2048, 0xEE)); // 952 were left
    link.Returns(std::vector<uint8_t>(2048, 0xEE)); // drained
    link.Returns(std::vector<uint8_t>(10, 0xEE));   // drain stops
    EXPECT_FALSE(Run());
    EXPECT_EQ(ReadLengths(), (std::vector<uint32_t>{2048, 2048, 2048, 2048}));
    EXPECT_TRUE(link.script.empty());
}

TEST_F(Pipes, AFullFirstBlockWithoutMoreAnnouncedIsDrainedAndFails)
{
    // Neither length field announces anything beyond the first read, so a full block may have
    // stray data behind it. Draining keeps that data out of the next exchange, and the link stays
    // open.
    for (uint16_t length : {uint16_t(2048), uint16_t(kExpected)}) {
        link.reads.clear();
        link.Returns(MakeReply(kOp, 2048, length));
        link.Returns(std::vector<uint8_t>(2048, 0xEE));
        link.Returns(std::vector<uint8_t>(7, 0xEE));
        EXPECT_FALSE(Run()) << "length field " << length;
        EXPECT_EQ(ReadLengths(), (std::vector<uint32_t>{2048, 2048, 2048}));
        EXPECT_EQ(link.reads[1].timeoutMs, 0u);
        EXPECT_TRUE(link.script.empty());
        EXPECT_TRUE(link.open);
    }
}

// A reply too short to use is still drained when its block came back full.
TEST_F(Pipes, AFullShortReplyIsDrainedToo)
{
    link.Returns(MakeReply(kOp, 2048, 10));
    link.Returns(std::vector<uint8_t>(5, 0xEE));
    EXPECT_FALSE(Run());
    EXPECT_EQ(link.reads.size(), 2u);
}

TEST_F(Pipes, ADrainThatNeverEndsClosesTheDeviceAfterOneMebibyte)
{
    // 512 drained blocks are exactly 1048576 bytes, not yet over the limit; the 513th passes it
    // and the device is closed.
    link.endlessBlocks = true;
    EXPECT_FALSE(Run());
    // The first block, then drained blocks until more than 1048576 bytes.
    EXPECT_EQ(link.reads.size(), 1u + 513u);
    EXPECT_EQ(link.closeDeviceCalls, 1);
    EXPECT_FALSE(link.open);
}

} // namespace
