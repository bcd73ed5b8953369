/*
 * Checks how a binary dialog template is read in its extended and classic forms, which static
 * items size themselves to their picture, and how child windows are paired with template items. A
 * small byte builder feeds two fixture functions, and the reading tests hand those bytes to
 * ReadDialogTemplate whole, cut short or patched at fixed offsets. Offsets and expected figures
 * rest on the exact layout of the fixtures, so a change to a fixture means a change to the tests.
 * The pairing cases fill their template directly and do not go through the reader.
 */
#include "dialog_template.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes template bytes the way the resource compiler lays them out.
class ATemplateBytes {
public:
    ATemplateBytes& Word(uint16_t value)
    {
        // Low byte first, so 0xBEEF is stored as EF BE whatever the byte order of the machine that
        // runs the test.
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    ATemplateBytes& DoubleWord(uint32_t value) { return Word(value & 0xFFFF).Word(value >> 16); }
    ATemplateBytes& Place(int x, int y, int w, int h)
    {
        return Word(static_cast<uint16_t>(x))
            .Word(static_cast<uint16_t>(y))
            .Word(static_cast<uint16_t>(w))
            .Word(static_cast<uint16_t>(h));
    }
    ATemplateBytes& Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        // The closing zero word is written for empty text too, so an empty Text and Word(0) give
        // the same two bytes.
        return Word(0);
    }
    // The leading 0xFFFF tells a number from text, which would have its first character in that
    // place.
    ATemplateBytes& Number(uint16_t number) { return Word(0xFFFF).Word(number); }
    ATemplateBytes& Align()
    {
        // Padding is counted from the start of the buffer, and nothing is added when the size is
        // already a multiple of four.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// The 0x40 bit announces the font fields after the title; the classic fixture leaves it out and so
// writes none.
constexpr uint32_t kPopupCaptionSetFont = 0x80000000u | 0x00C00000u | 0x40u;
constexpr uint32_t kChild = 0x40000000u | 0x10000000u;
constexpr uint32_t kBitmapStatic = kChild | 0x0E;

// An extended template: "Copy", MS Sans Serif 8, a push button (class by
// number), a bitmap static titled by resource number 116 and an item of a
// class given by name, with two bytes of creation data.
std::vector<uint8_t> ExtendedFixture()
{
    ATemplateBytes t;
    // The 0xFFFF after the version marks the extended form. Here the extended style comes before
    // the style, the reverse of the classic order.
    t.Word(1).Word(0xFFFF).DoubleWord(0).DoubleWord(0x00000008u).DoubleWord(kPopupCaptionSetFont);
    // The count of 3 has to match the items appended below.
    t.Word(3).Place(10, 20, 185, 178).Word(0).Word(0).Text(u"Copy");
    // Two single bytes follow the weight. Word cannot write them, and push_back returns nothing,
    // so the chain has to end here.
    t.Word(8).Word(400).bytes.push_back(0);
    t.bytes.push_back(1);
    t.Text(u"MS Sans Serif");

    // Each item starts on a four-byte boundary. The header above ends at 74 bytes, so Align adds
    // two.
    t.Align().DoubleWord(0).DoubleWord(0).DoubleWord(kChild | 1).Place(7, 157, 50, 14).DoubleWord(1);
    t.Number(0x80).Text(u"&Copy").Word(0);
    t.Align().DoubleWord(0).DoubleWord(0x20).DoubleWord(kBitmapStatic).Place(0, 0, 682, 90).DoubleWord(1073);
    t.Number(0x82).Number(116).Word(0);
    // 70000 does not fit in 16 bits: a reader that cut the id to a word would report 4464.
    t.Align().DoubleWord(0).DoubleWord(0).DoubleWord(kChild).Place(5, 6, 7, 8).DoubleWord(70000);
    // The 2 counts bytes, not words, so 0xBEEF is all of the creation data and the end of the
    // template.
    t.Text(u"msctls_trackbar32").Text(u"").Word(2).Word(0xBEEF);
    return t.bytes;
}

// A classic template without a font: one static, class by number.
std::vector<uint8_t> ClassicFixture()
{
    ATemplateBytes t;
    // The item count sits at offset 8, behind the two double words, and the whole header takes 24
    // bytes, so the Align below adds nothing.
    t.DoubleWord(0x80000000u).DoubleWord(0).Word(1).Place(0, 0, 100, 50).Word(0).Word(0).Text(u"");
    t.Align().DoubleWord(kChild).DoubleWord(0).Place(3, 4, 40, 8).Word(0xFFFF).Number(0x82).Text(u"Hi").Word(0);
    return t.bytes;
}

TEST(DialogTemplate, AnExtendedTemplateGivesItsPlaceFontAndEveryItem)
{
    const std::vector<uint8_t> bytes = ExtendedFixture();
    ADialogTemplate t;
    ASSERT_EQ(ReadDialogTemplate(bytes.data(), bytes.size(), t), ATemplateError::kNone);
    EXPECT_TRUE(t.extended);
    EXPECT_EQ(t.style, kPopupCaptionSetFont);
    EXPECT_EQ(t.exStyle, 8u);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.width, 185);
    EXPECT_EQ(t.height, 178);
    EXPECT_EQ(t.title, u"Copy");
    EXPECT_TRUE(t.hasFont);
    EXPECT_EQ(t.fontPoints, 8);
    EXPECT_EQ(t.fontWeight, 400);
    EXPECT_EQ(t.fontName, u"MS Sans Serif");
    // Stops the test here on a wrong count, because the items are indexed below.
    ASSERT_EQ(t.items.size(), 3u);

    const ADialogItem& button = t.items[0];
    EXPECT_EQ(button.id, 1u);
    EXPECT_EQ(button.style, kChild | 1);
    EXPECT_EQ(button.x, 7);
    EXPECT_EQ(button.y, 157);
    EXPECT_EQ(button.width, 50);
    EXPECT_EQ(button.height, 14);
    EXPECT_TRUE(IsItemClass(button, ADialogItemClass::kButton));
    EXPECT_FALSE(IsItemClass(button, ADialogItemClass::kStatic));
    EXPECT_EQ(button.title.text, u"&Copy");

    const ADialogItem& picture = t.items[1];
    EXPECT_EQ(picture.id, 1073u);
    EXPECT_EQ(picture.exStyle, 0x20u);
    EXPECT_TRUE(picture.title.isNumber);
    EXPECT_EQ(picture.title.number, 116);
    EXPECT_TRUE(SizesItselfToPicture(picture));
    EXPECT_FALSE(SizesItselfToPicture(button));

    const ADialogItem& named = t.items[2];
    EXPECT_EQ(named.id, 70000u) << "the extended form's ids are 32 bits";
    EXPECT_EQ(named.itemClass, ADialogItemClass::kNamed);
    EXPECT_EQ(named.className, u"msctls_trackbar32");
    EXPECT_EQ(named.width, 7);
}

TEST(DialogTemplate, AClassicTemplateIsReadToo)
{
    const std::vector<uint8_t> bytes = ClassicFixture();
    ADialogTemplate t;
    ASSERT_EQ(ReadDialogTemplate(bytes.data(), bytes.size(), t), ATemplateError::kNone);
    EXPECT_FALSE(t.extended);
    EXPECT_FALSE(t.hasFont);
    EXPECT_EQ(t.width, 100);
    ASSERT_EQ(t.items.size(), 1u);
    // The classic id is a single word and is widened with zeros, not sign-extended to 0xFFFFFFFF.
    EXPECT_EQ(t.items[0].id, 0xFFFFu);
    EXPECT_EQ(t.items[0].y, 4);
    EXPECT_EQ(t.items[0].title.text, u"Hi");
    EXPECT_TRUE(IsItemClass(t.items[0], ADialogItemClass::kStatic));
}

// Every cut of a good template short of its end is an error, and the
// reader stays inside the bytes it was given (the copy is exactly as long
// as the cut, so a sanitizer sees any read past it).
TEST(DialogTemplate, EveryShortenedTemplateIsAnErrorAndNothingIsReadPastItsEnd)
{
    for (const std::vector<uint8_t>& whole : {ExtendedFixture(), ClassicFixture()}) {
        for (size_t size = 0; size < whole.size(); ++size) {
            const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
            ADialogTemplate t;
            // No fixture is 99 wide, and the zero expected below shows that a failed read resets
            // what the caller had in the template.
            t.width = 99;
            const ATemplateError error = ReadDialogTemplate(size != 0 ? cut.data() : nullptr, size, t);
            // The last item's creation data (or its closing word) is the
            // last field: only the whole template is whole.
            EXPECT_NE(error, ATemplateError::kNone) << size << " of " << whole.size();
            EXPECT_TRUE(t.items.empty()) << size;
            EXPECT_EQ(t.width, 0) << "nothing half-read is left";
        }
    }
}

TEST(DialogTemplate, MalformedHeadersAreRefused)
{
    ADialogTemplate t;
    std::vector<uint8_t> version2 = ExtendedFixture();
    // Changes only the low byte of the version word, so the 0xFFFF mark stays and the version
    // alone is wrong.
    version2[0] = 2;
    EXPECT_EQ(ReadDialogTemplate(version2.data(), version2.size(), t), ATemplateError::kBadSignature);

    // A title that never ends.
    ATemplateBytes open;
    open.DoubleWord(0x80000000u).DoubleWord(0).Word(0).Place(0, 0, 1, 1).Word(0).Word(0).Word('A').Word('B');
    EXPECT_EQ(ReadDialogTemplate(open.bytes.data(), open.bytes.size(), t), ATemplateError::kUnterminated);

    // More items counted than the bytes hold.
    std::vector<uint8_t> overcounted = ClassicFixture();
    // Bytes 8 and 9 are the classic item count, which becomes 65535 while the bytes of one item
    // follow.
    overcounted[8] = 0xFF;
    overcounted[9] = 0xFF;
    EXPECT_EQ(ReadDialogTemplate(overcounted.data(), overcounted.size(), t), ATemplateError::kTruncated);

    // Creation data longer than what is left.
    std::vector<uint8_t> longData = ExtendedFixture();
    // The last four bytes are the count word and its two data bytes, so the count becomes 64 with
    // two bytes left.
    longData[longData.size() - 4] = 0x40;
    EXPECT_EQ(ReadDialogTemplate(longData.data(), longData.size(), t), ATemplateError::kTruncated);
}

TEST(DialogTemplate, PictureStaticsKeepTheirOwnSizeOnlyWhenToldTo)
{
    ADialogItem item;
    item.itemClass = ADialogItemClass::kNamed;
    item.className = u"STATIC";
    item.style = kBitmapStatic;
    EXPECT_TRUE(SizesItselfToPicture(item)) << "class names are not case-sensitive";
    item.style = kBitmapStatic | 0x200;  // centred image
    EXPECT_FALSE(SizesItselfToPicture(item));
    item.style = kChild | 0x03;  // icon
    EXPECT_TRUE(SizesItselfToPicture(item));
    // 0x07 contains both bits of the icon's 0x03, so the type has to be compared as a whole value;
    // a test of single bits would take the frame for an icon.
    item.style = kChild | 0x07;  // black frame
    EXPECT_FALSE(SizesItselfToPicture(item));
    item.className = u"Button";
    item.style = kBitmapStatic;
    EXPECT_FALSE(SizesItselfToPicture(item));
}

}  // namespace

namespace {

ADialogTemplate ItemsWithIds(std::initializer_list<uint32_t> ids)
{
    ADialogTemplate t;
    for (uint32_t id : ids) {
        ADialogItem item;
        item.id = id;
        t.items.push_back(item);
    }
    return t;
}

struct APairingCase {
    const char* what;
    std::vector<uint32_t> children;
    // For each child, in the order of children, the index of its item in the template, or -1 if it
    // has none.
    std::vector<int> pairs;
};

// Labels share the id 0xFFFF (-1): only the order tells them apart.
TEST(DialogTemplate, ChildrenArePairedWithTheItemsTheyWereMadeFrom)
{
    // The items carry 0xFFFFFFFF while the children report 0xFFFF, and the two must still match.
    // In the case with the program's own children a label stands between 11 and 12, where the
    // template has none: both labels get -1, while 10, 11 and 12 still pair by id.
    const ADialogTemplate t = ItemsWithIds({0xFFFFFFFFu, 10, 0xFFFFFFFFu, 11, 12});
    const APairingCase cases[] = {
        {"template order", {0xFFFF, 10, 0xFFFF, 11, 12}, {0, 1, 2, 3, 4}},
        {"backwards", {12, 11, 0xFFFF, 10, 0xFFFF}, {4, 3, 2, 1, 0}},
        {"an item not made", {0xFFFF, 10, 0xFFFF, 12}, {0, 1, 2, 4}},
        {"a child of the program's own", {0xFFFF, 10, 11, 0xFFFF, 12, 99}, {-1, 1, 3, -1, 4, -1}},
        {"nothing", {}, {}},
    };
    for (const APairingCase& c : cases)
        EXPECT_EQ(PairChildrenWithItems(c.children, t), c.pairs) << c.what;
}

}  // namespace
