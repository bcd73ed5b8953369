#include "settings.h"

#include "settings_file.h"

#include <mutex>

#include <unistd.h>

// Reads and writes of the settings file are serialised within the process,
// as the registry serialises access to its values.
static std::mutex gSettingsFileMutex;

uint32_t ASettings::ReadNumber(const char* name, uint32_t defaultValue) const
{
    std::lock_guard<std::mutex> hold(gSettingsFileMutex);
    ASettingsFile file;
    if (!file.Load(ASettingsFile::DefaultPath()))
        return defaultValue;
    auto it = file.values().find(name);
    if (it == file.values().end())
        return defaultValue;
    switch (it->second.kind) {
    case SettingsKind::Number:
        return it->second.number;
    case SettingsKind::Text:
        return DecimalTextToNumber(it->second.bytes.c_str());
    case SettingsKind::Binary:
        break;
    }
    return defaultValue;
}

std::string ASettings::ReadText(const char* name, const std::string& defaultValue) const
{
    std::lock_guard<std::mutex> hold(gSettingsFileMutex);
    ASettingsFile file;
    if (!file.Load(ASettingsFile::DefaultPath()))
        return defaultValue;
    auto it = file.values().find(name);
    if (it == file.values().end() || it->second.kind == SettingsKind::Number)
        return defaultValue;
    // Up to the first NUL, as a terminated read of the stored bytes gives.
    return std::string(it->second.bytes.c_str());
}

static bool Store(const char* name, const SettingsValue& value)
{
    std::lock_guard<std::mutex> hold(gSettingsFileMutex);
    ASettingsFile file;
    const std::string path = ASettingsFile::DefaultPath();
    // A missing file is an absent key and the write creates it; a file that
    // exists but cannot be read is left alone rather than replaced.
    if (!file.Load(path) && access(path.c_str(), F_OK) == 0)
        return false;
    file.values()[name] = value;
    return file.Save(path);
}

bool ASettings::WriteNumber(const char* name, uint32_t value)
{
    return Store(name, SettingsValue{SettingsKind::Number, value, {}});
}

bool ASettings::WriteText(const char* name, const std::string& text)
{
    if (text.empty())
        return false;
    return Store(name, SettingsValue{SettingsKind::Text, 0, text});
}

bool ASettings::DeleteValue(const char* name)
{
    std::lock_guard<std::mutex> hold(gSettingsFileMutex);
    ASettingsFile file;
    const std::string path = ASettingsFile::DefaultPath();
    if (!file.Load(path) || file.values().erase(name) == 0)
        return false;
    return file.Save(path);
}
