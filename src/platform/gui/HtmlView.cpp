#include "platform/gui/HtmlView.h"

#include <string>
#include <vector>

#include "core/TextUtils.h"
#include "platform/FileStream.h"
#include "platform/Text.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/Widgets.h"

#include <exdisp.h>
#include <exdispid.h>
#include <ole2.h>
#include <olectl.h>
#include "platform/gui/HtmlText.h"

unsigned THtmlView::LoadTimeoutMs = 3000;

namespace {

constexpr UINT_PTR LoadingTimer = 1;
constexpr UINT LoadingPollMs = 100;
// Posted by the browser control's event sink: the control reported that the document failed.
constexpr UINT NavigationFailed = WM_APP + 1;

// The class of the HTML document engine that the browser control hands a page to.
constexpr CLSID HtmlDocumentClass = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};

// Whether the system has an HTML engine at all: without one (Wine without its Gecko, a
// stripped-down system) the browser control is created but never shows a document.
bool HtmlEngineAvailable()
{
    IClassFactory *factory = nullptr;
    if (FAILED(CoGetClassObject(HtmlDocumentClass, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                reinterpret_cast<void **>(&factory))))
        return false;
    factory->Release();
    return true;
}

// The container side of an embedded OLE control, as little of it as the web browser control
// needs to show itself in place inside our window.
class TBrowserSite final : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
public:
    explicit TBrowserSite(HWND host) : Host(host) {}
    HWND Host; // cleared when the view goes, in case the control still holds the site

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *object = static_cast<IOleClientSite *>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *object = static_cast<IOleInPlaceSite *>(this);
        else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame)
            *object = static_cast<IOleInPlaceFrame *>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&References);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker **moniker) override
    {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer **container) override
    {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND *window) override
    {
        *window = Host;
        return Host ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return Host ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame **frame, IOleInPlaceUIWindow **document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override
    {
        *frame = this;
        AddRef();
        *document = nullptr;
        RECT client{};
        if (Host)
            GetClientRect(Host, &client);
        *position = client;
        *clip = client;
        info->fMDIApp = FALSE;
        info->hwndFrame = Host ? GetAncestor(Host, GA_ROOT) : nullptr;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject *, LPCOLESTR) override { return S_OK; }

    // IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    ~TBrowserSite() = default;
    LONG References = 1;
};

// Hears the browser control's events; a navigation that fails is passed on to the view as a
// posted message (the view must not release the control from inside its own callback).
class TBrowserEvents final : public IDispatch {
public:
    explicit TBrowserEvents(HWND host) : Host(host) {}
    HWND Host; // cleared when the view goes

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *object = static_cast<IDispatch *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&References);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override
    {
        if (id == DISPID_NAVIGATEERROR && Host)
            PostMessageW(Host, NavigationFailed, 0, 0);
        return S_OK;
    }

private:
    ~TBrowserEvents() = default;
    LONG References = 1;
};

bool IsHtmlFile(const AnsiString &path)
{
    const AnsiString name = ExtractFileName(path);
    const auto dot = name.rfind('.');
    const AnsiString extension = dot == AnsiString::npos ? AnsiString() : name.substr(dot + 1);
    return SameText(extension, "htm") || SameText(extension, "html") || SameText(extension, "xhtml") ||
           SameText(extension, "shtml") || SameText(extension, "hta");
}

std::string ReadDocument(const AnsiString &path)
{
    TFileStream file(path, TFileStream::fmOpenRead);
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    file.ReadExact(bytes.data(), bytes.size(), "document");
    return bytes;
}

} // namespace

struct THtmlView::TBrowser {
    TBrowserSite *Site = nullptr;
    IOleObject *Object = nullptr;
    IWebBrowser2 *WebBrowser = nullptr;
    TBrowserEvents *Events = nullptr;
    IConnectionPoint *EventSource = nullptr;
    DWORD EventCookie = 0;

    // Connects Events to the control's navigation events; without them only the timeout tells.
    void ListenForEvents(HWND host)
    {
        IConnectionPointContainer *container = nullptr;
        if (FAILED(Object->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void **>(&container))))
            return;
        if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &EventSource))) {
            Events = new TBrowserEvents(host);
            if (FAILED(EventSource->Advise(Events, &EventCookie))) {
                EventSource->Release();
                EventSource = nullptr;
            }
        }
        container->Release();
    }

    ~TBrowser()
    {
        if (EventSource) {
            EventSource->Unadvise(EventCookie);
            EventSource->Release();
        }
        if (Events) {
            Events->Host = nullptr;
            Events->Release();
        }
        if (WebBrowser)
            WebBrowser->Release();
        if (Object) {
            Object->Close(OLECLOSE_NOSAVE);
            Object->SetClientSite(nullptr);
            Object->Release();
        }
        if (Site) {
            Site->Host = nullptr;
            Site->Release();
        }
    }
};

THtmlView::THtmlView(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    SetColor(clWindow); // a document area is blank until something is shown
    CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
}

THtmlView::~THtmlView()
{
    if (Handle())
        KillTimer(Handle(), LoadingTimer);
    Browser.reset();
}

bool THtmlView::CreateBrowser()
{
    // In-place activation needs OLE, not only COM, on this thread; it stays for the process.
    static const bool oleReady = SUCCEEDED(OleInitialize(nullptr));
    if (!oleReady || !HtmlEngineAvailable())
        return false;
    auto browser = std::make_unique<TBrowser>();
    browser->Site = new TBrowserSite(Handle());
    IOleClientSite *site = browser->Site;
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void **>(&browser->Object))) ||
        FAILED(browser->Object->SetClientSite(site)))
        return false;
    OleSetContainedObject(browser->Object, TRUE);
    RECT client;
    GetClientRect(Handle(), &client);
    if (FAILED(browser->Object->DoVerb(OLEIVERB_SHOW, nullptr, site, -1, Handle(), &client)) ||
        FAILED(browser->Object->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void **>(&browser->WebBrowser))))
        return false;
    browser->ListenForEvents(Handle());
    Browser = std::move(browser);
    return true;
}

void THtmlView::Navigate(const AnsiString &path)
{
    DocumentPath = path;
    if (!CreateBrowser()) {
        ShowTextInstead();
        return;
    }
    VARIANT none;
    VariantInit(&none);
    BSTR address = SysAllocString(ToWide(path).c_str());
    HRESULT result = Browser->WebBrowser->Navigate(address, &none, &none, &none, &none);
    SysFreeString(address);
    if (FAILED(result)) {
        ShowTextInstead();
        return;
    }
    WaitedMs = 0;
    SetTimer(Handle(), LoadingTimer, LoadingPollMs, nullptr);
}

void THtmlView::CheckLoading()
{
    READYSTATE state = READYSTATE_UNINITIALIZED;
    if (Browser && SUCCEEDED(Browser->WebBrowser->get_ReadyState(&state)) && state >= READYSTATE_INTERACTIVE) {
        KillTimer(Handle(), LoadingTimer);
        Loaded = true;
        return;
    }
    WaitedMs += LoadingPollMs;
    if (WaitedMs >= LoadTimeoutMs) {
        KillTimer(Handle(), LoadingTimer);
        ShowTextInstead();
    }
}

void THtmlView::ShowTextInstead()
{
    Browser.reset();
    std::wstring text;
    try {
        const std::string bytes = ReadDocument(DocumentPath);
        text = IsHtmlFile(DocumentPath) ? HtmlToText(bytes) : PlainDocumentText(bytes);
    } catch (const std::exception &) {
        // The page still works without its document, as with a missing one.
    }
    if (!TextBox) {
        TextBox = std::make_unique<TMemo>(*this, 0, 0, Width(), Height());
        TextBox->SetAlign(TAlign::alClient);
        TextBox->NameLabel = NameLabel;
    }
    TextBox->SetWideText(text);
    // A new child window goes beneath its siblings: whatever window the browser control has
    // left in the view would cover the text.
    SetWindowPos(TextBox->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool THtmlView::ShowsBrowser() const { return Browser && Loaded; }

bool THtmlView::ShowsText() const { return TextBox != nullptr; }

std::wstring THtmlView::ShownText() const { return TextBox ? TextBox->WideText() : std::wstring(); }

void THtmlView::FitChildren()
{
    RECT client;
    GetClientRect(Handle(), &client);
    if (Browser) {
        IOleInPlaceObject *inPlace = nullptr;
        if (SUCCEEDED(Browser->Object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void **>(&inPlace)))) {
            inPlace->SetObjectRects(&client, &client);
            inPlace->Release();
        }
    }
}

void THtmlView::WndProc(TMessage &message)
{
    switch (message.Msg) {
    case WM_TIMER:
        if (message.WParam == LoadingTimer) {
            CheckLoading();
            return;
        }
        break;
    case NavigationFailed:
        if (Browser && !Loaded) {
            KillTimer(Handle(), LoadingTimer);
            ShowTextInstead();
        }
        return;
    case WM_SIZE:
        FitChildren();
        break;
    case WM_CTLCOLORSTATIC:
        // A read-only edit box is grey by default; a document is shown on the window colour.
        if (TextBox && reinterpret_cast<HWND>(message.LParam) == TextBox->Handle()) {
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            message.Result = reinterpret_cast<std::intptr_t>(GetSysColorBrush(COLOR_WINDOW));
            return;
        }
        break;
    }
    TWinControl::WndProc(message);
}
