#pragma once
// What the tests of the choice, ready, progress and finish pages share beyond the wizard tests'
// support: the pages of a frame by type, clicks the way a user makes them (on a windowless
// label, a button whose click opens a modal window, a key), waiting for the page to get
// somewhere, and the folder browser's tree read and driven through its window.

#include "wizard/WizardTestSupport.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "wizard/SelectFolderForm.h"
#include "wizard/SetupForm.h"

template <typename TPage> TPage &PageOf(TFrmSetup &frame, int row) { return dynamic_cast<TPage &>(frame.Page(row)); }

// A left click in the middle of the first character of a label, delivered to the window that
// paints it.
inline void ClickLabel(const TLabel &label)
{
    const LPARAM at = MAKELPARAM(label.Left() + 4, label.Top() + label.Height() / 2);
    SendMessageW(label.Parent()->Handle(), WM_MOUSEMOVE, 0, at);
    SendMessageW(label.Parent()->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(label.Parent()->Handle(), WM_LBUTTONUP, 0, at);
}

// A click that opens a modal window: posted, so that the step returns and the next step runs
// inside that window's loop.
inline void PostClick(const TButton &button) { PostMessageW(button.Handle(), BM_CLICK, 0, 0); }

// A key pressed while the control has the focus, delivered through the message loop as typing is.
inline void PostKey(const TWinControl &control, UINT key)
{
    SetFocus(control.Handle());
    PostMessageW(control.Handle(), WM_KEYDOWN, key, 0);
    PostMessageW(control.Handle(), WM_KEYUP, key, 0xC0000000);
}

// Lets the windows run until condition holds; false when it has not after timeoutMs.
inline bool WaitUntil(const std::function<bool()> &condition, DWORD timeoutMs = 10000)
{
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Pump(20);
    }
    return true;
}

// The visible folder browser of this thread, or none.
inline TfrmSelectFolder *ShownFolderBrowser()
{
    struct TSearch {
        TfrmSelectFolder *Found = nullptr;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM param) -> BOOL {
            auto *browser = dynamic_cast<TfrmSelectFolder *>(TWinControl::FromHandle(window));
            if (browser && IsWindowVisible(window))
                reinterpret_cast<TSearch *>(param)->Found = browser;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// --- The folder tree, through its window ---

inline HTREEITEM TreeRoot(const TShellTreeView &tree)
{
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree.Handle(), TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

inline std::wstring TreeItemText(const TShellTreeView &tree, HTREEITEM item)
{
    wchar_t text[MAX_PATH] = L"";
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    SendMessageW(tree.Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    return text;
}

// Expands the item as a click on its button does, and lists its children's texts.
inline std::vector<std::wstring> ExpandTreeItem(const TShellTreeView &tree, HTREEITEM item)
{
    SendMessageW(tree.Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    std::vector<std::wstring> texts;
    for (auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree.Handle(), TVM_GETNEXTITEM, TVGN_CHILD,
                                                               reinterpret_cast<LPARAM>(item)));
         child; child = reinterpret_cast<HTREEITEM>(
                    SendMessageW(tree.Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
        texts.push_back(TreeItemText(tree, child));
    return texts;
}

// The expanded item's child with that text, or none.
inline HTREEITEM TreeChild(const TShellTreeView &tree, HTREEITEM item, const std::wstring &text)
{
    ExpandTreeItem(tree, item);
    for (auto child = reinterpret_cast<HTREEITEM>(SendMessageW(tree.Handle(), TVM_GETNEXTITEM, TVGN_CHILD,
                                                               reinterpret_cast<LPARAM>(item)));
         child; child = reinterpret_cast<HTREEITEM>(
                    SendMessageW(tree.Handle(), TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(child))))
        if (TreeItemText(tree, child) == text)
            return child;
    return nullptr;
}

inline void SelectTreeItem(const TShellTreeView &tree, HTREEITEM item)
{
    SendMessageW(tree.Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}
