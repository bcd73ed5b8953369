// The USB transport against quill24-sim.exe over its named pipes: the same
// class and code path the program uses, pointed at the simulator through
// QUILL24_DEVICE.

#include "command.h"
#include "connection_commands.h"
#include "support/sim_process_win32.h"
#include "usb_link.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Opcodes = std::vector<uint16_t>;

// A GetStatus request of `length` bytes, its header saying so (16 is the
// well-formed one).
std::vector<uint8_t> StatusRequest(uint16_t length)
{
    std::vector<uint8_t> request(length, 0);
    const uint16_t opcode = 0x8C;
    request[0] = 0xA5;
    std::memcpy(&request[2], &opcode, 2);
    std::memcpy(&request[4], &length, 2);
    return request;
}

class UsbLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(simulator.Start(error)) << error;
        SetEnvironmentVariableA(kDeviceVariable, simulator.Path().c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA(kDeviceVariable, nullptr);
        EXPECT_TRUE(simulator.Quit()) << "the simulator must end by itself on quit";
    }

    // The log's entries since the last call, as text.
    std::vector<std::string> TakeLog()
    {
        const std::string answer = simulator.Control("log");
        simulator.Control("log clear");
        std::vector<std::string> entries;
        for (size_t at = answer.find(" | "); at != std::string::npos;) {
            const size_t next = answer.find(" | ", at + 3);
            entries.push_back(answer.substr(at + 3, next == std::string::npos ? std::string::npos : next - at - 3));
            at = next;
        }
        return entries;
    }

    // The opcodes of the requests logged since the last call.
    Opcodes TakeOpcodes()
    {
        Opcodes opcodes;
        for (const std::string& e : TakeLog()) {
            const size_t at = e.find(" 0x");
            if (at != std::string::npos)
                opcodes.push_back(uint16_t(std::stoul(e.substr(at + 1, 6), nullptr, 16)));
        }
        return opcodes;
    }

    void OpenAndForget()
    {
        ASSERT_TRUE(link.Open());
        TakeLog();
    }

    ASimProcess simulator;
    AUsbLink link;
};

TEST_F(UsbLinkTest, ConnectsAndClosesOverThePipes)
{
    ASSERT_EQ(simulator.Control("status 0x1234"), "ok");
    ASSERT_EQ(simulator.Control("version Quill24 O/S 1.21.00"), "ok");
    link.AddModeFlags(3);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x00, 0x7C, 0x8E, 0x8C, 0x42, 0x56}));
    const std::string state = simulator.Control("state");
    EXPECT_NE(state.find("connected=1 remote=1 ready=1 modeflags=0x3 timeout=60000"), std::string::npos) << state;
    EXPECT_EQ(link.Status(), 0x1234u);
    char text[kRecorderVersionSize + 1];
    GetRecorderVersion(text, &link);
    EXPECT_STREQ(text, "Quill24 O/S 1.21.00");

    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x47, 0x40, 0x01}));
    EXPECT_NE(simulator.Control("state").find("connected=0 remote=0 ready=0"), std::string::npos);

    ASSERT_TRUE(link.Open()) << "the simulator takes the program again after a close";
    TakeLog();
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(GetStatus(&link), 0x1234u) << i;
    // A long answer (the log) comes whole through the control pipe, and a
    // bad line is answered, not fatal.
    const std::string log = simulator.Control("log");
    EXPECT_EQ(log.rfind("ok 200 | ", 0), 0u) << log.substr(0, 80);
    EXPECT_GT(log.size(), 4096u);
    EXPECT_EQ(simulator.Control("fault sideways"),
              "error unknown fault \"sideways\" (magic opcode nobit short long exact2048 oversize close delay stall)");
    EXPECT_EQ(simulator.Control("ping"), "ok");
}

TEST_F(UsbLinkTest, TheRefusedHandshakeClosesWithTheClosingCommands)
{
    ASSERT_EQ(simulator.Control("handshake 3 2 0 1"), "ok");
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x00, 0x40, 0x01}));
}

TEST_F(UsbLinkTest, RepliesLongerThanABlockAreReadToTheirEnd)
{
    ASSERT_EQ(simulator.Control("status 0xCAFE"), "ok");
    OpenAndForget();
    // 5000 bytes come as 2048 + 2048 + 904; 4096 as two full blocks, the
    // second read in halves.
    for (const char* size : {"5000", "4096", "2049"}) {
        ASSERT_EQ(simulator.Control(std::string("fault oversize 1 ") + size), "ok");
        EXPECT_EQ(GetStatus(&link), 0xCAFEu) << size;
        EXPECT_TRUE(link.IsOpen()) << size;
        // Nothing of it is left in the pipe for the next exchange.
        EXPECT_EQ(GetStatus(&link), 0xCAFEu) << size;
    }
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_NE(log[0].find("[fault=oversize:5000]"), std::string::npos) << log[0];
}

TEST_F(UsbLinkTest, AnExactBlockReplyOrClosedPipesCloseTheLinkWithoutClosingCommands)
{
    ASSERT_EQ(simulator.Control("status 7"), "ok");
    // An exact 2048-byte reply is drained until the read times out, which
    // closes the pipes; "close" drops them in the middle of the exchange.
    for (const char* fault : {"fault exact2048", "fault close"}) {
        ASSERT_TRUE(link.Open()) << fault;
        TakeLog();
        ASSERT_EQ(simulator.Control(fault), "ok");
        EXPECT_EQ(GetStatus(&link), 0u) << fault;
        EXPECT_FALSE(link.IsOpen()) << fault;
        EXPECT_EQ(TakeOpcodes(), Opcodes{0x8C}) << fault;
        ASSERT_TRUE(link.Open()) << fault << ": the simulator takes the program again";
        EXPECT_EQ(GetStatus(&link), 7u) << fault;
        link.Close();
    }
}

TEST_F(UsbLinkTest, AWriteOf4097BytesGoesAsChunksOf4096And1)
{
    OpenAndForget();
    const std::vector<uint8_t> request = StatusRequest(4097);
    ASSERT_TRUE(link.Write(request.data(), uint32_t(request.size())));
    uint8_t reply[2048];
    uint32_t got = 0;
    ASSERT_TRUE(link.Read(reply, sizeof reply, 5000, got));
    EXPECT_EQ(got, 16u) << "a malformed request is answered by a header";
    EXPECT_EQ(reply[6], 0x02);
    const std::vector<std::string> log = TakeLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("parts=4096+1"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("malformed len=4097"), std::string::npos) << log[0];
    EXPECT_TRUE(link.IsOpen());
}

TEST_F(UsbLinkTest, WrongMagicAndWrongOpcodeReadAsZeros)
{
    ASSERT_EQ(simulator.Control("status 5"), "ok");
    OpenAndForget();
    ASSERT_EQ(simulator.Control("fault nobit"), "ok");
    EXPECT_EQ(GetStatus(&link), 0u);
    EXPECT_TRUE(link.IsOpen());
    ASSERT_EQ(simulator.Control("fault magic"), "ok");
    EXPECT_EQ(GetStatus(&link), 0u);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(TakeOpcodes(), (Opcodes{0x8C, 0x8C, 0x40, 0x01}));
}

TEST_F(UsbLinkTest, ADelayedReplyIsWaitedFor)
{
    ASSERT_EQ(simulator.Control("status 3"), "ok");
    OpenAndForget();
    ASSERT_EQ(simulator.Control("fault delay 1 300"), "ok");
    const DWORD start = GetTickCount();
    EXPECT_EQ(GetStatus(&link), 3u);
    EXPECT_GE(GetTickCount() - start, 290u);
    EXPECT_TRUE(link.IsOpen());
}

// The end of the run does not wait out a reply the recorder holds back: the
// read gives up soon after the waits are shortened, its cancellation
// finishes, and the pipes close.
TEST_F(UsbLinkTest, ShortenedWaitsCutAnOverdueReplyShort)
{
    ASSERT_EQ(simulator.Control("status 3"), "ok");
    OpenAndForget();
    ASSERT_EQ(simulator.Control("fault delay 1 30000"), "ok");
    uint32_t status = 1;
    DWORD took = 0;
    std::thread exchange([&] {
        const DWORD start = GetTickCount();
        status = GetStatus(&link);
        took = GetTickCount() - start;
    });
    Sleep(300);
    link.ShortenWaits();
    exchange.join();
    EXPECT_EQ(status, 0u);
    EXPECT_LT(took, 5000u) << "the read waited for its own time-out";
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.AbandonedTransfers(), 0u) << "the pipe's read finished when it was cancelled";
}

// A read with nothing to come times out after its own short wait and closes
// the device; the cancelled read is over before Read returns.
TEST_F(UsbLinkTest, AReadWithNothingToComeTimesOutAndCloses)
{
    OpenAndForget();
    uint8_t block[2048];
    uint32_t got = 7;
    EXPECT_FALSE(link.Read(block, sizeof block, 0, got));
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.AbandonedTransfers(), 0u);
}

// A request the simulator takes before it stops reading, then more than the
// pipe holds: the big write cannot finish while the simulator reads nothing.
class UsbLinkStalledTest : public UsbLinkTest {
protected:
    void StopReading(AUsbLink& stalled)
    {
        ASSERT_TRUE(stalled.Open());
        TakeLog();
        ASSERT_EQ(simulator.Control("fault stall"), "ok");
        const std::vector<uint8_t> status = StatusRequest(16);
        ASSERT_TRUE(stalled.Write(status.data(), uint32_t(status.size())));
        const std::vector<std::string> log = TakeLog();
        ASSERT_EQ(log.size(), 1u);
        ASSERT_NE(log[0].find("[fault=stall]"), std::string::npos) << log[0];
    }

    // Writes the big request on a thread of its own; true when it ended
    // within the bound (a write that hangs is ended by taking the
    // simulator down, so the test can report it).
    bool WriteTooMuch(AUsbLink& stalled, DWORD boundMs, bool& written, const std::function<void()>& meanwhile)
    {
        AKernelHandle done(CreateEventA(nullptr, TRUE, FALSE, nullptr));
        std::vector<uint8_t> big(1024 * 1024, 0x5A);
        std::thread writer([&] {
            written = stalled.Write(big.data(), uint32_t(big.size()));
            SetEvent(done.Get());
        });
        meanwhile();
        const bool ended = WaitForSingleObject(done.Get(), boundMs) == WAIT_OBJECT_0;
        if (!ended)
            simulator.Control("quit");
        writer.join();
        return ended;
    }
};

// The end of the run is not held by a device that takes no more data: once
// the waits are shortened the blocked write gives up, its cancellation
// finishes and the pipes close.
TEST_F(UsbLinkStalledTest, ShortenedWaitsCutABlockedWriteShort)
{
    StopReading(link);
    if (HasFatalFailure())
        return;
    bool written = true;
    const bool ended = WriteTooMuch(link, 10000, written, [&] {
        Sleep(300);
        link.ShortenWaits();
    });
    EXPECT_TRUE(ended) << "the blocked write did not give up when the waits were shortened";
    EXPECT_FALSE(written);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.AbandonedTransfers(), 0u) << "the pipe's write finished when it was cancelled";
}

// Without shortening, a write the device does not take gives up after the
// link's write time-out (here a short one) and closes the device, so the
// exchange's further attempts fail at once.
TEST_F(UsbLinkStalledTest, ABlockedWriteTimesOutAndClosesTheDevice)
{
    AUsbLink quick(simulator.Path(), 300);
    StopReading(quick);
    if (HasFatalFailure())
        return;
    bool written = true;
    EXPECT_TRUE(WriteTooMuch(quick, 20000, written, [] {})) << "the blocked write waited past its time-out";
    EXPECT_FALSE(written);
    EXPECT_FALSE(quick.IsOpen());
    EXPECT_EQ(GetStatus(&quick), 0u);
    EXPECT_EQ(quick.AbandonedTransfers(), 0u);
    ASSERT_TRUE(quick.Open()) << "the simulator takes the program again after the stall";
    EXPECT_TRUE(quick.IsOpen());
}

TEST(UsbLinkWithoutDevice, OpenFailsAndEveryCommandReadsZeros)
{
    SetEnvironmentVariableA(kDeviceVariable, nullptr);
    AUsbLink link;
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(GetStatus(&link), 0u);
    char text[kRecorderVersionSize + 1] = "stale";
    GetRecorderVersion(text, &link);
    EXPECT_STREQ(text, "");
    uint8_t version = 2, revision = 2, status = 0;
    EXPECT_FALSE(Handshake(version, revision, status, &link));
    EXPECT_EQ(version, 0);
}

} // namespace
