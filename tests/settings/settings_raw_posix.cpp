/*
 * Prepares and inspects the settings store on POSIX by way of ASettingsFile. RawUseEmptyStore has
 * to come first: it points XDG_CONFIG_HOME at a new folder, and the other functions ask for
 * DefaultPath again on each call.
 */
#include "settings/settings_raw.h"

#include "settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void RawWrite(const char* name, SettingsKind kind, const std::string& bytes)
{
    ASettingsFile file;
    // Save writes the whole set of values, so those already in the file are loaded first. The
    // result is not checked, as the first write finds no file.
    file.Load(ASettingsFile::DefaultPath());
    file.values()[name] = SettingsValue{kind, 0, bytes};
    file.Save(ASettingsFile::DefaultPath());
}

// The config folder this test process made; it goes when the next one is
// made and when the process ends, so no run leaves folders behind.
class AScratchConfig {
public:
    ~AScratchConfig() { Remove(); }
    void Replace(const std::filesystem::path& folder)
    {
        Remove();
        folder_ = folder;
    }

private:
    void Remove()
    {
        std::error_code ignored;
        if (!folder_.empty())
            std::filesystem::remove_all(folder_, ignored);
        folder_.clear();
    }
    std::filesystem::path folder_;
};

AScratchConfig& Scratch()
{
    static AScratchConfig scratch;
    return scratch;
}

}  // namespace

void RawUseEmptyStore()
{
    static int serial = 0;
    // The process id keeps parallel test processes apart and the serial keeps stores within one
    // apart: process 812 gets q24-settings-812-1, then q24-settings-812-2.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("q24-settings-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    Scratch().Replace(folder);
    // An earlier process with the same id may have left a folder of this name, and its values
    // would show up in the new store.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

void RawRemoveKey()
{
    std::filesystem::remove(ASettingsFile::DefaultPath());
}

bool RawKeyExists()
{
    return std::filesystem::exists(ASettingsFile::DefaultPath());
}

void RawWriteText(const char* name, const std::string& text)
{
    RawWrite(name, SettingsKind::Text, text);
}

void RawWriteBinary(const char* name, const std::string& bytes)
{
    RawWrite(name, SettingsKind::Binary, bytes);
}
