/*
 * Takes one snapshot of a process through a handle the caller opens and keeps. Each figure is read
 * on its own, so a source that fails leaves its default or -1 and the others still count. Handles
 * and GDI objects ask the documented call first and turn to the slower count over raw system or
 * process memory when it yields zero.
 */
#include "program_sample_win32.h"

#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr NTSTATUS kInfoLengthMismatch = NTSTATUS(0xC0000004L);
constexpr SYSTEM_INFORMATION_CLASS kSystemHandleInformation = SYSTEM_INFORMATION_CLASS(16);

// One open handle of the system's handle list.
struct ASystemHandle {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};

// Overlays the start of the returned buffer; handles[1] only marks where the entries begin, and
// count says how many follow.
struct ASystemHandles {
    ULONG count;
    ASystemHandle handles[1];
};

// The handles the system's handle list gives the process; -1 when the
// list cannot be had.
long ListedHandleCount(DWORD processId)
{
    std::vector<uint8_t> buffer(1 << 20);
    ULONG needed = 0;
    NTSTATUS status;
    // The list can grow between calls, so each retry at least doubles the buffer, from 1 MB, and
    // stops once it has reached 256 MB.
    while ((status = NtQuerySystemInformation(kSystemHandleInformation, buffer.data(), ULONG(buffer.size()),
                                              &needed)) == kInfoLengthMismatch &&
           buffer.size() < (256u << 20))
        buffer.resize(std::max<size_t>(buffer.size() * 2, needed));
    if (status != 0 || buffer.size() < sizeof(ULONG))
        return -1;
    const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
    const size_t first = offsetof(ASystemHandles, handles);
    // Dividing the space instead of multiplying count avoids overflow. In a 64-bit build entries
    // start at 8 and take 24 bytes, so 1 MB holds at most 43690.
    if (count > (buffer.size() - first) / sizeof(ASystemHandle))
        return -1;
    const auto* handles = reinterpret_cast<const ASystemHandle*>(buffer.data() + first);
    long n = 0;
    for (ULONG i = 0; i < count; ++i)
        n += handles[i].ownerPid == processId ? 1 : 0;
    return n;
}

// The GDI handle table a process's PEB points to: 65536 entries of 24
// bytes (object, owner, unique, type, flags, user pointer); the type byte
// at offset 14 is cleared when an object is deleted.
constexpr size_t kPebGdiTableOffset = 0xF8;  // 64-bit PEB
constexpr size_t kGdiEntries = 0x10000;
constexpr size_t kGdiEntrySize = 24;
constexpr size_t kGdiTypeOffset = 14;

long GdiTableCount(HANDLE process)
{
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG got = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, &got) != 0 ||
        basic.PebBaseAddress == nullptr)
        return -1;
    uint64_t table = 0;
    SIZE_T read = 0;
    // The PEB address is valid only in the other process, so even this pointer must be copied out;
    // the handle needs PROCESS_VM_READ.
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
    // Entry 2, for example, has its type byte at 2 * 24 + 14 = 62.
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
    // Zero also means failure here, so a process without USER objects reads as -1 too.
    s.userObjects = user != 0 ? long(user) : -1;
    return s;
}
