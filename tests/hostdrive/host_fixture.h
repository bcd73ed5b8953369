#pragma once
// The host-drive service against the simulated recorder in the same
// process, with drive 0 on a fresh temporary folder (under the Wine prefix
// in the Windows build, where the Win32 file system serves it).

#include "host_drives.h"
#include "poll_commands.h"
#include "link/sim_fixture.h"
#include "host_family.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// A folder of its own under the system's temporary folder, removed after.
class ATempFolder {
public:
    ATempFolder();
    ~ATempFolder();
    const std::filesystem::path& Path() const { return path_; }
    // With forward slashes and a trailing "/", as a root is written (UTF-8).
    std::string Root() const;

private:
    std::filesystem::path path_;
};

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& path);
void WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Pattern(size_t n, uint32_t seed = 1);
// A symbolic link at link to target (a folder or a file); false when the
// platform cannot make one.
bool MakeLink(const std::filesystem::path& target, const std::filesystem::path& link, bool folder);

struct HostDrivesTest : SimLinkTest {
    void SetUp() override
    {
        ASSERT_TRUE(link.Open());
        drives.SetRoot(0, temp.Root());
        store.writes = 0;
        TakeRequests();
    }

    // The recorder asks for call; the PC polls once and serves everything
    // that has come (completions carry the next requests). The completed
    // call as the recorder saw it. server is drives unless a test serves
    // through a service of its own.
    sim::AHostCall Run(sim::AHostCall call) { return Run(std::move(call), drives); }
    sim::AHostCall Run(sim::AHostCall call, AHostDrives& server)
    {
        uint32_t id = 0;
        recorder.Change([&](sim::AState& s) { id = sim::QueueHostCall(s, std::move(call)); });
        Serve(server);
        sim::AHostCall done;
        recorder.Change([&](sim::AState& s) {
            if (const sim::AHostCall* c = sim::FindDoneCall(s, id))
                done = *c;
        });
        EXPECT_TRUE(done.completed) << "request " << id << " was not completed";
        return done;
    }

    // One status poll and one serving pass; the pass's result.
    bool Serve() { return Serve(drives); }
    bool Serve(AHostDrives& server)
    {
        StatusRecord record;
        EXPECT_EQ(PollState(record, &link), 0);
        EXPECT_TRUE(server.QueueRequest(record.hostRequest));
        return server.ServeRequests();
    }

    static sim::AHostCall Call(uint32_t code, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0)
    {
        sim::AHostCall c;
        c.code = code;
        c.arguments[0] = a0;
        c.arguments[1] = a1;
        c.arguments[2] = a2;
        return c;
    }
    static sim::AHostCall Named(uint32_t code, const std::string& name, uint32_t a0 = 0)
    {
        sim::AHostCall c = Call(code, a0);
        c.first = name;
        c.nameFlags = 1;
        return c;
    }

    // Opens name with mode and returns the handle (0 on failure).
    uint32_t Open(const std::string& name, uint32_t mode)
    {
        const sim::AHostCall c = Run(Named(1, name, mode));
        EXPECT_EQ(c.status, 0) << name;
        return c.status == 0 ? c.value : 0;
    }
    sim::AHostCall Write(uint32_t handle, const std::vector<uint8_t>& bytes)
    {
        sim::AHostCall c = Call(4, handle);
        c.fetchCount = uint32_t(bytes.size());
        c.data = bytes;
        return Run(c);
    }
    sim::AHostCall Read(uint32_t handle, uint32_t count)
    {
        sim::AHostCall c = Call(3, handle);
        c.returnCount = count;
        return Run(c);
    }

    // (opcode, count) of every data transfer logged since the last call.
    std::vector<std::pair<uint16_t, uint32_t>> TakeTransfers();

    ATempFolder temp;
    AMemoryRootStore store;
    AHostDrives drives{link, store};
};
