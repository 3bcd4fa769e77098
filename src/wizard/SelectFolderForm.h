#pragma once
// TfrmSelectFolder: the folder browser that the install-folder and start-menu pages show
// modally. The user picks a node of the shell's folder tree or types into the box; OK returns
// the box's text as it stands, without any test.

#include "platform/gui/Form.h"
#include "platform/gui/ShellTreeView.h"
#include "platform/gui/Widgets.h"

class TInstallWizard;

enum TStartFolderKindEnum {
    tfkStart,  // a node gives its display name: a start-menu folder is named, not located
    tfkFolder, // a node gives its file-system path
};

class TfrmSelectFolder : public TForm {
public:
    explicit TfrmSelectFolder(TInstallWizard &engine);

    AnsiString Value() const { return Edit1.Text(); }
    void SetValue(const AnsiString &value) { Edit1.SetText(value); }
    // The box's text as typed or picked, also where code page 936 cannot say it.
    std::wstring WideValue() const { return Edit1.WideText(); }
    void SetWideValue(const std::wstring &value) { Edit1.SetWideText(value); }
    // The tree's root folder; the desktop until set.
    const AnsiString &Root() const { return ShellTreeView1.Root(); }
    void SetRoot(const AnsiString &root) { ShellTreeView1.SetRoot(root); }
    TStartFolderKindEnum Kind() const { return FolderKind; }
    void SetKind(TStartFolderKindEnum kind) { FolderKind = kind; }

    TLabel Label1;
    TEdit Edit1;
    TShellTreeView ShellTreeView1;
    TButton BitBtn1; // OK
    TButton BitBtn2; // Cancel

private:
    void SelectionChanged();

    TStartFolderKindEnum FolderKind = tfkFolder;
};
