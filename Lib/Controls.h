// Controls.h: the wrappers of the standard controls and their natural sizes.
#pragma once

#include "Lib/ovWindow.h"
#include "Lib/WinController.h"

#include <memory>
#include <string>

// Stand-ins for the system metrics the natural-size rules use.
enum SystemMetric { SM_CXEDGE, SM_CYEDGE, SM_CXMENUCHECK, SM_CYMENUCHECK, SM_CXVSCROLL, SM_CXHSCROLL,
                    SM_CXICON, SM_CYICON, SM_CXSMICON, SM_CYSMICON };
int GetSystemMetrics(SystemMetric metric);

// The size of `text` (Windows-1252) in the control's font; an empty text has
// the height of "A" and no width.
void TextExtent(HWND control, const std::string& text, int& width, int& height);
// The smallest size the control's Qt style can draw it in.
void StyleMinimum(HWND control, int& width, int& height);

class ovButton : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
    bool IsChecked() const;
    void SetCheck(bool checked) const;
};

class ovCheckbox : public ovButton
{
public:
    using ovButton::ovButton;
    void GetNaturalSize(int& width, int& height) override;
};

class ovRadiobutton : public ovButton
{
public:
    using ovButton::ovButton;
    void GetNaturalSize(int& width, int& height) override;
};

class ovGroupbox : public ovButton
{
public:
    using ovButton::ovButton;
    void GetNaturalSize(int& width, int& height) override;
};

class ODButtonController;

// An owner-drawn button; its controller draws it and keeps its toggle or
// group state (ODButton.h).
class ovODButton : public ovButton
{
public:
    ovODButton(HWND h, int id);
    ~ovODButton() override;
    ODButtonController* Controller() const { return _controller.get(); }
    bool IsSelected() const;

private:
    std::unique_ptr<ODButtonController> _controller;
};

class ovColorButton : public ovButton
{
public:
    ovColorButton(HWND h, int id);
    void SetColor(COLORREF colour);
    COLORREF GetColor() const { return _colour; }

private:
    COLORREF _colour = 0x0000FF;
};

class ovStaticText : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
};

class ovEdit : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
    void AppendText(const std::string& text) const;
    int GetSelectionStart() const;
    // Puts `text` in place of the selection (at the caret when none).
    void ReplaceSelection(const std::string& text) const;
    // Moves the caret to character `position`, without a selection.
    void SetCaret(int position) const;
};

class ovIcon : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
};

class ovListBox : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
    std::string GetItemText(int index) const;
    void AddString(const std::string& text) const;
    int GetCount() const;
    int GetCurSel() const;
    void SetCurSel(int index) const;
    // For lists that select several items.
    void SelectAll() const;
    void DeselectAll() const;
    void InvertSelection() const;
    bool IsSelected(int index) const;
    void SetSelected(int index, bool selected) const;
    void Clear() const;
    // The item that has the keyboard focus (the caret), selected or not.
    bool HasCurrentItem() const;
    // Moves the caret to the item without changing the selection.
    void SetCaretIndex(int index) const;
    // Inserts before `index` (past the end: appends).
    void InsertString(int index, const std::string& text) const;
    void DeleteString(int index) const;
    // The item at `index` deleted and the new text inserted in its place.
    void SetItemText(int index, const std::string& text) const;
    // The first item shown, scrolling, and the height of one item in pixels.
    int GetTopIndex() const;
    void SetTopIndex(int index) const;
    int GetItemHeight() const;
};

// The combo box's sub-controller: widens the dropped list.
class ComboboxController : public WinSubController
{
public:
    int _dropWidth = 0;
    bool OnReflectCommand(HWND control, int id, int code, int* status) override;
};

class ovComboBox1 : public ovSimpleControl
{
public:
    ovComboBox1(HWND h, int id);
    ~ovComboBox1() override;
    void GetNaturalSize(int& width, int& height) override;
    void AddString(const std::string& text) const;
    int GetCurSel() const;
    void SetCurSel(int index) const;
    // Selects the item with exactly this text; false when there is none.
    bool SelectString(const std::string& text) const;
    void SetDropWidth(int width) { _controller->_dropWidth = width; }

private:
    std::unique_ptr<ComboboxController> _controller;
};

class ovTabControl : public ovSimpleControl
{
public:
    using ovSimpleControl::ovSimpleControl;
    void GetNaturalSize(int& width, int& height) override;
    int GetCurSel() const;
    void SetCurSel(int index) const;
    int GetItemCount() const;
    void InsertItem(int index, const std::string& text) const;
    void SetItemText(int index, const std::string& text) const;
};
