#include "dialog_template.h"

namespace {

// The style bit that says a font follows the dialog's title.
constexpr uint32_t kSetFont = 0x40;
constexpr uint16_t kExtendedSignature = 0xFFFF;
// Static control styles: the kind in the low five bits, and the two that
// keep the control's own size around a picture.
constexpr uint32_t kStaticTypeMask = 0x1F;
constexpr uint32_t kStaticIcon = 0x03;
constexpr uint32_t kStaticBitmap = 0x0E;
constexpr uint32_t kStaticRealSizeControl = 0x40;
constexpr uint32_t kStaticCentreImage = 0x200;

// Little-endian reads from a bounded buffer; any read past the end sets
// the error and gives zeros, so a caller checks once per field group.
class AReader {
public:
    AReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint16_t Word()
    {
        if (!Have(2))
            return 0;
        const uint16_t value = static_cast<uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
        at_ += 2;
        return value;
    }
    uint32_t DoubleWord()
    {
        const uint32_t low = Word();
        const uint32_t high = Word();
        return low | (high << 16);
    }
    int Short() { return static_cast<int16_t>(Word()); }
    uint8_t Byte()
    {
        if (!Have(1))
            return 0;
        return data_[at_++];
    }
    // A zero-terminated UTF-16 text starting at the current place.
    std::u16string Text()
    {
        std::u16string text;
        for (;;) {
            if (!Have(2)) {
                if (error_ == ATemplateError::kTruncated)
                    error_ = ATemplateError::kUnterminated;
                return text;
            }
            const char16_t c = static_cast<char16_t>(Word());
            if (c == 0)
                return text;
            text.push_back(c);
        }
    }
    // A name-or-number field: 0 (none), 0xFFFF and a number, or a text.
    ATemplateName Name()
    {
        ATemplateName name;
        if (!Have(2))
            return name;
        const uint16_t first = static_cast<uint16_t>(data_[at_] | (data_[at_ + 1] << 8));
        if (first == 0) {
            at_ += 2;
        } else if (first == 0xFFFF) {
            at_ += 2;
            name.isNumber = true;
            name.number = Word();
        } else {
            name.text = Text();
        }
        return name;
    }
    void Skip(size_t count)
    {
        if (Have(count))
            at_ += count;
    }
    // Items start on a 4-byte boundary from the template's start.
    void AlignToDoubleWord()
    {
        const size_t aligned = (at_ + 3) & ~static_cast<size_t>(3);
        // Padding after the last item may be missing: only an item that
        // follows needs it, and its own reads check the bounds.
        at_ = aligned <= size_ ? aligned : size_;
    }
    ATemplateError Error() const { return error_; }
    bool Failed() const { return error_ != ATemplateError::kNone; }

private:
    bool Have(size_t count)
    {
        if (error_ != ATemplateError::kNone)
            return false;
        if (count > size_ - at_) {
            error_ = ATemplateError::kTruncated;
            return false;
        }
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    ATemplateError error_ = ATemplateError::kNone;
};

void ReadPlace(AReader& in, int& x, int& y, int& width, int& height)
{
    x = in.Short();
    y = in.Short();
    width = in.Short();
    height = in.Short();
}

void ReadItemClassAndTitle(AReader& in, ADialogItem& item)
{
    const ATemplateName name = in.Name();
    if (name.isNumber) {
        item.itemClass = static_cast<ADialogItemClass>(name.number);
    } else {
        item.itemClass = ADialogItemClass::kNamed;
        item.className = name.text;
    }
    item.title = in.Name();
}

char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

const char16_t* PredefinedName(ADialogItemClass predefined)
{
    switch (predefined) {
    case ADialogItemClass::kButton:
        return u"button";
    case ADialogItemClass::kEdit:
        return u"edit";
    case ADialogItemClass::kStatic:
        return u"static";
    case ADialogItemClass::kListBox:
        return u"listbox";
    case ADialogItemClass::kScrollBar:
        return u"scrollbar";
    case ADialogItemClass::kComboBox:
        return u"combobox";
    case ADialogItemClass::kNamed:
        break;
    }
    return nullptr;
}

}  // namespace

ATemplateError ReadDialogTemplate(const uint8_t* data, size_t size, ADialogTemplate& out)
{
    out = ADialogTemplate();
    if (data == nullptr)
        return ATemplateError::kTruncated;
    AReader in(data, size);

    // The extended form starts with version 1 and 0xFFFF; the classic form
    // starts with its style, whose high word is never 0xFFFF there (it
    // would carry every window style bit at once).
    const uint16_t first = in.Word();
    const uint16_t second = in.Word();
    if (in.Failed())
        return in.Error();
    uint16_t itemCount = 0;
    if (second == kExtendedSignature) {
        if (first != 1)
            return ATemplateError::kBadSignature;
        out.extended = true;
        in.DoubleWord();  // help id
        out.exStyle = in.DoubleWord();
        out.style = in.DoubleWord();
    } else {
        out.style = first | (static_cast<uint32_t>(second) << 16);
        out.exStyle = in.DoubleWord();
    }
    itemCount = in.Word();
    ReadPlace(in, out.x, out.y, out.width, out.height);
    out.menu = in.Name();
    out.windowClass = in.Name();
    out.title = in.Text();
    if ((out.style & kSetFont) != 0) {
        out.hasFont = true;
        out.fontPoints = in.Word();
        if (out.extended) {
            out.fontWeight = in.Word();
            out.fontItalic = in.Byte() != 0;
            in.Byte();  // character set
        }
        out.fontName = in.Text();
    }
    if (in.Failed()) {
        const ATemplateError error = in.Error();
        out = ADialogTemplate();
        return error;
    }

    // No item takes fewer than 18 bytes: a count the bytes cannot hold
    // reserves no more than they could.
    out.items.reserve(itemCount < size / 18 ? itemCount : size / 18);
    for (uint16_t i = 0; i < itemCount; ++i) {
        in.AlignToDoubleWord();
        ADialogItem item;
        if (out.extended) {
            in.DoubleWord();  // help id
            item.exStyle = in.DoubleWord();
            item.style = in.DoubleWord();
            ReadPlace(in, item.x, item.y, item.width, item.height);
            item.id = in.DoubleWord();
            ReadItemClassAndTitle(in, item);
            in.Skip(in.Word());  // creation data: its length, then its bytes
        } else {
            item.style = in.DoubleWord();
            item.exStyle = in.DoubleWord();
            ReadPlace(in, item.x, item.y, item.width, item.height);
            item.id = in.Word();
            ReadItemClassAndTitle(in, item);
            // The classic form's count includes its own word.
            const uint16_t extra = in.Word();
            if (extra > 2)
                in.Skip(extra - 2);
        }
        if (in.Failed()) {
            const ATemplateError error = in.Error();
            out = ADialogTemplate();
            return error;
        }
        out.items.push_back(std::move(item));
    }
    return ATemplateError::kNone;
}

bool SizesItselfToPicture(const ADialogItem& item)
{
    if (!IsItemClass(item, ADialogItemClass::kStatic))
        return false;
    const uint32_t type = item.style & kStaticTypeMask;
    if (type != kStaticBitmap && type != kStaticIcon)
        return false;
    return (item.style & (kStaticRealSizeControl | kStaticCentreImage)) == 0;
}

bool IsItemClass(const ADialogItem& item, ADialogItemClass predefined)
{
    if (item.itemClass == predefined)
        return true;
    const char16_t* name = PredefinedName(predefined);
    if (item.itemClass != ADialogItemClass::kNamed || name == nullptr)
        return false;
    size_t i = 0;
    for (; i < item.className.size() && name[i] != 0; ++i) {
        if (Lower(item.className[i]) != name[i])
            return false;
    }
    return i == item.className.size() && name[i] == 0;
}

namespace {

// Ids as a window keeps them: the low 16 bits (the classic form's width).
uint32_t ShortId(uint32_t id)
{
    return id & 0xFFFF;
}

// Each child, in turn, takes the next item with its id; false when one
// finds none.
bool PairInOrder(const std::vector<uint32_t>& childIds, const std::vector<ADialogItem>& items, bool backwards,
                 std::vector<int>& pairs)
{
    pairs.assign(childIds.size(), -1);
    size_t next = 0;
    for (size_t k = 0; k < childIds.size(); ++k) {
        const size_t child = backwards ? childIds.size() - 1 - k : k;
        while (next < items.size() && ShortId(items[next].id) != ShortId(childIds[child]))
            ++next;
        if (next == items.size())
            return false;
        pairs[child] = static_cast<int>(next++);
    }
    return true;
}

}  // namespace

std::vector<int> PairChildrenWithItems(const std::vector<uint32_t>& childIds, const ADialogTemplate& dialog)
{
    std::vector<int> pairs;
    if (PairInOrder(childIds, dialog.items, false, pairs) || PairInOrder(childIds, dialog.items, true, pairs))
        return pairs;
    pairs.assign(childIds.size(), -1);
    const auto count = [](const auto& list, uint32_t id, auto idOf) {
        size_t n = 0;
        for (const auto& entry : list)
            n += ShortId(idOf(entry)) == ShortId(id) ? 1 : 0;
        return n;
    };
    const auto childId = [](uint32_t id) { return id; };
    const auto itemId = [](const ADialogItem& item) { return item.id; };
    for (size_t child = 0; child < childIds.size(); ++child) {
        if (count(childIds, childIds[child], childId) != 1 || count(dialog.items, childIds[child], itemId) != 1)
            continue;
        for (size_t i = 0; i < dialog.items.size(); ++i)
            if (ShortId(dialog.items[i].id) == ShortId(childIds[child]))
                pairs[child] = static_cast<int>(i);
    }
    return pairs;
}
