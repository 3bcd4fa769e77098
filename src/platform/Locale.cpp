#include "platform/Locale.h"

#include "platform/Windows.h"

char UserDecimalSeparator()
{
    wchar_t separator[8] = L"";
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8);
    // A separator that is not one plain character cannot sit in a code-page-936 byte.
    if (length != 2 || separator[0] < 0x20 || separator[0] > 0x7E)
        return '.';
    return static_cast<char>(separator[0]);
}
