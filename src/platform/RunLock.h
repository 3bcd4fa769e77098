#pragma once
// A lock named after a product, held for as long as the object lives and seen from every session
// of the machine: a second setup of the same product finds it taken and stays out of the way.

#include "core/AnsiString.h"

class TProductRunLock {
public:
    explicit TProductRunLock(const AnsiString &productCode);
    ~TProductRunLock();
    TProductRunLock(const TProductRunLock &) = delete;
    TProductRunLock &operator=(const TProductRunLock &) = delete;

    // False when another process holds the lock (or one of another user that this one may not
    // even open).
    bool Held() const { return Handle != nullptr; }

private:
    void *Handle = nullptr;
};
