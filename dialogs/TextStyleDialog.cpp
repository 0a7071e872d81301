// TextStyleDialog.cpp: the text-style editor, its style list and the new
// style's name.
#include "dialogs/TextStyleDialog.h"

#include "Lib/Controls.h"
#include "Lib/ODButton.h"
#include "Lib/ODStatic.h"
#include "Lib/WinController.h"
#include "Lib/WinControls.h"
#include "Lib/WinHandles.h"
#include "Lib/WinHelpers.h"
#include "Lib/widgets/ODTextStyleController.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "dialogs/BoxScope.h"
#include "dialogs/DialogBlocks.h"
#include "dialogs/FrameControls.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/PageLayoutDialog.h"
#include "dialogs/Prompts.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "layout/xdc/GdiObject.h"
#include "layout/xdc/XDC.h"
#include "text/TextFontManager.h"
#include "text/TextStyleManager.h"
#include "text/TextStyleSlot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

namespace {

const char* const kStyleSizes[] = {"5", "6", "7", "8", "9", "10", "11", "12", "14", "17", "20", "24", "28", "36", "48", "72"};
const char* const kStyleSpacings[] = {"0.5", "0.6", "0.7", "0.8", "0.9", "1.0", "1.1", "1.2",
                                      "1.3", "1.4", "1.5", "1.6", "1.8", "2.0", "2.5", "3.0"};

// The names of the list's group lines, by the second number of a separator.
const char* StyleGroupName(int group)
{
    switch (group) {
    case 0: return _7_("Special musictext", "Spezielle Musiktexte", "", "", "", "", "");
    case 1: return _7_("Free musictext", "Freie Musiktexte", "", "", "", "", "");
    case 2: return _7_("Document text", "Dokumenttexte", "", "", "", "", "");
    case 3: return _7_("Special musicsymbols", "Spezielle Musiksymbole", "", "", "", "", "");
    default: return "-";
    }
}

bool IsStyleNameLetter(unsigned char c)
{
    // Windows-1252 letters as well: a German style may begin with an umlaut.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

std::string SpacingText(int stretch)
{
    const int whole = stretch / 100;
    const int rest = std::abs(stretch % 100);
    std::string text = (stretch < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + ".";
    if (rest % 10 == 0)
        return text + std::to_string(rest / 10);
    return text + (rest < 10 ? "0" : "") + std::to_string(rest);
}

const char* AlignText(int align)
{
    switch (align) {
    case kAlignCenter: return _7_("center", "Mitte", "", "", "", "", "");
    case kAlignRight: return _7_("right", "rechts", "", "", "", "", "");
    case kAlignFill: return _7_("block", "Block", "", "", "", "", "");
    case kAlignEnum: return _7_("list", "Liste", "", "", "", "", "");
    default: return _7_("left", "links", "", "", "", "", "");
    }
}

std::string AlignButtonName(int align)
{
    return "adj" + std::to_string(align);
}

ovComboBox1* StyleCombo(const WindowManager& manager, const char* name)
{
    return dynamic_cast<ovComboBox1*>(manager.GetControl(name));
}

} // namespace

StyleNameCheck ValidateStyleName(const TextStyleManager& styles, const std::string& name)
{
    if (name.empty())
        return StyleNameCheck::kMissing;
    if (!IsStyleNameLetter(static_cast<unsigned char>(name[0])))
        return StyleNameCheck::kBadCharacter;
    for (size_t i = 1; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (!IsStyleNameLetter(c) && !(c >= '0' && c <= '9') && !std::strchr("_-+%*#()[]{} .,;:", c))
            return StyleNameCheck::kBadCharacter;
    }
    if (styles.HasStyle(name))
        return StyleNameCheck::kTaken;
    return StyleNameCheck::kAccepted;
}

std::string StylePointText(int height)
{
    const long tenths = std::lround(height * 72.27 / 2540.0 * 10.0);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0)
        text += "." + std::to_string(std::labs(tenths % 10));
    return text;
}

int StyleHeightOfPoints(const std::string& text)
{
    const double points = StringToFloat(text);
    if (!(points > 0) || points > 10000)
        return 0;
    return static_cast<int>(std::lround(points * 10.0) * 35.14598 / 10.0);
}

// -------------------------------------------------------------------------

int& DlgTextStyles::RememberedIndex()
{
    static int index = 1;
    return index;
}

DlgTextStyles::DlgTextStyles(Doc& doc)
    : _doc(doc), _working(std::make_unique<TextStyleManager>(*doc._pTextStyles)), _remapper(_working.get())
{
    _working->RebuildNameIndex();
    _working->RememberAttributes();
    // Each slot remembers its number as its former number, so the texts can
    // follow deleted and added styles on OK.
    _remapper.Init();
    _working->ReplaceMissingFonts();
    SlotUseCounter counter(_working.get());
    DocWalks::VisitTextObjects(doc, counter);
    _resizable = true;
    SetHelpTopic("Dialog Textstile");
    LoadSpinBitmaps();
    Init(_7_("Textstyles", "Textstile", "", "", "", "", ""));
}

DlgTextStyles::~DlgTextStyles() = default;

TextStyleSlot* DlgTextStyles::CurrentSlot()
{
    if (_current < 0 || _current >= static_cast<int>(_display.size()))
        return nullptr;
    const int slot = _display[static_cast<size_t>(_current)].slot;
    return slot >= 0 && slot < _working->SlotCount() ? _working->GetSlot(slot) : nullptr;
}

void DlgTextStyles::ShowSample()
{
    if (!_sample)
        return;
    const int slot = _current >= 0 && _current < static_cast<int>(_display.size())
                         ? _display[static_cast<size_t>(_current)].slot
                         : -1;
    _sample->SetStyle(slot >= 0 && slot < _working->SlotCount() ? TextStyleRef(slot, 0) : TextStyleRef());
}

bool DlgTextStyles::OnInitDialog()
{
    BeginLayout();
    {
        BeginHBox(10, 10);
        BoxScope all(*this);
        {
            BeginVBox(0, 10);
            BoxScope left(*this);
            AddListBox("stylelist", "", {180, 0, 240, 1}, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
            AddSpace(5, 0);
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddButton("copy", _7_("Create copy", "Kopie erzeugen", "", "", "", "", ""), {0, 1, 0, 0});
                AddButton("ren", _7_("Rename style", "Umbenennen", "", "", "", "", ""), {0, 1, 0, 0});
            }
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddButton("del", _7_("Delete style", "Stil l\xF6schen", "", "", "", "", ""), {0, 1, 0, 0});
                AddButton("pur", _7_("Purge style", "Aufr\xE4umen", "", "", "", "", ""), {0, 1, 0, 0});
            }
            if (ovGetApp() && ovGetApp()->_extendedFunctions)
                AddButton("fontlist", _7_("Fontlist", "Fontliste", "", "", "", "", ""), {0, 1, 0, 0});
        }
        AddSpace(10, 0);
        BeginVBox(10, 0);
        BoxScope right(*this);
        AddStatic("cap", "", {50, 1, 20, 0});
        auto sample = std::make_unique<ODTextStyleController>(_working.get());
        _sample = sample.get();
        AddODStatic("show", std::move(sample), {0, 1, 60, 0});
        AddSpace(10, 0);
        AddInfoButton("", _7_("Textstyle", "Textstil", "", "", "", "", ""), {0, 1, 20, 0});
        AddSpace(3, 0);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddDropList("fontcombo", "", {150, 1, 0, 0});
            AddComboEdit("ptcombo", "", {55, 0, 0, 0});
            AddSpace(5, 0);
            AddToggleTextButton("bol", "B", {20, 0, 20, 0});
            AddToggleTextButton("ita", "I", {20, 0, 20, 0});
            AddSpace(5, 0);
            AddColorButton("coltx", "", {20, 0, 20, 0});
        }
        AddStatic("sca", _7_("(size is relative to a 7mm-staff)", "(Gr\xF6\xDF" "e bezogen auf 7mm-Notenzeile)", "",
                             "", "", "", ""),
                  {});
        AddSpace(15, 0);
        AddInfoButton("", _7_("Frame", "Rahmen", "", "", "", "", ""), {0, 1, 20, 0});
        AddSpace(3, 0);
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddStatic("", _7_("Shape:", "Form:", "", "", "", "", ""), {50, 0, 0, 0});
            AddFrameShapeButtons(*this, kStyleFrameButtons);
        }
        AddSpace(5, 0);
        _frameRange = BeginControlRange();
        {
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddSpace(50, 0);
            AddFrameDetails(*this, true);
        }
        EndControlRange(_frameRange);
        AddSpace(10, 0);
        _paragraphRange = BeginControlRange();
        {
            AddInfoButton("", _7_("Paragraph formatting", "Absatzformat", "", "", "", "", ""), {0, 1, 20, 0});
            AddSpace(3, 0);
            BeginGridBox(2, 0, 0);
            BoxScope grid(*this);
            AddStatic("", _7_("Alignment", "Ausrichtung", "", "", "", "", ""), {});
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                for (int align = 0; align <= 4; ++align) {
                    ovBitmap picture;
                    if (picture.LoadFormat("align%d.bmp", align) && !picture.IsNull())
                        AddGroupBitmapButton(AlignButtonName(align), picture, {25, 0, 25, 0}, "adj");
                    else
                        AddGroupTextButton(AlignButtonName(align), AlignText(align), {45, 0, 25, 0}, "adj");
                }
            }
            AddStatic("", _7_("Linespacing:", "Zeilenabstand:", "", "", "", "", ""), {});
            AddComboEdit("stretch", "", {60, 0, 0, 0});
            AddStatic("", _7_("Indentation:", "Einzug:", "", "", "", "", ""), {});
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddEdit("pari", "", {40, 0, 0, 0}, ES_AUTOHSCROLL);
                AddStatic("", " mm", {});
                AddSpace(0, 1);
            }
            AddStatic("", "", {});
            {
                BeginHBox(0, 0);
                BoxScope row(*this);
                AddEdit("numi", "", {40, 0, 0, 0}, ES_AUTOHSCROLL);
                AddStatic("", _7_(" Lines", " Zeilen", "", "", "", "", ""), {});
                AddSpace(0, 1);
            }
        }
        EndControlRange(_paragraphRange);
        AddSpace(10, 0);
        _widthRange = BeginControlRange();
        {
            AddInfoButton("", _7_("Framewidth", "Rahmenbreite", "", "", "", "", ""), {0, 1, 20, 0});
            AddSpace(3, 0);
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddGroupRadios("wtype", _7_("full width|grows with textwidth", "volle Breite|w\xE4" "chst mit dem Text", "",
                                        "", "", "", ""),
                           {});
            AddSpace(0, 1);
        }
        EndControlRange(_widthRange);
        _positionRange = BeginControlRange();
        {
            AddInfoButton("", _7_("Positioning", "Positionierung", "", "", "", "", ""), {0, 1, 20, 0});
            BeginHBox(0, 0);
            BoxScope row(*this);
            AddStatic("", _7_("horizontal:", "horizontal:", "", "", "", "", ""), {});
            AddGroupRadios("href", _7_("left|center|right", "links|Mitte|rechts", "", "", "", "", ""), {});
            AddSpace(0, 1);
        }
        EndControlRange(_positionRange);
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgTextStyles::DataExchange()
{
    if (_exchangeMode == 1) {
        _loading = true;
        _fonts = InstalledFontChooserList();
        for (const FontListEntry& entry : _fonts)
            StyleCombo(*this, "fontcombo")->AddString(entry.displayName);
        for (const char* size : kStyleSizes)
            StyleCombo(*this, "ptcombo")->AddString(size);
        for (const char* spacing : kStyleSpacings)
            StyleCombo(*this, "stretch")->AddString(spacing);
        _loading = false;
        FillList();
        return;
    }
    if (_exchangeMode == 2)
        Commit();
}

void DlgTextStyles::FillList()
{
    const int previous = _current;
    _display = _working->BuildChooserList();
    _lines.clear();
    const bool counts = ovGetApp() && ovGetApp()->_extendedFunctions;
    for (const TextStyleRef& ref : _display) {
        if (ref.slot < 0) {
            _lines.push_back(std::string("-") + StyleGroupName(ref.scale));
            continue;
        }
        const TextStyleSlot& slot = *_working->GetSlot(ref.slot);
        std::string line = slot.GetDisplayName();
        if (counts && slot._useCount > 0)
            line += " (" + std::to_string(slot._useCount) + ")";
        _lines.push_back(line);
    }
    auto* list = dynamic_cast<ovListBox*>(GetControl("stylelist"));
    _loading = true;
    list->Clear();
    for (const std::string& line : _lines)
        list->AddString(line);
    _loading = false;
    // Nothing is stored while the lines may name other styles than before.
    _current = -1;
    if (_hasPreselect)
        Preselect();
    else
        SelectIndex(previous >= 0 ? previous : RememberedIndex());
}

void DlgTextStyles::Preselect()
{
    int found = -1;
    for (size_t i = 0; i < _display.size() && found < 0; ++i)
        if (_display[i] == _preselect)
            found = static_cast<int>(i);
    for (size_t i = 0; i < _display.size() && found < 0; ++i)
        if (_display[i].slot >= 0 && _display[i].slot == _preselect.slot)
            found = static_cast<int>(i);
    if (found < 0) {
        ShowError(_7_("Error while presetting the textstyle.\nExit the diaog with 'cancel'.",
                      "Fehler beim Voreinstellen des Textstils.\nVerlassen Sie den Dialog mit 'Abbrechen'.", "", "",
                      "", "", ""));
        found = 1;
    }
    SelectIndex(found);
}

void DlgTextStyles::SelectIndex(int index)
{
    if (index == _current)
        return;
    if (_current >= 0)
        StoreSlot();
    _current = -1;
    if (index < 0)
        return;
    const int count = static_cast<int>(_display.size());
    if (index >= count || _display[static_cast<size_t>(index)].slot < 0 ||
        _display[static_cast<size_t>(index)].slot >= _working->SlotCount())
        index = 1;
    if (index >= count)
        return;
    LoadSlot(index);
    if (_current < 0)
        return;
    _loading = true;
    dynamic_cast<ovListBox*>(GetControl("stylelist"))->SetCurSel(_current);
    _loading = false;
    RememberedIndex() = _current;
    SetWindowText(GetItem("cap"), CurrentSlot()->GetDisplayName());
    UpdateSections();
    ShowSample();
}

void DlgTextStyles::LoadSlot(int index)
{
    if (_display[static_cast<size_t>(index)].slot < 0) {
        Trace("iStyle=%d\n", index);
        ReportProblem("%s", "Stil-Index ung\xFCtig");
        index = -1;
        for (size_t i = 0; i < _display.size() && index < 0; ++i)
            if (_display[i].slot >= 0)
                index = static_cast<int>(i);
        if (index < 0)
            return;
    }
    _current = index;
    TextStyleSlot& slot = *CurrentSlot();
    _loading = true;
    ExchangeFrame(*this, slot._frame, kStyleFrameButtons, 1);
    const int saved = _exchangeMode;
    _exchangeMode = 1;
    COLORREF colour = slot._textColor;
    ExchangeColor("coltx", colour);
    _exchangeMode = saved;
    GetODButton("bol")->Controller()->SetSelected(slot._font.bold);
    GetODButton("ita")->Controller()->SetSelected(slot._font.italic);
    InvalidateRect(GetItem("bol"), nullptr, true);
    InvalidateRect(GetItem("ita"), nullptr, true);
    ExchangeHundredthsShort("pari", slot._paragraph.parindent, 1);
    int lines = slot._paragraph.numindent;
    ExchangeInt("numi", lines, 1);
    SetGroupSelection("href", slot._refPos.hrefpos <= 2 ? slot._refPos.hrefpos : -1);

    ovComboBox1* fonts = StyleCombo(*this, "fontcombo");
    int font = -1;
    for (size_t i = 0; i < _fonts.size() && font < 0; ++i)
        if (_fonts[i].face == slot._font.face && _fonts[i].charset == slot._font.charset)
            font = static_cast<int>(i);
    if (font < 0) {
        // The documents name Windows faces ("Arial", "Times New Roman") that
        // the desktop draws with its own substitutes; such a face is offered
        // as it stands rather than replaced, so the style keeps it.
        FontListEntry entry;
        entry.face = slot._font.face;
        entry.charset = slot._font.charset;
        entry.displayName = FontDisplayName(entry.face, entry.charset);
        _fonts.push_back(entry);
        _loading = true;
        fonts->AddString(entry.displayName);
        font = static_cast<int>(_fonts.size()) - 1;
    }
    fonts->SetCurSel(font);
    SetWindowText(GetItem("ptcombo"), StylePointText(slot._font.height));
    SetWindowText(GetItem("stretch"), SpacingText(slot._paragraph.stretch));
    SetGroupSelection("adj", slot._paragraph.align <= kAlignEnum ? slot._paragraph.align : -1);
    SetGroupSelection("wtype", slot._widthMode == -1 ? 0 : slot._widthMode == 0 ? 1 : -1);
    ShowWindow(GetItem("sca"), slot._scaled != 0);
    _loading = false;
}

bool DlgTextStyles::StoreSlot(bool quiet)
{
    TextStyleSlot* current = CurrentSlot();
    if (!current)
        return false;
    TextStyleSlot& slot = *current;
    const TextStyleSlot before(slot);
    TextFont font = slot._font;
    font.bold = GetODButton("bol")->IsSelected();
    font.italic = GetODButton("ita")->IsSelected();
    const int chosen = StyleCombo(*this, "fontcombo")->GetCurSel();
    if (chosen >= 0 && chosen < static_cast<int>(_fonts.size())) {
        font.face = _fonts[static_cast<size_t>(chosen)].face;
        font.charset = static_cast<std::uint8_t>(_fonts[static_cast<size_t>(chosen)].charset);
    }
    const int height = StyleHeightOfPoints(GetWindowText(GetItem("ptcombo")));
    if (height > 0) {
        font.height = height;
    } else if (!quiet) {
        ShowMessage(_7_("Fontsize zero not allowed, ignore changes.",
                        "Schriftgr\xF6\xDF" "e null ist nicht erlaubt, die \xC4nderung wird verworfen.", "", "", "",
                        "", ""));
        _loading = true;
        SetWindowText(GetItem("ptcombo"), StylePointText(slot._font.height));
        _loading = false;
    }
    if (font != slot._font) {
        slot._font = font;
        if (!slot._fontIDs.empty())
            slot._fontIDs[0] = TheTextFontManager().AddFont(font);
    }
    const int spacing = ParseHundredths(GetWindowText(GetItem("stretch")));
    slot._paragraph.stretch = static_cast<std::int16_t>(std::clamp(spacing, -32768, 32767));
    ExchangeFrame(*this, slot._frame, kStyleFrameButtons, 2);
    const int align = GetGroupSelection("adj");
    if (align >= 0)
        slot._paragraph.align = static_cast<std::uint8_t>(align);
    const int width = GetGroupSelection("wtype");
    if (width == 0)
        slot._widthMode = -1;
    else if (width == 1)
        slot._widthMode = 0;
    const int href = GetGroupSelection("href");
    if (href >= 0)
        slot._refPos.hrefpos = static_cast<std::uint8_t>(href);
    const int saved = _exchangeMode;
    _exchangeMode = 2;
    COLORREF colour = slot._textColor;
    ExchangeColor("coltx", colour);
    slot._textColor = colour;
    _exchangeMode = saved;
    int indent = slot._paragraph.parindent;
    ExchangeHundredths("pari", indent, 2);
    slot._paragraph.parindent = static_cast<std::int16_t>(std::clamp(indent, -32768, 32767));
    int lines = slot._paragraph.numindent;
    ExchangeInt("numi", lines, 2);
    slot._paragraph.numindent = static_cast<std::int8_t>(std::clamp(lines, -128, 127));
    const bool changed = !(slot == before) || slot._font.bold != before._font.bold ||
                         slot._font.italic != before._font.italic;
    if (changed)
        slot._changed = true;
    slot.ComputeAttributeChange();
    return changed;
}

void DlgTextStyles::UpdateSections()
{
    const TextStyleSlot* slot = CurrentSlot();
    if (!slot)
        return;
    int kind = SelectedFrameKind(*this, kStyleFrameButtons);
    if (kind < 0)
        kind = slot->_frame.frame;
    const int group = slot->_group;
    const int number = _display[static_cast<size_t>(_current)].slot;
    auto show = [this](int range, bool on) {
        if (on)
            ShowRange(range);
        else
            HideRange(range);
    };
    show(_frameRange, kind != kFrameNone);
    show(_paragraphRange, group >= 1 && group <= 3);
    show(_widthRange, group == 2 || (group == 1 && number != 6 && number != 7));
    show(_positionRange, false);
}

void DlgTextStyles::Spin(const char* field, int step, bool hundredths)
{
    const std::string text = GetWindowText(GetItem(field));
    if (hundredths) {
        const int value = std::max(0, ParseHundredths(text) + step);
        SetWindowText(GetItem(field), FormatHundredths(value));
    } else {
        const int value = std::max(0, std::atoi(text.c_str()) + step);
        SetWindowText(GetItem(field), std::to_string(value));
    }
}

bool DlgTextStyles::OnCommand(int id, int notifyCode)
{
    if (_loading)
        return true;
    if (id == IDOK || id == IDCANCEL || id == IDHELP)
        return ovDialog::OnCommand(id, notifyCode);
    if (id == GetId("stylelist")) {
        if (notifyCode == LBN_SELCHANGE) {
            auto* list = dynamic_cast<ovListBox*>(GetControl("stylelist"));
            const int line = list->GetCurSel();
            if (line < 0 || line >= static_cast<int>(_display.size()) || _display[static_cast<size_t>(line)].slot < 0) {
                _loading = true;
                list->SetCurSel(_current);
                _loading = false;
            } else {
                SelectIndex(line);
            }
        }
        return true;
    }
    if (id == GetId("fontcombo") || id == GetId("ptcombo") || id == GetId("stretch")) {
        if (notifyCode == CBN_SELCHANGE || notifyCode == CBN_EDITCHANGE) {
            // A size being typed is taken once it is one; the message about a
            // size that is none waits until the style is left.
            if (StoreSlot(true))
                ShowSample();
        }
        return true;
    }
    if (id == GetId("copy")) {
        CopyStyle();
        return true;
    }
    if (id == GetId("ren")) {
        RenameStyle();
        return true;
    }
    if (id == GetId("del")) {
        DeleteStyle();
        return true;
    }
    if (id == GetId("pur")) {
        PurgeStyles();
        return true;
    }
    if (id == GetId("fontlist")) {
        ShowFontList();
        return true;
    }
    if (notifyCode != BN_CLICKED && notifyCode != EN_CHANGE)
        return ovDialog::OnCommand(id, notifyCode);
    if (notifyCode == EN_CHANGE)
        return true;   // the fields are read when the style is left or a button is clicked
    if (id == GetId("t+") || id == GetId("t-"))
        Spin("thk", id == GetId("t+") ? 10 : -10, true);
    else if (id == GetId("hp+") || id == GetId("hp-"))
        Spin("hpad", id == GetId("hp+") ? 1 : -1, false);
    else if (id == GetId("vp+") || id == GetId("vp-"))
        Spin("vpad", id == GetId("vp+") ? 1 : -1, false);
    else
        ovDialog::OnCommand(id, notifyCode);   // the colour buttons choose their colour
    if (StoreSlot())
        ShowSample();
    if (IsFrameShapeButton(*this, id))
        UpdateSections();
    return true;
}

// -- the list operations ----------------------------------------------------

void DlgTextStyles::CopyStyle()
{
    const int line = dynamic_cast<ovListBox*>(GetControl("stylelist"))->GetCurSel();
    const int former = _current;
    if (line < 0 || line >= static_cast<int>(_display.size()) || _display[static_cast<size_t>(line)].slot < 0)
        return;
    const int source = _display[static_cast<size_t>(line)].slot;
    StoreSlot();
    _current = -1;
    const TextStyleSlot& original = *_working->GetSlot(source);
    std::string name = original.GetDisplayName();
    _working->MakeUniqueName(name);
    std::uint8_t kind = static_cast<std::uint8_t>(original._group);
    DlgNewStyle named(*_working, name, kind);
    if (named.DoModal(GetWindow()) != 1) {
        SelectIndex(former);
        return;
    }
    auto copy = std::make_unique<TextStyleSlot>(original);
    copy->_builtIn = false;
    copy->_nameDe = name;
    copy->_nameEn = name;
    copy->_key = Upper(name);
    copy->_group = static_cast<std::int8_t>(kind);
    copy->_changed = true;
    copy->RememberAttributes();
    const int slot = _working->AddSlot(copy);
    if (slot < 0) {
        ShowMessage(_7_("Name already in use, select different.", "Name schon vergeben, bitte einen anderen w\xE4hlen.",
                        "", "", "", "", ""));
        SelectIndex(former);
        return;
    }
    const bool preselect = _hasPreselect;
    _hasPreselect = false;
    _current = former;
    FillList();
    _hasPreselect = preselect;
    for (size_t i = 0; i < _display.size(); ++i)
        if (_display[i].slot == slot)
            SelectIndex(static_cast<int>(i));
}

void DlgTextStyles::RenameStyle()
{
    TextStyleSlot* slot = CurrentSlot();
    if (!slot)
        return;
    if (slot->_builtIn) {
        ShowMessage(_7_("Built-in styles cannot be renamed", "Eingebaute Stile k\xF6nnen nicht umbenannt werden", "",
                        "", "", "", ""));
        return;
    }
    std::string name = slot->GetDisplayName();
    for (;;) {
        if (!PromptString(GetWindow(), _7_("Rename textstyle", "Textstil umbenennen", "", "", "", "", ""),
                          _7_("New name:", "Neuer Name:", "", "", "", "", ""), name))
            return;
        // An empty name is said to be missing before anything else.
        const StyleNameCheck check = name.empty()             ? StyleNameCheck::kMissing
                                     : _working->HasStyle(name) ? StyleNameCheck::kTaken
                                                                : ValidateStyleName(*_working, name);
        if (check == StyleNameCheck::kAccepted)
            break;
        if (check == StyleNameCheck::kTaken)
            ShowMessage(_7_("Name already in use, select different.",
                            "Name schon vergeben, bitte einen anderen w\xE4hlen.", "", "", "", "", ""));
        else if (check == StyleNameCheck::kMissing)
            ShowMessage(_7_("No name given, please input one...", "Kein Name angegeben, bitte einen eingeben...", "",
                            "", "", "", ""));
        else
            ShowMessage(_7_("Name contains invalid characters (only letters and digits allowed). Please select again.",
                            "Der Name enth\xE4lt ung\xFCltige Zeichen (nur Buchstaben und Ziffern erlaubt). Bitte "
                            "erneut w\xE4hlen.",
                            "", "", "", "", ""));
    }
    StoreSlot();
    slot->SetDisplayName(name);
    FillList();
}

void DlgTextStyles::DeleteStyle()
{
    TextStyleSlot* slot = CurrentSlot();
    if (!slot)
        return;
    if (slot->_builtIn) {
        ShowMessage(_7_("Built-in styles cannot be deleted", "Eingebaute Stile k\xF6nnen nicht gel\xF6scht werden", "",
                        "", "", "", ""));
        return;
    }
    if (slot->_useCount > 0) {
        ShowMessage(_7_("Style is in use and cannot be deleted",
                        "Der Stil wird benutzt und kann nicht gel\xF6scht werden", "", "", "", "", ""));
        return;
    }
    const int line = _current;
    const int number = _display[static_cast<size_t>(line)].slot;
    _current = -1;
    _working->DeleteSlot(number);
    _working->RebuildNameIndex();
    if (const int disagreements = _working->CheckConsistency())
        Trace("text styles: %d entries disagree after a delete\n", disagreements);
    _display.erase(_display.begin() + line);
    int next = std::min(line, static_cast<int>(_display.size()) - 1);
    if (next >= 0 && _display[static_cast<size_t>(next)].slot < 0)
        --next;
    _current = next;
    const bool preselect = _hasPreselect;
    _hasPreselect = false;
    FillList();
    _hasPreselect = preselect;
}

void DlgTextStyles::PurgeStyles()
{
    const int users = _working->CountUserSlots();
    const int unused = _working->CountUnusedUserSlots();
    if (users == 0) {
        ShowMessage(_7_("There are no user-defined styles.\nNothing to purge",
                        "Es gibt keine benutzerdefinierten Stile.\nNichts aufzur\xE4umen", "", "", "", "", ""));
        return;
    }
    if (unused == 0) {
        // Without the Dutch sentence that ran into the English text.
        ShowMessage(_7_("There are user-defined styles,\n but all are user within the document,\nhence there ist "
                        "nothing to remove.",
                        "Es gibt benutzerdefinierte Stile,\naber alle werden im Dokument benutzt,\ndaher gibt es "
                        "nichts zu entfernen.",
                        "", "", "", "", ""));
        return;
    }
    char question[512];
    std::snprintf(question, sizeof question,
                  _7_("The document contains %d user-defined textstyles.\nThere are %d unused styles.\nShall these be "
                      "deleted?",
                      "Das Dokument enth\xE4lt %d benutzerdefinierte Textstile.\nDavon sind %d unbenutzt.\nSollen "
                      "diese gel\xF6scht werden?",
                      "", "", "", "", ""),
                  users, unused);
    if (!AskYesNo(question))
        return;
    StoreSlot();
    _current = -1;
    _working->PurgeUnusedSlots();
    if (const int disagreements = _working->CheckConsistency())
        Trace("text styles: %d entries disagree after the purge\n", disagreements);
    _current = 1;
    const bool preselect = _hasPreselect;
    _hasPreselect = false;
    FillList();
    _hasPreselect = preselect;
}

void DlgTextStyles::ShowFontList()
{
    std::map<std::string, int> faces;
    for (int i = 0; i < _working->SlotCount(); ++i)
        if (_working->GetSlot(i)->_useCount > 0)
            ++faces[_working->GetSlot(i)->_font.face];
    std::string text;
    if (!faces.empty())
        text = "Verwendete Fonts:\n\n";
    for (const auto& [face, count] : faces)
        text += face + " (" + std::to_string(count) + ")\n";
    ShowMessageStr(text);
}

void DlgTextStyles::Commit()
{
    DocUndoStep(_doc, _7_("Edit Textstyles", "Textstile bearbeiten", "", "", "", "", ""), [this] {
        StoreSlot();
        _current = -1;
        TextStyleManager& target = *_doc._pTextStyles;
        for (int i = 0; i < _working->SlotCount(); ++i) {
            TextStyleSlot& slot = *_working->GetSlot(i);
            const int former = slot._oldIndex;
            if (former >= 0 && former < target.SlotCount())
                slot._changed = !(slot == *target.GetSlot(former));
            else
                slot._changed = true;
        }
        _remapper.BuildTable();
        DocWalks::VisitTextObjects(_doc, _remapper);
        target.SwapSlots(*_working);
        target.RebuildNameIndex();
        target.UpdateSlotFonts();
        if (const int disagreements = target.CheckConsistency())
            Trace("text styles: %d entries disagree after the edit\n", disagreements);
        // A style made bold or italic (or no longer) carries that into its texts.
        AttributeUpdater attributes(&target);
        DocWalks::VisitTextObjects(_doc, attributes);
        SlotUpdater updater;
        DocWalks::VisitTextObjects(_doc, updater);
        _doc.UpdateAllPieces();
        _doc.RebuildAllPieces();
    });
}

// -------------------------------------------------------------------------

DlgNewStyle::DlgNewStyle(const TextStyleManager& styles, std::string& name, std::uint8_t& kind)
    : _styles(styles), _name(name), _kind(kind)
{
    if (_kind == 0 || _kind == 2)
        _kind = 1;
    else if (_kind != 1 && _kind != 3)
        _kind = 3;
    _resizable = true;
    SetHelpTopic("Neuer Textstil");
    Init(_7_("New textstyle", "Neuer Textstil", "", "", "", "", ""));
}

bool DlgNewStyle::OnInitDialog()
{
    BeginLayout();
    {
        BeginVBox(10, 0);
        BoxScope all(*this);
        AddLabeledEdit("name", _7_("Name:", "Name:", "", "", "", "", ""), 220, 1, ES_AUTOHSCROLL);
        SetFixedPitchFont(GetItem("name"), 13);
        AddSpace(10, 0);
        AddStatic("", _7_("For use as:", "Verwendung als:", "", "", "", "", ""), {});
        BeginHBox(0, 0);
        BoxScope row(*this);
        AddSpace(20, 0);
        AddRadioGroup("grp", _7_("free musictext|documenttext", "freier Musiktext|Dokumenttext", "", "", "", "", ""),
                      {});
        AddSpace(0, 1);
    }
    EndLayout();
    return ovDialog::OnInitDialog();
}

void DlgNewStyle::DataExchange()
{
    ExchangeString("name", _name);
    ExchangeRadioPair("grp", _kind, 3, 1);
}

void DlgNewStyle::OnOK()
{
    if (_styles.HasStyle(_name)) {
        ShowMessage(_7_("Name already in use, select different.", "Name schon vergeben, bitte einen anderen w\xE4hlen.",
                        "", "", "", "", ""));
        return;
    }
    ovDialog::OnOK();
}

// -------------------------------------------------------------------------

bool EditTextStyles(Doc& doc, ovWindow owner, const TextStyleRef* preselect)
{
    if (!doc._pTextStyles)
        return false;
    try {
        DlgTextStyles dialog(doc);
        if (preselect)
            dialog.SetStyleRef(*preselect);
        if (dialog.DoModal(owner) != 1)
            return false;
    } catch (const std::exception& e) {
        Trace("text-style dialog: %s\n", e.what());
        ShowMessage("Absturz im Dialog DlgTextStyles");
        return false;
    }
    DocWalks::RefreshAll(doc);
    return true;
}

void InstallTextStyleEditor()
{
    DlgLayout::SetStyleEditor([](Doc& doc, int styleIndex) {
        if (!doc._pTextStyles)
            return false;
        const TextStyleRef style = doc._pTextStyles->GetStyleRefAt(styleIndex);
        return EditTextStyles(doc, ovWindow(static_cast<HWND>(TheOutput._owner)), &style);
    });
}
