#include "platform/Dialogs.h"

#include "platform/Process.h"
#include "platform/Text.h"
#include "platform/Windows.h"

void ShowInfo(const AnsiString &text)
{
    MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                MB_ICONINFORMATION | MB_OK);
}

bool AskYesNo(const AnsiString &text)
{
    return MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(MessageCaption).c_str(),
                       MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void ShowErrorBox(const AnsiString &text)
{
    // The program's name as the caption: the error may come before the product name is known.
    AnsiString caption = ExtractFileName(SetupExePath);
    if (auto dot = caption.rfind('.'); dot != AnsiString::npos)
        caption.erase(dot);
    MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(), MB_ICONERROR | MB_OK);
}
