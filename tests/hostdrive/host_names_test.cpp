// A recorder name must end within its 256-byte field. One that fills the
// field without its NUL is no name: cut to 255 characters it would be
// another one, perhaps an existing file's, and the request would act on
// that. Such requests fail with the status a path that cannot be used
// gives, and nothing is touched.

#include "hostdrive/host_fixture.h"
#include "host_commands.h"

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

// At the edge: 255 characters and the NUL arrive whole, in either field;
// 256 arrive as no name, in either field, and leave the other one as it is.
TEST_F(HostDrivesTest, ANameArrivesWholeUpTo255CharactersAndNotAtAllBeyond)
{
    struct Case {
        const char* label;
        std::string first, second;
        bool firstKept, secondKept;
    };
    for (const Case& c : {Case{"both whole", kWhole, kWhole, true, true},
                          Case{"first overlong", kOverlong, "0:/B", false, true},
                          Case{"second overlong", "0:/B", kOverlong, true, false}}) {
        recorder.Change([&](sim::AState& s) {
            s.host.handed.clear();
            sim::AHostCall call = Call(10);
            call.first = c.first;
            call.second = c.second;
            s.host.handed.push_back(call);
        });
        char one[kHostNameSize], first[kHostNameSize], second[kHostNameSize];
        GetRequestName(one, &link);
        GetRequestNames(first, second, &link);
        EXPECT_EQ(std::string(one), c.firstKept ? c.first : "") << c.label;
        EXPECT_EQ(std::string(first), c.firstKept ? c.first : "") << c.label;
        EXPECT_EQ(std::string(second), c.secondKept ? c.second : "") << c.label;
    }
}

}  // namespace
