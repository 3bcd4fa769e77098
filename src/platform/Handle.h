#pragma once
// Owns a kernel handle and closes it on every path.

#include "platform/Windows.h"

class THandle {
public:
    explicit THandle(HANDLE handle = nullptr) : Value(handle) {}
    ~THandle() { Reset(); }
    THandle(const THandle &) = delete;
    THandle &operator=(const THandle &) = delete;

    HANDLE Get() const { return Value; }
    explicit operator bool() const { return Value && Value != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE handle = nullptr)
    {
        if (*this)
            CloseHandle(Value);
        Value = handle;
    }

private:
    HANDLE Value;
};
