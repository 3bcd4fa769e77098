#pragma once
// TfrmFirst: the welcome page (section "欢迎页面"): title, introduction, advice, and the
// company's name and web link from the description.

#include "wizard/BasePageForm.h"

class TfrmFirst : public TfrmBasePage {
public:
    TfrmFirst(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;

    TLabel Label6; // title
    TLabel Label2; // introduction
    TLabel Label3; // advice to close other programs
    TLabel Label4; // company name
    TLabel Label5; // web link
};
