/*
 * Gives the host-drive tests their disk side: a unique folder that lives as long as its object,
 * whole-file reads and writes that go round the service under test, and repeatable byte patterns
 * to compare against. It also boils the request log down to its data transfers and makes symbolic
 * links on either platform.
 */
#include "hostdrive/host_fixture.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

ATempFolder::ATempFolder()
{
    // The counter keeps folders of one process apart even if the random device repeats a value.
    static std::atomic<uint32_t> serial{0};
    std::random_device device;
    const std::string name = "q24-host-" + std::to_string(device()) + "-" + std::to_string(serial++);
    path_ = fs::temp_directory_path() / name;
    fs::create_directories(path_);
}

ATempFolder::~ATempFolder()
{
    // With an error code a failed removal does not throw, which in a destructor would end the
    // process.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ATempFolder::Root() const
{
    // The UTF-8 string has its own character type, so its bytes are copied over one by one.
    const std::u8string name = path_.generic_u8string();
    std::string root(name.begin(), name.end());
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

// A file that cannot be opened comes back empty, just like an empty one.
std::vector<uint8_t> ReadWholeFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The same seed gives the same bytes, and a shorter pattern is the start of a longer one.
std::vector<uint8_t> Pattern(size_t n, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(n);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

std::vector<std::pair<uint16_t, uint32_t>> HostDrivesTest::TakeTransfers()
{
    std::vector<std::pair<uint16_t, uint32_t>> transfers;
    for (const sim::ALogEntry& e : TakeRequests()) {
        if (e.opcode != 0x82 && e.opcode != 0x83 && e.opcode != 0x85 && e.opcode != 0x86)
            continue;
        // The 6 skips "count=" itself; stoul then stops at the first non-digit.
        const size_t at = e.fields.find("count=");
        transfers.emplace_back(e.opcode, uint32_t(std::stoul(e.fields.substr(at + 6))));
    }
    return transfers;
}

bool MakeLink(const fs::path& target, const fs::path& link, bool folder)
{
#ifdef _WIN32
    // The runtime's filesystem library makes no links here; the system does.
    const DWORD flags = folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    return CreateSymbolicLinkA(link.string().c_str(), target.string().c_str(), flags) != 0;
#else
    std::error_code error;
    if (folder)
        fs::create_directory_symlink(target, link, error);
    else
        fs::create_symlink(target, link, error);
    return !error;
#endif
}
