// WedgeSlurPopups.cpp: the context menus of wedges and slurs.
#include "tools/WedgeSlurPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "dialogs/WedgeSlurDialogs.h"
#include "document/Piece.h"
#include "notation/Crescendo.h"
#include "notation/Slur.h"
#include "notation/SymbolTools.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/Voice.h"

namespace {

ovWindow WedgeSlurDialogOwner()
{
    return ovWindow(static_cast<HWND>(TheOutput._owner));
}

const char* WedgeSlurPropertiesText()
{
    return _7_("Properties...", "Eigenschaften...", "", "", "", "", "");
}

} // namespace

// -- the wedge

TWedgePopup::TWedgePopup(Doc* doc, Crescendo* wedge) : TPopup(doc, nullptr), _wedge(wedge) {}

void TWedgePopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete", "L\xF6schen", "", "", "", "", ""));
    _flip = menu.Add(_7_("Flip", "Umkehren", "", "", "", "", ""));
    menu.AddSeparator();
    _properties = menu.Add(WedgeSlurPropertiesText());
}

bool TWedgePopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    Voice* voice = _wedge ? _wedge->GetVoice() : nullptr;
    if (!voice)
        return false;
    result.handled = true;
    const VoiceStepBars bars(_pDoc, voice);
    if (choice == _delete) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, _7_("Delete wedge", "Gabel l\xF6schen", "", "", "", "", ""));
        Crescendo* wedge = _wedge;
        _wedge = nullptr;
        voice->DeleteSpan(wedge);
    } else if (choice == _flip) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, _7_("Change wedge", "Gabel \xE4ndern", "", "", "", "", ""));
        _wedge->Flip();
    } else if (choice == _properties) {
        // The dialog records its own step, and none when nothing changed.
        DlgCrescendo dialog(_wedge);
        if (dialog.DoModal(WedgeSlurDialogOwner()) != 1)
            return true;
    } else {
        return false;
    }
    result.updateLevel = 2;
    result.redraw = true;
    // The step over the wedge's voice tells the bars it changed there.
    if (choice != _properties)
        bars.Tell(result);
    return true;
}

// -- the slur

TSlurPopup::TSlurPopup(Doc* doc, Slur* slur) : TPopup(doc, nullptr), _slur(slur) {}

void TSlurPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete slur", "Bogen l\xF6schen", "Legatobogen wissen", "Slet legatobue",
                           "Radera legatob\xE5ge", "", ""));
    menu.BeginSubmenu(_7_("Linestyle", "Linienstil", "Lijnenstijl", "Linjestilart", "Linjestil", "", ""));
    const char* styles[3][5] = {{"solid", "normal", "normaal", "normal", "normal"},
                                {"dotted", "gepunktet", "gepunteerd", "punkteret", "punkterad"},
                                {"dashed", "gestrichelt", "gestreept", "gennembrudt", "genomstruken"}};
    for (int i = 0; i < 3; ++i) {
        menu.SetChecked(_slur && _slur->_style == i);
        _styles[i] = menu.Add(_7_(styles[i][0], styles[i][1], styles[i][2], styles[i][3], styles[i][4], "", ""));
    }
    menu.EndSubmenu();
    menu.BeginSubmenu(_7_("Position", "Lage", "Positie", "Placering", "Placering", "", ""));
    const char* positions[3][5] = {{"auto", "automatisch", "automatisch", "automatisk", "automatiskt"},
                                   {"above", "oben", "Boven", "over", "\xF6ver"},
                                   {"below", "unten", "onder", "under", "under"}};
    const int dir = _slur ? _slur->_dir : 0;
    const bool checked[3] = {dir > -2 && dir < 2, dir == 2, dir == -2};
    for (int i = 0; i < 3; ++i) {
        menu.SetChecked(checked[i]);
        _positions[i] = menu.Add(
            _7_(positions[i][0], positions[i][1], positions[i][2], positions[i][3], positions[i][4], "", ""));
    }
    menu.EndSubmenu();
    menu.AddSeparator();
    _properties = menu.Add(WedgeSlurPropertiesText());
}

bool TSlurPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    Voice* voice = _slur ? _slur->GetVoice() : nullptr;
    if (!voice)
        return false;
    result.handled = true;
    const char* change = _7_("Change slur", "Bogen \xE4ndern", "Legatobogen wijzigen", "Redig\xE9r legatobue",
                             "Redigera legatob\xE5ge", "", "");
    int style = -1, position = -1;
    for (int i = 0; i < 3; ++i) {
        if (choice == _styles[i])
            style = i;
        if (choice == _positions[i])
            position = i;
    }
    const VoiceStepBars bars(_pDoc, voice);
    if (choice == _delete) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, _7_("Delete slur", "Bogen l\xF6schen", "Legatobogen wissen", "Slet legatobue",
                                         "Radera legatob\xE5ge", "", ""));
        Slur* slur = _slur;
        _slur = nullptr;
        voice->DeleteSpan(slur);
    } else if (style >= 0) {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, change);
        _slur->_style = static_cast<uint8_t>(style);
    } else if (position >= 0) {
        // The position applies to a slur of one segment only.
        if (_slur->GetSegmentCount() != 1 || _slur->_points.size() < 2)
            return true;
        static const int8_t kDirections[3] = {0, 2, -2};
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, change);
        _slur->_dir = kDirections[position];
        _slur->CopyAutoToPoints();
        _slur->Layout(_slur->_points.front().x, _slur->_points.back().x);
        if (Piece* piece = voice->GetPiece())
            piece->Reformat();
    } else if (choice == _properties) {
        DlgSlur dialog(_slur);
        if (dialog.DoModal(WedgeSlurDialogOwner()) != 1)
            return true;
    } else {
        return false;
    }
    result.updateLevel = 2;
    result.redraw = true;
    // A deleted slur or a new style: the step over the slur's voice tells the bars it changed.
    // (A new position lays the piece out itself.)
    if (choice == _delete || style >= 0)
        bars.Tell(result);
    return true;
}

void RegisterWedgeSlurPopupTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kClickResponder, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        if (auto* wedge = dynamic_cast<Crescendo*>(r.holder))
            return new TWedgePopup(c.doc, wedge);
        if (auto* slur = dynamic_cast<Slur*>(r.holder))
            return new TSlurPopup(c.doc, slur);
        return nullptr;
    });
}
