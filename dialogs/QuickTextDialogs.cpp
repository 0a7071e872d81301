// QuickTextDialogs.cpp: the quick-text list.
#include "dialogs/QuickTextDialogs.h"

#include "Lib/Controls.h"
#include "Lib/WinController.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/DlgAddEntry.h"
#include "core/app/Output.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/BoxScope.h"
#include "document/Doc.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFont.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <algorithm>

namespace {

constexpr UINT kEditQuickTextEntry = WM_USER + 2;
constexpr int kQuickRowMinHeight = 18;
constexpr int kQuickRowMaxHeight = 48;
constexpr COLORREF kQuickRowHighlight = 0xD77800;   // RGB(0, 120, 215)

const TextStyleSlot* QuickRowSlot(const TextStyleManager* styles, int slot)
{
    return styles && slot >= 0 && slot < styles->SlotCount() ? styles->GetSlot(slot) : nullptr;
}

// The style's font at the screen's size (1/100 mm at 96 dots per inch).
int QuickRowFontPixels(const TextStyleSlot& slot)
{
    return std::max(3, static_cast<int>(slot._font.height * 96.0 / 2540.0));
}

// Draws a row of the quick-text list: the entry's text in its style's font
// and colour, on the selection colour in white when selected.
class QuickTextRowDrawer : public WinSubController
{
public:
    QuickTextRowDrawer(const QuickTexts& texts, const TextStyleManager* styles) : _texts(texts), _styles(styles) {}

    bool OnReflectMeasureItem(MEASUREITEMSTRUCT* item, int* status) override
    {
        const auto& entries = _texts.Entries();
        const int slot = item->itemID < entries.size() ? entries[item->itemID]._styleIndex : -1;
        item->itemHeight = static_cast<UINT>(QuickTextRowHeight(_styles, slot));
        *status = 0;
        return true;
    }

    bool OnReflectDrawItem(DRAWITEMSTRUCT* item, int* status) override
    {
        XDC* dc = item->dc;
        const auto& entries = _texts.Entries();
        if (!dc || item->itemID >= entries.size())
            return true;
        *status = 0;
        const QuickTextEntry& entry = entries[item->itemID];
        const CRect area(item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        const bool selected = (item->itemState & ODS_SELECTED) != 0;
        const COLORREF background = selected ? kQuickRowHighlight : 0xFFFFFF;
        dc->FillSolidRect(area, background);
        const TextStyleSlot* slot = QuickRowSlot(_styles, entry._styleIndex);
        LogFont description;
        COLORREF colour = 0;
        if (slot) {
            LogFontFromTextFont(description, slot->_font);
            colour = slot->_textColor;
        } else {
            FillLogFont(description, 0, "Arial", false, false, false, 0);
        }
        description.height = -std::min(area.Height() - 4, slot ? QuickRowFontPixels(*slot) : 13);
        const Font font(description);
        dc->SelectFont(&font);
        dc->SetTextColor(selected ? 0xFFFFFF : colour);
        dc->SetBkColor(background);
        CRect inner(area.left + 4, area.top, area.right - 2, area.bottom);
        dc->DrawTextInRect(entry._text, inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        dc->RestoreFont();
        return true;
    }

private:
    const QuickTexts& _texts;
    const TextStyleManager* _styles;
};

} // namespace

int QuickTextRowHeight(const TextStyleManager* styles, int slot)
{
    const TextStyleSlot* style = QuickRowSlot(styles, slot);
    const int pixels = style ? QuickRowFontPixels(*style) + 6 : kQuickRowMinHeight;
    return std::clamp(pixels, kQuickRowMinHeight, kQuickRowMaxHeight);
}

// -------------------------------------------------------------------------

DlgQuickText::DlgQuickText(Doc& doc, QuickTexts& texts) : _doc(doc), _texts(texts)
{
    _resizable = true;
    Init(_7_("Setup predefined text", "Vordefinierte Texte einrichten", "", "", "", "", ""));
}

DlgQuickText::~DlgQuickText()
{
    // The list goes with the dialog's window; it must not reach the drawer after it.
    if (_rowDrawer)
        if (auto* list = dynamic_cast<ovSimpleControl*>(GetControl("list")))
            list->Unsubclass();
}

bool DlgQuickText::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope row(*this);
        auto* list = AddListBox("list", "", {260, 1, 300, 1},
                                LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
        _rowDrawer = std::make_unique<QuickTextRowDrawer>(_texts, _doc._pTextStyles.get());
        list->Subclass(_rowDrawer.get());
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
