#pragma once
// TfrmSelectInsFolder: the install-folder page (section "安装文件夹"): the folder the
// installation goes to, the space it needs and the space the folder's drive has left, and the
// automatic search for an earlier installation's folder, run shortly after every showing when
// the description asks for it.

#include <string>

#include "platform/gui/Timer.h"
#include "wizard/BasePageForm.h"

class TfrmSelectInsFolder : public TfrmBasePage {
public:
    TfrmSelectInsFolder(TWinControl &pageArea, TInstallWizard &engine);
    void InitPage() override;
    void ActivatePage() override;
    bool AllowNext() override;

    TLabel Label10; // title
    TLabel Label11; // subtitle
    TLabel Label1;  // text naming the product
    TLabel Label2;  // instruction
    // The search notice, over the instruction, the box and Browse: made before them, since of
    // two sibling windows the one made first lies on top.
    TPanel Panel1;
    TLabel Label3;  // the notice's fixed text
    TLabel Label4;  // the path the disk search is passing
    TEdit Edit1;    // the install folder
    TButton BitBtn1; // Browse
    TLabel Label14; // heading of the needed size
    TLabel lNeedsSize;
    TLabel Label20; // heading of the free space
    TLabel lDrvSize;
    TTimer Timer1;

    bool AllowChange() const { return AllowChangeFolder; }

private:
    void EditChanged();
    void BrowseClicked();
    void Search();
    void SearchProgress(const AnsiString &path);

    bool AllowChangeFolder = true;
    // Why the folder in the box cannot be used, while it cannot (a lone surrogate in its name).
    AnsiString UnusableFolder;
};
