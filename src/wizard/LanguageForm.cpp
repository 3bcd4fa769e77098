#include "wizard/LanguageForm.h"

#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "language/TextKeys.h"

TfrmLanguage::TfrmLanguage(TInstallWizard &engine)
    : TForm(AnsiString(TextKeys::LanguageCaption.BuiltIn), 396, 141, TBorderStyle::bsDialog, TPosition::poScreenCenter),
      Label1(*this, 64, 17, AnsiString(TextKeys::LanguageText.BuiltIn), 320, 0, true),
      cb_Language(*this, 73, 69, 289),
      BitBtn1(*this, 192, 104, 75, 25, AnsiString(TextKeys::OkButton.BuiltIn)),
      BitBtn2(*this, 280, 104, 75, 25, AnsiString(TextKeys::DialogCancelButton.BuiltIn)),
      Engine(engine),
      StartLanguage(engine.CurrentLanguage)
{
    Hint = AnsiString(TextKeys::LanguageCaption.Key);
    Label1.Hint = AnsiString(TextKeys::LanguageText.Key);
    BitBtn1.Hint = AnsiString(TextKeys::OkButton.Key);
    BitBtn2.Hint = AnsiString(TextKeys::DialogCancelButton.Key);
    BitBtn1.ModalResult = mrOk;
    BitBtn2.ModalResult = mrCancel;
    SetDefaultButton(&BitBtn1);
    CancelButton = &BitBtn2;
    cb_Language.NameLabel = &Label1;
    cb_Language.OnChange = [this] { ApplySelection(); };
    OnClose = [this](TModalResult result) {
        if (result != mrOk)
            Engine.LoadLanguage(StartLanguage);
    };

    const AnsiString languages = Engine.CompileInfo.ReadSetting(SettingNames::SectionCompile, SettingNames::KeyLanguages);
    if (languages.empty())
        return;
    for (const AnsiString &name : SplitDelimited(languages))
        if (!name.empty()) // "A,,B" or a trailing comma would offer a nameless choice
            cb_Language.AddItem(name);
    if (cb_Language.Count() > 0) {
        cb_Language.SetItemIndex(0);
        ApplySelection();
    }
}

void TfrmLanguage::ApplySelection()
{
    Engine.LoadLanguage(cb_Language.Text());
    // The default is what is shown now: a key the new language lacks keeps the earlier text.
    SetCaption(Engine.LookupText(Hint, Caption()));
    Label1.SetCaption(Engine.LookupText(Label1.Hint, Label1.Caption()));
    BitBtn1.SetCaption(Engine.LookupText(BitBtn1.Hint, BitBtn1.Caption()));
    BitBtn2.SetCaption(Engine.LookupText(BitBtn2.Hint, BitBtn2.Caption()));
}
