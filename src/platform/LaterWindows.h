#pragma once
// Functions that came with Windows versions after XP SP3. The shipped build must load on XP SP3,
// so the program never imports one of them: it asks here, at run time, and each getter returns
// null where the running Windows lacks the function. The caller then keeps the older behaviour.
//
// Adding one: declare its pointer type and getter below (types that only later SDK headers
// declare are spelt out here, as the shipped build compiles for XP), and define the getter in
// LaterWindows.cpp with one line of LATER_FUNCTION.

#include "platform/Windows.h"

// The export `name` of the system library `library` (a bare file name such as L"shcore.dll"),
// or null. A library the process has not loaded yet is loaded from the system folder, never
// from the search path, and stays loaded.
void *FindSystemFunction(const wchar_t *library, const char *name);

namespace LaterWindows {

// Vista: attributes and times set through the handle that wrote the file, given as
// FileBasicInformation and a FILE_BASIC_INFO.
constexpr int FileBasicInformation = 0;
struct TFileBasicInfo {
    LARGE_INTEGER CreationTime, LastAccessTime, LastWriteTime, ChangeTime; // 0: left as it is
    DWORD FileAttributes;
};
using TSetFileInformationByHandle = BOOL(WINAPI *)(HANDLE, int, void *, DWORD);
TSetFileInformationByHandle SetFileInformationByHandle();

// Windows 8, and Vista/7 with KB2533623: the library search restricted to chosen folders.
using TSetDefaultDllDirectories = BOOL(WINAPI *)(DWORD);
TSetDefaultDllDirectories SetDefaultDllDirectories();

// 64-bit XP and Vista: a key deleted in a named registry view (32-bit XP has one view only).
using TRegDeleteKeyExW = LONG(WINAPI *)(HKEY, LPCWSTR, REGSAM, DWORD);
TRegDeleteKeyExW RegDeleteKeyExW();

// Windows 10 (1607): the system's DPI, a window's DPI, and a window frame as drawn at a DPI.
using TGetDpiForSystem = UINT(WINAPI *)();
TGetDpiForSystem GetDpiForSystem();
using TGetDpiForWindow = UINT(WINAPI *)(HWND);
TGetDpiForWindow GetDpiForWindow();
using TAdjustWindowRectExForDpi = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);
TAdjustWindowRectExForDpi AdjustWindowRectExForDpi();

// Windows 8.1 (shcore.dll): a monitor's DPI, of the kind MonitorEffectiveDpi (MDT_EFFECTIVE_DPI).
constexpr int MonitorEffectiveDpi = 0;
using TGetDpiForMonitor = HRESULT(WINAPI *)(HMONITOR, int, UINT *, UINT *);
TGetDpiForMonitor GetDpiForMonitor();

// Vista (rstrtmgr.dll): the Restart Manager, asked which programs hold files open.
constexpr UINT RmMaxAppName = 255, RmMaxServiceName = 63, RmSessionKeyLength = 32;
struct TRmUniqueProcess {
    DWORD ProcessId;
    FILETIME ProcessStartTime;
};
struct TRmProcessInfo {
    TRmUniqueProcess Process;
    WCHAR AppName[RmMaxAppName + 1];
    WCHAR ServiceShortName[RmMaxServiceName + 1];
    int ApplicationType;
    ULONG AppStatus;
    DWORD TSSessionId;
    BOOL Restartable;
};
using TRmStartSession = DWORD(WINAPI *)(DWORD *, DWORD, WCHAR *);
TRmStartSession RmStartSession();
using TRmRegisterResources = DWORD(WINAPI *)(DWORD, UINT, LPCWSTR *, UINT, TRmUniqueProcess *, UINT, LPCWSTR *);
TRmRegisterResources RmRegisterResources();
using TRmGetList = DWORD(WINAPI *)(DWORD, UINT *, UINT *, TRmProcessInfo *, DWORD *);
TRmGetList RmGetList();
using TRmEndSession = DWORD(WINAPI *)(DWORD);
TRmEndSession RmEndSession();

} // namespace LaterWindows
