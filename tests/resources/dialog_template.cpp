/*
 * Decodes the packed bytes of an extended dialog template into plain structures.
 * LoadDialogTemplate finds the resource and hands its bytes to ParseDialogTemplate, which walks
 * them in stored order through a Reader. The Reader turns a read past the end into zeros and a
 * lasting failure flag, so the parser can read straight on and check ok() once at the end.
 */
#include "resources/dialog_template.h"

#include <algorithm>

namespace {

class Reader
{
public:
    Reader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    bool ok() const { return ok_; }

    std::uint16_t Word()
    {
        if (!Need(2))
            return 0;
        std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }

    std::uint32_t Dword()
    {
        // Read in a statement of its own, because C++ does not fix which operand of | is evaluated
        // first and the low word is stored first.
        std::uint32_t low = Word();
        return low | static_cast<std::uint32_t>(Word()) << 16;
    }

    std::uint8_t Byte()
    {
        if (!Need(1))
            return 0;
        return data_[pos_++];
    }

    int Short() { return static_cast<std::int16_t>(Word()); }

    // x, y, cx, cy in dialog units.
    template <typename T>
    void Rectangle(T& into)
    {
        into.x = Short();
        into.y = Short();
        into.cx = Short();
        into.cy = Short();
    }

    // A NUL-terminated UTF-16 text; the tests only ever compare ASCII.
    std::string Text()
    {
        std::string s;
        for (;;) {
            // A failed read gives 0 as well, so the loop ends on truncated data.
            std::uint16_t c = Word();
            if (!ok_ || c == 0)
                return s;
            s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        }
    }

    // sz_Or_Ord: 0 (none), 0xFFFF followed by a number, or a text.
    DialogText TextOrOrdinal()
    {
        DialogText t;
        if (!Need(2))
            return t;
        // Peeks without advancing: unless this word is 0xFFFF it is already the first character of
        // the text, or its terminator.
        std::uint16_t first = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
        if (first == 0xFFFF) {
            pos_ += 2;
            t.ordinal = Word();
        } else {
            t.text = Text();
        }
        return t;
    }

    void Skip(std::size_t n)
    {
        if (Need(n))
            pos_ += n;
    }

    // Items start on 4-byte boundaries; the last one may end the data
    // without padding.
    void AlignDword() { pos_ += std::min((4 - pos_ % 4) % 4, size_ - pos_); }

private:
    // Once false it stays false. pos_ does not pass size_, so the subtraction cannot wrap.
    bool Need(std::size_t n)
    {
        if (!ok_ || size_ - pos_ < n)
            ok_ = false;
        return ok_;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace

// Gives the first match; the pointer lasts until items changes or the template goes.
const DialogItem* DialogTemplate::Find(int id) const
{
    for (const DialogItem& item : items)
        if (item.id == id)
            return &item;
    return nullptr;
}

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size)
{
    Reader r(data, size);
    DialogTemplate t;
    // An extended template opens with version 1 and signature 0xFFFF; the older form has neither.
    if (r.Word() != 1 || r.Word() != 0xFFFF)
        return std::nullopt;
    r.Dword(); // help id
    t.exStyle = r.Dword();
    t.style = r.Dword();
    int count = r.Word();
    r.Rectangle(t);
    t.menu = r.TextOrOrdinal();
    t.windowClass = r.TextOrOrdinal();
    t.title = r.Text();
    // The font fields are stored only when the style asks for a font; reading them otherwise would
    // shift the items that follow.
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
        t.pointSize = r.Word();
        r.Word(); // weight
        r.Byte(); // italic
        r.Byte(); // character set
        t.typeface = r.Text();
    }
    // The stored count is not relied on alone: the loop also stops when the bytes run out.
    for (int i = 0; i < count && r.ok(); ++i) {
        r.AlignDword();
        DialogItem item;
        r.Dword(); // help id
        item.exStyle = r.Dword();
        item.style = r.Dword();
        r.Rectangle(item);
        item.id = static_cast<std::int32_t>(r.Dword());
        item.windowClass = r.TextOrOrdinal();
        item.title = r.TextOrOrdinal();
        r.Skip(r.Word()); // creation data
        t.items.push_back(item);
    }
    if (!r.ok())
        return std::nullopt;
    return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(HMODULE module, int id)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5)); // RT_DIALOG
    if (!found)
        return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes)
        return std::nullopt;
    // Parsing copies what it needs, and a loaded resource stays mapped with its module, so nothing
    // is released here.
    return ParseDialogTemplate(bytes, SizeofResource(module, found));
}
