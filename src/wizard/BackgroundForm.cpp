#include "wizard/BackgroundForm.h"

#include "engine/InstallWizard.h"
#include "platform/Files.h"
#include "platform/gui/Canvas.h"
#include "wizard/WizardTexts.h"

TfrmBackground::TfrmBackground(TInstallWizard &engine)
    : TForm(AnsiString(WizardTexts::BackgroundCaption), 0, 0, TBorderStyle::bsSizeable, TPosition::poDesigned)
{
    const TRect workArea = DesktopWorkArea();
    SetBounds(workArea.Left, workArea.Top, workArea.Width, workArea.Height);
    const AnsiString picture = engine.CompileInfo.GetBackgroundPicture();
    if (!picture.empty() && FileExists(picture))
        BackgroundPicture.LoadFromFile(picture);
    // Shown, it takes its place again on top of the window order.
    OnShow = [this] {
        SetBounds(Left(), Top(), Width(), Height());
        BringToFront();
    };
}

void TfrmBackground::PaintWindow(TCanvas &canvas)
{
    TForm::PaintWindow(canvas);
    if (!BackgroundPicture.Empty())
        canvas.DrawUnscaled(0, 0, BackgroundPicture); // a backdrop in screen pixels, at any DPI
}
