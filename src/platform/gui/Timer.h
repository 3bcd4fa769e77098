#pragma once
// A one-shot timer: once enabled, it fires after Interval milliseconds and disables itself
// before its handler runs, so the handler may arm it again. The handler runs inside the
// exception guard, on the user-interface thread, from the message loop.

#include <cstdint>
#include <functional>

class TTimer {
public:
    explicit TTimer(unsigned interval = 1000) : Interval(interval) {}
    ~TTimer();
    TTimer(const TTimer &) = delete;
    TTimer &operator=(const TTimer &) = delete;

    unsigned Interval;
    bool Enabled() const { return TimerId != 0; }
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

private:
    friend struct TTimerAccess;
    std::uintptr_t TimerId = 0;
};
