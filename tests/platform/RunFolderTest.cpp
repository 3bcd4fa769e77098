// The run's private folder: the descriptor it is made with, where it lies, that it never takes
// over a folder made in advance, and that it goes with everything in it.
#include "core/Errors.h"
#include "platform/Files.h"
#include "platform/FileStream.h"
#include "platform/PrivateFolder.h"
#include "platform/RunFolder.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <string>

namespace {

bool Exists(const AnsiString &path) { return GetFileAttributesW(ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

AnsiString WindowsTemp()
{
    wchar_t folder[MAX_PATH];
    const UINT n = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return ToAnsi(std::wstring(folder, n)) + "\\Temp\\";
}

AnsiString UserTemp()
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    return ToAnsi(std::wstring(folder, n));
}

bool IsGuidName(const AnsiString &name)
{
    if (name.size() != 36)
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (name[i] == '-') || (!dash && !std::isxdigit(static_cast<unsigned char>(name[i]))))
            return false;
    }
    return true;
}

TProcessRights Rights(bool elevated, bool administrators, bool system, const std::wstring &user)
{
    TProcessRights rights;
    rights.Elevated = elevated;
    rights.Administrators = administrators;
    rights.LocalSystem = system;
    rights.UserSid = user;
    return rights;
}

} // namespace

// The user's entry would let every unelevated program of that user in: only a process that
// reaches the folder through neither SYSTEM nor Administrators gets it.
TEST(PrivateFolder, TheDescriptorGrantsSystemAdministratorsAndOnlyAnUnprivilegedUser)
{
    const std::wstring user = L"S-1-5-21-1004336348-1177238915-682003330-1001";
    const std::wstring base = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
    struct TCase {
        const char *Name;
        TProcessRights Rights;
        std::wstring Sddl;
    } cases[] = {
        {"elevated administrator", Rights(true, true, false, user), base},
        {"SYSTEM", Rights(true, true, true, L"S-1-5-18"), base},
        {"XP administrator", Rights(false, true, false, user), base},
        {"standard user", Rights(false, false, false, user), base + L"(A;OICI;FA;;;" + user + L")"},
        {"elevated without Administrators", Rights(true, false, false, user),
         base + L"(A;OICI;FA;;;" + user + L")"},
    };
    for (const TCase &c : cases) {
        EXPECT_EQ(PrivateDescriptorSddl(c.Rights), c.Sddl) << c.Name;
        // The object the folder is made with, as the system reads it back.
        EXPECT_EQ(TPrivateDescriptor(c.Rights).Sddl(), c.Sddl) << c.Name;
    }
    EXPECT_TRUE(Rights(false, false, true, L"S-1-5-18").Privileged());
    EXPECT_TRUE(Rights(true, false, false, user).Privileged());
    EXPECT_FALSE(Rights(false, false, false, user).Privileged());
}

TEST(PrivateFolder, ThisProcessIsReadFromItsToken)
{
    const TProcessRights rights = CurrentProcessRights();
    EXPECT_EQ(rights.UserSid.rfind(L"S-1-5-", 0), 0u) << ToAnsi(rights.UserSid);
    EXPECT_TRUE(rights.Privileged()) << "Wine runs every program as an elevated administrator";
}

TEST(RunFolder, PrivilegedRunsKeepTheirFilesInTheWindowsTempAndOthersInTheUsers)
{
    const std::wstring user = L"S-1-5-21-1-2-3-1001";
    EXPECT_EQ(RunFolderParent(Rights(true, true, false, user)), WindowsTemp());
    EXPECT_EQ(RunFolderParent(Rights(false, false, true, L"S-1-5-18")), WindowsTemp());
    EXPECT_EQ(RunFolderParent(Rights(false, false, false, user)), UserTemp());
}

TEST(RunFolder, IsMadeFreshOnFirstUseAndGoesWithAllItHolds)
{
    ASSERT_TRUE(RemoveRunFolder());
    const AnsiString folder = RunFolderPath();
    EXPECT_EQ(ExtractFilePath(folder.substr(0, folder.size() - 1)), WindowsTemp());
    EXPECT_TRUE(IsGuidName(ExtractFileName(folder.substr(0, folder.size() - 1)))) << folder;
    EXPECT_EQ(RunFolderPath(), folder) << "one folder for the whole run";

    const AnsiString library = NewRunFolderItem(".dll");
    EXPECT_EQ(ExtractFilePath(library), folder);
    EXPECT_NE(NewRunFolderItem(".dll"), library);
    TFileStream(library, TFileStream::fmCreateNew).Write("MZ", 2);
    EXPECT_THROW(TFileStream(library, TFileStream::fmCreateNew), EFileError) << "files in it are made new";
    const AnsiString support = NewRunFolderItem("");
    CreateNewFolder(support);
    TFileStream(support + "\\picture.jpg", TFileStream::fmCreate);
    SetFileAttributesW(ToWide(support + "\\picture.jpg").c_str(), FILE_ATTRIBUTE_READONLY);

    EXPECT_TRUE(RemoveRunFolder());
    EXPECT_FALSE(Exists(folder));
    const AnsiString next = RunFolderPath();
    EXPECT_NE(next, folder) << "a later use makes a new folder";
    EXPECT_TRUE(RemoveRunFolder());
    EXPECT_FALSE(Exists(next));
}

// Whoever guessed or saw the name first gets nothing: the folder is not used, nor what it holds.
TEST(RunFolder, AFolderMadeInAdvanceIsNeverTakenOver)
{
    const AnsiString planted = WindowsTemp() + NewGuidName();
    ForceDirectories(planted);
    TFileStream(planted + "\\quzip.dll", TFileStream::fmCreate).Write("planted", 7);
    const TPrivateDescriptor descriptor;
    EXPECT_THROW(CreateNewFolder(planted, &descriptor), EFileError);
    EXPECT_THROW(CreateNewFolder(planted + "\\quzip.dll", &descriptor), EFileError) << "nor a file";
    EXPECT_EQ(TFileStream(planted + "\\quzip.dll", TFileStream::fmOpenRead).Size(), 7u);
    DeleteFileW(ToWide(planted + "\\quzip.dll").c_str());
    RemoveDirectoryW(ToWide(planted).c_str());
}
