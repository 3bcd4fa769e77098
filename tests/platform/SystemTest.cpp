#include "platform/Process.h"
#include "platform/System.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

namespace {
bool FolderExists(const AnsiString &path)
{
    DWORD attributes = GetFileAttributesW(ToWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}
} // namespace

TEST(System, OSVersionIsThatOfGetVersion)
{
    TOSVersion version;
    ASSERT_TRUE(GetOSVersion(version));
    DWORD packed = GetVersion();
    EXPECT_EQ(version.MajorVersion, LOBYTE(LOWORD(packed)));
    EXPECT_EQ(version.MinorVersion, HIBYTE(LOWORD(packed)));
    EXPECT_GE(version.MajorVersion, 6u);
}

TEST(System, SpecialFoldersAreExistingFolders)
{
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_DESKTOP, CSIDL_PROGRAMS, CSIDL_APPDATA, CSIDL_COMMON_PROGRAMS}) {
        AnsiString path = GetSpecialFolderPath(csidl);
        EXPECT_TRUE(FolderExists(path)) << csidl << ": " << path;
    }
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROGRAMS), GetSpecialFolderPath(CSIDL_PROGRAMS));
    EXPECT_NE(GetSpecialFolderPath(CSIDL_PROGRAMS).find("Programs"), AnsiString::npos);
    EXPECT_EQ(GetSpecialFolderPath(0x7F), ""); // no such folder
}

TEST(System, SystemErrorTextIsTheSystemsOwnWords)
{
    AnsiString text = SystemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(SystemErrorText(ERROR_ACCESS_DENIED), text);
}

TEST(Process, SetupPathsNameThisExecutable)
{
    InitSetupPaths();
    EXPECT_EQ(SetupDir + ExtractFileName(SetupExePath), SetupExePath);
    EXPECT_EQ(SetupDir.back(), '\\');
    EXPECT_NE(GetFileAttributesW(ToWide(SetupExePath).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Process, DeleteTempFilesRemovesEveryListedFileAndSkipsFailures)
{
    wchar_t dir[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
    AnsiString base = ToAnsi(dir) + "DeleteTempFilesTest";
    TempFileList = {base + "-1", base + "-missing", base + "-2"};
    for (const AnsiString &path : {TempFileList[0], TempFileList[2]}) {
        HANDLE h = CreateFileW(ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    DeleteTempFiles();
    EXPECT_TRUE(TempFileList.empty());
    EXPECT_EQ(GetFileAttributesW(ToWide(base + "-1").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(ToWide(base + "-2").c_str()), INVALID_FILE_ATTRIBUTES);
}
