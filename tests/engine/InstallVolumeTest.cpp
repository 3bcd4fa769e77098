// Installing from a package split into volume files beside its side file (QuZip chunks): a file
// that spans three volumes, the prompt for a missing volume and what happens after it.
#include "InstallTestSupport.h"

#include "core/Errors.h"
#include "platform/Application.h"

using namespace install_test;

namespace {

const char *const AfterFolder = "\\\xBA\xF3"; // \后

class InstallVolumes : public TInstallTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoadPackage("volumes"));
        MessageCaption = "\xB7\xD6\xBE\xED\xB2\xE2\xCA\xD4"; // 分卷测试
    }
    AnsiString Volume(int n) const { return SetupDir + "Data\\_000" + std::to_string(n) + ".dat"; }
    std::wstring Prompt(int n) const
    {
        return L"请确认“" + ToWide(Volume(n)) + L"”存放在您磁盘或者光盘里后，\r\n点击“重试”按钮继续后面操作。";
    }
};

TEST_F(InstallVolumes, FileSpanningThreeVolumes)
{
    Engine->RunInstallation();
    EXPECT_EQ(ReadFile(InstallDir + "\\big.bin"), Payload("volumes/payload/big.bin"));
    EXPECT_EQ(ReadFile(InstallDir + AfterFolder + "\\after.txt"), Payload("volumes/payload/after.txt"));
    EXPECT_EQ(Engine->ZipDLL.GetQuZipLibraryPath(), Engine->QuZipLibraryPath) << "loaded once for the run";
}

TEST_F(InstallVolumes, MissingFirstVolumeStopsBeforeAnyFile)
{
    ASSERT_TRUE(DeleteFileW(ToWide(Volume(1)).c_str()));
    try {
        Engine->RunInstallation();
        ADD_FAILURE() << "the run did not stop";
    } catch (const EInstallUndone &e) {
        EXPECT_NE(std::string(e.what()).find(Volume(1)), std::string::npos) << e.what();
    }
    EXPECT_FALSE(FolderExists(InstallDir));
}

TEST_F(InstallVolumes, VolumeProvidedWhileAskedForIsUsed)
{
    const std::wstring aside = ToWide(Volume(2)) + L".aside";
    ASSERT_TRUE(MoveFileW(ToWide(Volume(2)).c_str(), aside.c_str()));
    // The user puts the volume in place while the second box is open.
    TBoxWatcher watcher(
        [&](int box) {
            if (box == 1)
                MoveFileW(aside.c_str(), ToWide(Volume(2)).c_str());
        },
        [](int) { return IDRETRY; });
    Engine->RunInstallation();
    const std::vector<TMessageBoxSeen> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const TMessageBoxSeen &box : boxes) {
        EXPECT_EQ(box.Text, Prompt(2));
        EXPECT_EQ(box.Caption, ToWide(MessageCaption));
    }
    EXPECT_EQ(ReadFile(InstallDir + "\\big.bin"), Payload("volumes/payload/big.bin"));
    EXPECT_FALSE(Application::Terminated());
}

// Leaves the application's end requested: the last test of this process.
TEST_F(InstallVolumes, CancelAtThePromptEndsTheProgramAndUndoesTheRun)
{
    const std::wstring aside = ToWide(Volume(2)) + L".aside";
    ASSERT_TRUE(MoveFileW(ToWide(Volume(2)).c_str(), aside.c_str()));
    TBoxWatcher watcher({}, [](int box) { return box == 0 ? IDRETRY : IDCANCEL; });
    EXPECT_THROW(Engine->RunInstallation(), EAbort);
    const std::vector<TMessageBoxSeen> boxes = watcher.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << "asked again after Retry, not after Cancel";
    EXPECT_EQ(boxes[1].Text, Prompt(2));
    EXPECT_TRUE(Application::Terminated());
    EXPECT_EQ(Engine->Outcome, TInstallOutcome::ioFailed);
    EXPECT_FALSE(FolderExists(InstallDir)) << "the half-written file and its folder are taken back";
}

} // namespace
