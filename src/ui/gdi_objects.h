#pragma once
// Owners for the GDI objects the windows keep: each is released with its
// owner, so no path leaks a handle.

#include <windows.h>

template <typename T>
class AGdiObject {
public:
    AGdiObject() = default;
    explicit AGdiObject(T handle) : handle_(handle) {}
    ~AGdiObject() { Reset(nullptr); }
    AGdiObject(const AGdiObject&) = delete;
    AGdiObject& operator=(const AGdiObject&) = delete;

    void Reset(T handle)
    {
        if (handle_ != nullptr)
            DeleteObject(handle_);
        handle_ = handle;
    }
    T Get() const { return handle_; }

private:
    T handle_ = nullptr;
};

using ABitmap = AGdiObject<HBITMAP>;
using AFont = AGdiObject<HFONT>;
using ABrush = AGdiObject<HBRUSH>;
