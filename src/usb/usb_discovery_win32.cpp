/*
 * Looks up the recorder's device interfaces by class GUID and settles on the first one that can
 * really be opened. FindRecorderInterface walks the present interfaces, has ReadInterfacePath turn
 * each entry into a path, and tries that path with CreateFile. The device list is held by a scoped
 * owner, so it is freed on whichever way the search ends, while the successful handle passes to
 * the caller.
 */
#include "usb_discovery.h"

#include <windows.h>

#include <setupapi.h>

#include <cstring>
#include <vector>

// {5E21C7A0-3B94-4F16-8D2A-71C04E9B6F38}
static const GUID kRecorderInterfaceClass = {
    0x5E21C7A0, 0x3B94, 0x4F16, {0x8D, 0x2A, 0x71, 0xC0, 0x4E, 0x9B, 0x6F, 0x38}};

// The detail structure's size field is the size of the structure as this
// build lays it out; a 64-bit build that sent the 32-bit figure (5) would
// have every detail request refused.
#ifdef _WIN64
static_assert(sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A) == 8);
#endif

namespace {
// SetupDiGetClassDevs reports failure as INVALID_HANDLE_VALUE, not null, hence the test before the
// list is destroyed. Copying is barred because two owners would destroy one list twice.
class ADeviceInfoSet {
public:
    explicit ADeviceInfoSet(HDEVINFO set) : set_(set) {}
    ~ADeviceInfoSet()
    {
        if (set_ != INVALID_HANDLE_VALUE)
            SetupDiDestroyDeviceInfoList(set_);
    }
    ADeviceInfoSet(const ADeviceInfoSet&) = delete;
    ADeviceInfoSet& operator=(const ADeviceInfoSet&) = delete;
    HDEVINFO Get() const { return set_; }

private:
    HDEVINFO set_;
};
} // namespace

// The interface's path, or false when its detail cannot be read.
static bool ReadInterfacePath(HDEVINFO set, SP_DEVICE_INTERFACE_DATA& data, std::string& path)
{
    DWORD size = 0;
    // Asks for the size alone: with no buffer this call fails by design, so its result is ignored
    // and the size it left is checked.
    SetupDiGetDeviceInterfaceDetailA(set, &data, nullptr, 0, &size, nullptr);
    if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A))
        return false;
    // DWORD storage gives the structure its alignment, rounded up: 65 bytes take (65 + 3) / 4 = 17
    // DWORDs.
    std::vector<DWORD> storage((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_A*>(storage.data());
    detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_A);
    if (!SetupDiGetDeviceInterfaceDetailA(set, &data, detail, size, nullptr, nullptr))
        return false;
    const size_t room = size - offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_A, DevicePath);
    // The search for the terminator stops at the end of the buffer, so an unterminated path is cut
    // there.
    const void* end = std::memchr(detail->DevicePath, 0, room);
    path.assign(detail->DevicePath, end ? static_cast<const char*>(end) - detail->DevicePath : room);
    return true;
}

bool FindRecorderInterface(std::string& path, AKernelHandle& probe)
{
    ADeviceInfoSet set(
        SetupDiGetClassDevsA(&kRecorderInterfaceClass, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE));
    if (set.Get() == INVALID_HANDLE_VALUE)
        return false;
    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA data = {};
        data.cbSize = sizeof data;
        if (!SetupDiEnumDeviceInterfaces(set.Get(), nullptr, &kRecorderInterfaceClass, index, &data)) {
            if (GetLastError() == ERROR_NO_MORE_ITEMS)
                return false;
            continue;
        }
        // The path is overwritten for each candidate, so it has a meaning for the caller only
        // together with true.
        if (!ReadInterfacePath(set.Get(), data, path))
            continue;
        probe.Reset(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
        if (probe.Holds())
            return true;
    }
}
