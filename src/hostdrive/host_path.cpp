/*
 * Splits a recorder path into a drive number and the part after it, reduces that part to a plain
 * relative path, and appends it to a root. NormaliseRest does the refusing: it cuts the text at
 * either kind of slash, resolves dots on a stack of segments and asks IsDeviceName about each name
 * it would keep. SplitRecorderPath refuses nothing and JoinRoot checks nothing, so the split
 * result has to pass NormaliseRest before it is joined.
 */
#include "host_path.h"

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

bool IsDeviceName(const std::string& segment)
{
    // The cut is at the first dot and the blanks go afterwards, so "nul .tar.gz" becomes "nul "
    // and then "NUL".
    std::string base = segment.substr(0, segment.find('.'));
    while (!base.empty() && (base.back() == ' ' || base.back() == '.'))
        base.pop_back();
    for (char& c : base)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* name : kNames)
        if (base == name)
            return true;
    if (base.size() != 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
        return false;
    // The system numbers ports 0 to 9 and also takes the code page's
    // superscript one, two and three for their digits.
    const unsigned char digit = static_cast<unsigned char>(base[3]);
    return (digit >= '0' && digit <= '9') || digit == 0xB9 || digit == 0xB2 || digit == 0xB3;
}

bool NormaliseRest(const std::string& rest, std::string& normalised)
{
    // The result is emptied before rest is read, so the two arguments must not be the same string.
    // A refusal leaves it empty.
    normalised.clear();
    if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\'))
        return false;  // rooted, or a UNC path
    std::vector<std::string> segments;
    std::string segment;
    // Ends one segment; false refuses the whole path. "a//./b" keeps a and b, while "a/../../b"
    // fails at the second ".." because the stack is already empty.
    auto finish = [&] {
        if (segment.empty() || segment == ".")
            return true;
        if (segment == "..") {
            if (segments.empty())
                return false;
            segments.pop_back();
            return true;
        }
        if (IsDeviceName(segment))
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
    // The last segment has no slash after it, so it is still pending when the loop ends.
    if (!finish())
        return false;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0)
            normalised += '/';
        normalised += segments[i];
    }
    return true;
}
