#pragma once
// TfrmSoftDescription: the readme page (section "软件使用说明").

#include "platform/gui/HtmlView.h"
#include "wizard/BasePageForm.h"

class TfrmSoftDescription : public TfrmBasePage {
public:
    TfrmSoftDescription(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    TLabel Label8;  // title
    TLabel Label15; // subtitle
    TLabel Label16; // reading hint
    TLabel Label17; // bottom text
    TPanel Panel9;
    THtmlView WebBrowser1;
};
