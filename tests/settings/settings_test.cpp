/*
 * Tests ASettings against the platform's own store, with the Raw functions planting values in
 * forms ASettings is not asked to write. The fixture empties the store before a test and removes
 * it afterwards, so no test depends on another's values. The tests cover conversion between kinds,
 * defaults, text encodings, deletion and the matching of names; the decimal conversion is also
 * tested alone, without a store.
 */
#include "settings.h"

#include "settings/settings_raw.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include "win32_owners.h"

#include <windows.h>
#endif

namespace {

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { RawUseEmptyStore(); }
    void TearDown() override { RawRemoveKey(); }
    // Built before SetUp runs, so the tests rely on it looking up the store when it is used, not
    // when it is constructed.
    ASettings settings;
};

struct ZoomCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters and
    // digits.
    const char* label;
    enum { Text, Binary } kind;
    std::string stored;
    uint32_t expected;
};

// GoogleTest finds this by the argument's type and prints the label in place of the raw bytes of
// the struct.
void PrintTo(const ZoomCase& c, std::ostream* os)
{
    *os << c.label;
}

class ZoomReads : public SettingsStore, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomReads, NumberFromStoredValue)
{
    const ZoomCase& c = GetParam();
    if (c.kind == ZoomCase::Text)
        RawWriteText("Zoom", c.stored);
    else
        RawWriteBinary("Zoom", c.stored);
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), c.expected);
}

// The default passed is 2, which tells a conversion from a fallback. Text is always converted:
// "abc" gives 0, "  +12x" skips the blanks and stops at the x for 12, and "-1" wraps to
// 0xFFFFFFFF. The binary "3" is not converted and gives the 2.
INSTANTIATE_TEST_SUITE_P(Settings, ZoomReads,
                         ::testing::Values(ZoomCase{"text3", ZoomCase::Text, "3", 3},
                                           ZoomCase{"textAbc", ZoomCase::Text, "abc", 0},
                                           ZoomCase{"textBlanksAndSign", ZoomCase::Text, "  +12x", 12},
                                           ZoomCase{"textNegative", ZoomCase::Text, "-1", 0xFFFFFFFFu},
                                           ZoomCase{"binaryGivesDefault", ZoomCase::Binary, "3", 2}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsStore, NumbersRoundTrip)
{
    EXPECT_TRUE(settings.WriteNumber("Zoom", 7));
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 7u);
    EXPECT_TRUE(settings.WriteNumber("TrackNames", 1));
    EXPECT_EQ(settings.ReadNumber("TrackNames", 0), 1u);
    // With all 32 bits set, a value cut short or taken for an error mark would show.
    EXPECT_TRUE(settings.WriteNumber("Zoom", 0xFFFFFFFFu));
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 0xFFFFFFFFu);
    EXPECT_EQ(settings.ReadText("Zoom", "dflt"), "dflt") << "a number is not a text";
}

TEST_F(SettingsStore, HostDriveStoredAsBinaryReadsAsText)
{
    RawWriteBinary("HostDrive 3", "f:/x/");
    EXPECT_EQ(settings.ReadText("HostDrive 3", "d:/"), "f:/x/");
}

TEST_F(SettingsStore, BinaryTextStopsAtTheFirstNul)
{
    // Length 13 is the 8 characters of the path, the NUL and the 4 of "junk"; without it the
    // string would end at the NUL before being stored.
    RawWriteBinary("HostDrive 1", std::string("b:/music\0junk", 13));
    EXPECT_EQ(settings.ReadText("HostDrive 1", "b:/"), "b:/music");
}

TEST_F(SettingsStore, TextsRoundTripAndEmptyTextIsNotWritten)
{
    // Quotes and a backslash at the very end would break a store that keeps texts in quotes
    // without escaping them.
    EXPECT_TRUE(settings.WriteText("HostDrive 0", "c:/Sessions/Take \"one\"\\"));
    EXPECT_EQ(settings.ReadText("HostDrive 0", "a:/"), "c:/Sessions/Take \"one\"\\");
    // An empty text is refused and does not clear the value, so the earlier path is still read
    // below.
    EXPECT_FALSE(settings.WriteText("HostDrive 0", ""));
    EXPECT_EQ(settings.ReadText("HostDrive 0", "a:/"), "c:/Sessions/Take \"one\"\\");
    EXPECT_EQ(settings.ReadNumber("HostDrive 0", 5), 0u) << "a text without digits reads as 0";
}

// Chinese, Greek and accented letters.
const char* const kAnyScript = "c:/\xE9\x9F\xB3\xE4\xB9\x90 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 Caf\xC3\xA9/";

TEST_F(SettingsStore, TextsInAnyScriptRoundTrip)
{
    ASSERT_TRUE(settings.WriteText("HostDrive 2", kAnyScript));
    EXPECT_EQ(settings.ReadText("HostDrive 2", "e:/"), kAnyScript);
#ifdef _WIN32
    // Stored as the characters themselves, as any other program reads them.
    ARegKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Brel\\Tovex Quill24", 0, KEY_READ, key.Receive()),
              ERROR_SUCCESS);
    wchar_t stored[64] = {};
    // Holds back one of the 64 characters, so the zero from the initialiser still ends the string
    // if the stored value has no NUL of its own.
    DWORD size = sizeof stored - sizeof(wchar_t);
    DWORD type = REG_NONE;
    ASSERT_EQ(RegQueryValueExW(key.Get(), L"HostDrive 2", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The same characters as the UTF-8 bytes in kAnyScript: E9 9F B3 there is U+97F3 here.
    EXPECT_EQ(std::wstring(stored), L"c:/\u97F3\u4E50 \u03A9\u03BC\u03AD\u03B3\u03B1 Caf\u00E9/");
#endif
}

#ifdef _WIN32
// What the program stored with the narrow calls (text in the ANSI code
// page, 1252 in the test prefix) still reads as the same characters.
TEST_F(SettingsStore, TextsTheNarrowCallsStoredStillRead)
{
    ASSERT_EQ(GetACP(), 1252u) << "the bytes below are that code page's";
    // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
    // is one. Byte E9 is é in code page 1252 and must be read back as its UTF-8 form, C3 A9.
    RawWriteText("HostDrive 4", "e:/Mus\xE9" "e/");
    EXPECT_EQ(settings.ReadText("HostDrive 4", "g:/"), "e:/Mus\xC3\xA9" "e/");
    RawWriteBinary("HostDrive 5", std::string("f:/Caf\xE9/\0junk", 13));
    EXPECT_EQ(settings.ReadText("HostDrive 5", "h:/"), "f:/Caf\xC3\xA9/");
}
#endif

TEST_F(SettingsStore, DeletingAMissingValueReturnsFalseAndChangesNothing)
{
    EXPECT_FALSE(settings.DeleteValue("quill24 Instance")) << "key absent";
    // A delete that opened the key by creating it would be caught here.
    EXPECT_FALSE(RawKeyExists());

    ASSERT_TRUE(settings.WriteNumber("Zoom", 4));
    EXPECT_FALSE(settings.DeleteValue("quill24 Instance"));
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 4u);

    ASSERT_TRUE(settings.WriteNumber("quill24 Instance", 0x10020));
    EXPECT_TRUE(settings.DeleteValue("quill24 Instance"));
    // The default of 0 differs from the 0x10020 just stored, so a 0 shows that the value is gone.
    EXPECT_EQ(settings.ReadNumber("quill24 Instance", 0), 0u);
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 4u);
}

TEST_F(SettingsStore, AbsentKeyReadsDefaultsAndFirstWriteCreatesIt)
{
    ASSERT_FALSE(RawKeyExists());
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 2u);
    EXPECT_EQ(settings.ReadNumber("TrackNames", 0), 0u);
    EXPECT_EQ(settings.ReadText("HostDrive 7", "j:/"), "j:/");
    EXPECT_FALSE(RawKeyExists()) << "reads never create the key";

    EXPECT_TRUE(settings.WriteText("HostDrive 7", "j:/audio/"));
    EXPECT_TRUE(RawKeyExists());
    EXPECT_EQ(settings.ReadText("HostDrive 7", "j:/"), "j:/audio/");
}

TEST_F(SettingsStore, ValueNamesIgnoreCase)
{
    ASSERT_TRUE(settings.WriteNumber("Zoom", 9));
    EXPECT_EQ(settings.ReadNumber("ZOOM", 2), 9u);
    // Writing under another spelling must replace the one value. If it added a second, the read
    // below could still give 9.
    ASSERT_TRUE(settings.WriteNumber("zoom", 10));
    EXPECT_EQ(settings.ReadNumber("Zoom", 2), 10u);
}

// Blanks are skipped, a sign is taken, and digits count up to the first other character, so
// "12ab34" gives 12. Without digits the result is 0, and "-3" wraps to 0xFFFFFFFD.
TEST(DecimalText, ConvertsLikeTheCRuntime)
{
    EXPECT_EQ(DecimalTextToNumber(""), 0u);
    EXPECT_EQ(DecimalTextToNumber("  42"), 42u);
    EXPECT_EQ(DecimalTextToNumber("-3"), 0u - 3u);
    EXPECT_EQ(DecimalTextToNumber("+"), 0u);
    EXPECT_EQ(DecimalTextToNumber("12ab34"), 12u);
}

}  // namespace
