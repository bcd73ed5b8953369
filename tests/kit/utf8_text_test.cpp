/*
 * Holds the UTF-8 and UTF-16 conversions to exact round trips for valid text and lone surrogates,
 * and to one UTF-16 unit per byte where bytes form no character.
 */
#include "utf8_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8Text, DecodesEveryLengthAndEncodesBack)
{
    struct Case {
        const char* utf8;
        std::u16string utf16;
    };
    // The cases cover one to four bytes a character; the last needs a surrogate pair, so four
    // bytes become two units.
    for (const Case& c : {Case{"c:/", u"c:/"}, Case{"\xC3\xA9", u"\u00E9"}, Case{"\xCE\xA9", u"\u03A9"},
                          Case{"\xE9\x9F\xB3\xE4\xB9\x90", u"\u97F3\u4E50"},
                          Case{"\xF0\x9F\x8E\xB5", u"\U0001F3B5"}}) {
        EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Utf8Text, BytesThatFormNoCharacterStandForThemselves)
{
    // A lone lead byte, a stray continuation, an overlong "/" and a cut
    // sequence: none may vanish or turn into a separator.
    EXPECT_EQ(Utf16FromUtf8("COM\xB9"), u"COM\u00B9");
    EXPECT_EQ(Utf16FromUtf8("a\x80z"), u"a\u0080z");
    EXPECT_EQ(Utf16FromUtf8("\xC0\xAF"), u"\u00C0\u00AF");
    EXPECT_EQ(Utf16FromUtf8("\xE9\x9F"), u"\u00E9\u009F");
    EXPECT_EQ(Utf16FromUtf8("\xF5\x80\x80\x80").size(), 4u) << "past U+10FFFF";
}

TEST(Utf8Text, ALoneSurrogateRoundTrips)
{
    // A high half alone, a low half alone, and a low half between letters must come back
    // unchanged.
    for (const std::u16string& name : {std::u16string(1, char16_t(0xD83C)), std::u16string(1, char16_t(0xDFB5)),
                                       std::u16string{u'a', char16_t(0xDC00), u'b'}})
        EXPECT_EQ(Utf16FromUtf8(Utf8FromUtf16(name)), name);
}

}  // namespace
