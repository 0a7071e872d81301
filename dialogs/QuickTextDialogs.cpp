// QuickTextDialogs.cpp: the quick-text list and its entry editor.
#include "dialogs/QuickTextDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameParts.h"
#include "commands/pool/ArgumentPrompts.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "text/MusicSymbolTable.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

namespace {

constexpr UINT kEditQuickTextEntry = WM_USER + 2;

} // namespace

DlgAddEntry::DlgAddEntry(TextStyleManager* styles) : _styles(styles)
{
    _entry._styleIndex = kQuickExpressionStyle;
    _style = kQuickExpressionStyle;
    _resizable = true;
    Init(_7_("New entry in textlist", "Neuer Eintrag in der Textliste", "", "", "", "", ""));
}

DlgAddEntry::DlgAddEntry(TextStyleManager* styles, const QuickTextEntry& entry)
    : _styles(styles), _entry(entry), _editing(true), _style(entry._styleIndex)
{
    _resizable = true;
    Init(_7_("New entry in textlist", "Neuer Eintrag in der Textliste", "", "", "", "", ""));
}

std::string DlgAddEntry::StyleName() const
{
    if (!_styles)
        return _entry._styleName;
    if (!_editing && _style == kQuickExpressionStyle)
        return _styles->GetSlotAt(kQuickExpressionStyle)->GetDisplayName();
    if (_style < 0 || _style >= _styles->SlotCount())
        return _entry._styleName;
    return _styles->GetSlot(_style)->GetDisplayName();
}

bool DlgAddEntry::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        {
            BeginHBox(10, 0);
            BoxScope row(*this);
            AddEdit("txt", "", {300, 1, 0, 0}, ES_AUTOHSCROLL);
            AddButton("sy", _7_("Symbol", "Symbol", "", "", "", "", ""), {});
        }
        AddSpace(10, 0);
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddSpace(2, 0);
        AddStatic("", _7_("Textstyle:", "Textstil:", "", "", "", "", ""), {});
        AddSpace(8, 0);
        AddODButton("style", "", {100, 0, 0, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgAddEntry::DataExchange()
{
    if (_exchangeMode == 1) {
        SetWindowText(GetItem("style"), StyleName());
        if (_editing)
            ExchangeString("txt", _entry._text);
        return;
    }
    if (_exchangeMode != 2)
        return;
    std::string text;
    ExchangeString("txt", text);
    // A changed text sorts by its own first letter.
    QuickTextEntry edited(text, _style, _entry._styleName, _entry._listed);
    edited._new = _entry._new || !_editing;
    _entry = edited;
}

void DlgAddEntry::ChooseStyle()
{
    if (!_styles)
        return;
    TextStyleList list;
    list.Fill(TextStyleRef(_style, 0), *_styles);
    Trace("hStyle._slotIndex=%d\n", _style);
    Trace("sh._current=%d\n", list._selection);
    std::vector<PopupEntry> entries;
    for (size_t i = 0; i < list._entries.size(); ++i) {
        PopupEntry entry;
        if (list._entries[i].slot < 0) {
            entry.separator = true;
        } else {
            entry.text = list._names[i];
            entry.code = static_cast<int>(i) + 1;
            entry.checked = static_cast<int>(i) == list._selection;
        }
        entries.push_back(entry);
    }
    const RECT button = GetWindowRect(GetItem("style"));
    const POINT below = ScreenToClient(_window.Handle(), POINT{button.left, button.bottom});
    const int chosen = ShowEntriesPopup(_window.Handle(), below.x, below.y, entries);
    if (chosen <= 0 || chosen > static_cast<int>(entries.size()) || entries[static_cast<size_t>(chosen - 1)].separator)
        return;
    _style = list._entries[static_cast<size_t>(chosen - 1)].slot;
    Trace("hStyle._slotIndex=%d\n", _style);
    SetWindowText(GetItem("style"), StyleName());
}

void DlgAddEntry::InsertSymbol()
{
    int symbol = -1;
    int size = 0;
    if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol <= 0 || symbol >= kSymbolCount)
        return;
    auto* edit = dynamic_cast<ovEdit*>(GetControl("txt"));
    edit->ReplaceSelection("\\symbol{" + SymbolNames()[static_cast<size_t>(symbol)] + "}");
    SetFocus(GetItem("txt"));
}

bool DlgAddEntry::OnCommand(int id, int notifyCode)
{
    if (id == GetId("sy") && notifyCode == BN_CLICKED) {
        InsertSymbol();
        return true;
    }
    if (id == GetId("style") && notifyCode == BN_CLICKED) {
        ChooseStyle();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

// -------------------------------------------------------------------------

DlgQuickText::DlgQuickText(Doc& doc, QuickTexts& texts) : _doc(doc), _texts(texts)
{
    _resizable = true;
    Init(_7_("Setup predefined text", "Vordefinierte Texte einrichten", "", "", "", "", ""));
}

bool DlgQuickText::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        AddListBox("list", "", {260, 1, 300, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
        AddSpace(10, 0);
        BeginVBox(0, 0);
        BoxScope buttons(*this);
        AddButton("new", _7_("New entry", "Neuer Eintrag", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("del", _7_("Delete entry", "Eintrag l\xF6schen", "", "", "", "", ""), {0, 1, 0, 0});
        AddButton("edit", _7_("Edit entry", "Eintrag bearbeiten", "", "", "", "", ""), {0, 1, 0, 0});
        AddSpace(0, 1);
    }
    EndLayout();
    const bool done = ovDialog::OnInitDialog();
    RefreshButtons();
    return done;
}

void DlgQuickText::DataExchange()
{
    if (_exchangeMode == 1) {
        Fill(-1);
        return;
    }
    if (_exchangeMode == 2 && !_texts.Save())
        ShowErrorF(_7_("The predefined texts could not be written to %s.",
                       "Die vordefinierten Texte konnten nicht in %s geschrieben werden.", "", "", "", "", ""),
                   _texts.Path().c_str());
}

void DlgQuickText::Fill(int select)
{
    auto* list = dynamic_cast<ovListBox*>(GetControl("list"));
    list->Clear();
    _rows.clear();
    TextStyleManager* styles = _doc._pTextStyles.get();
    for (const QuickTextEntry& entry : _texts.Entries()) {
        std::string style = entry._styleName;
        if (styles && entry._styleIndex >= 0 && entry._styleIndex < styles->SlotCount())
            style = styles->GetSlot(entry._styleIndex)->GetDisplayName();
        _rows.push_back(entry._text + (style.empty() ? "" : "   [" + style + "]"));
        list->AddString(_rows.back());
    }
    if (select >= 0 && select < static_cast<int>(_rows.size()))
        list->SetCurSel(select);
    RefreshButtons();
}

int DlgQuickText::Selected() const
{
    const int row = dynamic_cast<ovListBox*>(GetControl("list"))->GetCurSel();
    return row >= 0 && row < static_cast<int>(_texts.Entries().size()) ? row : -1;
}

void DlgQuickText::RefreshButtons()
{
    const bool selected = Selected() >= 0;
    EnableWindow(GetItem("del"), selected);
    EnableWindow(GetItem("edit"), selected);
}

void DlgQuickText::Take(const QuickTextEntry& entry, int replacing)
{
    if (entry._text.empty())
        return;
    if (replacing >= 0)
        _texts.Remove(replacing);
    _texts.Append(entry);
    _texts.Sort();
    Fill(_texts.IndexOf(entry._text));
}

void DlgQuickText::Edit(int index)
{
    if (index < 0 || index >= static_cast<int>(_texts.Entries().size()))
        return;
    DlgAddEntry dialog(_doc._pTextStyles.get(), _texts.Entries()[static_cast<size_t>(index)]);
    if (dialog.DoModal(GetWindow()) == 1)
        Take(dialog.Entry(), index);
}

bool DlgQuickText::OnCommand(int id, int notifyCode)
{
    if (id == GetId("list")) {
        Trace("notifyCode=%d\n", notifyCode);
        RefreshButtons();
        return true;
    }
    if (id == GetId("new")) {
        DlgAddEntry dialog(_doc._pTextStyles.get());
        if (dialog.DoModal(GetWindow()) == 1)
            Take(dialog.Entry(), -1);
        RefreshButtons();
        return true;
    }
    if (id == GetId("edit")) {
        Edit(Selected());
        RefreshButtons();
        return true;
    }
    if (id == GetId("del")) {
        const int row = Selected();
        if (row >= 0) {
            _texts.Remove(row);
            _texts.Sort();
            const int count = static_cast<int>(_texts.Entries().size());
            Fill(row < count ? row : count - 1);
        }
        RefreshButtons();
        return true;
    }
    return ovDialog::OnCommand(id, notifyCode);
}

bool DlgQuickText::OnUserMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == kEditQuickTextEntry) {
        Edit(static_cast<int>(wParam));
        RefreshButtons();
        return true;
    }
    return ovDialog::OnUserMessage(msg, wParam, lParam, result);
}

bool EditQuickTexts(Doc& doc, ovWindow owner)
{
    QuickTexts texts(doc._pTextStyles.get());
    if (texts.Entries().empty()) {
        ShowMessage(_7_("Error while loading the quicktext-file.", "Fehler beim Laden der Schnelltext-Datei.", "", "",
                        "", "", ""));
        return false;
    }
    DlgQuickText dialog(doc, texts);
    return dialog.DoModal(owner) == 1;
}
