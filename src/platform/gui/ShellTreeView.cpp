#include "platform/gui/ShellTreeView.h"

#include <algorithm>

#include "platform/Text.h"
#include "platform/gui/GuiInternal.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

namespace {

// Releases a shell interface on every path.
template <typename T> class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr()
    {
        if (Pointer)
            Pointer->Release();
    }
    TComPtr(const TComPtr &) = delete;
    TComPtr &operator=(const TComPtr &) = delete;
    T *operator->() const { return Pointer; }
    T **Out() { return &Pointer; }
    explicit operator bool() const { return Pointer != nullptr; }
    T *Get() const { return Pointer; }

private:
    T *Pointer = nullptr;
};

// An item identifier list that frees itself.
struct TItemList {
    PIDLIST_ABSOLUTE Items = nullptr;
    explicit TItemList(PIDLIST_ABSOLUTE items = nullptr) : Items(items) {}
    ~TItemList() { ILFree(Items); }
    TItemList(const TItemList &) = delete;
    TItemList &operator=(const TItemList &) = delete;
};

// The shell folder behind an absolute item list (the desktop for the empty list).
bool BindToFolder(PCIDLIST_ABSOLUTE items, TComPtr<IShellFolder> &folder)
{
    TComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(desktop.Out())))
        return false;
    if (ILIsEmpty(items))
        return SUCCEEDED(desktop->QueryInterface(IID_IShellFolder, reinterpret_cast<void **>(folder.Out())));
    return SUCCEEDED(desktop->BindToObject(items, nullptr, IID_IShellFolder, reinterpret_cast<void **>(folder.Out())));
}

struct TChild {
    PITEMID_CHILD Relative; // owned
    bool HasSubfolders;
};

} // namespace

struct TShellTreeView::TNode {
    PIDLIST_ABSOLUTE Items; // owned
    bool Populated = false;
    explicit TNode(PIDLIST_ABSOLUTE items) : Items(items) {}
    ~TNode() { ILFree(Items); }
    TNode(const TNode &) = delete;
    TNode &operator=(const TNode &) = delete;
};

TShellTreeView::TShellTreeView(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    // Lines and buttons, but none at the root level.
    CreateHandle(WC_TREEVIEWW, WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS | TVS_DISABLEDRAGDROP,
                 WS_EX_CLIENTEDGE);
    SHFILEINFOW info{};
    // The system's image list of small icons is shared and must not be destroyed.
    auto icons = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (icons)
        SendMessageW(Handle(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons));
    SetRoot({});
}

TShellTreeView::~TShellTreeView()
{
    // The items go before the nodes they point at, and no one hears of it.
    Rebuilding = true;
    if (Handle())
        SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
}

void TShellTreeView::SetRoot(const AnsiString &path)
{
    RootPath = path;
    Rebuilding = true; // the old selection goes with its items: that is no choice of the user's
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    Rebuilding = false;
    Nodes.clear();
    PIDLIST_ABSOLUTE items = nullptr;
    if (!path.empty() && FAILED(SHParseDisplayName(ToWide(path).c_str(), nullptr, &items, 0, nullptr)))
        items = nullptr;
    if (!items && FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &items)))
        return;
    TTreeItem root = AddNode(TVI_ROOT, std::make_unique<TNode>(items));
    if (!root)
        return;
    Populate(root);
    SendMessageW(Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

TShellTreeView::TNode *TShellTreeView::NodeOf(TTreeItem item) const
{
    if (!item)
        return nullptr;
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
        return nullptr;
    return reinterpret_cast<TNode *>(data.lParam);
}

TTreeItem TShellTreeView::AddNode(TTreeItem parentItem, std::unique_ptr<TNode> node)
{
    SHFILEINFOW info{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(node->Items), 0, &info, sizeof info,
                   SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_ATTRIBUTES);
    const int closedIcon = info.iIcon;
    const bool hasSubfolders = (info.dwAttributes & SFGAO_HASSUBFOLDER) != 0;
    SHFILEINFOW open{};
    SHGetFileInfoW(reinterpret_cast<LPCWSTR>(node->Items), 0, &open, sizeof open,
                   SHGFI_PIDL | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_OPENICON);

    TVINSERTSTRUCTW insert{};
    insert.hParent = parentItem;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    insert.item.pszText = info.szDisplayName;
    insert.item.iImage = closedIcon;
    insert.item.iSelectedImage = open.iIcon;
    // Whether a folder really has subfolders is found out when it is first expanded.
    insert.item.cChildren = hasSubfolders || parentItem == TVI_ROOT ? 1 : 0;
    insert.item.lParam = reinterpret_cast<LPARAM>(node.get());
    auto item = reinterpret_cast<TTreeItem>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (item)
        Nodes.push_back(std::move(node));
    return item;
}

void TShellTreeView::Populate(TTreeItem item)
{
    TNode *node = NodeOf(item);
    if (!node || node->Populated)
        return;
    node->Populated = true;
    std::vector<TChild> children;
    TComPtr<IShellFolder> folder;
    TComPtr<IEnumIDList> entries;
    if (BindToFolder(node->Items, folder) &&
        folder->EnumObjects(Handle(), SHCONTF_FOLDERS, entries.Out()) == S_OK && entries) {
        PITEMID_CHILD child = nullptr;
        while (entries->Next(1, &child, nullptr) == S_OK) {
            SFGAOF attributes = SFGAO_FOLDER | SFGAO_STREAM | SFGAO_HASSUBFOLDER;
            PCUITEMID_CHILD one[] = {child};
            // Archives the shell opens like folders are files all the same.
            if (SUCCEEDED(folder->GetAttributesOf(1, one, &attributes)) && (attributes & SFGAO_FOLDER) &&
                !(attributes & SFGAO_STREAM))
                children.push_back({child, (attributes & SFGAO_HASSUBFOLDER) != 0});
            else
                ILFree(child);
        }
        // In the order the shell's own views use.
        std::stable_sort(children.begin(), children.end(), [&](const TChild &a, const TChild &b) {
            return static_cast<short>(HRESULT_CODE(folder->CompareIDs(0, a.Relative, b.Relative))) < 0;
        });
    }
    for (TChild &child : children) {
        PIDLIST_ABSOLUTE absolute = ILCombine(node->Items, child.Relative);
        ILFree(child.Relative);
        if (absolute)
            AddNode(item, std::make_unique<TNode>(absolute));
    }
    if (children.empty()) { // no expand button on a folder that turned out to have none
        TVITEMW data{};
        data.mask = TVIF_CHILDREN;
        data.hItem = item;
        data.cChildren = 0;
        SendMessageW(Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&data));
    }
}

bool TShellTreeView::HasSelection() const
{
    return SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0) != 0;
}

AnsiString TShellTreeView::SelectedDisplayName() const
{
    wchar_t text[MAX_PATH] = L"";
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = reinterpret_cast<TTreeItem>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0));
    data.pszText = text;
    data.cchTextMax = MAX_PATH;
    if (!data.hItem || !SendMessageW(Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data)))
        return {};
    return ToAnsi(text);
}

std::wstring TShellTreeView::SelectedPath() const
{
    TNode *node = NodeOf(reinterpret_cast<TTreeItem>(SendMessageW(Handle(), TVM_GETNEXTITEM, TVGN_CARET, 0)));
    wchar_t path[MAX_PATH] = L"";
    if (!node || !SHGetPathFromIDListW(node->Items, path))
        return {};
    return path;
}

void TShellTreeView::SelectUnderPointer()
{
    TVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(Handle(), &hit.pt);
    if (auto item = reinterpret_cast<TTreeItem>(SendMessageW(Handle(), TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit))))
        SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

void TShellTreeView::Notify(int code, std::intptr_t data, std::intptr_t &result)
{
    switch (static_cast<UINT>(code)) {
    case TVN_ITEMEXPANDINGW: {
        const auto *change = reinterpret_cast<const NMTREEVIEWW *>(data);
        if (change->action & TVE_EXPAND)
            Populate(change->itemNew.hItem);
        result = FALSE; // let it expand
        break;
    }
    case TVN_SELCHANGEDW:
        if (OnChange && !Rebuilding)
            OnChange();
        break;
    case NM_RCLICK:
        SelectUnderPointer();
        result = TRUE; // no context menu
        break;
    }
}
