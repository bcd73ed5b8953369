// The About box's text, and the font's licence line read from the font the
// program carries.

#include "about_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> CarriedFont()
{
    std::ifstream file(Q24_FONT_FILE, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

constexpr const char* kLicence = "Copyright Brel. Licensed under the SIL Open Font License, Version 1.1.";

}  // namespace

TEST(AboutText, ReadsTheLicenceLineOfTheCarriedFont)
{
    const std::vector<uint8_t> font = CarriedFont();
    ASSERT_GT(font.size(), 1000u) << Q24_FONT_FILE;
    EXPECT_EQ(FontNameText(font.data(), font.size(), kFontLicenceName), kLicence);
    EXPECT_EQ(FontNameText(font.data(), font.size(), kFontCopyrightName), "Copyright Brel");
    EXPECT_EQ(FontNameText(font.data(), font.size(), 999), "") << "no such name";
}

// Every cut of the font is read inside its bytes (the sanitizers watch),
// and gives the text or nothing.
TEST(AboutText, AFontCutShortOrSpoiledGivesNothingWrong)
{
    const std::vector<uint8_t> font = CarriedFont();
    ASSERT_FALSE(font.empty());
    for (size_t size = 0; size < font.size(); size += size < 512 ? 1 : 97) {
        const std::vector<uint8_t> cut(font.begin(), font.begin() + static_cast<long>(size));
        const std::string text = FontNameText(cut.data(), cut.size(), kFontLicenceName);
        EXPECT_TRUE(text.empty() || text == kLicence) << size;
    }
    EXPECT_EQ(FontNameText(nullptr, 0, kFontLicenceName), "");
    // Table counts and offsets far beyond the end.
    std::vector<uint8_t> spoiled = font;
    spoiled[4] = spoiled[5] = 0xFF;
    EXPECT_EQ(FontNameText(spoiled.data(), spoiled.size(), kFontLicenceName), "");
    const std::vector<uint8_t> noise(4096, 0xEE);
    EXPECT_EQ(FontNameText(noise.data(), noise.size(), kFontLicenceName), "");
}

TEST(AboutText, SaysNameVersionRecorderAndLicence)
{
    EXPECT_EQ(AboutText({"Tovex Quill24", "1.21.00", "Q24 OS 2.0", "Free."}),
              "Tovex Quill24\r\nVersion 1.21.00\r\n\r\nRecorder: Q24 OS 2.0\r\n\r\nDotMatrix font: Free.\r\n");
    // At most 50 characters of the recorder's text; none said as much.
    const std::string longInfo(80, 'x');
    EXPECT_NE(AboutText({"P", "1", longInfo, ""}).find("Recorder: " + std::string(50, 'x') + "\r\n"), std::string::npos);
    EXPECT_NE(AboutText({"P", "1", "", ""}).find("Recorder: no information\r\n"), std::string::npos);
    EXPECT_EQ(AboutText({"P", "1", "", ""}).find("DotMatrix"), std::string::npos);
}
