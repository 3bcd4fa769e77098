// The library search once restricted: a DLL planted beside the program or in the current folder
// is found by name before, and never after. A process of its own, as the change is for good.

#include "ActionTestSupport.h"

#include "platform/DllSearch.h"

#include <gtest/gtest.h>

using namespace ActionTest;

TEST(DllSearch, LibrariesByNameComeOnlyFromTheSystemFolder)
{
    wchar_t self[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring besideProgram = std::wstring(self, n);
    besideProgram = besideProgram.substr(0, besideProgram.rfind(L'\\') + 1) + L"setupkit_planted_beside.dll";
    const AnsiString current = ScratchFolder(L"dll search");
    const std::wstring inCurrent = ToWide(current) + L"\\setupkit_planted_current.dll";
    ASSERT_TRUE(CopyBuilt(SERVER_DLL, ToAnsi(besideProgram)));
    ASSERT_TRUE(CopyBuilt(SERVER_DLL, ToAnsi(inCurrent)));
    SetCurrentDirectoryW(ToWide(current).c_str());

    // Found by name while the search is the system's default: the test can see a planted DLL.
    for (const wchar_t *name : {L"setupkit_planted_beside.dll", L"setupkit_planted_current.dll"}) {
        HMODULE module = LoadLibraryW(name);
        EXPECT_NE(module, nullptr) << name;
        if (module)
            FreeLibrary(module);
    }

    EXPECT_TRUE(RestrictDllSearchToSystemFolder());

    EXPECT_EQ(LoadLibraryW(L"setupkit_planted_beside.dll"), nullptr);
    EXPECT_EQ(LoadLibraryW(L"setupkit_planted_current.dll"), nullptr);
    HMODULE system = LoadLibraryW(L"msi.dll");
    EXPECT_NE(system, nullptr); // system libraries are still found by name
    HMODULE byPath = LoadLibraryW(inCurrent.c_str());
    EXPECT_NE(byPath, nullptr); // and the package's libraries by full path
    if (system)
        FreeLibrary(system);
    if (byPath)
        FreeLibrary(byPath);

    SetCurrentDirectoryW(L"C:\\");
    DeleteFileW(besideProgram.c_str());
    DeleteFileW(inCurrent.c_str());
}
