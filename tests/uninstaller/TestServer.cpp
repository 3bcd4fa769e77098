// A COM server stand-in for regsvr32: each registration call appends "registered" or
// "unregistered" to the value Calls of HKEY_CURRENT_USER\Software\SetupKit Uninstall Tests\Server.

#include <windows.h>

#include <string>

#include "HelperRecord.h"

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer()
{
    return AppendCall(L"Server", L"registered") ? S_OK : E_FAIL;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer()
{
    return AppendCall(L"Server", L"unregistered") ? S_OK : E_FAIL;
}
