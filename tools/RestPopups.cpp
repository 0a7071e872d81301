// RestPopups.cpp: the rest popups (a rest, a bar rest, a multi-bar rest) and
// the repeat-sign popup.
#include "tools/RestPopups.h"

#include "Lib/widgets/MenuDefinition.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/MultirestResolution.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/UndoManager.h"
#include "commands/pool/ArgumentPrompts.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "core/text/Language.h"
#include "document/Piece.h"
#include "notation/EventSymbol.h"
#include "tools/BaseTool.h"
#include "tools/NoteEntryTools.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/EventData.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

namespace {

const char* RestPopupText(const char* english, const char* german)
{
    return _7_(english, german, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A multibar rest's count of bars changed: told, the layout lays out the rest's bar and finds the
// systems whose numbers moved; untold, the whole piece is laid out at once.
void AfterBarCountChange(Piece& piece, bool told)
{
    if (!told) {
        piece.AfterMultirestChange();
        return;
    }
    piece.SetUpdateFlags(Piece::kAllFormatting);
    for (Voice* v : piece._voices)
        v->SetUpdateFlags(12);
}

// The rest's bar of the active piece, told to the layout.
void TellRestBar(ToolResult& result, const Doc* doc, const Piece& piece, int bar)
{
    if (doc && doc->GetActivePieceIndex() != -1 && doc->GetActivePiece() == &piece)
        result.TellEditedBars(bar, bar);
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
    _xml.Add(menu, *_rest, true);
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
    if (_xml.Has(choice)) {
        _xml.Act(choice, *_rest, _pDoc);
        return true;
    }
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

namespace {

// A symbol chosen in the symbol dialog, attached to `event` as one step.
void AddChosenSymbol(Event& event)
{
    int symbol = -1, size = 0;
    if (!ThePrompts().ChooseMusicSymbol(symbol, size) || symbol < 0)
        return;
    CommandHolder holder;
    holder.BeginEventCommand(&event, EnglishCaption("Add symbol"));
    auto* added = new EventSymbol(symbol);
    if (SymbolBase* drawn = added->GetSymbol()) {
        // Size 0 follows the event's size, 1 is the normal and 2 the cue size.
        if (size == 0)
            drawn->SetSizeByte(static_cast<uint8_t>(event._noteSize | SymbolSize::kNotChosen));
        else
            drawn->SetSize(size == 1 ? 0 : 1);
    }
    event.AddAddition(added);
    event.GetVoice()->SetUpdateFlags(12);
    holder.Finish();
}

void ToggleRestHidden(Event& event)
{
    const bool hidden = (event._display & kInvisible) != 0;
    CommandHolder holder;
    holder.BeginEventCommand(&event, EnglishCaption(hidden ? "Show rest" : "Hide rest"));
    event._display ^= kInvisible;
    holder.Finish();
}

} // namespace

// -- TBarRestPopup

TBarRestPopup::TBarRestPopup(Doc* doc, BarRest* rest, const EventData* templ)
    : TPopup(doc, nullptr), _rest(rest), _template(templ)
{
}

void TBarRestPopup::BuildMenu(PopupMenuBuilder& menu)
{
    menu.Add(RestPopupText("Delete", "L\xf6schen"));
    menu.AddSeparator();
    menu.BeginSubmenu(RestPopupText("Notevalue", "Notenwert"));
    menu.Add(RestPopupText("as preset in toolbox", "wie in der Werkzeugleiste"));
    menu.Add(RestPopupText("half duration", "halbe Dauer"));
    menu.Add(RestPopupText("split in two parts", "in zwei Teile teilen"));
    menu.EndSubmenu();
    menu.AddSeparator();
    menu.SetChecked((_rest->_display & kInvisible) != 0);
    menu.Add(RestPopupText("hidden", "versteckt"));
    menu.Add(RestPopupText("Add music symbol...", "Musiksymbol hinzuf\xfcgen..."));
    menu.Add(RestPopupText("Change to note", "In Note umwandeln"));
}

void TBarRestPopup::ReplaceByRest(const NoteValue& value)
{
    Voice* voice = _rest->GetVoice();
    CommandHolder holder;
    holder.BeginVoiceWrap(voice, EnglishCaption("Change notevalue"));
    EventData data;
    _rest->GetData(data);
    data.kind = 1;
    data.noteValue = value;
    auto* rest = new SORest(voice, data);
    if (Piece* piece = voice->GetPiece())
        piece->RemoveEventFromRanges(_rest);
    const int bar = _rest->_ibar;
    voice->ReplaceEvent(_rest, rest);
    _rest = nullptr;
    voice->CalcEventtimesForBar(bar);
    voice->SetUpdateFlags(12);
    if (Piece* piece = voice->GetPiece())
        piece->SetUpdateFlags(60);
    holder.Finish();
}

void TBarRestPopup::ChangeToNote()
{
    Voice* voice = _rest->GetVoice();
    NoteValue value;
    value.SetFromTicksNoThrow(voice->GetBarLength(_rest->_ibar));
    if (value._nominalValue == NVUndefined) {
        ReportProblem("%s", RestPopupText("Rest-duration to complex to be changed to one note",
                                          "Pausendauer zu komplex f\xfcr eine einzelne Note"));
        return;
    }
    CommandHolder holder;
    holder.BeginVoiceWrap(voice, EnglishCaption("Change rest to note"));
    EventData data;
    _rest->GetData(data);
    data.kind = 0;
    data.noteValue = value;
    data.notes.assign(1, Note(0, 35, 0));
    data.noteCount = 1;
    auto* note = new SONote(voice, data, false);
    if (Piece* piece = voice->GetPiece())
        piece->RemoveEventFromRanges(_rest);
    const int bar = _rest->_ibar;
    voice->ReplaceEvent(_rest, note);
    _rest = nullptr;
    voice->CalcEventtimesForBar(bar);
    holder.Finish();
}

bool TBarRestPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    Voice* voice = _rest->GetVoice();
    switch (choice) {
    case 1: {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Delete rest"));
        if (Piece* piece = voice->GetPiece())
            piece->RemoveEventFromRanges(_rest);
        voice->DeleteEvent(_rest, 16);
        _rest = nullptr;
        holder.Finish();
        break;
    }
    case 2: {
        if (!_template)
            return true;
        ReplaceByRest(_template->noteValue);
        break;
    }
    case 3: {
        NoteValue half;
        half.SetFromTicksNoThrow(voice->GetBarLength(_rest->_ibar) / 2);
        if (half._nominalValue == NVUndefined) {
            ReportProblem("%s", RestPopupText("Rest-duration to complex to be changed to one note",
                                              "Pausendauer zu komplex f\xfcr eine einzelne Note"));
            return true;
        }
        ReplaceByRest(half);
        break;
    }
    case 4: {
        // Only a rest over one bar divides.
        if (dynamic_cast<MultibarRest*>(_rest))
            return true;
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, EnglishCaption("Divide rest"));
        if (!voice->DoubleOrSplitEvent(_rest, -1))
            holder.Discard();
        else
            holder.Finish();
        break;
    }
    case 5: ToggleRestHidden(*_rest); break;
    case 6: AddChosenSymbol(*_rest); break;
    case 7: ChangeToNote(); break;
    default: return false;
    }
    result.updateLevel = 2;
    return true;
}

// -- TMultibarRestPopup

TMultibarRestPopup::TMultibarRestPopup(Doc* doc, MultibarRest* rest) : TPopup(doc, nullptr), _rest(rest)
{
    _directHit = 1;
}

void TMultibarRestPopup::BuildMenu(PopupMenuBuilder& menu)
{
    menu.Add(RestPopupText("Delete", "L\xf6schen"));
    menu.Add(RestPopupText("Properties...", "Eigenschaften..."));
    menu.Add(RestPopupText("Resolve multibar rest", "Mehrtaktpause aufl\xf6sen"));
}

bool TMultibarRestPopup::Act(int choice, ToolResult& result, ClickInfo&)
{
    DiscardCommand();
    Voice* voice = _rest->GetVoice();
    Piece* piece = voice->GetPiece();
    const int bar = _rest->_ibar;
    MasterBar* master = _rest->GetMasterBar();
    switch (choice) {
    case 1: {
        // The bar's count of bars goes back to one with the rest: one step over the bar's count and
        // the rest's voice. Every later bar's number moves back; only the rest's bar is told, and
        // the layout finds the systems whose numbers then take other room.
        const char* caption = EnglishCaption("Delete rest");
        const bool tell = piece && master && BarNumbersBefore(_pDoc, *piece).MayTell();
        {
            ScopedUndoAction step(caption);
            CommandHolder barHolder;
            if (piece && master)
                barHolder.BeginBarCountChange(master, caption);
            CommandHolder holder;
            holder.BeginVoiceWrap(voice, caption);
            if (piece)
                piece->RemoveEventFromRanges(_rest);
            voice->DeleteEvent(_rest, 16);
            _rest = nullptr;
            if (master && piece) {
                master->_barCount = 1;
                piece->GetBarList().RecomputeStartTimes();
                AfterBarCountChange(*piece, tell);
            }
        }
        if (tell)
            TellRestBar(result, _pDoc, *piece, bar);
        break;
    }
    case 2: {
        int count = _rest->_n;
        if (!ThePrompts().PromptNumber(RestPopupText("Multibar rest", "Mehrtaktpause"),
                                       RestPopupText("Number of bars:", "Anzahl der Takte:"), count))
            return true;
        if (count == _rest->_n)
            return true;
        if (count < 1 || count > 32767) {
            ReportProblem("%s", RestPopupText("The number of bars must lie between 1 and 32767.",
                                              "Die Anzahl der Takte muss zwischen 1 und 32767 liegen."));
            return true;
        }
        // The rest's count and its bar's, as the multibar-rest setter changes them.
        const char* caption = EnglishCaption("Edit multibar-rest");
        const bool tell = piece && master && BarNumbersBefore(_pDoc, *piece).MayTell();
        {
            ScopedUndoAction step(caption);
            CommandHolder barHolder;
            if (piece && master)
                barHolder.BeginBarCountChange(master, caption);
            CommandHolder holder;
            holder.BeginVoiceWrap(voice, caption);
            _rest->SetBarCount(count);
            if (master)
                master->_barCount = static_cast<int16_t>(count);
            if (piece)
                piece->GetBarList().RecomputeStartTimes();
            voice->CalcEventtimesForBar(bar);
            if (_pDoc)
                _pDoc->SetModified();
            if (piece)
                AfterBarCountChange(*piece, tell);
        }
        if (tell)
            TellRestBar(result, _pDoc, *piece, bar);
        break;
    }
    case 3: {
        if (!piece)
            return true;
        // The rest's bar and the empty bars put in after it across every staff: told, the layout
        // moves what it keeps of the later bars with them and lays out only the systems whose lines
        // change (the later bars keep their numbers, the rest having counted for as many).
        const bool tell = BarNumbersBefore(_pDoc, *piece).MayTell() && _pDoc->GetActivePiece() == piece;
        const int barsBefore = piece->NumBars();
        {
            // The step keeps the document's snapshots; its Redo resolves the rest again in the piece
            // that stands and lays out only the bars beside the place.
            auto step = std::make_unique<MultirestResolution>(piece, bar, _rest->_churchStyle,
                                                              EnglishCaption("Edit multibar-rest"));
            // The bars put in ask the document for a reformat, which the told layout is.
            const bool pending = _pDoc->_reformatPending;
            piece->ResolveMultirest(bar);
            if (tell)
                _pDoc->_reformatPending = pending;
            _rest = nullptr;
            AfterBarCountChange(*piece, tell);
            TheUndoManager().Push(std::move(step));
        }
        if (tell)
            result.TellEditedBars(bar, bar + std::max(piece->NumBars() - barsBefore, 0));
        break;
    }
    default: return false;
    }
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
    factory.Register(EventToolRequest::kBarRestPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* rest = dynamic_cast<BarRest*>(r.event);
        if (!rest)
            return nullptr;
        const EventData* templ = c.click && c.click->_pEventData ? c.click->_pEventData : &TheNoteTemplate();
        return new TBarRestPopup(c.doc, rest, templ);
    });
    factory.Register(EventToolRequest::kMultibarRestPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* rest = dynamic_cast<MultibarRest*>(r.event);
        return rest ? new TMultibarRestPopup(c.doc, rest) : nullptr;
    });
    factory.Register(EventToolRequest::kRepeatPopup, [](const EventToolRequest& r, ToolContext& c) -> Tool* {
        auto* repeat = dynamic_cast<BarRepeat*>(r.event);
        return repeat ? new TRepeatPopup(c.doc, repeat) : nullptr;
    });
}
