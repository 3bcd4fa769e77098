#include "platform/gui/Widgets.h"

#include <algorithm>
#include <cwchar>
#include <vector>

#include "platform/Text.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Form.h"
#include "platform/gui/JpegPicture.h"
#include "platform/gui/GuiInternal.h"
#include "platform/gui/Scaling.h"

#include <commctrl.h>

namespace {

bool IsCjk(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

bool IsOneOf(wchar_t c, const wchar_t *set) { return c && std::wcschr(set, c) != nullptr; }

// Chinese text has no blanks between words: a line may break between any two characters,
// except before closing punctuation or after opening punctuation.
bool CanBreakBefore(const std::wstring &text, std::size_t at)
{
    const wchar_t before = text[at - 1], after = text[at];
    if (before == L'&')
        return false; // a mnemonic stays with its letter
    if (before == L' ')
        return true;
    if (IsOneOf(after, L"\x3001\x3002\xFF0C\xFF1B\xFF1A\xFF1F\xFF01\xFF09\x300B\x300D\x300F\x3011\x2026\x2014\x2019\x201D,.;:?!)]}%"))
        return false;
    if (IsOneOf(before, L"\x201C\x2018\xFF08\x300A\x300C\x300E\x3010([{"))
        return false;
    return IsCjk(before) || IsCjk(after);
}

// Measures label text in a font. Wrapping and sizing believe the drawing rather than the
// metric functions alone: some fonts' embedded bitmaps advance further than the metrics say
// (Wine with the WenQuanYi faces does this), and a line that is drawn wider than it measured
// would lose its last characters at the label's edge.
class TTextMeasure {
public:
    TTextMeasure(const TFont &font, int dpi) : DC(CreateCompatibleDC(nullptr))
    {
        OldFont = SelectObject(DC, Gui::FontHandle(font, dpi));
        TEXTMETRICW metrics{};
        GetTextMetricsW(DC, &metrics);
        Height = metrics.tmHeight;
    }
    ~TTextMeasure()
    {
        SelectObject(DC, OldFont);
        DeleteDC(DC);
    }
    TTextMeasure(const TTextMeasure &) = delete;
    TTextMeasure &operator=(const TTextMeasure &) = delete;

    int LineHeight() const { return Height; }

    // The width of text[0..k) for every k, "&" mnemonics taking no room, as they are drawn.
    std::vector<int> PrefixWidths(const std::wstring &text) const
    {
        std::wstring visible;
        std::vector<std::size_t> owner; // the original position of each visible character
        for (std::size_t k = 0; k < text.size(); ++k) {
            if (text[k] == L'&' && k + 1 < text.size())
                ++k; // "&x" shows x underlined, "&&" shows one "&"
            visible += text[k];
            owner.push_back(k);
        }
        std::vector<int> extents(visible.size());
        SIZE size{};
        if (!visible.empty())
            GetTextExtentExPointW(DC, visible.c_str(), static_cast<int>(visible.size()), 0, nullptr, extents.data(),
                                  &size);
        std::vector<int> widths(text.size() + 1, 0);
        std::size_t v = 0;
        for (std::size_t k = 1; k <= text.size(); ++k) {
            while (v < owner.size() && owner[v] < k)
                ++v;
            widths[k] = v ? extents[v - 1] : 0;
        }
        return widths;
    }

    // How wide the line comes out: its advance, or where its ink ends when that is further.
    int LineWidth(const std::wstring &line) const
    {
        if (line.empty())
            return 0;
        RECT r{0, 0, 0, 0};
        DrawTextW(DC, line.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        const int advance = r.right;
        const int width = advance * 2 + Height * 2 + 8, height = Height;
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void *bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(DC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap)
            return advance;
        HGDIOBJ old = SelectObject(DC, bitmap);
        auto *pixels = static_cast<std::uint32_t *>(bits);
        std::fill(pixels, pixels + static_cast<std::size_t>(width) * height, 0xFFFFFFu);
        SetBkMode(DC, TRANSPARENT);
        SetTextColor(DC, RGB(0, 0, 0));
        RECT target{0, 0, width, height};
        DrawTextW(DC, line.c_str(), -1, &target, DT_SINGLELINE | DT_NOCLIP);
        GdiFlush();
        int ink = 0;
        for (int x = width - 1; x >= 0 && !ink; --x)
            for (int y = 0; y < height; ++y)
                if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu) != 0xFFFFFFu) {
                    ink = x + 1;
                    break;
                }
        SelectObject(DC, old);
        DeleteObject(bitmap);
        return std::max(advance, ink);
    }

private:
    HDC DC;
    HGDIOBJ OldFont;
    int Height = 0;
};

std::wstring TrimRight(std::wstring line)
{
    while (!line.empty() && line.back() == L' ')
        line.pop_back();
    return line;
}

// The break before end, or one character less when there is none.
std::size_t BreakBefore(const std::wstring &text, std::size_t start, std::size_t end)
{
    std::size_t split = end - 1;
    while (split > start + 1 && !CanBreakBefore(text, split))
        --split;
    return split > start + 1 || CanBreakBefore(text, split) ? split : end - 1;
}

void WrapParagraph(const TTextMeasure &measure, const std::wstring &text, int wrapWidth,
                   std::vector<std::wstring> &lines)
{
    if (wrapWidth <= 0 || text.empty()) {
        lines.push_back(text);
        return;
    }
    const std::vector<int> widths = measure.PrefixWidths(text);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start + 1; // at least one character per line
        while (end < text.size() && widths[end + 1] - widths[start] <= wrapWidth)
            ++end;
        if (end < text.size())
            end = BreakBefore(text, start, end + 1);
        while (end - start > 1 && measure.LineWidth(TrimRight(text.substr(start, end - start))) > wrapWidth)
            end = BreakBefore(text, start, end);
        lines.push_back(TrimRight(text.substr(start, end - start)));
        start = end;
        while (start < text.size() && text[start] == L' ')
            ++start;
    }
}

} // namespace

// Lines of a label's text: its own line breaks (CR, LF or both), and with a width, the breaks
// that keep every line within it. Done here rather than by DrawText, whose breaking of text
// without blanks differs between systems. Text is measured in the font at the label's DPI, and
// an automatic size is the smallest design size that holds it there.
void TLabel::Relayout()
{
    const int dpi = Dpi();
    TTextMeasure measure(ControlFont, dpi);
    const std::wstring text = ToWide(Text);
    const int wrapWidth = Wrapping ? ScaledBounds().Width : 0;
    Lines.clear();
    LineHeight = measure.LineHeight();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        WrapParagraph(measure, text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start),
                      wrapWidth, Lines);
        if (end == std::wstring::npos)
            break;
        start = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
    }
    if (!Autosizing)
        return;
    // An empty caption still takes one line, as a label keeps its height.
    const int height = DesignLengthCovering(LineHeight * static_cast<int>(std::max<std::size_t>(Lines.size(), 1)), dpi);
    if (Wrapping) {
        SetBounds(Bounds.Left, Bounds.Top, Bounds.Width, height);
        return;
    }
    int width = 0;
    for (const std::wstring &line : Lines)
        width = std::max(width, measure.LineWidth(line));
    SetBounds(Bounds.Left, Bounds.Top, DesignLengthCovering(width, dpi), height);
}

namespace {

std::wstring WindowTextOf(HWND window)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

} // namespace

// --- TCanvas ---

void TCanvas::Draw(int x, int y, const TJpegPicture &picture)
{
    if (CanvasDpi == DesignDpi) {
        picture.Draw(DC, x, y);
        return;
    }
    const TRect at = ScaleToDpi(TRect{x, y, picture.Width(), picture.Height()}, CanvasDpi);
    picture.DrawScaled(DC, at.Left, at.Top, at.Width, at.Height);
}

void TCanvas::DrawUnscaled(int x, int y, const TJpegPicture &picture) { picture.Draw(DC, x, y); }

void TCanvas::FillRect(const TRect &rect, TColor color)
{
    const TRect scaled = ScaleToDpi(rect, CanvasDpi);
    RECT r{scaled.Left, scaled.Top, scaled.Right(), scaled.Bottom()};
    HBRUSH brush = CreateSolidBrush(Gui::ToColorRef(color));
    ::FillRect(DC, &r, brush);
    DeleteObject(brush);
}

// --- TLabel ---

TLabel::TLabel(TWinControl &parent, int left, int top, const AnsiString &caption, int width, int height,
               bool wordWrap)
    : TGraphicControl(parent, {left, top, width, height}), Wrapping(wordWrap)
{
    Text = caption;
    Relayout();
}

void TLabel::SetTransparent(bool transparent)
{
    IsTransparent = transparent;
    Invalidate();
}

void TLabel::SetWordWrap(bool wrap)
{
    Wrapping = wrap;
    Relayout();
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize)
{
    Autosizing = autoSize;
    Relayout();
}

void TLabel::CaptionChanged()
{
    Relayout();
    Invalidate();
}

void TLabel::FontChanged()
{
    Relayout();
    Invalidate();
}

void TLabel::DpiChanged()
{
    Relayout();
    Invalidate();
}

void TLabel::BoundsChanged(const TRect &oldBounds)
{
    TGraphicControl::BoundsChanged(oldBounds);
    if (Wrapping && Bounds.Width != oldBounds.Width)
        Relayout(); // a wrapping label that changed width breaks its lines anew
}

bool TLabel::ShowsFocus() const
{
    const TForm *form = Owner();
    if (!form)
        return false;
    for (TControl *control : form->Components()) {
        auto *box = dynamic_cast<TCheckBox *>(control);
        if (box && box->NameLabel == this && box->Focused()) {
            HWND root = GetAncestor(box->Handle(), GA_ROOT);
            return !(SendMessageW(root, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS);
        }
    }
    return false;
}

void TLabel::Paint(TCanvas &canvas)
{
    HDC dc = canvas.Handle();
    if (!IsTransparent && Parent())
        canvas.FillRect({0, 0, Bounds.Width, Bounds.Height}, Parent()->Color());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsEnabled ? Gui::ToColorRef(ControlFont.Color) : GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = SelectObject(dc, Gui::FontHandle(ControlFont, Dpi()));
    const int width = ScaledBounds().Width;
    int top = 0;
    for (const std::wstring &line : Lines) {
        RECT r{0, top, width, top + LineHeight};
        DrawTextW(dc, line.c_str(), -1, &r, DT_SINGLELINE | DT_NOCLIP);
        top += LineHeight;
    }
    if (ShowsFocus()) {
        RECT r{0, 0, width, top};
        SetTextColor(dc, RGB(0, 0, 0));
        DrawFocusRect(dc, &r);
    }
    SelectObject(dc, old);
}

// --- TButton ---

TButton::TButton(TWinControl &parent, int left, int top, int width, int height, const AnsiString &caption)
    : TWinControl(&parent, {left, top, width, height})
{
    Text = caption;
    CreateHandle(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0);
}

void TButton::Click()
{
    // Windows never clicks a disabled button; some emulations of BM_CLICK do.
    if (!IsEnabled || !IsWindowEnabled(Handle()))
        return;
    if (OnClick)
        OnClick();
    if (ModalResult != mrNone)
        if (TForm *form = Owner())
            form->SetModalResult(ModalResult);
}

bool TButton::ShownAsDefault() const { return (GetWindowLongW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

void TButton::ShowAsDefault(bool isDefault)
{
    if (isDefault != ShownAsDefault())
        SendMessageW(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Notify(int code, std::intptr_t, std::intptr_t &)
{
    if (code == BN_CLICKED)
        Click();
}

// --- TEdit ---

TEdit::TEdit(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    CreateHandle(L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

AnsiString TEdit::Text() const { return ToAnsi(WindowTextOf(Handle())); }

std::wstring TEdit::WideText() const { return WindowTextOf(Handle()); }

void TEdit::SetText(const AnsiString &text) { SetWideText(ToWide(text)); }

void TEdit::SetWideText(const std::wstring &text) { SetWindowTextW(Handle(), text.c_str()); }

void TEdit::SetReadOnly(bool readOnly)
{
    IsReadOnly = readOnly;
    SendMessageW(Handle(), EM_SETREADONLY, readOnly, 0);
}

void TEdit::Notify(int code, std::intptr_t, std::intptr_t &)
{
    if (code == EN_CHANGE && OnChange)
        OnChange();
}

// --- TCheckBox ---

TCheckBox::TCheckBox(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    CreateHandle(L"BUTTON", WS_TABSTOP | BS_CHECKBOX, 0);
}

void TCheckBox::SetChecked(bool checked)
{
    if (checked == IsChecked)
        return;
    IsChecked = checked;
    SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick)
        OnClick();
}

void TCheckBox::Notify(int code, std::intptr_t, std::intptr_t &)
{
    if (code == BN_CLICKED && IsEnabled && IsWindowEnabled(Handle()))
        Toggle();
}

// --- TComboBox ---

TComboBox::TComboBox(TWinControl &parent, int left, int top, int width)
    : TWinControl(&parent, {left, top, width, 200}) // the height includes the dropped-down list
{
    CreateHandle(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0);
}

void TComboBox::AddItem(const AnsiString &item)
{
    Items.push_back(item);
    SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
}

void TComboBox::Clear()
{
    Items.clear();
    SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
}

int TComboBox::ItemIndex() const { return static_cast<int>(SendMessageW(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) { SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0); }

AnsiString TComboBox::Text() const
{
    int index = ItemIndex();
    return index >= 0 && index < Count() ? Items[static_cast<std::size_t>(index)] : AnsiString();
}

void TComboBox::Notify(int code, std::intptr_t, std::intptr_t &)
{
    if (code == CBN_SELCHANGE && OnChange)
        OnChange();
}

// --- TListView ---

TListView::TListView(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    CreateHandle(WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS | LVS_SINGLESEL, 0);
    SendMessageW(Handle(), LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
}

void TListView::AddColumn(const AnsiString &caption, int width)
{
    std::wstring text = ToWide(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = text.data();
    column.cx = ScaleToDpi(width, Dpi());
    const int count = static_cast<int>(SendMessageW(reinterpret_cast<HWND>(SendMessageW(Handle(), LVM_GETHEADER, 0, 0)),
                                                    HDM_GETITEMCOUNT, 0, 0));
    SendMessageW(Handle(), LVM_INSERTCOLUMNW, static_cast<WPARAM>(count < 0 ? 0 : count), reinterpret_cast<LPARAM>(&column));
    ColumnWidths.push_back(width);
}

void TListView::DpiChanged()
{
    TWinControl::DpiChanged();
    for (std::size_t i = 0; i < ColumnWidths.size(); ++i)
        SendMessageW(Handle(), LVM_SETCOLUMNWIDTH, i, ScaleToDpi(ColumnWidths[i], Dpi()));
}

int TListView::AddItem(const AnsiString &caption, const AnsiString &subItem)
{
    Rows.push_back({caption, subItem}); // known before the control reports the new row
    std::wstring text = ToWide(caption);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(Rows.size()) - 1;
    item.pszText = text.data();
    const int index = static_cast<int>(SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (index < 0) {
        Rows.pop_back();
        return -1;
    }
    return index;
}

void TListView::Clear()
{
    SendMessageW(Handle(), LVM_DELETEALLITEMS, 0, 0);
    Rows.clear();
}

bool TListView::Checked(int index) const
{
    const UINT state = static_cast<UINT>(SendMessageW(Handle(), LVM_GETITEMSTATE, static_cast<WPARAM>(index), LVIS_STATEIMAGEMASK));
    return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void TListView::SetChecked(int index, bool checked)
{
    LVITEMW item{};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendMessageW(Handle(), LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void TListView::BeginUpdate()
{
    if (UpdateCount++ == 0)
        SendMessageW(Handle(), WM_SETREDRAW, FALSE, 0);
}

void TListView::EndUpdate()
{
    if (UpdateCount > 0 && --UpdateCount == 0) {
        SendMessageW(Handle(), WM_SETREDRAW, TRUE, 0);
        InvalidateRect(Handle(), nullptr, TRUE);
    }
}

void TListView::Notify(int code, std::intptr_t data, std::intptr_t &)
{
    if (code != static_cast<int>(LVN_ITEMCHANGED) || !OnChange)
        return;
    const auto *change = reinterpret_cast<const NMLISTVIEW *>(data);
    if (change->iItem < 0 || change->iItem >= Count())
        return;
    if (change->uChanged & LVIF_STATE)
        OnChange(change->iItem, TItemChange::ctState);
    else if (change->uChanged & LVIF_TEXT)
        OnChange(change->iItem, TItemChange::ctText);
}

// --- TProgressBar ---

TProgressBar::TProgressBar(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    CreateHandle(PROGRESS_CLASSW, 0, 0);
    SendMessageW(Handle(), PBM_SETRANGE32, 0, 100);
}

int TProgressBar::Max() const { return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0)); }

void TProgressBar::SetMax(int max) { SendMessageW(Handle(), PBM_SETRANGE32, 0, max); }

int TProgressBar::Position() const { return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0)); }

void TProgressBar::SetPosition(int position) { SendMessageW(Handle(), PBM_SETPOS, static_cast<WPARAM>(position), 0); }

// --- TMemo ---

TMemo::TMemo(TWinControl &parent, int left, int top, int width, int height)
    : TWinControl(&parent, {left, top, width, height})
{
    CreateHandle(L"EDIT", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE);
    // The text a memo can hold is the system's limit, not the 32 KB default.
    SendMessageW(Handle(), EM_SETLIMITTEXT, 0, 0);
}

AnsiString TMemo::Text() const { return ToAnsi(WindowTextOf(Handle())); }

std::wstring TMemo::WideText() const { return WindowTextOf(Handle()); }

void TMemo::SetText(const AnsiString &text) { SetWideText(ToWide(text)); }

void TMemo::SetWideText(const std::wstring &text)
{
    SetWindowTextW(Handle(), text.c_str());
    Lines = text.empty() ? 0 : static_cast<int>(SendMessageW(Handle(), EM_GETLINECOUNT, 0, 0));
}

void TMemo::ShowFromStart()
{
    SendMessageW(Handle(), EM_SETSEL, 0, 0);
    SendMessageW(Handle(), EM_SCROLLCARET, 0, 0);
}

void TMemo::ControlWndProc(TMessage &message)
{
    switch (message.Msg) {
    case WM_GETDLGCODE:
        // A multi-line edit box wants every key and has its text selected when tabbed into;
        // read-only, it needs only the keys that scroll it.
        TWinControl::ControlWndProc(message);
        message.Result &= ~static_cast<std::intptr_t>(DLGC_WANTALLKEYS | DLGC_HASSETSEL);
        return;
    case WM_KEYDOWN:
    case WM_CHAR:
        // Reached only past the dialog keys (a loop without them): Escape is still Cancel, and
        // the box does not pass it on as a close request.
        if (message.WParam == VK_ESCAPE) {
            if (message.Msg == WM_KEYDOWN)
                SendMessageW(GetAncestor(Handle(), GA_ROOT), WM_COMMAND, IDCANCEL, 0);
            return;
        }
        break;
    }
    TWinControl::ControlWndProc(message);
}

void TMemo::AddLine(const AnsiString &line)
{
    std::wstring text = (Lines > 0 ? L"\r\n" : L"") + ToWide(line);
    const int length = GetWindowTextLengthW(Handle());
    SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(length), length);
    SendMessageW(Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    ++Lines;
}

// --- TPanel, TBevel, TPaintBox ---

TPanel::TPanel(TWinControl &parent, int left, int top, int width, int height, TBevelKind bevel)
    : TWinControl(&parent, {left, top, width, height}), BevelKind(bevel)
{
    CreateHandle(nullptr, WS_CLIPCHILDREN, WS_EX_CONTROLPARENT | (bevel == TBevelKind::bvLowered ? WS_EX_STATICEDGE : 0));
}

void TPanel::PaintWindow(TCanvas &canvas)
{
    TWinControl::PaintWindow(canvas);
    if (BevelKind != TBevelKind::bvRaised)
        return;
    RECT r{0, 0, ClientWidth(), ClientHeight()};
    DrawEdge(canvas.Handle(), &r, BDR_RAISEDINNER, BF_RECT);
}

void TBevel::Paint(TCanvas &canvas)
{
    RECT r{0, 0, ScaledBounds().Width, 2}; // the system's etched line, as thin at every DPI
    DrawEdge(canvas.Handle(), &r, EDGE_ETCHED, BF_TOP);
}

void TPaintBox::Paint(TCanvas &canvas)
{
    if (OnPaint)
        OnPaint(canvas);
}
