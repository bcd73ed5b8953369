/*
 * Reaches the stored settings file directly, asking for its default path on every call.
 * RawUseEmptyStore makes a fresh folder the XDG_CONFIG_HOME of this process, so it belongs before
 * the other calls.
 */
#include "app/settings_raw.h"

#include "settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void RawWrite(const char* name, SettingsKind kind, const std::string& bytes)
{
    ASettingsFile file;
    // Loaded first, so that saving keeps the entries already in the file.
    file.Load(ASettingsFile::DefaultPath());
    file.values()[name] = SettingsValue{kind, 0, bytes};
    file.Save(ASettingsFile::DefaultPath());
}

}  // namespace

void RawUseEmptyStore()
{
    static int serial = 0;
    const auto folder = std::filesystem::temp_directory_path() /
                        ("q24-settings-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    // An earlier process with the same id may have left this folder behind.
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
