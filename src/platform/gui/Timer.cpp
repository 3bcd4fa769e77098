#include "platform/gui/Timer.h"

#include <map>

#include "platform/gui/ExceptionGuard.h"
#include "platform/gui/GuiInternal.h"

namespace {
std::map<UINT_PTR, TTimer *> &ActiveTimers()
{
    static std::map<UINT_PTR, TTimer *> timers;
    return timers;
}
} // namespace

struct TTimerAccess {
    static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD)
    {
        auto found = ActiveTimers().find(id);
        if (found == ActiveTimers().end()) {
            KillTimer(nullptr, id);
            return;
        }
        TTimer &timer = *found->second;
        timer.SetEnabled(false);
        Guarded([&] {
            if (timer.OnTimer)
                timer.OnTimer();
        });
    }
};

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetEnabled(bool enabled)
{
    if (TimerId) {
        KillTimer(nullptr, TimerId);
        ActiveTimers().erase(TimerId);
        TimerId = 0;
    }
    if (enabled) {
        TimerId = SetTimer(nullptr, 0, Interval, TTimerAccess::Fire);
        if (TimerId)
            ActiveTimers()[TimerId] = this;
    }
}
