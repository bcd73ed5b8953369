/*
 * Keeps roots in a map by drive number, giving the caller's fallback for a drive that was never
 * saved, and derives default roots by counting letters from "c", so drive 2 gets "e:/".
 */
#include "host_root_store.h"

#include <cstdio>

std::string AMemoryRootStore::LoadRoot(uint32_t drive, const std::string& fallback)
{
    const auto it = stored.find(drive);
    return it == stored.end() ? fallback : it->second;
}

void AMemoryRootStore::SaveRoot(uint32_t drive, const std::string& root)
{
    stored[drive] = root;
    ++writes;
}

std::string DefaultRoot(uint32_t drive)
{
    char root[8];
    std::snprintf(root, sizeof root, "%c:/", char('c' + drive));
    return root;
}
