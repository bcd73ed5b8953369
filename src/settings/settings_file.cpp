/*
 * Keeps named values in a map and converts them to and from a text file with one line per value.
 * Load reads the whole file and hands it to Decode; Save writes what Encode returns to a temporary
 * file and renames that over the target. The two directions must stay in step: what AppendQuoted
 * escapes, ParseQuoted undoes, and the prefix Encode writes is what ParseValue uses to tell the
 * kind. Line breaks inside names and texts are escaped, so Decode can split at each newline.
 */
#include "settings_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

// Names that differ only in case are one key, so "Zoom" and "zoom" share an entry. The comparison
// ends at the first NUL.
bool CaseInsensitiveLess::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

std::string ASettingsFile::DefaultPath()
{
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/Brel/Tovex Quill24/settings.reg";
}

namespace {

const char kHex[] = "0123456789abcdef";

void AppendQuoted(std::string& out, const std::string& text)
{
    out += '"';
    // The bytes are taken as unsigned so that those from 0x80 up meet the range test and index
    // kHex correctly.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            // Escapes byte by byte: a newline becomes \x0a, and a two-byte UTF-8 character becomes
            // two escapes such as \xc3\xa9.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses a quoted text at pos; leaves pos after the closing quote.
bool ParseQuoted(const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;
    ++pos;
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"')
            return true;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        char e = line[pos++];
        if (e == 'x') {
            if (pos + 2 > line.size())
                return false;
            int hi = HexDigit(line[pos]), lo = HexDigit(line[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            out += static_cast<char>(hi * 16 + lo);
            pos += 2;
        } else {
            // A character after a backslash other than x stands for itself. That covers the quote
            // and the backslash, but \n reads as the letter n.
            out += e;
        }
    }
    return false;
}

// Sets the kind and the data from the part of a line after the equals sign. On false, value may be
// partly filled and must be discarded, as Decode does.
bool ParseValue(const std::string& data, SettingsValue& value)
{
    if (!data.empty() && data[0] == '"') {
        size_t pos = 0;
        value.kind = SettingsKind::Text;
        return ParseQuoted(data, pos, value.bytes) && pos == data.size();
    }
    if (data.rfind("dword:", 0) == 0) {
        const std::string digits = data.substr(6);
        // Exactly eight digits are required, so the number cannot overflow 32 bits; 00000010 gives
        // 16.
        if (digits.size() != 8)
            return false;
        uint32_t number = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0)
                return false;
            number = number * 16 + static_cast<uint32_t>(d);
        }
        value.kind = SettingsKind::Number;
        value.number = number;
        return true;
    }
    if (data.rfind("hex:", 0) == 0) {
        value.kind = SettingsKind::Binary;
        size_t pos = 4;
        while (pos < data.size()) {
            if (pos + 2 > data.size())
                return false;
            int hi = HexDigit(data[pos]), lo = HexDigit(data[pos + 1]);
            if (hi < 0 || lo < 0)
                return false;
            value.bytes += static_cast<char>(hi * 16 + lo);
            pos += 2;
            // A pair must be followed by a comma or the end: "hex:66,3a" gives the two bytes 0x66
            // and 0x3a. A comma after the last pair is accepted, and "hex:" alone gives an empty
            // value.
            if (pos < data.size() && data[pos++] != ',')
                return false;
        }
        return true;
    }
    return false;
}

}  // namespace

std::string ASettingsFile::Encode(const Values& values)
{
    std::string out;
    for (const auto& [name, value] : values) {
        AppendQuoted(out, name);
        out += '=';
        char number[16];
        switch (value.kind) {
        case SettingsKind::Number:
            // The prefix, eight digits and the NUL take 15 of the 16 bytes.
            std::snprintf(number, sizeof number, "dword:%08x", value.number);
            out += number;
            break;
        case SettingsKind::Text:
            AppendQuoted(out, value.bytes);
            break;
        case SettingsKind::Binary:
            out += "hex:";
            for (size_t i = 0; i < value.bytes.size(); ++i) {
                unsigned char c = static_cast<unsigned char>(value.bytes[i]);
                if (i > 0)
                    out += ',';
                out += kHex[c >> 4];
                out += kHex[c & 15];
            }
            break;
        }
        out += '\n';
    }
    return out;
}

// A line that does not parse is skipped: one damaged value must not cost the
// others.
ASettingsFile::Values ASettingsFile::Decode(const std::string& text)
{
    Values values;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack its newline; start then moves past the end of the text and the
        // loop stops.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;

        size_t pos = 0;
        std::string name;
        if (!ParseQuoted(line, pos, name) || pos >= line.size() || line[pos] != '=')
            continue;
        SettingsValue value;
        // For a repeated name the later value wins, while the map keeps the spelling of the first.
        if (ParseValue(line.substr(pos + 1), value))
            values[name] = value;
    }
    return values;
}

bool ASettingsFile::Load(const std::string& path)
{
    // Cleared first, so a failed load leaves no values from an earlier one.
    values_.clear();
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::string text;
    char block[4096];
    size_t n;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        text.append(block, n);
    // fread returns 0 both at the end and on an error. Decoding a text cut short by an error would
    // lose values, and a later Save would make that loss permanent.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok)
        return false;
    values_ = Decode(text);
    return true;
}

namespace {

bool MakeFolders(const std::string& path)
{
    // Starts after the leading slash and stops at the last one, so the file name itself is not
    // made into a folder: "/a/b/c.reg" creates "/a" and then "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Owns one descriptor and closes it on early returns. It cannot be copied, since two owners would
// close the same number twice.
class AFileDescriptor {
public:
    explicit AFileDescriptor(int fd) : fd_(fd) {}
    ~AFileDescriptor()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    AFileDescriptor(const AFileDescriptor&) = delete;
    AFileDescriptor& operator=(const AFileDescriptor&) = delete;
    int Get() const { return fd_; }
    bool Close()
    {
        int fd = fd_;
        // Given up before closing, so the destructor does not close the number again, even when
        // close reports a failure.
        fd_ = -1;
        return close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

bool ASettingsFile::Save(const std::string& path) const
{
    if (!MakeFolders(path))
        return false;
    // In the same folder as the target, which keeps the rename within one file system, where it
    // replaces the target in one step.
    const std::string temporary = path + ".tmp";
    const std::string text = Encode(values_);
    {
        AFileDescriptor fd(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.Get() < 0)
            return false;
        size_t done = 0;
        while (done < text.size()) {
            // A write may take only part of the text, so the loop goes on from what was accepted;
            // an interrupted call is repeated.
            ssize_t n = write(fd.Get(), text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                unlink(temporary.c_str());
                return false;
            }
            done += static_cast<size_t>(n);
        }
        // The data must reach the disk before the rename, or a crash could leave the target's name
        // on incomplete contents. A failed close also counts as a failed save.
        if (fsync(fd.Get()) != 0 || !fd.Close()) {
            unlink(temporary.c_str());
            return false;
        }
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
