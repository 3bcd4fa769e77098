#include "platform/Dpi.h"

#include "platform/LaterWindows.h"

namespace Dpi {

int System()
{
    if (auto getDpiForSystem = LaterWindows::GetDpiForSystem())
        return static_cast<int>(getDpiForSystem());
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int OfWindow(HWND window)
{
    if (auto getDpiForWindow = LaterWindows::GetDpiForWindow(); getDpiForWindow && window)
        if (const UINT dpi = getDpiForWindow(window))
            return static_cast<int>(dpi);
    return System();
}

int AtPoint(int x, int y)
{
    if (auto getDpiForMonitor = LaterWindows::GetDpiForMonitor()) {
        UINT dpiX = 0, dpiY = 0;
        HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
        if (monitor && SUCCEEDED(getDpiForMonitor(monitor, LaterWindows::MonitorEffectiveDpi, &dpiX, &dpiY)) && dpiY)
            return static_cast<int>(dpiY);
    }
    return System();
}

void AdjustWindowRect(RECT &rect, DWORD style, DWORD exStyle, int dpi)
{
    if (auto adjust = LaterWindows::AdjustWindowRectExForDpi())
        if (adjust(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
            return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace Dpi
