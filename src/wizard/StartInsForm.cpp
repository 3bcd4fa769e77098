#include "wizard/StartInsForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "platform/Application.h"

TfrmStartIns::TfrmStartIns(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageProgress, PageAreaHeight),
      Label28(*this, 16, 8, {}),
      Label29(*this, 16, 28, {}),
      Label30(*this, 16, 74, {}, 459, 14),
      Label31(*this, 480, 75, "0%"),
      ProgressBar1(*this, 16, 103, 481, 19),
      mInstall(*this, 16, 133, 480, 140)
{
    MakeBold(Label28);
    SetKey(Label28, TextKeys::ProgressTitle);
    SetKey(Label29, TextKeys::ProgressSubtitle);
    Label30.SetAutoSize(false); // a long path is cut at the label's width, not let run on
    Label30.SetBounds(16, 74, 459, 14); // its empty design caption sized it to nothing
    Label30.SetAnchors(akLeft | akTop | akRight);
    Label31.SetAnchors(akTop | akRight);
    Label31.SetTransparent(false); // the percentage is read on the page's colour, as designed
    ProgressBar1.SetAnchors(akLeft | akTop | akRight);
    mInstall.SetAnchors(akAll);
    mInstall.Hide();
    ProgressBar1.NameLabel = &Label28;
    mInstall.NameLabel = &Label28;
}

void TfrmStartIns::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    mInstall.SetVisible(Engine.CompileInfo.IsSettingOn(Catalogue::ShowInstallDetails));
    LocaliseLabels();
}

void TfrmStartIns::ActivatePage()
{
    TfrmBasePage::ActivatePage();
    Application::ProcessMessages(); // the page is painted before the installation starts
    Engine.SetInstallProgressHandler(
        [this](const AnsiString &file, std::int64_t total, std::int64_t done) { InstallProgress(file, total, done); });
    try {
        Engine.RunInstallation();
    } catch (...) {
        Engine.SetInstallProgressHandler(nullptr);
        // Nothing was finished: no application to start, readme, home page, closing message,
        // web link or restart. The wizard reports the error and lets the user leave.
        TINSTALL_PROCESS_PARMS &parms = Engine.ProcessParms;
        parms.DoRunApplication = parms.DoOpenReadme = parms.DoSetHomePage = false;
        parms.RebootWhenDone = false;
        parms.MessageWhenDone.clear();
        parms.WebLinkWhenDone.clear();
        throw;
    }
    Engine.SetInstallProgressHandler(nullptr);
}

std::int64_t TfrmStartIns::Percent(std::int64_t bytesTotal, std::int64_t bytesDone)
{
    if (bytesTotal <= 0)
        return 100;
    const double percent = std::nearbyint(static_cast<double>(bytesDone) / static_cast<double>(bytesTotal) * 100.0);
    return static_cast<std::int64_t>(std::clamp(percent, -1e15, 1e15));
}

void TfrmStartIns::InstallProgress(const AnsiString &currentFileName, std::int64_t bytesTotal, std::int64_t bytesDone)
{
    const std::int64_t percent = Percent(bytesTotal, bytesDone);
    ProgressBar1.SetMax(100);
    ProgressBar1.SetPosition(static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100)));
    Label30.Show();
    Label30.SetCaption(currentFileName);
    Label31.SetCaption(std::to_string(percent) + "%");
    Application::ProcessMessages();
    if (mInstall.Visible())
        mInstall.AddLine(currentFileName);
}
