// The project-data commands on the wire: request layouts, reply decoding,
// and the bounds on what the recorder sends (counts, unterminated texts).

#include "link/answering_link.h"
#include "project_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Packs one region change with no padding: the track byte, four 32-bit values and the kind byte, 1
// + 4 * 4 + 1 = 18 bytes.
std::vector<uint8_t> Change(uint8_t track, uint32_t start, uint32_t length, uint32_t offset, uint32_t id,
                            uint8_t kind)
{
    std::vector<uint8_t> out{track};
    Put32(out, start);
    Put32(out, length);
    Put32(out, offset);
    Put32(out, id);
    out.push_back(kind);
    return out;
}

// Puts 16 records behind whatever count is claimed, so the claimed count and the data can
// disagree. The last record, i = 15, has track 15, id 100 + 15 = 115 and kind 1 + 15 % 4 = 4.
std::vector<uint8_t> Changes(uint32_t count)
{
    std::vector<uint8_t> body;
    Put32(body, count);
    for (uint32_t i = 0; i < 16; ++i) {
        const auto c = Change(uint8_t(i), 0x11223344 + i, 0x1000 + i, 0xA0B0C0D0, 100 + i, uint8_t(1 + i % 4));
        body.insert(body.end(), c.begin(), c.end());
    }
    return body;
}

TEST(ProjectCommands, RegionChangesDecodeFieldByFieldAndACountAbove16Gives16)
{
    // The counts cover none, some, exactly full, just over, and the largest value, which read as
    // signed would be -1 and slip under a signed limit.
    for (const uint32_t count : {0u, 3u, 16u, 20u, 0xFFFFFFFFu}) {
        AAnsweringLink link([&](uint16_t, const std::vector<uint8_t>&) { return Changes(count); });
        RegionChange changes[kRegionChangesPerReply];
        EXPECT_EQ(GetRegionChanges(changes, &link), count < 16 ? count : 16u) << count;
        EXPECT_EQ(link.requests.at(0).opcode, 0x50);
        EXPECT_TRUE(link.requests.at(0).payload.empty());
        // Slot 15 is checked for counts 0 and 3 too: the decoder fills the whole array and the
        // returned count alone says how much of it is meant.
        EXPECT_EQ(changes[15].track, 15u);
        EXPECT_EQ(changes[15].start, 0x11223344u + 15);
        EXPECT_EQ(changes[15].length, 0x100Fu);
        EXPECT_EQ(changes[15].offset, 0xA0B0C0D0u);
        EXPECT_EQ(changes[15].id, 115u);
        EXPECT_EQ(changes[15].kind, 4u);
    }
}

TEST(ProjectCommands, AFailedRegionChangeReadIsCountZero)
{
    // Three bytes cannot even hold the 32-bit count that starts a good reply.
    AAnsweringLink link([](uint16_t, const std::vector<uint8_t>&) { return std::vector<uint8_t>(3); });
    RegionChange changes[kRegionChangesPerReply];
    EXPECT_EQ(GetRegionChanges(changes, &link), 0u);
}

TEST(ProjectCommands, ALocatePointNameWithoutTerminatorIsCutAt31)
{
    AAnsweringLink link([](uint16_t, const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> body;
        Put32(body, 263);
        Put32(body, 480000);
        // Fills the 32-byte name field without a zero, so one byte must give way to the terminator
        // and 31 letters remain.
        body.insert(body.end(), 32, 'M');
        // Read back from the request: 260 + 3 = 263, the same value as the leading id.
        Put32(body, Read32(payload, 0) + 3);
        return body;
    });
    ALocatePointRecord record;
    EXPECT_EQ(GetLocatePoint(260, record, &link), 263u);
    EXPECT_EQ(record.id, 263u);
    EXPECT_EQ(record.position, 480000u);
    EXPECT_EQ(std::string(record.name), std::string(31, 'M'));
    // 260 is 0x0104, sent low byte first.
    EXPECT_EQ(link.requests.at(0).payload, (std::vector<uint8_t>{4, 1, 0, 0}));
}

TEST(ProjectCommands, SetLocatePointSendsTheIdTwiceWithPositionAndName)
{
    AAnsweringLink link([](uint16_t, const std::vector<uint8_t>&) {
        // Put32 appends, so the 7 follows these 40 zero bytes as the last word of a 44-byte reply.
        std::vector<uint8_t> body(40, 0);
        Put32(body, 7);
        return body;
    });
    ALocatePointRecord record;
    record.id = 258;
    record.position = 0x01020304;
    std::memcpy(record.name, "Chorus", 6);
    EXPECT_EQ(SetLocatePoint(258, record, &link), 7u);
    std::vector<uint8_t> expected{2, 1, 0, 0, 2, 1, 0, 0, 4, 3, 2, 1, 'C', 'h', 'o', 'r', 'u', 's'};
    // Two ids, the position and a 32-byte name make 4 + 4 + 4 + 32 = 44 bytes, with the name
    // zero-filled after its six letters.
    expected.resize(44, 0);
    EXPECT_EQ(link.requests.at(0).opcode, 0x73);
    EXPECT_EQ(link.requests.at(0).payload, expected);
}

TEST(ProjectCommands, GotoAndTrackNameRequestsAndAnUnterminatedNameStaysInItsField)
{
    AAnsweringLink link([](uint16_t opcode, const std::vector<uint8_t>&) {
        std::vector<uint8_t> body;
        if (opcode == 0x75) {
            Put32(body, 1);
        } else {
            // The 17 letters fill the name field. The next word starts with byte 0x21, so reading
            // one byte too far would add a '!' to the name.
            body.insert(body.end(), 17, 'N');
            Put32(body, 0x00010021);
        }
        return body;
    });
    EXPECT_EQ(GotoLocatePoint(100, &link), 1u);
    std::string name;
    EXPECT_EQ(GetTrackName(23, name, &link), 0x00010021u);
    EXPECT_EQ(name, std::string(17, 'N'));
    EXPECT_EQ(link.requests.at(0).payload, (std::vector<uint8_t>{100, 0, 0, 0}));
    EXPECT_EQ(link.requests.at(1).opcode, 0x7B);
    EXPECT_EQ(link.requests.at(1).payload, (std::vector<uint8_t>{23, 0, 0, 0}));
}

TEST(ProjectCommands, WaveformRequestLayoutAndAnswerDecoding)
{
    AAnsweringLink link([](uint16_t opcode, const std::vector<uint8_t>&) {
        std::vector<uint8_t> body;
        if (opcode == 0x54)
            return std::vector<uint8_t>{1};
        Put32(body, 200);
        // The points wrap at 256, which is why point 511 is expected to be 255.
        for (int i = 0; i < 512; ++i)
            body.push_back(uint8_t(i));
        body.push_back(1);
        return body;
    });
    // The request packs to 1 + 4 + 4 + 4 = 13 bytes: 5, then 0x00010000, 256 and 256, low byte
    // first.
    EXPECT_EQ(RequestWaveform(5, 0x00010000, 256, 256, &link), 1u);
    EXPECT_EQ(link.requests.at(0).payload,
              (std::vector<uint8_t>{5, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0}));
    AWaveAnswer answer;
    EXPECT_EQ(GetWaveformAnswer(answer, &link), 1u);
    EXPECT_EQ(answer.validPoints, 200u);
    EXPECT_EQ(answer.points[0], 0u);
    EXPECT_EQ(answer.points[511], 255u);
}

}  // namespace
