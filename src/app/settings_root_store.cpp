/*
 * Keeps each host drive's root as a text setting, with loading and saving building the name alike:
 * drive 3 is "HostDrive 3".
 */
#include "settings_root_store.h"

#include "settings.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string ValueName(uint32_t drive)
{
    char name[32];
    std::snprintf(name, sizeof name, "HostDrive %u", drive);
    return name;
}

class ASettingsRootStore : public AHostRootStore {
public:
    std::string LoadRoot(uint32_t drive, const std::string& fallback) override
    {
        return Settings().ReadText(ValueName(drive).c_str(), fallback);
    }
    void SaveRoot(uint32_t drive, const std::string& root) override
    {
        // WriteText refuses an empty text, so saving an empty root leaves the earlier one stored.
        Settings().WriteText(ValueName(drive).c_str(), root);
    }
};

}  // namespace

AHostRootStore& SettingsRootStore()
{
    static ASettingsRootStore store;
    return store;
}
