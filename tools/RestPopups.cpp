// RestPopups.cpp: the rest popup and the repeat-sign popup.
#include "tools/RestPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/pool/ArgumentPrompts.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "tools/BaseTool.h"
#include "tools/NoteEntryTools.h"
#include "tools/ToolFactory.h"
#include "voices/BarRepeat.h"
#include "voices/EventData.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

namespace {

const char* RestPopupText(const char* english, const char* german)
{
    return _7_(english, german, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool NotesFixedIn(const Event* event)
{
    const Piece* piece = event->GetVoice() ? event->GetVoice()->GetPiece() : nullptr;
    return piece && (piece->_locks & 1) != 0;
}

const TRepeatPopup::Numbering kOneBarNumberings[4] = {
    {"Hide number", "Nummer verbergen", 0, 0},
    {"Enumber 1,1,1", "Nummerieren 1,1,1", 1, 0},
    {"Enumber 1,2,3", "Nummerieren 1,2,3", 1, 1},
    {"Enumber 2,3,4", "Nummerieren 2,3,4", 2, 1},
};
const TRepeatPopup::Numbering kTwoBarNumberings[4] = {
    {"Hide number", "Nummer verbergen", 0, 0},
    {"Enumber 2,2,2", "Nummerieren 2,2,2", 2, 0},
    {"Enumber 2,4,6", "Nummerieren 2,4,6", 2, 2},
    {"Enumber 4,6,8", "Nummerieren 4,6,8", 4, 2},
};

} // namespace

// -- TRestPopup

TRestPopup::TRestPopup(Doc* doc, Event* rest, const EventData* templ)
    : TPopup(doc, nullptr), _rest(rest), _template(templ)
{
}

void TRestPopup::BuildMenu(PopupMenuBuilder& menu)
{
    menu.Add(RestPopupText("Delete", "L\xf6schen"));
    menu.AddSeparator();
    menu.BeginSubmenu(RestPopupText("Notevalue", "Notenwert"));
    menu.Add(RestPopupText("half duration", "halbe Dauer"));
    menu.Add(RestPopupText("double duration", "doppelte Dauer"));
    menu.SetChecked(_rest->_noteValue._augmentation != 0);
    menu.Add(RestPopupText("augemented duration", "punktierte Dauer"));
    menu.Add(RestPopupText("as preset in toolbox", "wie in der Werkzeugleiste"));
    menu.AddSeparator();
    menu.SetGrayed(!_rest->CanJoinWithNext());
    menu.Add(RestPopupText("join with right note/rest", "mit rechter Note/Pause verbinden"));
    menu.Add(RestPopupText("split in two parts", "in zwei Teile teilen"));
    menu.EndSubmenu();
    menu.AddSeparator();
    menu.SetChecked((_rest->_display & kInvisible) != 0);
    menu.Add(RestPopupText("hidden", "versteckt"));
    menu.Add(RestPopupText("Add music symbol...", "Musiksymbol hinzuf\xfcgen..."));
    menu.Add(RestPopupText("Change to note", "In Note umwandeln"));
}

bool TRestPopup::ChangeNoteValue(int mode)
{
    // The menu's order: half, double, dot, the template's value.
    static constexpr int kStepOf[4] = {1, 0, 2, 3};
    return ChangeEventNoteValue(*_rest, kStepOf[mode], _template ? &_template->noteValue : nullptr);
}

bool TRestPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    Voice* voice = _rest->GetVoice();
    Piece* piece = voice->GetPiece();
    CommandHolder holder;
    switch (choice) {
    case 1:
        holder.BeginVoiceWrap(voice, EnglishCaption("Delete rest"));
        if (piece)
            piece->RemoveEventFromRanges(_rest);
        voice->DeleteEvent(_rest, 16);
        _rest = nullptr;
        break;
    case 2:
    case 3:
    case 4:
    case 5:
        holder.BeginVoiceWrap(voice, EnglishCaption("Change notevalue"));
        if (!ChangeNoteValue(choice - 2))
            holder.Discard();
        break;
    case 6:
        holder.BeginVoiceWrap(voice, EnglishCaption("join with right note/rest"));
        if (!_rest->CanJoinWithNext() || _rest->JoinWithNext() == 0)
            holder.Discard();
        else if (piece)
            piece->SetUpdateFlags(60);
        break;
    case 7:
        if (_rest->_noteValue._nominalValue >= 10)
            return true;
        holder.BeginVoiceWrap(voice, EnglishCaption("Divide rest"));
        voice->DoubleOrSplitEvent(_rest, -1);
        break;
    case 8: {
        const bool hidden = (_rest->_display & kInvisible) != 0;
        holder.BeginEventCommand(_rest, EnglishCaption(hidden ? "Show rest" : "Hide rest"));
        _rest->_display ^= kInvisible;
        break;
    }
    case 9: {
        int symbol = -1, size = 0;
        if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol < 0)
            return true;
        holder.BeginEventCommand(_rest, EnglishCaption("Add symbol"));
        auto* added = new EventSymbol(symbol);
        if (SymbolBase* drawn = added->GetSymbol()) {
            // Size 0 follows the rest's size, 1 is the normal and 2 the cue size.
            if (size == 0)
                drawn->SetSizeByte(static_cast<uint8_t>(_rest->_noteSize | SymbolSize::kNotChosen));
            else
                drawn->SetSize(size == 1 ? 0 : 1);
        }
        _rest->AddAddition(added);
        voice->SetUpdateFlags(12);
        break;
    }
    case 10: {
        holder.BeginVoiceWrap(voice, EnglishCaption("Change rest to note"));
        EventData data;
        _rest->GetData(data);
        data.kind = 0;
        data.notes.assign(1, Note(0, 35, 0));
        data.noteCount = 1;
        auto* note = new SONote(voice, data, false);
        if (piece)
            piece->RemoveEventFromRanges(_rest);
        const int bar = _rest->_ibar;
        voice->ReplaceEvent(_rest, note);
        _rest = nullptr;
        voice->CalcEventtimesForBar(bar);
        break;
    }
    default: return false;
    }
    holder.Finish();
    result.updateLevel = 2;
    return true;
}

// -- TRepeatPopup

TRepeatPopup::TRepeatPopup(Doc* doc, BarRepeat* repeat) : TPopup(doc, nullptr), _repeat(repeat) {}

const TRepeatPopup::Numbering* TRepeatPopup::Numberings() const
{
    return _repeat->_type == BarRepeat::DOUBLEBAR1 || _repeat->_type == BarRepeat::DOUBLEBAR2 ? kTwoBarNumberings
                                                                                              : kOneBarNumberings;
}

void TRepeatPopup::BuildMenu(PopupMenuBuilder& menu)
{
    menu.Add(RestPopupText("Delete repeat-sign", "Wiederholungszeichen l\xf6schen"));
    for (int i = 0; i < 4; ++i)
        menu.Add(RestPopupText(Numberings()[i].english, Numberings()[i].german));
}

bool TRepeatPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    if (choice < 1 || choice > 5)
        return false;
    Voice* voice = _repeat->GetVoice();
    Piece* piece = voice->GetPiece();
    CommandHolder holder;
    if (choice == 1) {
        holder.BeginVoiceWrap(voice, EnglishCaption("Delete repeat-sign"));
        Event* first = _repeat->_type == BarRepeat::DOUBLEBAR2 ? _repeat->_prev : _repeat;
        Event* second = _repeat->_type == BarRepeat::DOUBLEBAR1 ? _repeat->_next
                        : _repeat->_type == BarRepeat::DOUBLEBAR2 ? static_cast<Event*>(_repeat)
                                                                  : nullptr;
        for (Event* e : {second, first}) {
            if (!dynamic_cast<BarRepeat*>(e))
                continue;
            if (piece)
                piece->RemoveEventFromRanges(e);
            voice->DeleteEvent(e, 0);
        }
    } else {
        const Numbering& n = Numberings()[choice - 2];
        holder.BeginVoiceWrap(voice, EnglishCaption(n.english));
        // The repeat and the repeats that directly follow it; the second
        // half of a two-bar repeat keeps its first half's number.
        int number = n.start;
        bool first = true;
        for (Event* e = _repeat; auto* r = dynamic_cast<BarRepeat*>(e); e = e->_next) {
            if (!first && r->_type != BarRepeat::DOUBLEBAR2)
                number += n.step;
            first = false;
            r->_n = static_cast<uint8_t>(number > 0 ? number : r->_n);
            r->_flagsBR = static_cast<uint8_t>(n.start == 0 ? (r->_flagsBR | 1) : (r->_flagsBR & ~1));
        }
    }
    holder.Finish();
    result.updateLevel = 2;
    return true;
}

void RegisterRestPopupTools(ToolFactory& factory)
{
    factory.Register(EventToolRequest::kRestPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        if (!r.event)
            return nullptr;
        // A fixed piece keeps its rests: the press is swallowed.
        if (NotesFixedIn(r.event))
            return new TNullTool(false, false);
        const EventData* templ = c.click && c.click->_pEventData ? c.click->_pEventData : &TheNoteTemplate();
        return new TRestPopup(c.doc, r.event, templ);
    });
    factory.Register(EventToolRequest::kRepeatPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* repeat = dynamic_cast<BarRepeat*>(r.event);
        return repeat ? new TRepeatPopup(c.doc, repeat) : nullptr;
    });
}
