// Controls.cpp: natural sizes and small services of the standard controls.
#include "Lib/Controls.h"

#include "Lib/ControlGroups.h"
#include "Lib/ODButton.h"
#include "Lib/WinControls.h"
#include "Lib/WindowManager.h"
#include "Lib/QtValues.h"
#include "core/text/CodePage.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTextCursor>
#include <QWidget>

#include <algorithm>

int GetSystemMetrics(SystemMetric metric)
{
    switch (metric)
    {
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXVSCROLL:
    case SM_CXHSCROLL: return 17;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    }
    return 0;
}

void TextExtent(HWND control, const std::string& text, int& width, int& height)
{
    QWidget* w = WidgetOf(control);
    QFontMetrics fm(w ? w->font() : QFont());
    QString t = ToQ(text);
    if (t.isEmpty())
    {
        width = 0;
        height = fm.height();
        return;
    }
    width = fm.horizontalAdvance(t);
    height = fm.height();
}

void StyleMinimum(HWND control, int& width, int& height)
{
    width = height = 0;
    if (QWidget* w = WidgetOf(control))
    {
        QSize s = w->minimumSizeHint();
        if (!s.isValid())
            s = w->sizeHint();
        width = std::max(0, s.width());
        height = std::max(0, s.height());
    }
}

namespace {

// The natural size is the rule's size, but never less than what the style
// needs, so no style ever clips a control's text.
void AtLeastStyle(HWND h, int& width, int& height)
{
    int sw = 0, sh = 0;
    StyleMinimum(h, sw, sh);
    width = std::max(width, sw);
    height = std::max(height, sh);
}

// The text's lines: widest line and sum of the line heights.
void LinesExtent(HWND h, const std::string& text, int& width, int& height)
{
    width = height = 0;
    size_t start = 0;
    while (true)
    {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        int w = 0, lh = 0;
        if (line.empty())
            TextExtent(h, "A", w, lh), w = 0;
        else
            TextExtent(h, line, w, lh);
        width = std::max(width, w);
        height += lh;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
}

}  // namespace

void ovButton::GetNaturalSize(int& width, int& height)
{
    std::string text = GetText();
    if (text.empty())
        width = height = 0;
    else
        TextExtent(_h, text, width, height);
    width += 6 * GetSystemMetrics(SM_CXEDGE);
    height += 5 * GetSystemMetrics(SM_CYEDGE);
    AtLeastStyle(_h, width, height);
}

bool ovButton::IsChecked() const { return SendMessage(_h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ovButton::SetCheck(bool checked) const
{
    SendMessage(_h, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ovCheckbox::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, GetText(), width, height);
    height = std::max(height, GetSystemMetrics(SM_CYMENUCHECK));
    width += 4 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXMENUCHECK);
    AtLeastStyle(_h, width, height);
}

void ovRadiobutton::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, GetText(), width, height);
    height = std::max(height, GetSystemMetrics(SM_CYMENUCHECK));
    width += 4 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXMENUCHECK);
    AtLeastStyle(_h, width, height);
}

void ovGroupbox::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, GetText(), width, height);
    height = std::max(height, GetSystemMetrics(SM_CYMENUCHECK));
    width += 18;
}

ovColorButton::ovColorButton(HWND h, int id) : ovButton(h, id)
{
    ModifyStyle(0, 0x80);   // BS_BITMAP
    SetColor(_colour);
}

void ovColorButton::SetColor(COLORREF colour)
{
    _colour = colour;
    auto* button = qobject_cast<QPushButton*>(WidgetOf(_h));
    if (!button)
        return;
    QPixmap swatch(20, 20);
    swatch.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    button->setIcon(QIcon(swatch));
    button->setIconSize(QSize(20, 20));
    button->setText(QString());
}

void ovStaticText::GetNaturalSize(int& width, int& height)
{
    LinesExtent(_h, GetText(), width, height);
}

void ovEdit::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, "MWMW", width, height);
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(_h, GWL_STYLE));
    if (style & ES_MULTILINE)
    {
        height *= 3;
        width += GetSystemMetrics(SM_CXVSCROLL);
    }
    if (GetWindowLongPtr(_h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
    {
        width += 4 * GetSystemMetrics(SM_CXEDGE);
        height += 4 * GetSystemMetrics(SM_CYEDGE);
    }
}

void ovEdit::AppendText(const std::string& text) const
{
    QWidget* w = WidgetOf(_h);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    {
        QTextCursor c = e->textCursor();
        c.movePosition(QTextCursor::End);
        QString t = ToQ(text);
        t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        c.insertText(t);
        e->setTextCursor(c);
    }
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(l->text() + ToQ(text));
}

int ovEdit::GetSelectionStart() const
{
    QWidget* w = WidgetOf(_h);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->textCursor().selectionStart();
    if (auto* l = qobject_cast<QLineEdit*>(w))
        return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
    return 0;
}

void ovEdit::ReplaceSelection(const std::string& text) const
{
    QWidget* w = WidgetOf(_h);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        e->insertPlainText(ToQ(text));
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        l->insert(ToQ(text));
}

void ovEdit::SetCaret(int position) const
{
    QWidget* w = WidgetOf(_h);
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
    {
        QTextCursor c = e->textCursor();
        c.setPosition(position);
        e->setTextCursor(c);
    }
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setCursorPosition(position);
}

void ovIcon::GetNaturalSize(int& width, int& height)
{
    width = GetSystemMetrics(SM_CXICON);
    height = GetSystemMetrics(SM_CYICON);
    if (GetWindowLongPtr(_h, GWL_STYLE) & SS_SUNKEN)
    {
        width += 4;
        height += 4;
    }
}

void ovListBox::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, "MXWMXW", width, height);
    height *= 3;
    width += GetSystemMetrics(SM_CXVSCROLL);
    if (GetWindowLongPtr(_h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)
    {
        width += 4 * GetSystemMetrics(SM_CXEDGE);
        height += 2 * GetSystemMetrics(SM_CYEDGE);
    }
}

namespace {

template <class Fn>
void ForEachItem(HWND h, Fn fn)
{
    if (auto* l = qobject_cast<QListWidget*>(WidgetOf(h)))
        for (int i = 0; i < l->count(); ++i)
            fn(l->item(i));
}

}  // namespace

void ovListBox::SelectAll() const { ForEachItem(_h, [](QListWidgetItem* item) { item->setSelected(true); }); }
void ovListBox::DeselectAll() const { ForEachItem(_h, [](QListWidgetItem* item) { item->setSelected(false); }); }
void ovListBox::InvertSelection() const
{
    ForEachItem(_h, [](QListWidgetItem* item) { item->setSelected(!item->isSelected()); });
}

bool ovListBox::IsSelected(int index) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    return l && index >= 0 && index < l->count() && l->item(index)->isSelected();
}

void ovListBox::SetSelected(int index, bool selected) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (l && index >= 0 && index < l->count())
        l->item(index)->setSelected(selected);
}

void ovListBox::Clear() const
{
    if (auto* l = qobject_cast<QListWidget*>(WidgetOf(_h)))
        l->clear();
}

bool ovListBox::HasCurrentItem() const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    return l && l->currentItem() != nullptr;
}

void ovListBox::SetCaretIndex(int index) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (l && index >= 0 && index < l->count())
        l->selectionModel()->setCurrentIndex(l->model()->index(index, 0), QItemSelectionModel::NoUpdate);
}

void ovListBox::InsertString(int index, const std::string& text) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (!l)
        return;
    if (index < 0 || index > l->count())
        index = l->count();
    l->insertItem(index, ToQ(text));
}

void ovListBox::DeleteString(int index) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (l && index >= 0 && index < l->count())
        delete l->takeItem(index);
}

void ovListBox::SetItemText(int index, const std::string& text) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (!l || index < 0 || index >= l->count())
        return;
    DeleteString(index);
    InsertString(index, text);
}

int ovListBox::GetTopIndex() const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (!l || l->count() == 0)
        return 0;
    const QModelIndex top = l->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

void ovListBox::SetTopIndex(int index) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (l && index >= 0 && index < l->count())
        l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
}

int ovListBox::GetItemHeight() const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (!l)
        return 0;
    if (l->count() > 0)
        return std::max(1, l->sizeHintForRow(0));
    return std::max(1, l->fontMetrics().height());
}

std::string ovListBox::GetItemText(int index) const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    if (!l || index < 0 || index >= l->count())
        return {};
    return FromUtf8(l->item(index)->text().toStdString());
}

void ovListBox::AddString(const std::string& text) const
{
    if (auto* l = qobject_cast<QListWidget*>(WidgetOf(_h)))
        l->addItem(ToQ(text));
}

int ovListBox::GetCount() const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    return l ? l->count() : 0;
}

int ovListBox::GetCurSel() const
{
    auto* l = qobject_cast<QListWidget*>(WidgetOf(_h));
    return l ? l->currentRow() : -1;
}

void ovListBox::SetCurSel(int index) const
{
    if (auto* l = qobject_cast<QListWidget*>(WidgetOf(_h)))
        l->setCurrentRow(index);
}

bool ComboboxController::OnReflectCommand(HWND control, int, int code, int* status)
{
    if (code == CBN_DROPDOWN)
    {
        if (_dropWidth > 0)
            if (auto* c = qobject_cast<QComboBox*>(WidgetOf(control)))
                c->view()->setMinimumWidth(_dropWidth);
        *status = 0;
    }
    return true;
}

ovComboBox1::ovComboBox1(HWND h, int id) : ovSimpleControl(h, id), _controller(std::make_unique<ComboboxController>())
{
    Subclass(_controller.get());
}

ovComboBox1::~ovComboBox1() { Unsubclass(); }

void ovComboBox1::GetNaturalSize(int& width, int& height)
{
    TextExtent(_h, "MXWMXW", width, height);
    width += GetSystemMetrics(SM_CXVSCROLL) + GetSystemMetrics(SM_CXHSCROLL) + 4 * GetSystemMetrics(SM_CXEDGE);
    height += 4 * GetSystemMetrics(SM_CYEDGE);
}

void ovComboBox1::AddString(const std::string& text) const
{
    if (auto* c = qobject_cast<QComboBox*>(WidgetOf(_h)))
        c->addItem(ToQ(text));
}

int ovComboBox1::GetCurSel() const
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(_h));
    return c ? c->currentIndex() : -1;
}

void ovComboBox1::SetCurSel(int index) const
{
    if (auto* c = qobject_cast<QComboBox*>(WidgetOf(_h)))
        c->setCurrentIndex(index);
}

bool ovComboBox1::SelectString(const std::string& text) const
{
    auto* c = qobject_cast<QComboBox*>(WidgetOf(_h));
    if (!c)
        return false;
    int i = c->findText(ToQ(text));
    if (i < 0)
        return false;
    c->setCurrentIndex(i);
    return true;
}

// The size around an empty display area: the strip of tabs, and 2 pixels
// more across a horizontal strip.
void ovTabControl::GetNaturalSize(int& width, int& height)
{
    StyleMinimum(_h, width, height);
    if (auto* t = qobject_cast<QTabBar*>(WidgetOf(_h)))
    {
        width = std::max(width, t->sizeHint().width());
        height = std::max(height, t->sizeHint().height());
        bool vertical = t->shape() == QTabBar::RoundedWest || t->shape() == QTabBar::RoundedEast;
        if (vertical)
            width += 2;
        else
            height += 2;
    }
}

int ovTabControl::GetCurSel() const
{
    auto* t = qobject_cast<QTabBar*>(WidgetOf(_h));
    return t ? t->currentIndex() : -1;
}

// Selecting or adding a tab by program tells nobody, as the selection only
// notifies when the user changes it.
void ovTabControl::SetCurSel(int index) const
{
    if (auto* t = qobject_cast<QTabBar*>(WidgetOf(_h)))
    {
        QSignalBlocker block(t);
        t->setCurrentIndex(index);
        t->setProperty("tavrinShownTab", t->currentIndex());
    }
}

int ovTabControl::GetItemCount() const
{
    auto* t = qobject_cast<QTabBar*>(WidgetOf(_h));
    return t ? t->count() : 0;
}

void ovTabControl::InsertItem(int index, const std::string& text) const
{
    if (auto* t = qobject_cast<QTabBar*>(WidgetOf(_h)))
    {
        QSignalBlocker block(t);
        t->insertTab(index, ToQ(text));
        t->setProperty("tavrinShownTab", t->currentIndex());
    }
}

void ovTabControl::SetItemText(int index, const std::string& text) const
{
    if (auto* t = qobject_cast<QTabBar*>(WidgetOf(_h)))
        t->setTabText(index, ToQ(text));
}

// -- groups

void RadioGroup::Check(int index) const { _members.at(static_cast<size_t>(index))->SetCheck(true); }
void RadioGroup::Uncheck(int index) const { _members.at(static_cast<size_t>(index))->SetCheck(false); }

int RadioGroup::GetSelection() const
{
    for (size_t i = 0; i < _members.size(); ++i)
        if (_members[i]->IsChecked())
            return static_cast<int>(i);
    return -1;
}

void RadioGroup::SetSelection(int index) const
{
    int current = GetSelection();
    if (index == current || index < 0 || index >= static_cast<int>(_members.size()))
        return;
    if (current >= 0)
        Uncheck(current);
    Check(index);
}

void RadioGroup::SelectButton(ovRadiobutton* button) const
{
    for (auto* m : _members)
        m->SetCheck(false);
    button->SetCheck(true);
}

bool RadioGroup::Contains(const ovRadiobutton* button) const
{
    return std::find(_members.begin(), _members.end(), button) != _members.end();
}

void RadioGroup::EnableAll(bool enable) const
{
    for (auto* m : _members)
        EnableWindow(m->Handle(), enable);
}

void RadioGroup::EnableAt(bool enable, int index) const
{
    EnableWindow(_members.at(static_cast<size_t>(index))->Handle(), enable);
}

void ButtonGroup::Select(int index) const { _members.at(static_cast<size_t>(index))->Controller()->Select(); }

void ButtonGroup::Deselect(int index) const { _members.at(static_cast<size_t>(index))->Controller()->Deselect(); }

int ButtonGroup::GetSelection() const
{
    for (size_t i = 0; i < _members.size(); ++i)
        if (_members[i]->IsSelected())
            return static_cast<int>(i);
    return -1;
}

void ButtonGroup::SetSelection(int index) const
{
    int current = GetSelection();
    if (index == current || index < 0 || index >= static_cast<int>(_members.size()))
        return;
    if (current >= 0)
        Deselect(current);
    Select(index);
}

void ButtonGroup::SelectButton(ovODButton* button) const
{
    for (size_t i = 0; i < _members.size(); ++i)
    {
        if (_members[i] == button)
            Select(static_cast<int>(i));
        else if (_members[i]->IsSelected())
            Deselect(static_cast<int>(i));
    }
}
