#pragma once
// A small window with a line of text, a progress bar and the item being worked on, for work
// that takes long enough to need one. It appears only once the work has lasted showAfterMs, so
// that a quick job does not flash a window (the work must let messages through: Update does).
// It cannot be closed by the user. It is laid out at its monitor's DPI, and again when moved to
// a monitor of another.

#include <cstddef>

#include "core/AnsiString.h"

inline constexpr const wchar_t *ProgressWindowClass = L"SetupKitProgress";

class TProgressWindow {
public:
    TProgressWindow(const AnsiString &caption, const AnsiString &text, unsigned showAfterMs);
    ~TProgressWindow();
    TProgressWindow(const TProgressWindow &) = delete;
    TProgressWindow &operator=(const TProgressWindow &) = delete;

    // Moves the bar to done of total, names the item, and lets pending messages through.
    void Update(std::size_t done, std::size_t total, const AnsiString &item);

private:
    void *Window = nullptr;
    void *Bar = nullptr;
    void *Item = nullptr;
};
