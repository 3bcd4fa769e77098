#include "platform/ShellLink.h"

#include "core/Errors.h"
#include "platform/SystemError.h"
#include "platform/Text.h"
#include "platform/Windows.h"

#include <objbase.h>
#include <oleauto.h>
#include <shldisp.h>
#include <shlobj.h>

namespace {
// The shell objects need an apartment on the calling thread. The entry has one for the whole
// run; this keeps the objects usable from a thread that has none (RPC_E_CHANGED_MODE: the thread
// already has one of the other kind, which serves as well).
class TComApartment {
public:
    TComApartment() : Owned(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComApartment()
    {
        if (Owned)
            CoUninitialize();
    }
    TComApartment(const TComApartment &) = delete;
    TComApartment &operator=(const TComApartment &) = delete;

private:
    bool Owned;
};

// Releases a COM interface pointer on every path.
template <typename T> class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr()
    {
        if (Ptr)
            Ptr->Release();
    }
    TComPtr(const TComPtr &) = delete;
    TComPtr &operator=(const TComPtr &) = delete;
    T **operator&() { return &Ptr; }
    T *operator->() const { return Ptr; }
    T *Get() const { return Ptr; }
    explicit operator bool() const { return Ptr != nullptr; }

private:
    T *Ptr = nullptr;
};

// A BSTR freed on every path.
class TBString {
public:
    explicit TBString(const std::wstring &text = {}) : Value(text.empty() ? nullptr : SysAllocString(text.c_str())) {}
    ~TBString() { SysFreeString(Value); }
    TBString(const TBString &) = delete;
    TBString &operator=(const TBString &) = delete;
    BSTR Get() const { return Value; }
    BSTR *operator&() { return &Value; }
    AnsiString Text() const { return Value ? ToAnsi(std::wstring_view(Value, SysStringLen(Value))) : AnsiString(); }

private:
    BSTR Value;
};

void Check(HRESULT result, const AnsiString &what)
{
    if (FAILED(result))
        throw EError(what + ": " + SystemErrorText(static_cast<std::uint32_t>(result)));
}
} // namespace

void WriteShellLink(const AnsiString &linkPath, const TShellLinkProperties &properties)
{
    TComApartment apartment;
    TComPtr<IShellLinkW> link;
    Check(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                           reinterpret_cast<void **>(&link)),
          "Cannot create the shell link object for \"" + linkPath + "\"");
    TComPtr<IPersistFile> file;
    Check(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file)),
          "Cannot save the shell link \"" + linkPath + "\"");
    // Results of the single settings and of the save are not checked: a link that could not be
    // written is simply absent, and the run goes on.
    link->SetShowCmd(SW_SHOWNORMAL);
    if (!properties.IconFile.empty())
        link->SetIconLocation(ToWide(properties.IconFile).c_str(), 0);
    link->SetArguments(ToWide(properties.Arguments).c_str());
    link->SetDescription(ToWide(properties.Description).c_str());
    link->SetPath(ToWide(properties.Path).c_str());
    link->SetWorkingDirectory(ToWide(properties.WorkingFolder).c_str());
    file->Save(ToWide(linkPath).c_str(), FALSE);
}

bool InvokeShellVerbs(const AnsiString &folder, const AnsiString &name,
                      const std::function<bool(const AnsiString &verbName)> &invoke)
{
    TComApartment apartment;
    TComPtr<IShellDispatch> shell;
    Check(CoCreateInstance(CLSID_Shell, nullptr, CLSCTX_INPROC_SERVER, IID_IShellDispatch,
                           reinterpret_cast<void **>(&shell)),
          "Cannot create the shell's automation object");
    TBString folderText(ToWide(folder));
    VARIANT folderName;
    VariantInit(&folderName);
    folderName.vt = VT_BSTR;
    folderName.bstrVal = folderText.Get();
    TComPtr<Folder> shellFolder;
    if (FAILED(shell->NameSpace(folderName, &shellFolder)) || !shellFolder)
        return false;
    TBString itemName(ToWide(name));
    TComPtr<FolderItem> item;
    if (FAILED(shellFolder->ParseName(itemName.Get(), &item)) || !item)
        return false;
    TComPtr<FolderItemVerbs> verbs;
    Check(item->Verbs(&verbs), "Cannot list the shell verbs of \"" + name + "\"");
    long count = 0;
    if (verbs)
        Check(verbs->get_Count(&count), "Cannot count the shell verbs of \"" + name + "\"");
    for (long i = 0; i < count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        TComPtr<FolderItemVerb> verb;
        Check(verbs->Item(index, &verb), "Cannot read a shell verb of \"" + name + "\"");
        if (!verb)
            continue;
        TBString verbName;
        Check(verb->get_Name(&verbName), "Cannot read a shell verb of \"" + name + "\"");
        if (invoke(verbName.Text()))
            Check(verb->DoIt(), "Cannot invoke the shell verb \"" + verbName.Text() + "\"");
    }
    return true;
}
