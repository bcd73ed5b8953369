/*
 * Works on the registry key kSettingsKey of the current user directly, with the value type chosen
 * by the caller. An empty store is a missing key here, so preparing the store and removing it come
 * to the same.
 */
#include "settings/settings_raw.h"

#include "settings.h"
#include "win32_owners.h"

#include <windows.h>

namespace {

void RawWrite(const char* name, DWORD type, const std::string& bytes)
{
    ARegKey key;
    // Opens the key if it exists, so values written before stay.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, 0, KEY_WRITE, nullptr, key.Receive(), nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key.Get(), name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                   static_cast<DWORD>(bytes.size()));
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
    ARegKey key;
    return RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

void RawWriteText(const char* name, const std::string& text)
{
    RawWrite(name, REG_SZ, text);
}

void RawWriteBinary(const char* name, const std::string& bytes)
{
    RawWrite(name, REG_BINARY, bytes);
}
