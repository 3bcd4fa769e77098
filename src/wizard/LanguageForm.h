#pragma once
// TfrmLanguage: the language selection dialog, shown modally while the package loads when the
// description offers several languages. Each selection is applied at once, the dialog's own
// texts included; closing it other than with OK brings back the language it started with.

#include "platform/gui/Form.h"
#include "platform/gui/Widgets.h"

class TInstallWizard;

class TfrmLanguage : public TForm {
public:
    explicit TfrmLanguage(TInstallWizard &engine);

    TLabel Label1;
    TComboBox cb_Language;
    TButton BitBtn1; // OK
    TButton BitBtn2; // Cancel

private:
    void ApplySelection();

    TInstallWizard &Engine;
    AnsiString StartLanguage;
};
