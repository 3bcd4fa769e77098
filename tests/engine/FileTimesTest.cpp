// Stamping an installed file with the description's time.
#include "InstallTestSupport.h"

#include "engine/DosTime.h"
#include "platform/FileTimes.h"

using namespace install_test;

namespace {

// The last-write time as a local DOS date-time, the way the file system reports it back.
TDosDateTime LastWrite(const AnsiString &path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(ToWide(path).c_str(), GetFileExInfoStandard, &data);
    FILETIME local;
    FileTimeToLocalFileTime(&data.ftLastWriteTime, &local);
    TDosDateTime dos;
    FileTimeToDosDateTime(&local, &dos.Date, &dos.Time);
    return dos;
}

TEST(FileTimes, LastWriteTimeFromTheDescriptionsLocalTime)
{
    const AnsiString path = ToAnsi(MakeScratchFolder(L"times")) + "\\f.txt";
    WriteFile(path, "x");
    const std::optional<TDosDateTime> dos = OleDateToDosDateTime(45366 + (13 * 3600 + 45 * 60 + 31) / 86400.0);
    ASSERT_TRUE(dos);
    ASSERT_TRUE(SetLastWriteTimeFromDos(path, dos->Date, dos->Time));
    EXPECT_EQ(LastWrite(path).Date, dos->Date);
    EXPECT_EQ(LastWrite(path).Time, dos->Time); // 13:45:30 local
}

} // namespace
