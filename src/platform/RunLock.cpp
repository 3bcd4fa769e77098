#include "platform/RunLock.h"

#include "platform/Text.h"
#include "platform/Windows.h"

TProductRunLock::TProductRunLock(const AnsiString &productCode)
{
    // A backslash would name a namespace of its own.
    std::wstring name = L"Global\\SetupKit.Setup." + ToWide(productCode);
    for (std::size_t i = 7; i < name.size(); ++i)
        if (name[i] == L'\\')
            name[i] = L'_';
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        mutex = nullptr;
    }
    Handle = mutex;
}

TProductRunLock::~TProductRunLock()
{
    if (Handle)
        CloseHandle(Handle);
}
