#include "instance_guard.h"

#include "settings.h"

#include <cstdint>

std::string ProgramBaseName()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);

    // The file system's own long name when the file can be looked up.
    std::string name;
    WIN32_FIND_DATAA found;
    const AFindHandle search(FindFirstFileA(path, &found));
    if (search) {
        name = found.cFileName;
    } else {
        name = path;
        const size_t slash = name.find_last_of("\\/:");
        if (slash != std::string::npos)
            name.erase(0, slash + 1);
    }
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}

AInstanceGuard::AInstanceGuard() : valueName_(ProgramBaseName() + " Instance")
{
    // One call both makes the mutex and says whether it was there already,
    // so two copies started at the same moment cannot both see none. A
    // mutex this user may not open belongs to another copy as well.
    mutex_.Reset(CreateMutexA(nullptr, FALSE, kInstanceMutexName));
    const DWORD error = GetLastError();
    anotherInstance_ = mutex_ ? error == ERROR_ALREADY_EXISTS : error == ERROR_ACCESS_DENIED;
    createdMutex_ = mutex_ && !anotherInstance_;
}

AInstanceGuard::~AInstanceGuard() = default;

void AInstanceGuard::ActivateRunningInstance() const
{
    const uint32_t stored = Settings().ReadNumber(valueName_.c_str(), 0);
    if (stored == 0)
        return;
    // Window handles carry 32 significant bits, also in a 64-bit program.
    HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(stored));
    if (IsWindow(window)) {
        if (IsIconic(window))
            ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
    }
}

void AInstanceGuard::PublishWindow(HWND window) const
{
    Settings().WriteNumber(valueName_.c_str(),
                           static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window)));
}

void AInstanceGuard::Release()
{
    mutex_.Reset();
    if (createdMutex_) {
        Settings().DeleteValue(valueName_.c_str());
        createdMutex_ = false;
    }
}
