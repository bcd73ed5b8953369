#include "program_sample_win32.h"

#include <psapi.h>
#include <winternl.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The process list's entry of the process; -1 when it is not there.
long ListedHandleCount(DWORD processId)
{
    std::vector<uint8_t> buffer(1 << 20);
    ULONG needed = 0;
    NTSTATUS status;
    while ((status = NtQuerySystemInformation(SystemProcessInformation, buffer.data(), ULONG(buffer.size()),
                                              &needed)) == NTSTATUS(0xC0000004L) &&
           buffer.size() < (64u << 20))
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return -1;
    for (size_t at = 0; at + sizeof(SYSTEM_PROCESS_INFORMATION) <= buffer.size();) {
        const auto* entry = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(buffer.data() + at);
        if (reinterpret_cast<uintptr_t>(entry->UniqueProcessId) == processId)
            return long(entry->HandleCount);
        if (entry->NextEntryOffset == 0)
            break;
        at += entry->NextEntryOffset;
    }
    return -1;
}

// The GDI handle table a process's PEB points to: 65536 entries of 16
// bytes, an entry's type byte (offset 12) is 0 while the entry is free.
constexpr size_t kPebGdiTableOffset = 0xF8;  // 64-bit PEB
constexpr size_t kGdiEntries = 0x10000;
constexpr size_t kGdiEntrySize = 16;
constexpr size_t kGdiTypeOffset = 12;

long GdiTableCount(HANDLE process)
{
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG got = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0 ||
        basic.PebBaseAddress == nullptr)
        return -1;
    uint64_t table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const uint8_t*>(basic.PebBaseAddress) + kPebGdiTableOffset,
                           &table, sizeof table, &read) ||
        read != sizeof table || table == 0)
        return -1;
    std::vector<uint8_t> entries(kGdiEntries * kGdiEntrySize);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(uintptr_t(table)), entries.data(), entries.size(),
                           &read) ||
        read != entries.size())
        return -1;
    long used = 0;
    for (size_t i = 0; i < kGdiEntries; ++i)
        used += entries[i * kGdiEntrySize + kGdiTypeOffset] != 0 ? 1 : 0;
    return used;
}

}  // namespace

AProgramSample SampleProgram(HANDLE process)
{
    AProgramSample s;
    if (process == nullptr)
        return s;
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process, &memory, sizeof memory))
        s.workingSetMb = double(memory.WorkingSetSize) / (1024.0 * 1024.0);
    DWORD handles = 0;
    if (GetProcessHandleCount(process, &handles) && handles != 0)
        s.handles = long(handles);
    else
        s.handles = ListedHandleCount(GetProcessId(process));
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    s.gdiObjects = gdi != 0 ? long(gdi) : GdiTableCount(process);
    const DWORD user = GetGuiResources(process, GR_USEROBJECTS);
    s.userObjects = user != 0 ? long(user) : -1;
    return s;
}
