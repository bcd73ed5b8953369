// A request the service refuses leaves the open file as it found it: a seek
// to before the start does not move the position, and a write to a file
// opened only for reading (or a read from one opened only for writing)
// leaves nothing behind that a later close would report. Buffered runtimes
// differ here, so these run over both file-system backends.

#include "hostdrive/host_fixture.h"

namespace fs = std::filesystem;

namespace {

struct RefusedSeek {
    const char* label;
    uint32_t readFirst;  // bytes read before the seek
    int32_t offset;
    uint32_t origin;
};

void PrintTo(const RefusedSeek& c, std::ostream* os)
{
    *os << c.label;
}

class RefusedSeeks : public HostDrivesTest, public ::testing::WithParamInterface<RefusedSeek> {};

TEST_P(RefusedSeeks, LeaveThePositionWhereItWas)
{
    const RefusedSeek& c = GetParam();
    const std::vector<uint8_t> bytes = Pattern(10000);
    WriteWholeFile(temp.Path() / "S.BIN", bytes);
    const uint32_t f = Open("0:/S.BIN", 0);
    ASSERT_EQ(Read(f, c.readFirst).value, c.readFirst);

    const sim::AHostCall seek = Run(Call(5, f, uint32_t(c.offset), c.origin));
    EXPECT_EQ(seek.status, 0);
    EXPECT_EQ(seek.value, 0xFFFFFFFFu) << "the runtime's error result";

    const sim::AHostCall next = Read(f, 100);
    EXPECT_EQ(next.returned, std::vector<uint8_t>(bytes.begin() + c.readFirst, bytes.begin() + c.readFirst + 100))
        << "the next read goes on from byte " << c.readFirst;
    // A seek that is allowed still counts from where the reads left it.
    EXPECT_EQ(Run(Call(5, f, 50, 1)).value, c.readFirst + 150);
    EXPECT_EQ(Run(Call(2, f)).status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Host, RefusedSeeks,
    ::testing::Values(RefusedSeek{"backFromCurrent", 100, -200, 1}, RefusedSeek{"oneBeforeStart", 100, -101, 1},
                      RefusedSeek{"negativeFromStart", 100, -1, 0}, RefusedSeek{"beforeStartFromEnd", 100, -10001, 2},
                      RefusedSeek{"farBackAfterABufferFull", 5000, -6000, 1},
                      RefusedSeek{"mostNegative", 0, INT32_MIN, 1}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostDrivesTest, ARefusedSeekOnAFileBeingWrittenLeavesTheNextWriteInPlace)
{
    const uint32_t f = Open("0:/W.BIN", 0x202);
    Write(f, Pattern(300));
    EXPECT_EQ(Run(Call(5, f, uint32_t(-301), 1)).value, 0xFFFFFFFFu);
    EXPECT_EQ(Write(f, {7, 7}).value, 2u);
    EXPECT_EQ(Run(Call(2, f)).status, 0);
    std::vector<uint8_t> expected = Pattern(300);
    expected.push_back(7);
    expected.push_back(7);
    EXPECT_EQ(ReadWholeFile(temp.Path() / "W.BIN"), expected);
}

struct WrongDirection {
    const char* label;
    uint32_t mode;
    bool write;  // a write on a read-only file, else a read on a write-only one
};

void PrintTo(const WrongDirection& c, std::ostream* os)
{
    *os << c.label;
}

class WrongDirections : public HostDrivesTest, public ::testing::WithParamInterface<WrongDirection> {};

TEST_P(WrongDirections, MoveNothingAndTheCloseStillSucceeds)
{
    const WrongDirection& c = GetParam();
    const std::vector<uint8_t> bytes = Pattern(1000);
    WriteWholeFile(temp.Path() / "D.BIN", bytes);
    const uint32_t f = Open("0:/D.BIN", c.mode);

    const sim::AHostCall refused = c.write ? Write(f, Pattern(500, 9)) : Read(f, 500);
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.value, 0u);
    EXPECT_TRUE(refused.returned.empty());

    // The handle goes on working in its own direction after the refusal.
    if (c.write)
        EXPECT_EQ(Read(f, 10).returned, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
    else
        EXPECT_EQ(Write(f, {1, 2, 3}).value, 3u);

    EXPECT_EQ(Run(Call(2, f)).status, 0) << "a file that lost nothing closes cleanly";
    const std::vector<uint8_t> expected = c.write ? bytes : std::vector<uint8_t>{1, 2, 3};
    EXPECT_EQ(ReadWholeFile(temp.Path() / "D.BIN"), expected);
}

INSTANTIATE_TEST_SUITE_P(Host, WrongDirections,
                         ::testing::Values(WrongDirection{"writeToReadOnly", 0, true},
                                           WrongDirection{"writeToReadOnlyBit9", 0x200, true},
                                           WrongDirection{"readFromWriteOnly", 1, false},
                                           WrongDirection{"readFromWriteOnlyBit9", 0x201, false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostDrivesTest, ReadingPastTheEndLeavesTheCloseClean)
{
    WriteWholeFile(temp.Path() / "E.BIN", Pattern(10));
    const uint32_t f = Open("0:/E.BIN", 2);
    EXPECT_EQ(Read(f, 100).value, 10u);
    EXPECT_EQ(Read(f, 100).value, 0u);
    EXPECT_EQ(Write(f, {4}).value, 1u) << "a write after the end was met lands at the end";
    EXPECT_EQ(Run(Call(2, f)).status, 0);
    EXPECT_EQ(ReadWholeFile(temp.Path() / "E.BIN").size(), 11u);
}

}  // namespace
