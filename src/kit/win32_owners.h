#pragma once
// The one way this program owns a Win32 resource: an owner releases what it
// holds when it goes, on every path, and can be moved but never copied.
// Windows builds only.

#include <windows.h>

#include <utility>

// Holds one value of T; Traits says which value means none and how a held
// one is released.
template <typename T, typename Traits>
class AOwner {
public:
    AOwner() = default;
    explicit AOwner(T value) : value_(value) {}
    ~AOwner() { Reset(); }
    AOwner(const AOwner&) = delete;
    AOwner& operator=(const AOwner&) = delete;
    AOwner(AOwner&& other) noexcept : value_(other.Release()) {}
    AOwner& operator=(AOwner&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }

    // Releases what is held and takes value instead.
    void Reset(T value = Traits::None())
    {
        if (Traits::Holds(value_))
            Traits::Free(value_);
        value_ = value;
    }
    // Gives up ownership without releasing.
    T Release() { return std::exchange(value_, Traits::None()); }
    T Get() const { return value_; }
    bool Holds() const { return Traits::Holds(value_); }
    explicit operator bool() const { return Holds(); }
    // For calls that hand the resource back through a pointer.
    T* Receive()
    {
        Reset();
        return &value_;
    }

private:
    T value_ = Traits::None();
};

// Kernel objects: files, pipes, events, mutexes, processes, threads, jobs.
// CreateFile answers INVALID_HANDLE_VALUE where the others answer null, so
// both mean none.
struct AKernelHandleTraits {
    static HANDLE None() { return nullptr; }
    static bool Holds(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(HANDLE h) { CloseHandle(h); }
};
using AKernelHandle = AOwner<HANDLE, AKernelHandleTraits>;
// A job object, so that the processes put in it end with it (created with
// JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE by whoever needs that).
using AJob = AKernelHandle;

struct AFindHandleTraits {
    static HANDLE None() { return INVALID_HANDLE_VALUE; }
    static bool Holds(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Free(HANDLE h) { FindClose(h); }
};
using AFindHandle = AOwner<HANDLE, AFindHandleTraits>;

struct ARegKeyTraits {
    static HKEY None() { return nullptr; }
    static bool Holds(HKEY k) { return k != nullptr; }
    static void Free(HKEY k) { RegCloseKey(k); }
};
using ARegKey = AOwner<HKEY, ARegKeyTraits>;

template <typename T>
struct AGdiObjectTraits {
    static T None() { return nullptr; }
    static bool Holds(T h) { return h != nullptr; }
    static void Free(T h) { DeleteObject(h); }
};
template <typename T>
using AGdiObject = AOwner<T, AGdiObjectTraits<T>>;
using ABitmap = AGdiObject<HBITMAP>;
using AFont = AGdiObject<HFONT>;
using ABrush = AGdiObject<HBRUSH>;
using APen = AGdiObject<HPEN>;
using AGdiRegion = AGdiObject<HRGN>;

struct AIconTraits {
    static HICON None() { return nullptr; }
    static bool Holds(HICON h) { return h != nullptr; }
    static void Free(HICON h) { DestroyIcon(h); }
};
using AIcon = AOwner<HICON, AIconTraits>;

// A menu no window owns (a window destroys its own menu bar).
struct AMenuTraits {
    static HMENU None() { return nullptr; }
    static bool Holds(HMENU h) { return h != nullptr; }
    static void Free(HMENU h) { DestroyMenu(h); }
};
using AMenu = AOwner<HMENU, AMenuTraits>;

// A DC from CreateCompatibleDC.
struct AMemoryDCTraits {
    static HDC None() { return nullptr; }
    static bool Holds(HDC h) { return h != nullptr; }
    static void Free(HDC h) { DeleteDC(h); }
};
using AMemoryDC = AOwner<HDC, AMemoryDCTraits>;

// A DC from GetDC, given back with ReleaseDC to the same window (null: the
// screen).
class AWindowDC {
public:
    explicit AWindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~AWindowDC()
    {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    AWindowDC(const AWindowDC&) = delete;
    AWindowDC& operator=(const AWindowDC&) = delete;
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint and EndPaint around one WM_PAINT.
class APaintDC {
public:
    explicit APaintDC(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    ~APaintDC() { EndPaint(window_, &paint_); }
    APaintDC(const APaintDC&) = delete;
    APaintDC& operator=(const APaintDC&) = delete;
    HDC Get() const { return dc_; }
    const PAINTSTRUCT& Paint() const { return paint_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// An object selected into a DC; the one it replaced goes back with the owner,
// so the DC can be deleted and the object can be freed afterwards.
class ASelectedObject {
public:
    ASelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr)
    {
    }
    ~ASelectedObject()
    {
        if (previous_ != nullptr && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }
    ASelectedObject(const ASelectedObject&) = delete;
    ASelectedObject& operator=(const ASelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The two handles CreateProcess hands back.
class AProcess {
public:
    AProcess() = default;
    ~AProcess() { Reset(); }
    AProcess(const AProcess&) = delete;
    AProcess& operator=(const AProcess&) = delete;
    AProcess(AProcess&& other) noexcept : info_(std::exchange(other.info_, PROCESS_INFORMATION{})) {}
    AProcess& operator=(AProcess&& other) noexcept
    {
        if (this != &other) {
            Reset();
            info_ = std::exchange(other.info_, PROCESS_INFORMATION{});
        }
        return *this;
    }

    // For CreateProcess's last argument.
    PROCESS_INFORMATION* Receive()
    {
        Reset();
        return &info_;
    }
    void Reset()
    {
        if (info_.hThread != nullptr)
            CloseHandle(info_.hThread);
        if (info_.hProcess != nullptr)
            CloseHandle(info_.hProcess);
        info_ = PROCESS_INFORMATION{};
    }
    // The thread handle is rarely needed after the start: let it go early.
    void CloseThread()
    {
        if (info_.hThread != nullptr)
            CloseHandle(info_.hThread);
        info_.hThread = nullptr;
    }
    HANDLE Process() const { return info_.hProcess; }
    HANDLE Thread() const { return info_.hThread; }
    DWORD ProcessId() const { return info_.dwProcessId; }
    explicit operator bool() const { return info_.hProcess != nullptr; }

private:
    PROCESS_INFORMATION info_{};
};
