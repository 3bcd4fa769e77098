#pragma once
// TfrmProtect: the licence agreement page (section "安装协议"). It has no accept choice of its
// own: the frame labels its Next button "我同意(&T)".

#include "platform/gui/HtmlView.h"
#include "wizard/BasePageForm.h"

class TfrmProtect : public TfrmBasePage {
public:
    TfrmProtect(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    TLabel Label7;      // title
    TLabel Lb_Pro_Head; // subtitle
    TLabel Label6;      // reading hint
    TLabel Label5;      // bottom text
    TPanel Panel10;
    THtmlView WebBrowser1;
};
