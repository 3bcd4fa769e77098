#include "wizard/BasePageForm.h"

#include "core/Errors.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "platform/Files.h"
#include "platform/gui/Canvas.h"

TfrmBasePage::TfrmBasePage(TWinControl &pageArea, TInstallWizard &engine, std::string_view section, int designHeight)
    : TForm(pageArea, DesignWidth, designHeight), PaintBox(*this, 0, 0, DesignWidth, designHeight), Engine(engine),
      PageSection(section)
{
    PaintBox.SetAnchors(akAll);
    PaintBox.OnPaint = [this](TCanvas &canvas) { PaintBackground(canvas); };
}

TfrmBasePage::~TfrmBasePage() = default;

void TfrmBasePage::InitPage() { LocaliseLabels(); }

void TfrmBasePage::ActivatePage() { BringToFront(); }

void TfrmBasePage::SetBgFile(const AnsiString &path)
{
    BackgroundFile = path;
    if (path.empty() || !FileExists(path))
        return;
    try {
        BackgroundPicture.LoadFromFile(path);
    } catch (const EError &) {
        // Deliberately not reported: the page works the same without its picture.
    }
    PaintBox.Invalidate();
}

void TfrmBasePage::PaintBackground(TCanvas &canvas)
{
    if (BackgroundPicture.Empty())
        return;
    canvas.Draw(0, 0, BackgroundPicture);
    if (OnPaint)
        OnPaint(BackgroundPicture);
}

void TfrmBasePage::LocaliseLabels()
{
    const std::vector<TControl *> controls = Components();
    for (TControl *control : controls) {
        auto *label = dynamic_cast<TLabel *>(control);
        if (!label)
            continue;
        label->SetCaption(Engine.LookupText(label->Hint, label->Caption()));
        if (label->Caption().empty())
            label->Hide();
    }
}

AnsiString TfrmBasePage::ReadPageSetting(std::string_view key) const
{
    return Engine.CompileInfo.ReadSetting(PageSection, key);
}

void TfrmBasePage::SetKey(TLabel &label, const TTextKey &key)
{
    label.Hint = AnsiString(key.Key);
    label.SetCaption(AnsiString(key.BuiltIn));
}

void TfrmBasePage::MakeBold(TLabel &label, int height)
{
    TFont font = label.Font();
    font.Bold = true;
    font.Height = height;
    label.SetFont(font);
}
