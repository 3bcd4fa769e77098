#include "platform/Dialogs.h"

#include <string>

#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Windows.h"

void ShowInfo(const AnsiString &text)
{
    MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                MB_ICONINFORMATION | MB_OK);
}

bool AskYesNo(const AnsiString &text, TDefaultAnswer defaultAnswer)
{
    const UINT defaultButton = defaultAnswer == TDefaultAnswer::daNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1;
    return MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                       MB_ICONQUESTION | MB_YESNO | defaultButton) == IDYES;
}

bool AskRetry(const AnsiString &text)
{
    return MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                       MB_ICONWARNING | MB_RETRYCANCEL) == IDRETRY;
}

TRetryAnswer AskRetryIgnore(const AnsiString &text)
{
    switch (MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                        MB_ICONWARNING | MB_ABORTRETRYIGNORE)) {
    case IDRETRY: return TRetryAnswer::raRetry;
    case IDIGNORE: return TRetryAnswer::raIgnore;
    default: return TRetryAnswer::raCancel; // Abort, or the box closed
    }
}

namespace {
// The program's file name without its extension: the error may come before the product name is
// known, or before the program's path has a form the rest of it can use.
std::wstring ProgramCaption()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name(path, n < MAX_PATH ? n : 0);
    name.erase(0, name.rfind(L'\\') + 1);
    if (const auto dot = name.rfind(L'.'); dot != std::wstring::npos)
        name.erase(dot);
    return name;
}
} // namespace

void ShowErrorBox(const AnsiString &text) { ShowErrorBox(ToWide(text)); }

namespace {
bool Unattended = false;
}

void SetUnattended(bool unattended) { Unattended = unattended; }

void ShowErrorBox(std::wstring_view text)
{
    if (Unattended)
        return;
    MessageBoxW(nullptr, std::wstring(text).c_str(), ProgramCaption().c_str(), MB_ICONERROR | MB_OK);
}
