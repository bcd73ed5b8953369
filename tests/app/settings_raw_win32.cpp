/*
 * Gives tests direct access to the registry key behind the settings, so a case can start with no
 * key, plant values of a chosen type, or check that the key exists.
 */
#include "app/settings_raw.h"

#include "settings.h"

#include <windows.h>

namespace {

void RawWrite(const char* name, DWORD type, const std::string& bytes)
{
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise, so values already written stay.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
}

}  // namespace

void RawUseEmptyStore()
{
    RawRemoveKey();
}

void RawRemoveKey()
{
    RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey);
}

bool RawKeyExists()
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void RawWriteText(const char* name, const std::string& text)
{
    RawWrite(name, REG_SZ, text);
}

void RawWriteBinary(const char* name, const std::string& bytes)
{
    RawWrite(name, REG_BINARY, bytes);
}
