#pragma once
// The controls the window designs use. Each is created in a parent container at its design
// position; events are plain callables.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Control.h"

// A windowless text. Transparent labels show their container's picture behind the text; an
// "&" marks the next letter as a mnemonic and is drawn as an underline, as on buttons.
class TLabel : public TGraphicControl {
public:
    // Sized to its caption unless AutoSize is turned off; a wrapping label keeps its width
    // and takes the height its lines need.
    TLabel(TWinControl &parent, int left, int top, const AnsiString &caption, int width = 0, int height = 0,
           bool wordWrap = false);

    bool Transparent() const { return IsTransparent; }
    void SetTransparent(bool transparent);
    bool WordWrap() const { return Wrapping; }
    void SetWordWrap(bool wrap);
    // Sized to the text: the whole size, or only the height when the label wraps.
    bool AutoSize() const { return Autosizing; }
    void SetAutoSize(bool autoSize);

    void Paint(TCanvas &canvas) override;
    // A check box drawn without text that this label names has the focus: the label shows it,
    // as a check box shows it around its own text.
    bool ShowsFocus() const;
    // The lines the caption is drawn in, each at most as wide as the label at its DPI.
    const std::vector<std::wstring> &DrawnLines() const { return Lines; }

protected:
    void BoundsChanged(const TRect &oldBounds) override;
    void CaptionChanged() override;
    void FontChanged() override;
    void DpiChanged() override;

private:
    void Relayout();

    std::vector<std::wstring> Lines; // the caption broken into the lines drawn
    int LineHeight = 0;
    bool IsTransparent = true;
    bool Wrapping = false;
    bool Autosizing = true;
};

// A push button. A non-zero ModalResult ends its form's modal loop with that result.
class TButton : public TWinControl {
public:
    TButton(TWinControl &parent, int left, int top, int width, int height, const AnsiString &caption);

    TModalResult ModalResult = mrNone;
    // What a click does: OnClick, then the modal result. A disabled button is never clicked.
    void Click();
    // Drawn with the default button's heavier frame, or without (its form decides).
    void ShowAsDefault(bool isDefault);
    bool ShownAsDefault() const;

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;
};

class TEdit : public TWinControl {
public:
    TEdit(TWinControl &parent, int left, int top, int width, int height);

    AnsiString Text() const;
    // The text as typed, a lone surrogate included (Text() raises EFormatError for one).
    std::wstring WideText() const;
    void SetText(const AnsiString &text); // raises OnChange, as typing does
    void SetWideText(const std::wstring &text);
    bool ReadOnly() const { return IsReadOnly; }
    void SetReadOnly(bool readOnly);

    std::function<void()> OnChange;

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;

private:
    bool IsReadOnly = false;
};

// A check box. Setting Checked to a new state raises OnClick, as a click does.
class TCheckBox : public TWinControl {
public:
    TCheckBox(TWinControl &parent, int left, int top, int width = 14, int height = 15);

    bool Checked() const { return IsChecked; }
    void SetChecked(bool checked);
    void Toggle() { SetChecked(!IsChecked); }

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;

private:
    bool IsChecked = false;
};

// A drop-down list that accepts no typing.
class TComboBox : public TWinControl {
public:
    TComboBox(TWinControl &parent, int left, int top, int width);

    void AddItem(const AnsiString &item);
    void Clear();
    int Count() const { return static_cast<int>(Items.size()); }
    const AnsiString &Item(int index) const { return Items.at(static_cast<std::size_t>(index)); }
    int ItemIndex() const;
    void SetItemIndex(int index); // does not raise OnChange
    AnsiString Text() const;      // the selected item, or empty

    std::function<void()> OnChange; // the user selected another item

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;

private:
    std::vector<AnsiString> Items;
};

enum class TItemChange { ctText, ctState };

// A report-style list with a check box in every row and no column headers.
class TListView : public TWinControl {
public:
    TListView(TWinControl &parent, int left, int top, int width, int height);

    void AddColumn(const AnsiString &caption, int width);
    // Appends a row; subItem is kept with the row (for a column, or only as data).
    int AddItem(const AnsiString &caption, const AnsiString &subItem = {});
    void Clear();
    int Count() const { return static_cast<int>(Rows.size()); }
    const AnsiString &ItemCaption(int index) const { return Rows.at(static_cast<std::size_t>(index)).Caption; }
    const AnsiString &SubItem(int index) const { return Rows.at(static_cast<std::size_t>(index)).SubItem; }
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // Painting is suspended between these; every BeginUpdate needs its EndUpdate.
    void BeginUpdate();
    void EndUpdate();

    std::function<void(int index, TItemChange change)> OnChange;

protected:
    void Notify(int code, std::intptr_t data, std::intptr_t &result) override;
    void DpiChanged() override;

private:
    struct TRow {
        AnsiString Caption, SubItem;
    };
    std::vector<TRow> Rows;
    std::vector<int> ColumnWidths; // the design's
    int UpdateCount = 0;
};

class TProgressBar : public TWinControl {
public:
    TProgressBar(TWinControl &parent, int left, int top, int width, int height);

    int Max() const;
    void SetMax(int max);
    int Position() const;
    void SetPosition(int position);
};

// A multi-line read-only text box with a vertical scroll bar. It takes the focus so that its text
// can be scrolled with the keys, without selecting it; Tab, Shift+Tab, Enter and Escape are the
// window's, as in any dialog (Escape is Cancel, never a close request to the box's parent).
class TMemo : public TWinControl {
public:
    TMemo(TWinControl &parent, int left, int top, int width, int height);

    AnsiString Text() const;
    void SetText(const AnsiString &text);
    // The same for text that code page 936 may not say (a document's).
    void SetWideText(const std::wstring &text);
    std::wstring WideText() const;
    void Clear() { SetText({}); }
    // Appends a line and shows it: the caret follows the end of the text.
    void AddLine(const AnsiString &line);
    int LineCount() const { return Lines; }
    // The caret to the start of the text, and the text scrolled to its first line.
    void ShowFromStart();

protected:
    void ControlWndProc(TMessage &message) override;

private:
    int Lines = 0;
};

enum class TBevelKind { bvNone, bvLowered, bvRaised };

// A container: hosts controls, paints its graphic controls over its colour. A raised panel has
// the one-pixel raised edge of a plain panel, inside its bounds; a lowered one a sunken border.
class TPanel : public TWinControl {
public:
    TPanel(TWinControl &parent, int left, int top, int width, int height, TBevelKind bevel = TBevelKind::bvNone);
    TBevelKind Bevel() const { return BevelKind; }

protected:
    void PaintWindow(TCanvas &canvas) override;

private:
    TBevelKind BevelKind;
};

// A horizontal rule along the top edge of its bounds.
class TBevel : public TGraphicControl {
public:
    TBevel(TWinControl &parent, int left, int top, int width, int height) : TGraphicControl(parent, {left, top, width, height}) {}
    void Paint(TCanvas &canvas) override;
};

// A surface painted by its OnPaint handler.
class TPaintBox : public TGraphicControl {
public:
    TPaintBox(TWinControl &parent, int left, int top, int width, int height) : TGraphicControl(parent, {left, top, width, height}) {}
    std::function<void(TCanvas &canvas)> OnPaint;
    void Paint(TCanvas &canvas) override;
};
