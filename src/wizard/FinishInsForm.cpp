#include "wizard/FinishInsForm.h"

#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"

namespace {
constexpr int OptionLeft = 168, OptionLabelLeft = 188, OptionSpacing = 24;
} // namespace

TfrmFinishIns::TfrmFinishIns(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageFinish, PageAreaHeight),
      Label3(*this, 168, 16, {}, 313, 57, true),
      Label1(*this, 168, 82, {}, 321, 46, true),
      Label2(*this, 168, 131, {})
{
    MakeBold(Label3, 16);
    SetKey(Label3, TextKeys::FinishTitle);
    SetKey(Label1, TextKeys::FinishText);
    SetKey(Label2, TextKeys::FinishInstruction);
    Label1.SetAnchors(akLeft | akTop | akRight);
}

TfrmFinishIns::~TfrmFinishIns()
{
    OptionList.clear(); // the option controls go while the page that holds them is whole
}

void TfrmFinishIns::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    const TINSTALL_PROCESS_PARMS &parms = Engine.ProcessParms;
    if (parms.DoRunApplication)
        AddFinishOption(parms.RunApplicationValue, foRunApplication);
    if (parms.DoSetHomePage)
        AddFinishOption(parms.HomePageValue, foSetHomePage);
    if (parms.DoOpenReadme)
        AddFinishOption(parms.ReadmeValue, foOpenReadme);
    LocaliseLabels();
}

void TfrmFinishIns::AddFinishOption(const AnsiString &value, int number)
{
    const TStringList items = SplitDelimited(value, ',');
    auto option = std::make_unique<TFINISHED_INS_OPTION>();
    option->CheckBox = std::make_unique<TCheckBox>(*this, OptionLeft, NextOptionTop, 14);
    TCheckBox &box = *option->CheckBox;
    box.OnClick = [this, &box, number] { OptionClicked(box, number); };
    option->Label = std::make_unique<TLabel>(*this, OptionLabelLeft, NextOptionTop, items.empty() ? AnsiString() : items[0]);
    TLabel &label = *option->Label;
    box.NameLabel = &label;
    label.OnClick = [this, &label, number] { OptionClicked(label, number); };
    option->Target = items.size() > 1 ? items[1] : AnsiString();
    NextOptionTop += OptionSpacing;
    OptionList.push_back(std::move(option));
    box.SetChecked(true);
}

void TfrmFinishIns::OptionClicked(TControl &sender, int number)
{
    for (const auto &option : OptionList)
        if (option->Label.get() == &sender) {
            option->CheckBox->Toggle();
            return;
        }
    auto *box = dynamic_cast<TCheckBox *>(&sender);
    if (!box)
        return;
    TINSTALL_PROCESS_PARMS &parms = Engine.ProcessParms;
    switch (number) {
    case foRunApplication:
        parms.DoRunApplication = box->Checked();
        break;
    case foSetHomePage:
        parms.DoSetHomePage = box->Checked();
        break;
    case foOpenReadme:
        parms.DoOpenReadme = box->Checked();
        break;
    }
}
