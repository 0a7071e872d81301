// BeamPopup.cpp: the beam popup.
#include "tools/BeamPopup.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/selection/RangeCommands.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/text/Language.h"
#include "dialogs/TupletDialogs.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "notation/SymbolTools.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// The nominal values of the tremolo entries: eighth to 128th.
constexpr int kBeamTremoloFirstNominal = 6;
constexpr int kAlternatingTremolo = 2;

const char* BeamResolveText()
{
    return _7_("Resolve tremolo into single notes", "Tremolo in Einzelnoten aufl\xF6sen", "?", "?", "?", "", "");
}

const char* BeamEditTremoloCaption()
{
    return _7_("Edit tremolo", "Tremolo bearbeiten", "", "", "", "", "");
}

} // namespace

TBeamPopup::TBeamPopup(Doc* doc, Beam* beam) : TPopup(doc, nullptr), _beam(beam)
{
    if (_beam && !_beam->_eventStems.empty()) {
        _first = dynamic_cast<NoteEvent*>(_beam->_eventStems.front().event);
        _last = dynamic_cast<NoteEvent*>(_beam->_eventStems.back().event);
        _voice = _beam->_eventStems.front().event->GetVoice();
    }
}

bool TBeamPopup::IsTremoloBeam() const
{
    return _first && _last && _first->_tremoloKind == kAlternatingTremolo &&
           _last->_tremoloKind == kAlternatingTremolo;
}

void TBeamPopup::BuildMenu(PopupMenuBuilder& menu)
{
    if (IsTremoloBeam()) {
        _deleteTremolo = menu.Add(_7_("Delete tremolo", "Tremolo l\xF6schen", "", "", "", "", ""));
        _resolve = menu.Add(BeamResolveText());
        menu.AddSeparator();
        for (int i = 0; i < 5; ++i) {
            const NoteValue value(kBeamTremoloFirstNominal + i, 0, 1, 1);
            menu.SetChecked(_last->_tremoloValue == value);
            _values[i] = menu.Add(value.GetLocalizedName());
        }
        _properties = menu.Add(_7_("Properties...", "Eigenschaften...", "", "", "", "", ""));
    } else {
        _deleteBeam = menu.Add(_7_("Delete beam", "Balken l\xF6schen", "", "", "", "", ""));
    }
    menu.AddSeparator();
    _reset = menu.Add(_7_("Reset beam-usershift", "Balkenverschiebung zur\xFC" "cksetzen", "", "", "", "", ""));
}

bool TBeamPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_beam || !_voice || !_first)
        return false;
    result.handled = true;
    CommandHolder holder;
    // A beam's edits change only the bars of its notes: the step keeps those apart, so that the
    // layout, the Undo and the Redo need not read the whole voice (the step checks that the edit
    // stayed inside them).
    const Event* end = _beam->_eventStems.back().event;
    const int first = std::min(_first->_ibar, end ? end->_ibar : _first->_ibar);
    const int last = std::max(_first->_ibar, end ? end->_ibar : _first->_ibar);
    if (choice == _deleteTremolo) {
        holder.BeginVoiceWrap(_voice, _7_("Delete tremolo", "Tremolo l\xF6schen", "", "", "", "", ""), first, last);
        // The partner loses its half with it.
        _first->SetTremoloStrokes(0);
    } else if (choice == _resolve) {
        Piece* piece = _first->GetPiece();
        if (!piece)
            return false;
        holder.BeginVoiceWrap(_voice, BeamResolveText());
        ResolveTremolo(*piece, _first);
    } else if (choice == _deleteBeam) {
        holder.BeginVoiceWrap(_voice, _7_("Delete beams", "Balken l\xF6schen", "", "", "", "", ""), first, last);
        Event* last = _beam->_eventStems.back().event;
        _voice->Unbeam(_first, last);
    } else if (choice == _reset) {
        holder.BeginVoiceWrap(_voice, _7_("Reset beam-usershift", "Balkenverschiebung zur\xFC" "cksetzen", "", "", "",
                                          "", ""),
                              first, last);
        _beam->ResetToAuto();
        // The layout's choice of side belongs to the step, as the reformat after it makes it.
        _beam->DecideLocation();
    } else if (choice == _properties) {
        // The stroke value of the pair, as the second note holds it.
        if (!_last)
            return false;
        DlgTremolo dialog(_last);
        if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1 || dialog._value == _last->_tremoloValue)
            return false;
        holder.BeginVoiceWrap(_voice, BeamEditTremoloCaption(), first, last);
        _first->SetAlternatingTremolo(dialog._value);
        _last->SetAlternatingTremolo(dialog._value);
    } else {
        int value = -1;
        for (int i = 0; i < 5; ++i)
            if (choice == _values[i])
                value = kBeamTremoloFirstNominal + i;
        if (value < 0 || !_last)
            return false;
        holder.BeginVoiceWrap(_voice, BeamEditTremoloCaption(), first, last);
        const NoteValue tremolo(value, 0, 1, 1);
        _first->SetAlternatingTremolo(tremolo);
        _last->SetAlternatingTremolo(tremolo);
    }
    result.updateLevel = 2;
    return true;
}

void RegisterBeamPopupTools(ToolFactory& factory)
{
    factory.Register(SymbolToolRequest::kBeamPopup, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* beam = dynamic_cast<Beam*>(r.holder);
        return beam && !beam->_eventStems.empty() ? new TBeamPopup(c.doc, beam) : nullptr;
    });
}
