#pragma once
// A tree of the shell's folders: from the desktop, or from a given folder, with the shell's own
// names and icons. Folders only, no files. A node's children are read from the shell when it is
// first expanded, and not again: the tree does not follow later changes on disk. A right click
// selects the node under the pointer.

#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/Control.h"

struct _TREEITEM; // the system's tree item, named as <commctrl.h> names it
using TTreeItem = _TREEITEM *;

class TShellTreeView : public TWinControl {
public:
    TShellTreeView(TWinControl &parent, int left, int top, int width, int height);
    ~TShellTreeView() override;

    // The folder the tree starts at: the empty text for the desktop, else a file-system path.
    // A path the shell does not know leaves the tree at the desktop. Rebuilds the tree, with
    // the root expanded and nothing selected.
    void SetRoot(const AnsiString &path);
    const AnsiString &Root() const { return RootPath; }

    bool HasSelection() const;
    // The selected node's name as the shell shows it ("Documents", "Local Disk (C:)").
    AnsiString SelectedDisplayName() const;
    // The selected node's file-system path as the system spells it (a lone surrogate included,
    // which the page then refuses); empty for a node that is no file-system folder
    // (the desktop's "Computer", for one) and when nothing is selected.
    std::wstring SelectedPath() const;

    std::function<void()> OnChange; // another node was selected

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;

private:
    struct TNode;
    TNode *NodeOf(TTreeItem item) const;
    TTreeItem AddNode(TTreeItem parentItem, std::unique_ptr<TNode> node);
    void Populate(TTreeItem item);
    void SelectUnderPointer();

    AnsiString RootPath;
    bool Rebuilding = false;
    std::vector<std::unique_ptr<TNode>> Nodes; // every node of the tree; items point into it
};
