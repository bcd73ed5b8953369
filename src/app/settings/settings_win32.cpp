/*
 * Keeps the program's settings as values under one registry key of the current user. Each call
 * opens the key anew and closes it on return, so no handle or cached value lives between calls. A
 * read asks for the value's type and size first and for its data second, and gives the caller's
 * default when the key or value is absent, the type is not one it takes, or the query fails. The
 * write calls create the key when needed and report success.
 */
#include "settings.h"

#include <windows.h>

#include <vector>

namespace {

// Closes the key on every path.
class ARegKey {
public:
    ARegKey() = default;
    ~ARegKey()
    {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    ARegKey(const ARegKey&) = delete;
    ARegKey& operator=(const ARegKey&) = delete;

    // Open or Create is meant to run once per object: a second success would overwrite key_, and
    // the first handle would never be closed.
    bool Open(REGSAM access)
    {
        return RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, access, &key_) == ERROR_SUCCESS;
    }
    bool Create()
    {
        return RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                               KEY_WRITE, nullptr, &key_, nullptr) == ERROR_SUCCESS;
    }
    HKEY Get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Reads size + 1 bytes into a zero-filled buffer, so the data always ends in
// a NUL. Returns false when the read fails.
bool ReadTerminated(HKEY key, const char* name, DWORD size, std::vector<char>& buffer)
{
    buffer.assign(static_cast<size_t>(size) + 1, '\0');
    DWORD read = size + 1;
    return RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &read) ==
           ERROR_SUCCESS;
}

}  // namespace

uint32_t ASettings::ReadNumber(const char* name, uint32_t defaultValue) const
{
    ARegKey key;
    if (!key.Open(KEY_READ))
        return defaultValue;

    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultValue;

    // A number may be stored as decimal text or as a REG_DWORD; WriteNumber makes only the second
    // kind.
    if (type == REG_SZ) {
        std::vector<char> text;
        return ReadTerminated(key.Get(), name, size, text) ? DecimalTextToNumber(text.data()) : defaultValue;
    }
    if (type == REG_DWORD) {
        DWORD value = 0;
        // The query may write at most these four bytes; a value with more data fails and gives the
        // default.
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
    ARegKey key;
    if (!key.Open(KEY_READ))
        return defaultValue;

    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key.Get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return defaultValue;
    if (type != REG_SZ && type != REG_BINARY)
        return defaultValue;

    std::vector<char> text;
    if (!ReadTerminated(key.Get(), name, size, text))
        return defaultValue;
    // Built from a char pointer, so the text ends at the first NUL, whether stored or added by
    // ReadTerminated.
    return std::string(text.data());
}

bool ASettings::WriteNumber(const char* name, uint32_t value)
{
    ARegKey key;
    if (!key.Create())
        return false;
    DWORD data = value;
    return RegSetValueExA(key.Get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}

bool ASettings::WriteText(const char* name, const std::string& text)
{
    // Empty text is refused before the key is touched, so a value already stored stays as it was.
    if (text.empty())
        return false;
    ARegKey key;
    if (!key.Create())
        return false;
    // The length leaves out the terminating NUL: "abc" is stored as 3 bytes, and ReadTerminated
    // supplies the end on reading.
    return RegSetValueExA(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
}

bool ASettings::DeleteValue(const char* name)
{
    ARegKey key;
    if (!key.Open(KEY_SET_VALUE))
        return false;
    // False as well when there was no such value.
    return RegDeleteValueA(key.Get(), name) == ERROR_SUCCESS;
}
