#include "platform/gui/ExceptionGuard.h"

#include <exception>
#include <string>

#include "core/Errors.h"
#include "core/RunLog.h"
#include "platform/Text.h"
#include "platform/Windows.h"

namespace {

// The program's file name without extension, as the top-level error box names it.
std::wstring ProgramName()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    name.erase(0, name.find_last_of(L"\\/") + 1);
    if (auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return name;
}

void ShowEventError(const char *message)
{
    ReportToLog(TLogEvent::leError, message);
    // Owned by the active window, so the wizard waits for the box instead of carrying on.
    MessageBoxW(GetActiveWindow(), ToWide(message).c_str(), ProgramName().c_str(), MB_ICONERROR | MB_OK);
}

} // namespace

void HandleEventException() noexcept
{
    try {
        try {
            throw;
        } catch (const EAbort &) {
            // the silent abort: the user already said no
        } catch (const std::exception &e) {
            ShowEventError(e.what());
        } catch (...) {
            ShowEventError("Unexpected error");
        }
    } catch (...) {
        // Reporting failed (no memory for the text): nothing more can be done here.
    }
}
