#include "host_path.h"

#include "utf8_text.h"

#include <cctype>
#include <cstdlib>
#include <vector>

ARecorderPath SplitRecorderPath(const std::string& path)
{
    ARecorderPath result;
    const size_t colon = path.find(':');
    size_t restStart = 0;
    if (colon == std::string::npos) {
        if (!path.empty() && path[0] == '/')
            restStart = 1;
    } else {
        // A decimal number at the start; anything else, or a number out of
        // range however long, is drive 0.
        uint64_t number = 0;
        size_t i = 0;
        // Once number reaches 8, further digits are skipped but not added, so a long run cannot
        // overflow and wrap back into range: "12:" ends at 12, "9999:" stays at 9, and both become
        // drive 0.
        for (; i < colon && std::isdigit(static_cast<unsigned char>(path[i])); ++i)
            if (number < kHostDriveCount)
                number = number * 10 + uint64_t(path[i] - '0');
        result.drive = number < kHostDriveCount ? uint32_t(number) : 0;
        restStart = colon + 1;
        if (restStart < path.size() && path[restStart] == '/')
            ++restStart;
    }
    result.rest = path.substr(restStart);
    return result;
}

std::string JoinRoot(const std::string& root, const std::string& rest)
{
    std::string path = root;
    if (!rest.empty()) {
        if (path.empty() || (path.back() != '/' && path.back() != '\\'))
            path += '/';
        path += rest;
    }
    return path;
}

bool IsDeviceName(std::u16string_view name)
{
    std::u16string_view base = name.substr(0, name.find(u'.'));
    while (!base.empty() && (base.back() == u' ' || base.back() == u'.'))
        base.remove_suffix(1);
    std::u16string upper(base);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    static const char16_t* const kNames[] = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    for (const char16_t* device : kNames)
        if (upper == device)
            return true;
    if (upper.size() != 4 || (upper.compare(0, 3, u"COM") != 0 && upper.compare(0, 3, u"LPT") != 0))
        return false;
    // The system numbers ports 0 to 9 and also takes the superscript one,
    // two and three for their digits.
    const char16_t digit = upper[3];
    return (digit >= u'0' && digit <= u'9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

bool IsDeviceName(std::string_view utf8Name)
{
    return IsDeviceName(Utf16FromUtf8(utf8Name));
}

bool IsDotsAndBlanks(std::u16string_view name)
{
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find_first_not_of(u". ") == std::u16string_view::npos;
}

bool NormaliseRest(const std::string& rest, std::string& normalised)
{
    normalised.clear();
    if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\'))
        return false;  // rooted, or a UNC path
    std::vector<std::string> segments;
    std::string segment;
    auto finish = [&] {
        if (segment.empty() || segment == ".")
            return true;
        if (segment == "..") {
            if (segments.empty())
                return false;
            segments.pop_back();
            return true;
        }
        const std::u16string wide = Utf16FromUtf8(segment);
        if (IsDeviceName(wide) || IsDotsAndBlanks(wide))
            return false;
        segments.push_back(segment);
        return true;
    };
    for (size_t i = 0; i < rest.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c < 0x20 || c == 0x7F || c == ':')
            return false;
        if (c == '/' || c == '\\') {
            if (!finish())
                return false;
            segment.clear();
        } else {
            segment.push_back(char(c));
        }
    }
    if (!finish())
        return false;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            normalised += '/';
        normalised += segments[i];
    }
    return true;
}
