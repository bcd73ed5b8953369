#pragma once
// The per-user settings file that stands in for the registry key on POSIX.
// It keeps the registry's value kinds and reads like a .reg file:
//
//   "Zoom"=dword:00000003
//   "HostDrive 0"="a:/"
//   "HostDrive 3"=hex:66,3a,2f,78,2f
//
// Names compare without regard to case, as registry value names do.

#include <cstdint>
#include <map>
#include <string>

enum class SettingsKind { Number, Text, Binary };

struct SettingsValue {
    SettingsKind kind = SettingsKind::Number;
    uint32_t number = 0;
    std::string bytes;  // text or binary data
};

struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class ASettingsFile {
public:
    using Values = std::map<std::string, SettingsValue, CaseInsensitiveLess>;

    // "$XDG_CONFIG_HOME/Brel/Tovex Quill24/settings.reg", with
    // "$HOME/.config" when XDG_CONFIG_HOME is unset or not absolute.
    static std::string DefaultPath();

    // False when the file does not exist or cannot be read (the key is absent).
    bool Load(const std::string& path);
    // Writes a temporary file beside the target, flushes it and renames it
    // over the target, so a crash never leaves half a file. Creates the
    // folders on the way.
    bool Save(const std::string& path) const;

    Values& values() { return values_; }
    const Values& values() const { return values_; }

    static std::string Encode(const Values& values);
    static Values Decode(const std::string& text);

private:
    Values values_;
};
