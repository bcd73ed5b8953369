#pragma once
// The dot-matrix font the clock and the displays draw with travels inside
// the program file. It is written next to the program once (the installer
// puts it there already, and the file may be read-only) and added to the
// desktop's fonts for the run. Where the file is missing and cannot be
// written (a folder users may not write to), the program's own copy is
// added from memory for this process instead.

#include "win32_owners.h"

#include <windows.h>

#include <string>

inline constexpr const char* kDotMatrixFace = "DotMatrix";
inline constexpr int kDotMatrixFontResource = 119;
inline constexpr const char* kDotMatrixFileName = "\\dotmatrix.ttf";

class AFontInstaller {
public:
    AFontInstaller(HINSTANCE module, int resourceId);
    ~AFontInstaller() = default;

    // Writes the font file unless a previous run (or the installer) left it,
    // then adds it to the desktop's fonts (up to six tries); without a file,
    // adds the carried font from memory. Failures are silent: the program
    // then draws with whatever the system substitutes.
    bool InstallFont();
    // True when the font came from memory, not from its file.
    bool FromMemory() const { return static_cast<bool>(memoryFont_); }
    void RemoveFont();

    const std::string& FilePath() const { return path_; }

private:
    struct AMemoryFontTraits {
        static HANDLE None() { return nullptr; }
        static bool Holds(HANDLE h) { return h != nullptr; }
        static void Free(HANDLE h) { RemoveFontMemResourceEx(h); }
    };

    // The font's bytes in the program file (null when it has none).
    const void* ResourceBytes(DWORD& size) const;
    // False when no file is there to add; a file found is never rewritten.
    bool WriteFontFile();
    bool AddFromMemory();

    HINSTANCE module_;
    int resourceId_;
    std::string path_;
    bool removeAtExit_ = false;
    AOwner<HANDLE, AMemoryFontTraits> memoryFont_;
};
