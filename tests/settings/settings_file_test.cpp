/*
 * Tests ASettingsFile on two levels: Encode and Decode on strings in memory, and Save and Load on
 * a file on disk. The file tests call RawUseEmptyStore before they ask for DefaultPath, and end
 * with RawRemoveKey. They check what was saved by loading it into a second object, so values still
 * held by the first cannot make them pass.
 */
#include "settings_file.h"

#include "settings/settings_raw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

TEST(SettingsFile, EncodesEveryKindAndDecodesItBack)
{
    ASettingsFile::Values values;
    values["Zoom"] = {SettingsKind::Number, 3, {}};
    // The explicit length keeps the NUL at the end, which shows up as the last 00 in the hex line.
    values["HostDrive 3"] = {SettingsKind::Binary, 0, std::string("f:/x/\0", 6)};
    // The literal has 12 characters, so a length of 13 takes in its ending NUL too. Tab,
    // backslash, control byte, high byte and NUL must all come back in a text.
    values["Odd \"name\""] = {SettingsKind::Text, 0, std::string("tab\there\\ \x01\xff", 13)};

    const std::string text = ASettingsFile::Encode(values);
    EXPECT_NE(text.find("\"Zoom\"=dword:00000003\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"HostDrive 3\"=hex:66,3a,2f,78,2f,00\n"), std::string::npos) << text;

    const auto back = ASettingsFile::Decode(text);
    ASSERT_EQ(back.size(), 3u);
    // Stored as "Zoom" and found as "zoom": the decoded map ignores case in names.
    EXPECT_EQ(back.at("zoom").number, 3u);
    EXPECT_EQ(back.at("HostDrive 3").bytes, std::string("f:/x/\0", 6));
    EXPECT_EQ(back.at("Odd \"name\"").bytes, values["Odd \"name\""].bytes);
    EXPECT_EQ(back.at("Odd \"name\"").kind, SettingsKind::Text);
}

TEST(SettingsFile, DamagedLinesAreSkippedNotFatal)
{
    // Four lines are damaged: a dword of seven digits, a line without a name, half a hex byte and
    // a text without its closing quote. TrackNames comes after them to show that decoding goes on,
    // and hex with no bytes is a valid empty value, which makes two.
    const auto values = ASettingsFile::Decode("\"Zoom\"=dword:0000000\n"
                                              "garbage\n"
                                              "\"A\"=hex:6\n"
                                              "\"B\"=\"unterminated\n"
                                              "\"TrackNames\"=dword:00000001\n"
                                              "\"C\"=hex:\n");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.at("TrackNames").number, 1u);
    EXPECT_EQ(values.at("C").bytes, "");
}

TEST(SettingsFile, SaveReplacesTheFileAndLeavesNoTemporary)
{
    RawUseEmptyStore();
    const std::string path = ASettingsFile::DefaultPath();
    ASettingsFile file;
    file.values()["Zoom"] = {SettingsKind::Number, 5, {}};
    ASSERT_TRUE(file.Save(path));
    // The second Save meets a file that is already there, which the first did not.
    file.values()["Zoom"] = {SettingsKind::Number, 6, {}};
    ASSERT_TRUE(file.Save(path));

    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASettingsFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.values().at("Zoom").number, 6u);
    RawRemoveKey();
}

TEST(SettingsFile, AStaleTemporaryFromACrashDoesNotDisturbTheStore)
{
    RawUseEmptyStore();
    const std::string path = ASettingsFile::DefaultPath();
    ASettingsFile file;
    file.values()["Zoom"] = {SettingsKind::Number, 5, {}};
    ASSERT_TRUE(file.Save(path));
    // The unnamed stream closes at the end of the statement, so the bytes are on file before Load
    // runs.
    std::ofstream(path + ".tmp") << "\"Zoom\"=dword:0000";  // half written, never renamed

    ASettingsFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.values().at("Zoom").number, 5u);
    file.values()["Scroll"] = {SettingsKind::Number, 1, {}};
    ASSERT_TRUE(file.Save(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    RawRemoveKey();
}

}  // namespace
