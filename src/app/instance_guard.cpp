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
    HANDLE search = FindFirstFileA(path, &found);
    if (search != INVALID_HANDLE_VALUE) {
        name = found.cFileName;
        FindClose(search);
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
    mutex_ = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName);
    if (mutex_ != nullptr) {
        anotherInstance_ = true;
        return;
    }
    mutex_ = CreateMutexA(nullptr, FALSE, kInstanceMutexName);
    createdMutex_ = mutex_ != nullptr;
}

AInstanceGuard::~AInstanceGuard()
{
    if (mutex_ != nullptr)
        CloseHandle(mutex_);
}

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
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
    if (createdMutex_) {
        Settings().DeleteValue(valueName_.c_str());
        createdMutex_ = false;
    }
}
