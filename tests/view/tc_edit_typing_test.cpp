// The timecode edit control's typing, as keystroke sequences against the
// texts they leave.

#include "tc_edit_typing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays keys on typing: "{bs}", "{home}" and "{del}" are key-down messages,
// every other character a character message. Returns how many characters
// were taken (not refused).
int Play(ATimecodeTyping& typing, const std::string& keys)
{
    int taken = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '{') {
            const size_t end = keys.find('}', i);
            const std::string name = keys.substr(i + 1, end - i - 1);
            i = end;
            typing.Key(name == "bs" ? ATypingKey::Backspace : name == "home" ? ATypingKey::Home : ATypingKey::Delete);
            continue;
        }
        if (typing.Character(keys[i]))
            ++taken;
    }
    return taken;
}

}  // namespace

TEST(TimecodeTyping, KeystrokeSequencesGiveTheirTexts)
{
    const struct {
        const char* text;
        bool bars;
        const char* keys;
        const char* shown;
    } cases[] = {
        // Digits enter at the right and push the others left.
        {"00:00:00:00", false, "1", "00:00:00:01"},
        {"00:00:00:00", false, "12", "00:00:00:12"},
        {"00:00:00:00", false, "123", "00:00:01:23"},
        {"00:00:00:00", false, "1234", "00:00:12:34"},
        {"00:00:00:00", false, "12345", "00:01:23:45"},
        {"00:00:00:00", false, "12345{bs}", "00:00:12:34"},
        // More digits than the text has: the last ones stay, and Backspace
        // brings the hidden one back.
        {"00:00:00:00", false, "123456789", "23:45:67:89"},
        {"00:00:00:00", false, "123456789{bs}", "12:34:56:78"},
        // A separator key fills a field, moving the typed digits one field on.
        {"00:00:00:00", false, "1:", "00:00:01:00"},
        {"00:00:00:00", false, "1 ", "00:00:01:00"},
        {"00:00:00:00", false, "1;", "00:00:01:00"},
        {"00:00:00:00", false, "1.2", "00:00:10:02"},
        // Bars mode fills with "01".
        {"0001.01.01", true, "5", "0001.01.05"},
        {"0001.01.01", true, "5.", "0001.05.01"},
        {"0001.01.01", true, "5.{del}", "0001.01.01"},
        {"0001.01.01", true, "12{del}3", "0001.01.03"},
        // Delete outside bars mode gives all zeros.
        {"01:02:03:04", false, "{del}", "00:00:00:00"},
        // Subframes fill first.
        {"00:00:00:00.00", false, "7", "00:00:00:00.07"},
        {"00:00:00:00.00", false, "123", "00:00:00:01.23"},
        // Home: the next digit starts a fresh entry over the old text.
        {"01:02:03:04", false, "{home}7", "01:02:03:07"},
        {"01:02:03:04", false, "9{home}7", "01:02:03:07"},
        // Backspace with nothing typed, and characters that are not keys of
        // the entry, change nothing.
        {"01:02:03:04", false, "{bs}", "01:02:03:04"},
        {"01:02:03:04", false, "ab-+", "01:02:03:04"},
        {"01:02:03:04", false, "5{bs}{bs}", "01:02:03:00"},
        // A text set as a whole keeps its shape however much is typed.
        {"0:0", false, "98765", "6:5"},
    };
    for (const auto& c : cases) {
        ATimecodeTyping typing;
        typing.SetBarsMode(c.bars);
        typing.SetText(c.text);
        Play(typing, c.keys);
        EXPECT_EQ(typing.Text(), c.shown) << c.text << " keys " << c.keys;
        EXPECT_EQ(typing.EditLength(), typing.Text().size()) << c.text << " keys " << c.keys;
    }
}

TEST(TimecodeTyping, ReadOnlyAndEmptyRefuseEveryCharacterAndReadOnlyIgnoresKeys)
{
    ATimecodeTyping typing;
    EXPECT_FALSE(typing.Character('1')) << "no text";
    typing.SetText("00:00:00:00");
    typing.SetReadOnly(true);
    EXPECT_EQ(Play(typing, "12:"), 0);
    EXPECT_FALSE(typing.Key(ATypingKey::Delete));
    EXPECT_EQ(typing.Text(), "00:00:00:00");
    typing.SetText("01:02:03:04");
    EXPECT_FALSE(typing.Key(ATypingKey::Delete));
    EXPECT_EQ(typing.Text(), "01:02:03:04");

    typing.SetReadOnly(false);
    // Every character taken is told to the owner, also one that changes
    // nothing.
    EXPECT_EQ(Play(typing, "1x:"), 3);
    EXPECT_EQ(typing.Text(), "01:02:01:00");
}

TEST(TimecodeTyping, SettingTheTextOrTheFocusStartsAFreshEntry)
{
    ATimecodeTyping typing;
    typing.SetText("00:00:00:00");
    Play(typing, "12");
    typing.SetText("10:00:00:00");
    Play(typing, "3");
    EXPECT_EQ(typing.Text(), "10:00:00:03") << "digits typed before the text was set are gone";
    typing.ClearTyped();
    EXPECT_TRUE(typing.Typed().empty());
    Play(typing, "4");
    EXPECT_EQ(typing.Text(), "10:00:00:04");
    Play(typing, "{bs}{bs}");
    EXPECT_EQ(typing.Text(), "10:00:00:00") << "Backspace removes only what was typed since the focus came";
}
