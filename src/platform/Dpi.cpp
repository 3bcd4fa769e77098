#include "platform/Dpi.h"

namespace {

// The functions of later systems, found once per process; null where the system lacks them.
struct TDpiFunctions {
    using TGetDpiForSystem = UINT(WINAPI *)();
    using TGetDpiForWindow = UINT(WINAPI *)(HWND);
    using TAdjustWindowRectExForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
    using TGetDpiForMonitor = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);

    TGetDpiForSystem GetDpiForSystem = nullptr;
    TGetDpiForWindow GetDpiForWindow = nullptr;
    TAdjustWindowRectExForDpi AdjustWindowRectExForDpi = nullptr;
    TGetDpiForMonitor GetDpiForMonitor = nullptr;

    TDpiFunctions()
    {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        GetDpiForSystem = Find<TGetDpiForSystem>(user32, "GetDpiForSystem");
        GetDpiForWindow = Find<TGetDpiForWindow>(user32, "GetDpiForWindow");
        AdjustWindowRectExForDpi = Find<TAdjustWindowRectExForDpi>(user32, "AdjustWindowRectExForDpi");
        // shcore.dll is a system library of Windows 8.1 and later, loaded from the system folder
        // only; it stays loaded for the process.
        wchar_t path[MAX_PATH];
        const UINT length = GetSystemDirectoryW(path, MAX_PATH);
        if (length > 0 && length < MAX_PATH - 12) {
            lstrcatW(path, L"\\shcore.dll");
            if (HMODULE shcore = LoadLibraryW(path))
                GetDpiForMonitor = Find<TGetDpiForMonitor>(shcore, "GetDpiForMonitor");
        }
    }

    template <typename T> static T Find(HMODULE module, const char *name)
    {
        return module ? reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(module, name))) : nullptr;
    }
};

const TDpiFunctions &Functions()
{
    static const TDpiFunctions functions;
    return functions;
}

constexpr int MonitorEffectiveDpi = 0; // MDT_EFFECTIVE_DPI

} // namespace

namespace Dpi {

int System()
{
    if (Functions().GetDpiForSystem)
        return static_cast<int>(Functions().GetDpiForSystem());
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int OfWindow(HWND window)
{
    if (Functions().GetDpiForWindow && window)
        if (const UINT dpi = Functions().GetDpiForWindow(window))
            return static_cast<int>(dpi);
    return System();
}

int AtPoint(int x, int y)
{
    if (Functions().GetDpiForMonitor) {
        UINT dpiX = 0, dpiY = 0;
        HMONITOR monitor = MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONEAREST);
        if (monitor && SUCCEEDED(Functions().GetDpiForMonitor(monitor, MonitorEffectiveDpi, &dpiX, &dpiY)) && dpiY)
            return static_cast<int>(dpiY);
    }
    return System();
}

void AdjustWindowRect(RECT &rect, DWORD style, DWORD exStyle, int dpi)
{
    if (Functions().AdjustWindowRectExForDpi &&
        Functions().AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return;
    AdjustWindowRectEx(&rect, style, FALSE, exStyle);
}

} // namespace Dpi
