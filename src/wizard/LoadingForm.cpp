#include "wizard/LoadingForm.h"

#include "engine/InstallWizard.h"
#include "language/TextKeys.h"
#include "platform/Application.h"

TfrmLoading::TfrmLoading(TInstallWizard &engine)
    : TForm(AnsiString(TextKeys::LoadingCaption.BuiltIn), 382, 122, TBorderStyle::bsDialog, TPosition::poScreenCenter),
      Label1(*this, 24, 32, AnsiString(TextKeys::LoadingText.BuiltIn), 210, 12),
      ProgressBar1(*this, 24, 56, 337, 17),
      Engine(engine)
{
    Label1.Hint = AnsiString(TextKeys::LoadingText.Key);
    ProgressBar1.NameLabel = &Label1;
    Engine.SetLoadingProgressHandler(
        [this](const AnsiString &fileName, std::int64_t total, std::int64_t done) { LoadingProgress(fileName, total, done); });
    SetCaption(Engine.LookupText(TextKeys::LoadingCaption.Key, Caption()));
    Label1.SetCaption(Engine.LookupText(Label1.Hint, Label1.Caption()));
}

TfrmLoading::~TfrmLoading()
{
    // CloseLoading normally did this already; a window that is gone must never be called.
    Engine.SetLoadingProgressHandler(nullptr);
}

void TfrmLoading::LoadingProgress(const AnsiString &, std::int64_t total, std::int64_t done)
{
    ProgressBar1.SetMax(static_cast<int>(static_cast<std::uint32_t>(total)));
    ProgressBar1.SetPosition(static_cast<int>(static_cast<std::uint32_t>(done)));
    Application::ProcessMessages();
}
