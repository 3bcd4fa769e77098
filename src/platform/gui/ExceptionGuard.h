#pragma once
// Every event handler runs inside this guard: an error it raises is shown in the error box and
// never unwinds through Windows' own dispatch code. The silent abort shows nothing.

#include <utility>

// Reports the exception being handled; call it only inside a catch block.
void HandleEventException() noexcept;

template <typename F> void Guarded(F &&handler) noexcept
{
    try {
        std::forward<F>(handler)();
    } catch (...) {
        HandleEventException();
    }
}
