#include "settings.h"

#include "utf8_text.h"
#include "win32_owners.h"

#include <windows.h>

#include <vector>

namespace {

ARegKey OpenKey(REGSAM access)
{
    ARegKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, access, key.Receive()) != ERROR_SUCCESS)
        key.Reset();
    return key;
}

ARegKey CreateKey()
{
    ARegKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                        key.Receive(), nullptr) != ERROR_SUCCESS)
        key.Reset();
    return key;
}

// The open key with the value's type and size, or no key when either is
// missing.
ARegKey OpenValue(const char* name, DWORD& type, DWORD& size)
{
    ARegKey key = OpenKey(KEY_READ);
    type = REG_NONE;
    size = 0;
    if (key && RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        key.Reset();
    return key;
}

// Reads size + 1 bytes into a zero-filled buffer, so the data always ends in
// a NUL. Returns false when the read fails.
bool ReadTerminated(HKEY key, const char* name, DWORD size, std::vector<char>& buffer)
{
    buffer.assign(static_cast<size_t>(size) + 1, '\0');
    DWORD read = size + 1;
    return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
           ERROR_SUCCESS;
}

// Narrow text as the system's narrow calls read it: bytes in its ANSI code
// page. That is how the program's value names reach the wide calls, and
// what a binary value holds (the narrow reads always took it as text).
std::wstring WideFromAnsi(const char* text)
{
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 1)
        return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
    wide.resize(static_cast<size_t>(n - 1));
    return wide;
}

}  // namespace

uint32_t ASettings::ReadNumber(const char* name, uint32_t defaultValue) const
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    const ARegKey key = OpenValue(name, type, size);
    if (!key)
        return defaultValue;

    if (type == REG_SZ) {
        std::vector<char> text;
        return ReadTerminated(key.Get(), name, size, text) ? DecimalTextToNumber(text.data()) : defaultValue;
    }
    if (type == REG_DWORD) {
        DWORD value = 0;
        DWORD read = sizeof value;
        if (RegQueryValueExA(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &read) !=
            ERROR_SUCCESS)
            return defaultValue;
        return value;
    }
    return defaultValue;
}

std::string ASettings::ReadText(const char* name, const std::string& defaultValue) const
{
    // Texts are read in their wide form: the registry holds a string in
    // UTF-16 whichever call wrote it, so a value the narrow calls stored
    // reads as the same characters, and one in any script reads whole.
    const ARegKey key = OpenKey(KEY_READ);
    if (!key)
        return defaultValue;
    const std::wstring wideName = WideFromAnsi(name);
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultValue;
    if (type != REG_SZ && type != REG_BINARY)
        return defaultValue;

    // Zero-filled and one wide character longer than the data, so it always
    // ends in a NUL whatever the value holds.
    std::vector<wchar_t> buffer(static_cast<size_t>(size) / sizeof(wchar_t) + 2, L'\0');
    DWORD read = static_cast<DWORD>(buffer.size() * sizeof(wchar_t) - sizeof(wchar_t));
    if (RegQueryValueExW(key.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &read) != ERROR_SUCCESS)
        return defaultValue;
    if (type == REG_BINARY)
        return Utf8FromWide(WideFromAnsi(reinterpret_cast<const char*>(buffer.data())));
    return Utf8FromWide(buffer.data());
}

bool ASettings::WriteNumber(const char* name, uint32_t value)
{
    const ARegKey key = CreateKey();
    if (!key)
        return false;
    DWORD data = value;
    return RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}

bool ASettings::WriteText(const char* name, const std::string& text)
{
    if (text.empty())
        return false;
    const ARegKey key = CreateKey();
    if (!key)
        return false;
    const std::wstring wide = WideFromUtf8(text);
    return RegSetValueExW(key.Get(), WideFromAnsi(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.data()),
                          static_cast<DWORD>(wide.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool ASettings::DeleteValue(const char* name)
{
    const ARegKey key = OpenKey(KEY_SET_VALUE);
    if (!key)
        return false;
    return RegDeleteValueA(key.Get(), name) == ERROR_SUCCESS;
}
