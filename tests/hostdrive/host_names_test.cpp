// A recorder name must end within its 256-byte field. One that fills the
// field without its NUL is no name: cut to 255 characters it would be
// another one, perhaps an existing file's, and the request would act on
// that. Such requests fail with the status a path that cannot be used
// gives, and nothing is touched.

#include "hostdrive/host_fixture.h"

namespace fs = std::filesystem;

namespace {

// 3 + 252 + 1 = 256 characters: the field holds no NUL.
const std::string kStem(252, 'A');
const std::string kWhole = "0:/" + kStem;          // 255 characters and the NUL
const std::string kOverlong = "0:/" + kStem + "X";  // cut, it would be kWhole

struct UnterminatedCase {
    const char* label;
    uint32_t code;
    uint32_t mode;
    bool asSecond;  // the second name of a rename is the overlong one
    uint8_t status;
};

void PrintTo(const UnterminatedCase& c, std::ostream* os)
{
    *os << c.label;
}

class UnterminatedNames : public HostDrivesTest, public ::testing::WithParamInterface<UnterminatedCase> {
protected:
    void SetUp() override
    {
        HostDrivesTest::SetUp();
        WriteWholeFile(temp.Path() / kStem, {5});
        WriteWholeFile(temp.Path() / "B", {6});
    }
};

TEST_P(UnterminatedNames, AreRefusedAndTouchNothing)
{
    const UnterminatedCase& c = GetParam();
    sim::AHostCall call = Named(c.code, kOverlong, c.mode);
    if (c.code == 10) {
        call.nameFlags = 2;
        call.first = c.asSecond ? "0:/B" : kOverlong;
        call.second = c.asSecond ? kOverlong : "0:/C";
    }
    EXPECT_EQ(Run(call).status, c.status);
    EXPECT_EQ(ReadWholeFile(temp.Path() / kStem), std::vector<uint8_t>{5});
    EXPECT_EQ(ReadWholeFile(temp.Path() / "B"), std::vector<uint8_t>{6});
    EXPECT_FALSE(fs::exists(temp.Path() / "C"));
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(temp.Path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "nothing was made";
    EXPECT_EQ(drives.OpenFileCount(), 0u);
    EXPECT_EQ(drives.OpenSearchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Host, UnterminatedNames,
    ::testing::Values(UnterminatedCase{"remove", 9, 0, false, 93},
                      UnterminatedCase{"openForReading", 1, 0, false, 91},
                      UnterminatedCase{"openForWriting", 1, 1, false, 91},
                      UnterminatedCase{"search", 6, 0, false, 91},
                      UnterminatedCase{"createFolder", 11, 0, false, 93},
                      UnterminatedCase{"renameFrom", 10, 0, false, 93},
                      UnterminatedCase{"renameTo", 10, 0, true, 93},
                      UnterminatedCase{"describe", 12, 0, false, 185}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(HostDrivesTest, ANameOf255CharactersIsServed)
{
    WriteWholeFile(temp.Path() / kStem, {5});
    EXPECT_EQ(Run(Named(9, kWhole)).status, 0);
    EXPECT_FALSE(fs::exists(temp.Path() / kStem));
}

}  // namespace
