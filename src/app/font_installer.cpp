/*
 * Makes the font in the program's resources usable, from a file if possible, else from memory.
 * InstallFont writes the file and registers it; when no file can be had, it adds the resource
 * bytes directly. removeAtExit_ and memoryFont_ record which way was taken, so RemoveFont undoes
 * that one and a second call does nothing.
 */
#include "font_installer.h"

#include "win32_owners.h"

#include <vector>

namespace {

std::string ProgramFolder(HINSTANCE module)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    std::string folder = path;
    // The last backslash goes too: C:\App\Main.exe gives C:\App.
    const size_t slash = folder.find_last_of('\\');
    if (slash != std::string::npos)
        folder.erase(slash);
    return folder;
}

void BroadcastFontChange()
{
    // Posted, not sent, so a window that hangs cannot hold up the program.
    PostMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

}  // namespace

AFontInstaller::AFontInstaller(HINSTANCE module, int resourceId)
    : module_(module), resourceId_(resourceId), path_(ProgramFolder(module) + kDotMatrixFileName)
{
}

const void* AFontInstaller::ResourceBytes(DWORD& size) const
{
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(resourceId_), MAKEINTRESOURCEA(8) /* RT_FONT */);
    HGLOBAL loaded = found != nullptr ? LoadResource(module_, found) : nullptr;
    size = found != nullptr ? SizeofResource(module_, found) : 0;
    // The bytes belong to the loaded module and are not freed by the caller.
    return loaded != nullptr ? LockResource(loaded) : nullptr;
}

bool AFontInstaller::WriteFontFile()
{
    DWORD size = 0;
    const void* bytes = ResourceBytes(size);

    // CREATE_NEW fails when the file exists, so a font already there is not overwritten.
    AKernelHandle file(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        // A previous run or the installer left it (perhaps read-only, in a
        // folder that cannot be written: the answer may then be a refusal).
        const DWORD attributes = GetFileAttributesA(path_.c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    }
    if (bytes == nullptr || size == 0)
        return false;
    std::vector<char> buffer(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size);
    DWORD written = 0;
    const BOOL ok = WriteFile(file.Get(), buffer.data(), size, &written, nullptr);
    if (!ok || written != size) {
        // A half-written font would be found by the next run and trusted;
        // remove it so that run writes it again.
        file.Reset();
        // Works only after the Reset above, since the handle was opened without sharing deletion.
        DeleteFileA(path_.c_str());
        return false;
    }
    return true;
}

bool AFontInstaller::AddFromMemory()
{
    DWORD size = 0;
    const void* bytes = ResourceBytes(size);
    if (bytes == nullptr || size == 0)
        return false;
    DWORD fonts = 0;
    // A font added from memory is visible to this process alone, so this path needs no broadcast.
    memoryFont_.Reset(AddFontMemResourceEx(const_cast<void*>(bytes), size, nullptr, &fonts));
    return memoryFont_ && fonts > 0;
}

bool AFontInstaller::InstallFont()
{
    if (!WriteFontFile())
        return AddFromMemory();
    bool added = false;
    // Six tries with a pause after the first five, so at most 5 * 100 = 500 ms are spent sleeping.
    for (int attempt = 0; attempt < 6 && !added; ++attempt) {
        added = AddFontResourceA(path_.c_str()) > 0;
        if (!added && attempt < 5)
            Sleep(100);
    }
    BroadcastFontChange();
    removeAtExit_ = true;
    return added;
}

void AFontInstaller::RemoveFont()
{
    memoryFont_.Reset();
    if (!removeAtExit_)
        return;
    // Cleared before the removal, so that one install is matched by one removal.
    removeAtExit_ = false;
    if (RemoveFontResourceA(path_.c_str()))
        BroadcastFontChange();
}
