#pragma once
// A fuzz target's input read as values one after another; past its end every
// value reads as zeros, so any input gives some value for every field.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

class AFuzzInput {
public:
    AFuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take()
    {
        T value{};
        const std::size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    std::string_view Text(std::size_t maximum)
    {
        const std::size_t n = size_ < maximum ? size_ : maximum;
        const std::string_view text(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return text;
    }

    std::string_view Rest() { return Text(size_); }

private:
    const uint8_t* data_;
    std::size_t size_;
};
