// TextAttrWindow.cpp: the text attribute window.
#include "mainwindow/TextAttrWindow.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/WinHandles.h"
#include "Lib/widgets/FrameParts.h"
#include "Lib/widgets/PaletteWidgets.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/MusicSymbolDialog.h"
#include "dialogs/NoteValueDialogs.h"
#include "dialogs/TextStyleDialog.h"
#include "document/Doc.h"
#include "layout/xdc/FontFamilies.h"
#include "mainwindow/MainWindow.h"
#include "commands/pool/ArgumentPrompts.h"
#include "core/app/CommandBase.h"
#include "text/TextEditSession.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

std::string TextAttrController::SizeText(int height)
{
    const long tenths = std::lround(height * 72.27 / 2540.0 * 10.0);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(tenths % 10);
    return text;
}

int TextAttrController::SteppedHeight(const std::string& shown, int step)
{
    // The tenths are dropped before the step.
    int points = std::atoi(shown.c_str()) + step;
    points = std::max(3, points);
    return static_cast<int>(std::lround(std::lround(points * 10.0) * (2540.0 / 72.27) / 10.0));
}

void TextAttrController::BuildControls()
{
    BeginVBox(0, 0);
    _range = BeginControlRange();
    BeginHBox(0, 0);
    AddStatic("tit1", _7_("Textstyle:", "Textstil:", "Tekststijl:", "Tekststil:", "Textstil:", "", "Styl textu:"),
              {0, 0, 20, 0});
    AddSpace(6, 0);
    AddODButton("style", "", {100, 10, 20, 0});
    SetLastTooltip(_7_("Select textstyle", "Textstil umschalten", "", "", "", "", ""));
    AddButton("dlg", "...", {20, 0, 20, 0});
    SetLastTooltip(_7_("Open textstyles-dialog ", "Textstildialog \xF6" "ffnen", "", "", "", "", ""));
    AddSpace(10, 0);
    AddDropList("fntcombo", "", {120, 1, 20, 0});
    AddColorButton("coltx", "", {20, 0, 20, 0});
    AddSpace(3, 0);
    AddStatic("pt", "000", {28, 0, 20, 0});
    AddStatic("ptpt", "pt ", {0, 0, 20, 0});
    AddSpace(3, 0);
    AddButton("t+", "+", {16, 0, 10, 0});
    AddButton("t-", "-", {16, 0, 10, 0});
    EndBox();
    AddSpace(2, 0);
    AddSpace(2, 0);
    BeginHBox(0, 0);
    AddStatic("tit2", _7_("Attributes:", "Attribute:", "Attributen:", "Attributter:", "Attribut:", "", "Atributy:"),
              {0, 0, 25, 0});
    AddSpace(6, 0);
    AddToggleTextButton("bol", "B", {25, 0, 25, 0});
    SetLastTooltip(_7_("Bold [CTRL+B]", "Fett [STRG+F]", "", "", "", "", ""));
    AddToggleTextButton("ita", "I", {25, 0, 25, 0});
    SetLastTooltip(_7_("Italic [CTRL+I]", "Kursiv [STRG+K]", "", "", "", "", ""));
    AddToggleTextButton("und", "U", {25, 0, 25, 0});
    SetLastTooltip(_7_("Underline [CTRL+U]", "Unterstrichen [STRG+U]", "", "", "", "", ""));
    AddSpace(0, 1);
    AddStatic("tit3", _7_("Insert:", "Einf\xFCgen:", "Invoegen:", "Inds\xE6t:", "Infoga:", "", "Vlo\x9Eit:"),
              {0, 0, 25, 0});
    AddSpace(6, 0);
    AddODButton("note", _7_("Note", "Note", "Noot", "Node", "Not", "", "Nota"), {70, 0, 25, 0});
    SetLastTooltip(_7_("[CTRL+N]", "[STRG+N]", "", "", "", "", ""));
    AddSpace(8, 0);
    AddODButton("symbol", "Symbol", {70, 0, 25, 0});
    SetLastTooltip(_7_("[CTRL+S]", "[STRG+S]", "", "", "", "", ""));
    AddSpace(0, 1);
    EndBox();
    EndControlRange(_range);
    AddSpace(1, 0);
    EndBox();
}

void TextAttrController::AfterLayout()
{
    if (auto* fonts = dynamic_cast<ovComboBox1*>(GetControl("fntcombo")))
        for (const FontFamilyRecord& family : TheFontFamilySource().Families())
            if (!family.raster)
                fonts->AddString(family.face);
    DisableRange(_range);
}

bool TextAttrController::ControlsEnabled() const
{
    return IsWindowEnabled(GetItem("bol"));
}

TextObject* TextAttrController::Text() const
{
    return _editor ? _editor->EditedText() : nullptr;
}

void TextAttrController::Attach(TextEditTool& editor)
{
    _editor = &editor;
    EnableRange(_range);
    _shownFace.clear();
    _shownStyle.clear();
    _shownSize = -1;
    UpdateFromEditor();
    InvalidateRect(_h.Handle(), nullptr, true);
}

void TextAttrController::Detach()
{
    // The editor is going (often from its own destructor): disabling the
    // controls closes an open font list, whose notice must not reach it.
    _editor = nullptr;
    SetLabel("style", "");
    DisableRange(_range);
    SetLabel("pt", "");
    if (auto* fonts = dynamic_cast<ovComboBox1*>(GetControl("fntcombo")))
        fonts->SetCurSel(-1);
    InvalidateRect(_h.Handle(), nullptr, true);
}

void TextAttrController::UpdateFromEditor()
{
    TextObject* text = Text();
    if (!text)
        return;
    const TextStyleSlot* slot = text->GetStyleSlot();
    if (!slot)
        return;
    if (slot->GetDisplayName() != _shownStyle) {
        _shownStyle = slot->GetDisplayName();
        SetLabel("style", _shownStyle);
    }
    const TextFont cursor = TheTextFontManager().GetTextFont(text->GetCursorFontID());
    const std::pair<const char*, bool> attributes[] = {{"bol", cursor.bold}, {"ita", cursor.italic},
                                                       {"und", cursor.underline}};
    for (const auto& [name, on] : attributes)
        if (ovODButton* button = GetODButton(name))
            button->Controller()->SetSelected(on);
    if (slot->_font.face != _shownFace) {
        _shownFace = slot->_font.face;
        if (auto* fonts = dynamic_cast<ovComboBox1*>(GetControl("fntcombo")))
            if (!fonts->SelectString(_shownFace))
                fonts->SetCurSel(-1);
    }
    const int tenths = static_cast<int>(std::lround(slot->_font.height * 72.27 / 2540.0 * 10.0));
    if (tenths != _shownSize) {
        _shownSize = tenths;
        SetLabel("pt", SizeText(slot->_font.height));
    }
    if (auto* colour = dynamic_cast<ovColorButton*>(GetControl("coltx")))
        colour->SetColor(slot->_textColor);
}

void TextAttrController::ApplySlotFont(const TextFont& font)
{
    TextObject* text = Text();
    if (!text || !text->GetManager())
        return;
    TextStyleSlot* slot = text->GetManager()->GetSlot(text->GetStyle().slot);
    slot->SetFont(font);
    if (slot->_scaled)
        text->GetManager()->UpdateSlotFonts();
    slot->_changed = true;
    text->RefreshStyle();
    _shownSize = -1;
    _shownFace.clear();
    UpdateFromEditor();
    InvalidateRect(_main->ClientWindow().Handle(), nullptr, false);
}

void TextAttrController::ChooseStyle()
{
    TextObject* text = Text();
    if (!text || !text->GetManager() || _styleFixed)
        return;
    TextStyleManager& manager = *text->GetManager();
    std::vector<PopupEntry> entries;
    std::vector<int> slots;
    for (int i = 0; i < manager.SlotCount(); ++i) {
        PopupEntry entry;
        entry.text = manager.GetSlot(i)->GetDisplayName();
        entry.checked = i == text->GetStyle().slot;
        entries.push_back(entry);
        slots.push_back(i);
    }
    const RECT button = GetWindowRect(GetItem("style"));
    const POINT below = ScreenToClient(_h.Handle(), POINT{button.left, button.bottom});
    const int chosen = ShowEntriesPopup(_h.Handle(), below.x, below.y, entries);
    if (chosen <= 0)
        return;
    text->SetStyle(TextStyleRef(slots[static_cast<size_t>(chosen - 1)], text->GetStyle().scale), false);
    InvalidateRect(_main->ClientWindow().Handle(), nullptr, false);
    UpdateFromEditor();
}

void TextAttrController::OnOwnControl(int id, const std::string&)
{
    TextObject* text = Text();
    if (!text)
        return;
    auto is = [this, id](const char* name) { return GetId(name) == id; };
    if (is("coltx")) {
        auto* button = dynamic_cast<ovColorButton*>(GetControl("coltx"));
        TextStyleManager* manager = text->GetManager();
        if (!button || !manager)
            return;
        uint32_t colour = button->GetColor();
        if (!ThePrompts().PickColor(button->GetColor(), colour))
            return;
        button->SetColor(static_cast<COLORREF>(colour));
        manager->GetSlot(text->GetStyle().slot)->_textColor = static_cast<COLORREF>(colour);
        InvalidateRect(_main->ClientWindow().Handle(), nullptr, false);
        return;
    }
    if (is("dlg")) {
        const TextStyleRef style = text->GetStyle();
        if (EditTextStyles(_main->GetDoc(), ovWindow(static_cast<HWND>(TheOutput._owner)), &style))
            InvalidateRect(_main->ClientWindow().Handle(), nullptr, false);
        UpdateFromEditor();
        return;
    }
    if (is("fntcombo")) {
        auto* fonts = dynamic_cast<ovComboBox1*>(GetControl("fntcombo"));
        const std::string face = fonts ? GetWindowText(GetItem("fntcombo")) : std::string();
        const TextStyleSlot* slot = text->GetStyleSlot();
        if (slot && !face.empty() && face != slot->_font.face) {
            TextFont font = slot->_font;
            font.face = face;
            ApplySlotFont(font);
        }
        _main->ClientWindow().SetFocus();
        return;
    }
    if (is("bol") || is("ita") || is("und")) {
        text->ToggleAttribute(is("bol") ? 'b' : is("ita") ? 'i' : 'u');
        UpdateFromEditor();
    } else if (is("t+") || is("t-")) {
        const TextStyleSlot* slot = text->GetStyleSlot();
        if (slot) {
            TextFont font = slot->_font;
            font.height = SteppedHeight(LabelText("pt"), is("t+") ? 1 : -1);
            ApplySlotFont(font);
        }
    } else if (is("style")) {
        ChooseStyle();
    } else if (is("note")) {
        // Half to sixteenth notes above their rests; the cell's symbol code.
        static const int kNoteSymbolCodes[8] = {2, 4, 8, 16, 3, 5, 9, 17};
        PalettePopup palette(_h.Handle());
        palette.SetRows(2);
        for (int cell = 0; cell < 8; ++cell)
            palette.AddPicture(NoteValueChooserPicture(4 + cell % 4, cell >= 4), cell);
        const RECT button = GetWindowRect(GetItem("note"));
        palette.AsButtonPopup()->RunBelow(GetItem("note"), button.left, button.bottom);
        const int picked = palette.Selection();
        if (picked >= 0 && picked < 8)
            text->InsertNote(kNoteSymbolCodes[picked]);
    } else if (is("symbol")) {
        int symbol = -1, size = 0;
        if (ThePrompts().ChooseMusicSymbol(symbol, size) && symbol >= 0) {
            const int glyph = MusicSymbolGlyphOf(symbol);
            if (glyph > 0)
                text->InsertSymbol(glyph);
            UpdateFromEditor();
        }
    }
    // Typing goes on in the text.
    InvalidateRect(_h.Handle(), nullptr, true);
    InvalidateRect(_main->ClientWindow().Handle(), nullptr, false);
    _main->ClientWindow().SetFocus();
}

bool TextAttrController::OnKeyDown(WPARAM vkey, LPARAM keyData)
{
    // Keys pressed here reach the text being edited.
    HWND score = _main->ClientWindow().Handle();
    SetFocus(score);
    PostMessage(score, WM_KEYDOWN, vkey, keyData);
    return true;
}

void TextAttrController::ToggleDocking()
{
    _main->ToggleTextAttrWinDocking();
}

void TextAttrController::ToggleDisplay()
{
    _main->ToggleTextAttrWinDisplay();
}
