// DlgAddEntry.cpp: layout, exchange and the symbol and style choosers of the
// quick-text entry editor.
#include "Lib/widgets/DlgAddEntry.h"

#include "Lib/widgets/MenuDefinition.h"
#include "Lib/widgets/ovMenu.h"
#include "core/diag/Trace.h"
#include "core/text/CodePage.h"
#include "core/text/Language.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"
#include "text/TextSymbols.h"

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include <utility>

namespace {

constexpr int kNewEntryStyle = 15;
constexpr int kSymbolCount = 310;
constexpr int kSymbolsPerSubmenu = 30;

// The symbols by name in submenus of 30; item n is symbol n.
bool ChooseSymbolFromMenu(QWidget* window, std::string& name)
{
    PopupMenuBuilder menu;
    for (int first = 1; first <= kSymbolCount; first += kSymbolsPerSubmenu)
    {
        const int last = std::min(kSymbolCount, first + kSymbolsPerSubmenu - 1);
        menu.BeginSubmenu(TheTextSymbolSource().SymbolName(first) + " ... " + TheTextSymbolSource().SymbolName(last));
        for (int n = first; n <= last; ++n)
            menu.AddItem(TheTextSymbolSource().SymbolName(n));
        menu.EndSubmenu();
    }
    const int picked = ShowPopupMenu(window, menu, 0x100);
    if (picked < 1 || picked > kSymbolCount)
        return false;
    name = TheTextSymbolSource().SymbolName(picked);
    return !name.empty();
}

// Notes where the text's selection stood when the field lost the focus: the
// field drops its selection then, and the "Symbol" button takes the focus
// when it is clicked.
class SelectionKeeper : public QObject
{
public:
    SelectionKeeper(QLineEdit* edit, DlgAddEntry::KeptSelection& kept) : QObject(edit), _kept(kept)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                _kept.start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
                _kept.length = edit->hasSelectedText() ? static_cast<int>(edit->selectedText().size()) : 0;
                _kept.valid = true;
            }
        return false;
    }

private:
    DlgAddEntry::KeptSelection& _kept;
};

EntrySymbolChooser& InstalledSymbolChooser()
{
    static EntrySymbolChooser chooser;
    return chooser;
}

} // namespace

void SetEntrySymbolChooser(EntrySymbolChooser chooser)
{
    InstalledSymbolChooser() = std::move(chooser);
}

DlgAddEntry::DlgAddEntry(TextStyleManager* styles) : _styles(styles), _editing(false), _styleIndex(kNewEntryStyle)
{
    _resizable = true;
    Init(_7_("New entry in textlist", "Neuer Eintrag in der Textliste", nullptr, nullptr, nullptr, nullptr, nullptr));
}

DlgAddEntry::DlgAddEntry(TextStyleManager* styles, const QuickTextEntry& entry)
    : _styles(styles), _entry(entry), _editing(true), _styleIndex(entry._styleIndex)
{
    _resizable = true;
    Init(_7_("New entry in textlist", "Neuer Eintrag in der Textliste", nullptr, nullptr, nullptr, nullptr, nullptr));
}

std::string DlgAddEntry::StyleName() const
{
    if (!_styles)
        return _entry._styleName;
    if (!_editing && _styleIndex == kNewEntryStyle && kNewEntryStyle < _styles->SlotCount())
        return _styles->GetSlotAt(kNewEntryStyle)->GetDisplayName();
    if (_styleIndex < 0 || _styleIndex >= _styles->SlotCount())
        return _entry._styleName;
    return _styles->GetSlot(_styleIndex)->GetDisplayName();
}

bool DlgAddEntry::OnInitDialog()
{
    BeginLayout();
    BeginHBox(1, 0);
    AddEdit("txt", "", {300, 1, 0, 0});
    AddSpace(10, 0);
    AddButton("sy", _7_("Symbol", "Symbol", nullptr, nullptr, nullptr, nullptr, nullptr), {});
    EndBox();
    AddSpace(10, 0);
    BeginHBox(1, 0);
    AddSpace(2, 0);
    AddStatic("", _7_("Textstyle:", "Textstil:", nullptr, nullptr, nullptr, nullptr, nullptr), {});
    AddSpace(8, 0);
    AddODButton("style", "", {100, 0, 0, 0});
    AddSpace(0, 1);
    EndBox();
    EndLayout();
    SetFocusControl("txt");
    if (auto* edit = qobject_cast<QLineEdit*>(WidgetOf(GetItem("txt"))))
        new SelectionKeeper(edit, _kept);   // owned by the field
    return ovDialog::OnInitDialog();
}

void DlgAddEntry::DataExchange()
{
    if (_exchangeMode == 1)
    {
        SetWindowText(GetItem("style"), StyleName());
        std::string text = _editing ? _entry._text : std::string();
        ExchangeString("txt", text);
    }
    else if (_exchangeMode == 2)
    {
        ExchangeString("txt", _entry._text);
        _entry._styleIndex = _styleIndex;
        if (!_editing)
            _entry._new = true;
    }
}

bool DlgAddEntry::OnCommand(int id, int notifyCode)
{
    if (id == GetId("sy"))
    {
        InsertSymbol();
        return true;
    }
    if (id == GetId("style"))
    {
        ChooseStyle();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

void DlgAddEntry::InsertSymbol()
{
    std::string name;
    bool chosen = false;
    if (chooseSymbol)
        chosen = chooseSymbol(name);
    else if (InstalledSymbolChooser())
        chosen = InstalledSymbolChooser()(_window.Handle(), name);
    else
        chosen = ChooseSymbolFromMenu(WidgetOf(_window.Handle()), name);
    if (!chosen || name.empty())
        return;
    auto* edit = qobject_cast<QLineEdit*>(WidgetOf(GetItem("txt")));
    if (!edit)
        return;
    // Replaces the selection, or goes in at the caret, as they stood when
    // the field last had the focus.
    if (!edit->hasFocus() && _kept.valid && _kept.start <= edit->text().size()) {
        if (_kept.length > 0)
            edit->setSelection(_kept.start, _kept.length);
        else
            edit->setCursorPosition(_kept.start);
    }
    edit->insert(QString::fromStdString(ToUtf8("\\symbol{" + name + "}")));
    edit->setFocus();
}

int ChooseTextStyleSlot(const TextStyleManager& styles, int current, HWND button, const StyleMenuShower& show)
{
    TextStyleList list;
    list.Fill(TextStyleRef(current, 0), styles);
    Trace("hStyle._slotIndex=%d\n", current);
    Trace("sh._current=%d\n", list._selection);
    PopupMenuBuilder menu;
    std::vector<int> rowOfItem(1, -1);   // item numbers count from 1
    for (int row = 0; row < static_cast<int>(list._names.size()); ++row)
    {
        if (list._entries[static_cast<size_t>(row)].slot < 0)
        {
            menu.AddSeparator();
            continue;
        }
        menu.SetChecked(row == list._selection);
        menu.AddItem(list._names[static_cast<size_t>(row)]);
        rowOfItem.push_back(row);
    }
    QWidget* widget = WidgetOf(button);
    int picked = 0;
    if (show)
        picked = show(menu, widget);
    else if (widget)
    {
        ovMenu popup(nullptr, nullptr);
        popup.SetFromText(menu.Text());
        picked = ShowPopupMenuAt(popup, widget, 0, widget->height(), 0x100);
    }
    if (picked < 1 || picked >= static_cast<int>(rowOfItem.size()))
        return -1;
    return list._entries[static_cast<size_t>(rowOfItem[static_cast<size_t>(picked)])].slot;
}

void DlgAddEntry::ChooseStyle()
{
    if (!_styles)
        return;
    const int slot = ChooseTextStyleSlot(*_styles, _styleIndex, GetItem("style"), showStyleMenu);
    if (slot < 0)
        return;
    _styleIndex = slot;
    Trace("hStyle._slotIndex=%d\n", _styleIndex);
    SetWindowText(GetItem("style"), StyleName());
}
