// MarkPopups.cpp: the arpeggio and tremolo popups.
#include "tools/MarkPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/selection/RangeCommands.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/Output.h"
#include "core/MusicTerms/NoteValue.h"
#include "core/text/Language.h"
#include "dialogs/TupletDialogs.h"
#include "document/Piece.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/EventTools.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

namespace {

// The nominal values of the tremolo entries: eighth to 128th.
constexpr int kFirstTremoloNominal = 6;

const char* ResolveTremoloText()
{
    return _7_("Resolve tremolo into single notes", "Tremolo in Einzelnoten aufl\xF6sen", "?", "?", "?", "", "");
}

const char* EditTremoloCaption()
{
    return _7_("Edit tremolo", "Tremolo bearbeiten", "", "", "", "", "");
}

// The note is laid out again, and its voice.
void MarkTremoloLayout(NoteEvent& note)
{
    note.SetStateBits(kFmtSize);
    if (Voice* voice = note.GetVoice())
        voice->SetUpdateFlags(4);
}

void MarkChanged(ToolResult& result)
{
    result.updateLevel = 2;
    result.handled = true;
}

} // namespace

// -- TArpeggioPopup

TArpeggioPopup::TArpeggioPopup(Doc* doc, SONote* note) : TPopup(doc, nullptr), _note(note)
{
}

void TArpeggioPopup::BuildMenu(PopupMenuBuilder& menu)
{
    const int arrow = _note ? _note->_arp.arrow : 0;
    _delete = menu.Add(_7_("Delete arpeggio", "Arpeggio l\xF6schen", "", "", "", "", ""));
    menu.AddSeparator();
    menu.SetChecked(arrow == 1);
    _up = menu.Add(_7_("arrow up", "Pfeil nach oben", "", "", "", "", ""));
    menu.SetChecked(arrow == 0);
    _none = menu.Add(_7_("no arrow", "kein Pfeil", "", "", "", "", ""));
    menu.SetChecked(arrow == -1);
    _down = menu.Add(_7_("arrow down", "Pfeil nach unten", "", "", "", "", ""));
}

bool TArpeggioPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_note)
        return false;
    CommandHolder holder;
    if (choice == _delete) {
        holder.BeginEventCommand(_note, _7_("Delete arpeggio", "Arpeggio l\xF6schen", "", "", "", "", ""));
        _note->RemoveArpeggio();
        MarkChanged(result);
        return true;
    }
    const int arrow = choice == _up ? 1 : choice == _none ? 0 : choice == _down ? -1 : 2;
    if (arrow == 2)
        return false;
    holder.BeginEventCommand(_note, _7_("Change arpeggio", "Arpeggio \xE4ndern", "", "", "", "", ""));
    _note->SetArpeggio(arrow);
    result.handled = true;
    return true;
}

// -- TTremoloPopup

TTremoloPopup::TTremoloPopup(Doc* doc, NoteEvent* note) : TPopup(doc, nullptr), _note(note)
{
}

void TTremoloPopup::BuildMenu(PopupMenuBuilder& menu)
{
    _delete = menu.Add(_7_("Delete tremolo", "Tremolo l\xF6schen", "", "", "", "", ""));
    _resolve = menu.Add(ResolveTremoloText());
    menu.AddSeparator();
    for (int i = 0; i < 5; ++i) {
        const NoteValue value(kFirstTremoloNominal + i, 0, 1, 1);
        menu.SetChecked(_note && _note->_tremoloValue == value);
        _values[i] = menu.Add(value.GetLocalizedName());
    }
    menu.AddSeparator();
    _properties = menu.Add(_7_("Properties...", "Eigenschaften...", "", "", "", "", ""));
}

bool TTremoloPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    if (!_note)
        return false;
    CommandHolder holder;
    if (choice == _delete) {
        holder.BeginEventCommand(_note, _7_("Delete tremolo", "Tremolo l\xF6schen", "", "", "", "", ""));
        _note->ClearTremolo();
        MarkTremoloLayout(*_note);
        MarkChanged(result);
        return true;
    }
    if (choice == _resolve) {
        Voice* voice = _note->GetVoice();
        Piece* piece = _note->GetPiece();
        if (!voice || !piece)
            return false;
        holder.BeginVoiceWrap(voice, ResolveTremoloText());
        ResolveTremolo(*piece, _note);
        MarkChanged(result);
        return true;
    }
    for (int i = 0; i < 5; ++i)
        if (choice == _values[i]) {
            holder.BeginEventCommand(_note, EditTremoloCaption());
            _note->SetRepeatedTremolo(NoteValue(kFirstTremoloNominal + i, 0, 1, 1));
            MarkTremoloLayout(*_note);
            MarkChanged(result);
            return true;
        }
    if (choice == _properties) {
        DlgTremolo dialog(_note);
        if (dialog.DoModal(ovWindow(static_cast<HWND>(TheOutput._owner))) != 1 || dialog._value == _note->_tremoloValue)
            return false;
        holder.BeginEventCommand(_note, EditTremoloCaption());
        _note->SetRepeatedTremolo(dialog._value);
        MarkTremoloLayout(*_note);
        MarkChanged(result);
        return true;
    }
    return false;
}

void RegisterMarkPopupTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kArpeggioPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* chord = dynamic_cast<SONote*>(r.event);
        return chord ? new TArpeggioPopup(c.doc, chord) : nullptr;
    });
    factory.Register(EventToolRequest::kTremoloPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* note = dynamic_cast<NoteEvent*>(r.event);
        return note ? new TTremoloPopup(c.doc, note) : nullptr;
    });
}
