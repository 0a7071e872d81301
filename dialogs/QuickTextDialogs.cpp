// QuickTextDialogs.cpp: the quick-text list.
#include "dialogs/QuickTextDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

namespace {

constexpr UINT kEditQuickTextEntry = WM_USER + 2;

} // namespace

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
    // Made again so that a changed text sorts under its own first letter.
    QuickTextEntry taken(entry._text, entry._styleIndex, entry._styleName, entry._listed);
    taken._new = entry._new;
    _texts.Append(taken);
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
