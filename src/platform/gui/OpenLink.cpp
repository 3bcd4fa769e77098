#include "platform/gui/OpenLink.h"

#include "platform/Text.h"
#include "platform/Windows.h"

#include <shellapi.h>

void OpenLink(const AnsiString &address)
{
    // Whether a browser opened is not our concern: the result is ignored on purpose.
    ShellExecuteW(nullptr, L"open", ToWide(address).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED);
}
