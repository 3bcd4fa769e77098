#include "wizard/ComponentForm.h"

#include <cstdlib>
#include <string>

#include "core/TextUtils.h"
#include "description/SettingNames.h"
#include "engine/InstallWizard.h"
#include "platform/Locale.h"
#include "wizard/WizardTexts.h"

TfrmComponent::TfrmComponent(TWinControl &pageArea, TInstallWizard &engine)
    : TfrmBasePage(pageArea, engine, SettingNames::PageComponents, PageAreaHeight),
      Label18(*this, 20, 8, {}),
      Label19(*this, 20, 29, {}),
      Label4(*this, 20, 73, {}, 257, 12, true),
      Panel12(*this, 20, 94, 466, 157, TBevelKind::bvLowered),
      lv_Component(Panel12, 0, 0, 466, 157),
      Label9(*this, 20, 263, {}),
      lbSize(*this, 159, 263, {})
{
    MakeBold(Label18);
    SetKey(Label18, TextKeys::ComponentsTitle);
    SetKey(Label19, TextKeys::ComponentsSubtitle);
    SetKey(Label4, TextKeys::ComponentsInstruction);
    SetKey(Label9, TextKeys::ComponentsSizeLabel);
    Panel12.SetAnchors(akAll);
    lv_Component.SetAlign(TAlign::alClient);
    lv_Component.AddColumn(AnsiString(WizardTexts::ComponentColumn), 400);
    Label9.SetAnchors(akLeft | akBottom);
    lbSize.SetAnchors(akLeft | akBottom);
    // As designed, only the title and the subtitle lie over the page picture; the rest is read
    // on the page's colour.
    for (TLabel *label : {&Label4, &Label9, &lbSize})
        label->SetTransparent(false);
    lv_Component.OnChange = [this](int row, TItemChange change) { ListChanged(row, change); };
    lv_Component.NameLabel = &Label4;
}

void TfrmComponent::InitPage()
{
    SetBgFile(ReadPageSetting(SettingNames::KeyPicture));
    LocaliseLabels();
    FillList();
    UpdateComponentSelection();
}

void TfrmComponent::FillList()
{
    lv_Component.BeginUpdate();
    struct TResume { // also when a row cannot be added
        TListView &List;
        ~TResume() { List.EndUpdate(); }
    } resume{lv_Component};
    lv_Component.Clear();
    const int main = lv_Component.AddItem(AnsiString(WizardTexts::MainProgram),
                                          std::to_string(Engine.CompileInfo.GetMainFilesSize()));
    lv_Component.SetChecked(main, true);
    for (const TCOMPILE_COMPONENT_DATA &component : Engine.CompileInfo.Components) {
        const int row = lv_Component.AddItem(component.Name, std::to_string(component.Size));
        lv_Component.SetChecked(row, true);
    }
}

void TfrmComponent::UpdateComponentSelection()
{
    TStringList names;
    std::uint64_t total = 0;
    for (int row = 1; row < lv_Component.Count(); ++row) {
        if (!lv_Component.Checked(row))
            continue;
        names.push_back(lv_Component.ItemCaption(row));
        total += std::strtoull(lv_Component.SubItem(row).c_str(), nullptr, 10);
    }
    lbSize.SetCaption(FormatSize(static_cast<std::int64_t>(total), UserDecimalSeparator()));
    lbSize.Show();
    Engine.ProcessParms.SelectedComponents = JoinDelimited(names, ',');
}

void TfrmComponent::ListChanged(int row, TItemChange change)
{
    if (row == 0) {
        // The main program is always installed: its box cannot be cleared.
        if (change == TItemChange::ctState && lv_Component.Count() > 0 && !lv_Component.Checked(0))
            lv_Component.SetChecked(0, true);
        return;
    }
    UpdateComponentSelection();
}
