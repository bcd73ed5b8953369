#pragma once
// The dot-matrix font the clock and the displays draw with travels inside
// the program file. It is written next to the program once and added to the
// desktop's fonts for the run.

#include <windows.h>

#include <string>

inline constexpr const char* kDotMatrixFace = "DotMatrix";
inline constexpr int kDotMatrixFontResource = 119;
inline constexpr const char* kDotMatrixFileName = "\\dotmatrix.ttf";

class AFontInstaller {
public:
    AFontInstaller(HINSTANCE module, int resourceId);
    ~AFontInstaller() = default;

    // Writes the font file unless a previous run left it, then adds it to
    // the desktop's fonts (up to six tries). Failures are silent: the
    // program then draws with whatever the system substitutes.
    bool InstallFont();
    void RemoveFont();

    const std::string& FilePath() const { return path_; }

private:
    bool WriteFontFile();

    HINSTANCE module_;
    int resourceId_;
    std::string path_;
    bool removeAtExit_ = false;
};
