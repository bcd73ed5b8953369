/*
 * Vets a folder typed by the user as a host drive's root and stores a whole set of them together.
 * CheckHostRoot normalises the text, runs the segment rules over it and only then asks the file
 * system what stands there, so the first broken rule supplies the refusal. ApplyHostRoots goes
 * over the drives twice, checking in the first pass and storing in the second, so a refused drive
 * leaves the earlier ones unchanged too.
 */
#include "host_root_check.h"

#include "file_system.h"
#include "host_drives.h"
#include "host_path.h"

#include <cctype>
#include <cstdio>

namespace {

std::string Refused(uint32_t drive, const std::string& root, const char* why)
{
    return "The folder \"" + root + "\" cannot be host drive " + std::to_string(drive) + ": " + why;
}

bool IsDriveLetterPrefix(const std::string& root)
{
    return root.size() >= 2 && std::isalpha(static_cast<unsigned char>(root[0])) && root[1] == ':';
}

// The path check's rules for every segment of the root; empty when none is
// broken.
std::string BrokenPathRule(const std::string& root)
{
    // Stepping over "c:" keeps its colon away from the rule below; the second colon in "c:/a:b" is
    // still refused.
    const size_t start = IsDriveLetterPrefix(root) ? 2 : 0;
    std::string segment;
    // The loop runs one step past the end with a "/" standing in, so a last segment without a
    // trailing slash is tested as well. Only "/" separates here, so backslashes must have been
    // converted beforehand.
    for (size_t i = start; i <= root.size(); ++i) {
        const unsigned char c = i < root.size() ? static_cast<unsigned char>(root[i]) : '/';
        if (c < 0x20 || c == 0x7F)
            return "it holds a control character.";
        if (c == ':')
            return "a \":\" may only follow the drive letter.";
        if (c != '/') {
            segment.push_back(char(c));
            continue;
        }
        if (IsDeviceName(segment))
            return "\"" + segment + "\" is the name of a device, not of a folder.";
        segment.clear();
    }
    return {};
}

// The folder itself, without the trailing "/" (which would make a file read
// as missing), but a drive's or the file system's root keeps it.
std::string FolderPath(const std::string& root)
{
    // "c:/" stays whole because on Windows a bare "c:" means the current directory of that drive;
    // "c:/data/" becomes "c:/data".
    if (root.size() <= 1 || (root.size() == 3 && IsDriveLetterPrefix(root)))
        return root;
    return root.substr(0, root.size() - 1);
}

}  // namespace

std::string NormaliseRoot(const std::string& text)
{
    std::string root = text;
    for (char& c : root)
        if (c == '\\')
            c = '/';
    if (root.empty() || root.back() != '/')
        root += '/';
    return root;
}

bool SameRoot(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // Bytes from 0x80 up must match exactly; only two ASCII bytes are compared through
        // tolower.
        if (x != y && (x >= 0x80 || y >= 0x80 || std::tolower(x) != std::tolower(y)))
            return false;
    }
    return true;
}

ARootVerdict CheckHostRoot(uint32_t drive, const std::string& text)
{
    ARootVerdict verdict;
    size_t first = text.find_first_not_of(" \t");
    // Blank text has to be caught before NormaliseRoot, which would turn an empty one into "/",
    // the root of a POSIX file system.
    if (first == std::string::npos) {
        verdict.refusal = "Host drive " + std::to_string(drive) + " needs a folder.";
        return verdict;
    }
    verdict.root = NormaliseRoot(text);
    std::string broken = BrokenPathRule(verdict.root);
    if (!broken.empty()) {
        verdict.refusal = Refused(drive, verdict.root, broken.c_str());
        return verdict;
    }
    switch (HostEntryKind(FolderPath(verdict.root))) {
    case AEntryKind::kMissing:
        verdict.refusal = Refused(drive, verdict.root, "it does not exist.");
        return verdict;
    case AEntryKind::kOther:
        verdict.refusal = Refused(drive, verdict.root, "it is a file, not a folder.");
        return verdict;
    case AEntryKind::kFolder:
        break;
    }
    verdict.accepted = true;
    return verdict;
}

ARootVerdict ApplyHostRoots(AHostDrives& drives, const std::string (&texts)[kHostDriveCount], uint32_t& refusedDrive)
{
    bool changed[kHostDriveCount] = {};
    for (uint32_t drive = 0; drive < kHostDriveCount; ++drive) {
        // Normalising first lets "C:\data" match a stored "c:/data/", so a mere difference in
        // spelling is neither checked nor stored again.
        if (SameRoot(NormaliseRoot(texts[drive]), drives.GetRoot(drive)))
            continue;
        ARootVerdict verdict = CheckHostRoot(drive, texts[drive]);
        if (!verdict.accepted) {
            // Written only on a refusal; on success the caller's variable keeps its old value.
            refusedDrive = drive;
            return verdict;
        }
        changed[drive] = true;
    }
    for (uint32_t drive = 0; drive < kHostDriveCount; ++drive)
        if (changed[drive])
            drives.SetRoot(drive, texts[drive]);
    // The success verdict carries no root, since it speaks for all the drives at once.
    ARootVerdict done;
    done.accepted = true;
    return done;
}
