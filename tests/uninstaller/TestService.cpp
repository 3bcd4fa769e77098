// A service program stand-in: appends its parameters to the value Calls of
// HKEY_CURRENT_USER\Software\SetupKit Uninstall Tests\Service, then takes a second, as a real
// service's removal does, so that a caller that does not wait finds its file still in use.

#include <windows.h>

#include <string>

#include "HelperRecord.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR parameters, int)
{
    AppendCall(L"Service", parameters);
    Sleep(1000);
    return 0;
}
