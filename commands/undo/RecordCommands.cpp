// RecordCommands.cpp: event and staff-bar record copies for undo.
#include "commands/undo/RecordCommands.h"

#include "core/MusicTerms/LyricSyllable.h"
#include "core/app/AppSettings.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/Snapshots.h"
#include "document/VListElement.h"
#include "voices/Event.h"
#include "notation/EventAddition.h"
#include "notation/EventLyrics.h"
#include "notation/Syllable.h"
#include "notation/StaffbarAddition.h"
#include "voices/EventData.h"
#include "voices/LyricsOwnership.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

Doc* DocOfEvent(const Event* event)
{
    Piece* piece = event && event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    return piece ? piece->_pDoc : nullptr;
}

namespace {

Doc* DocOfStaffBar(const StaffBar* staffBar)
{
    Piece* piece = staffBar && staffBar->_pMS ? staffBar->_pMS->_pPiece : nullptr;
    return piece ? piece->_pDoc : nullptr;
}

} // namespace

Event* ResolveEventAddress(Doc& doc, const EventAddress& address)
{
    if (!doc.IsValidPieceIndex(address.piece))
        return nullptr;
    Piece* piece = doc.GetPiece(address.piece);
    if (address.staff >= piece->NumStaves())
        return nullptr;
    const MasterStaff* staff = piece->GetStaff(address.staff);
    if (address.voice >= staff->NumVoices() || address.bar < 0 || address.bar >= piece->NumBars() || address.index < 0)
        return nullptr;
    const Voice* voice = staff->_voices[address.voice];
    return voice ? voice->GetEventAt(address) : nullptr;
}

// -- EventCommand

namespace {

// Additions whose layout stays at their event: symbols, shapes (lines, rectangles, pictures),
// texts, chord symbols and grids. A shape at a note is drawn from its event however far it
// reaches and is measured into its event's system alone, as a shape at a staff bar is into its
// bar's. A trill wave runs on to the next event, whose bar may stand in another system.
bool StaysAtItsEvent(const EventAddition& addition)
{
    const int type = addition.GetAdditionType();
    return type == 0 || type == EventAddition::kShapeHolder || type == 3 || type == 4 || type == 5;
}

bool AdditionsStayAtTheirEvent(const std::vector<EventAddition*>& additions)
{
    return std::all_of(additions.begin(), additions.end(),
                       [](const EventAddition* a) { return a && StaysAtItsEvent(*a); });
}

const Syllable* SyllableIn(const EventLyrics* lyrics, int line)
{
    return lyrics && line < lyrics->GetCount() ? lyrics->GetSyllable(line) : nullptr;
}

bool HoldsText(const Event* e, int line)
{
    const Syllable* s = e ? e->GetSyllable(line) : nullptr;
    return s && s->HasText();
}

bool Links(const Syllable* s)
{
    return s && s->_link != LyricSyllable::kNoLink;
}

// A line of syllables is laid out from one syllable with text to the next: the hyphen or the
// extender of the one before the event runs to the next after it (or over the event), whatever the
// event holds in that line. So a change of the event's syllables, `before` to `after`, reaches in
// every line from the voice's syllable before it to the one after it. Where a line holds no syllable
// after the event, a link of the event's or of the one before runs to no syllable: false, untold.
bool WidenOverSyllableLines(const Event& event, const EventLyrics* before, const EventLyrics* after, int& first,
                            int& last)
{
    const int lines = std::max(LyricLineCount(before), LyricLineCount(after));
    for (int line = 0; line < lines; ++line) {
        const Event* prev = event._prev;
        while (prev && !HoldsText(prev, line))
            prev = prev->_prev;
        const Event* next = event._next;
        while (next && !HoldsText(next, line))
            next = next->_next;
        if (prev)
            first = std::min<int>(first, prev->_ibar);
        if (next)
            last = std::max<int>(last, next->_ibar);
        else if ((prev && Links(prev->GetSyllable(line))) || Links(SyllableIn(before, line))
                 || Links(SyllableIn(after, line)))
            return false;
    }
    return true;
}

} // namespace

bool EventCommand::BarsTheChangeReaches(const Voice& voice, const Event& event, const EventData& current,
                                        const EventData& data, int& first, int& last) const
{
    // The event keeps its place in time and its staff: what changes is laid out in its bar, and
    // its syllables in their lines from the syllable before to the one after.
    if (current.kind != data.kind || !(current.noteValue == data.noteValue) || current.numBeats != data.numBeats
        || current.grace != data.grace || current.extern_ != data.extern_ || current.noteCount != data.noteCount
        || current.notes.size() != data.notes.size() || current.lenCorr != data.lenCorr
        || current.beamUser != data.beamUser || current.beamDiv != data.beamDiv
        || !AdditionsStayAtTheirEvent(current.additions) || !AdditionsStayAtTheirEvent(data.additions))
        return false;
    // A bar on either side (an accidental or a head's room reaches the next bar's spelling and
    // the previous bar's last event), widened over what reaches across them.
    first = std::max(0, _address.bar - 1);
    last = std::min(voice.GetBarCount() - 1, _address.bar + 1);
    if (event._ibar != _address.bar)
        return false;
    return WidenOverSyllableLines(event, current.lyrics, data.lyrics, first, last) && voice.WidenOverReaches(first, last);
}

bool EventCommand::ToldBarsOfRestore(Doc& doc, Piece& piece, Voice& voice, Event& event, const EventData& data,
                                     int& first, int& last) const
{
    // Only where the piece stands laid out with nothing else waiting are the bars all there is.
    if (!StandsLaidOutAndSettled(doc, piece))
        return false;
    EventData current;
    event.GetData(current);
    return BarsTheChangeReaches(voice, event, current, data, first, last);
}

bool EventCommand::BarsOfTheEditTo(const EventData& after, int& first, int& last) const
{
    first = 0;
    last = -1;
    if (!_settledAtBegin || _address.piece != _doc->GetActivePieceIndex())
        return false;
    // The event the edit changed, where its address still finds it.
    const Event* event = ResolveEventAddress(*_doc, _address);
    const Voice* voice = event ? event->_pVoice : nullptr;
    if (event != _event || !voice || !BarsTheChangeReaches(*voice, *event, after, *_beforeData, first, last)) {
        first = 0;
        last = -1;
        return false;
    }
    return true;
}

bool EventCommand::BarsOfTheEdit(int& first, int& last) const
{
    first = 0;
    last = -1;
    return _afterData && BarsOfTheEditTo(*_afterData, first, last);
}

bool EventCommand::BarsOfTheEditSoFar(int& first, int& last) const
{
    first = 0;
    last = -1;
    // The event's data as it stands is the edit's so far, while the event the step began over is
    // still the one at its address.
    if (!_event || ResolveEventAddress(*_doc, _address) != _event)
        return false;
    EventData now;
    _event->GetData(now);
    return BarsOfTheEditTo(now, first, last);
}

bool EventCommand::GoesOnInThisEvent()
{
    const Event* event = ResolveEventAddress(*_doc, _address);
    const Piece* piece = event && event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    // The piece as the layout left it after the earlier events is what the told bars are laid
    // out against: it must stand laid out, with nothing waiting, before this event's edit.
    _settledAtBegin = event == _event && piece && _address.piece == _doc->GetActivePieceIndex()
                      && StandsLaidOutAndSettled(*_doc, *piece);
    if (!_settledAtBegin)
        return false;
    CountAsBegunNow();
    return true;
}

EventCommand::EventCommand(Event* event, const char* caption)
    : WrapCommand(DocOfEvent(event), caption), _event(event), _beforeData(std::make_unique<EventData>())
{
    TAVRIN_ASSERT(event != nullptr && _doc != nullptr);
    _address = event->GetEventAddress();
    const Piece* piece = event->_pVoice ? event->_pVoice->GetPiece() : nullptr;
    _settledAtBegin = piece && StandsLaidOutAndSettled(*_doc, *piece);
    event->GetData(*_beforeData);
}

EventCommand::~EventCommand() = default;

void EventCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<EventData>();
    _event->GetData(*_afterData);
}

bool EventCommand::Restore(const EventData& data)
{
    Event* event = ResolveEventAddress(*_doc, _address);
    if (!event) {
        ShowUndoStepImpossible();
        return false;
    }
    Voice* voice = event->_pVoice;
    Piece* piece = voice ? voice->GetPiece() : nullptr;
    int first = 0, last = -1;
    const bool told = piece && voice && ToldBarsOfRestore(*_doc, *piece, *voice, *event, data, first, last);
    event->SetData(data);
    event->SetStateBits(kFmtLayoutMask);
    if (voice) {
        voice->SetUpdateFlags(4);
        voice->SetUpdateFlags(12);
        if (told)
            LayOutToldBars(*_doc, *piece, first, last);
        else if (piece)
            piece->SetUpdateFlags(Piece::kAllFormatting);
    }
    return true;
}

bool EventCommand::Undo() { return Restore(*_beforeData); }

bool EventCommand::Redo() { return _afterData && Restore(*_afterData); }

// -- StaffBarCommand

StaffBarCommand::StaffBarCommand(StaffBar* staffBar, const char* caption)
    : WrapCommand(DocOfStaffBar(staffBar), caption), _staffBar(staffBar), _beforeData(std::make_unique<StaffBarSnapshot>())
{
    TAVRIN_ASSERT(staffBar != nullptr && _doc != nullptr);
    MasterStaff* staff = staffBar->_pMS;
    Piece* piece = staff->_pPiece;
    _piece = _doc->GetPieceIndex(piece);
    _staff = piece->IndexOfStaff(staff);
    for (int b = 0; b < piece->NumBars(); ++b)
        if (staff->GetStaffBar(b) == staffBar)
            _bar = b;
    staffBar->CloneAdditions(*_beforeData);
    _settledAtBegin = StandsLaidOutAndSettled(*_doc, *piece);
}

StaffBarCommand::~StaffBarCommand() = default;

const StaffBar* StaffBarCommand::FindStaffBar() const
{
    if (!_doc->IsValidPieceIndex(_piece) || _piece != _doc->GetActivePieceIndex())
        return nullptr;
    const Piece* piece = _doc->GetPiece(_piece);
    if (_staff < 0 || _staff >= piece->NumStaves() || _bar < 0 || _bar >= piece->NumBars())
        return nullptr;
    const StaffBar* staffBar = piece->GetStaff(_staff)->GetStaffBar(_bar);
    return staffBar == _staffBar ? staffBar : nullptr;
}

namespace {

// A staff bar's texts, shapes (lines, rectangles, pictures) and music symbols are laid out in
// their bar: each keeps its x as a place in its own bar, and one drawn on past its bar's end is
// still measured into that bar's extent alone, so only its system takes the room. (A symbol's
// effect on playback is no part of the layout.)
bool StayInTheirBar(const std::vector<StaffbarAddition*>& additions)
{
    return std::all_of(additions.begin(), additions.end(), [](const StaffbarAddition* a) {
        return a && (a->GetAdditionType() == StaffbarAddition::kBarText
                     || a->GetAdditionType() == StaffbarAddition::kBarShape
                     || a->GetAdditionType() == StaffbarAddition::kBarSymbol);
    });
}

} // namespace

bool StaffBarCommand::BarsTheChangeReaches(const StaffBarSnapshot* to, int& first, int& last) const
{
    first = 0;
    last = -1;
    const StaffBar* staffBar = FindStaffBar();
    if (!_settledAtBegin || !staffBar)
        return false;
    const std::vector<StaffbarAddition*>& additions = to ? to->additions : staffBar->_additions;
    const int16_t voltaY = to ? to->voltaY : staffBar->_voltaY;
    const int8_t grade = to ? to->beaminggrade : staffBar->beaminggrade;
    if (!StayInTheirBar(_beforeData->additions) || !StayInTheirBar(additions) || voltaY != _beforeData->voltaY
        || grade != _beforeData->beaminggrade)
        return false;
    return BarsAround(*_doc->GetPiece(_piece), first, last);
}

bool StaffBarCommand::BarsAround(const Piece& piece, int& first, int& last) const
{
    int a = std::max(0, _bar - 1);
    int b = std::min(piece.NumBars() - 1, _bar + 1);
    for (const Voice* voice : piece.GetStaff(_staff)->_voices)
        if (!voice || !voice->WidenOverReaches(a, b))
            return false;
    first = a;
    last = b;
    return true;
}

bool StaffBarCommand::BarsOfTheEdit(int& first, int& last) const
{
    if (!_afterData || !BarsTheChangeReaches(_afterData.get(), first, last)) {
        first = 0;
        last = -1;
        return false;
    }
    return true;
}

bool StaffBarCommand::BarsOfTheEditSoFar(int& first, int& last) const
{
    return BarsTheChangeReaches(nullptr, first, last);
}

bool StaffBarCommand::GoesOnInThisEvent()
{
    const StaffBar* staffBar = FindStaffBar();
    _settledAtBegin = staffBar && StandsLaidOutAndSettled(*_doc, *_doc->GetPiece(_piece));
    if (!_settledAtBegin)
        return false;
    CountAsBegunNow();
    return true;
}

void StaffBarCommand::TakeAfterSnapshot()
{
    _afterData = std::make_unique<StaffBarSnapshot>();
    _staffBar->CloneAdditions(*_afterData);
}

bool StaffBarCommand::Restore(const StaffBarSnapshot& snapshot)
{
    if (!_doc->IsValidPieceIndex(_piece)) {
        ShowUndoStepImpossible();
        return false;
    }
    Piece* piece = _doc->GetPiece(_piece);
    if (_staff < 0 || _staff >= piece->NumStaves() || _bar < 0 || _bar >= piece->NumBars()) {
        ShowUndoStepImpossible();
        return false;
    }
    StaffBar* staffBar = piece->GetStaff(_staff)->GetStaffBar(_bar);
    // Where the bar holds only texts and shapes before and after and the piece stands laid out, the systems
    // of the bar and its neighbours are all there is to lay out again.
    int first = 0, last = -1;
    const bool told = StandsLaidOutAndSettled(*_doc, *piece) && StayInTheirBar(staffBar->_additions)
                      && StayInTheirBar(snapshot.additions) && staffBar->_voltaY == snapshot.voltaY
                      && staffBar->beaminggrade == snapshot.beaminggrade && BarsAround(*piece, first, last);
    staffBar->RestoreAdditions(snapshot);
    // The bar's additions take other room on their staff.
    piece->GetStaff(_staff)->SetUpdateFlags(MasterStaff::kExtents);
    if (told)
        LayOutToldBars(*_doc, *piece, first, last);
    else
        piece->SetUpdateFlags(Piece::kAllFormatting);
    return true;
}

bool StaffBarCommand::Undo() { return Restore(*_beforeData); }

bool StaffBarCommand::Redo() { return _afterData && Restore(*_afterData); }

// -- PageElementCommand

PageElementCommand::PageElementCommand(VListElement* element, const char* caption)
    : WrapCommand(element ? element->_pDoc : nullptr, caption), _element(element)
{
    if (!_doc || !element || element->GetKind() == VListElement::kPiece || element->_placement == VListElement::kFlow
        || AppSettings::_noUndo)
        return;
    _index = _doc->FindVListElement(element);
    if (_index >= 0)
        _before = TheSnapshots().TakePageElement(*element);
}

void PageElementCommand::TakeAfterSnapshot()
{
    if (_index >= 0 && _doc->FindVListElement(_element) == _index)
        _after = TheSnapshots().TakePageElement(*_element);
}

bool PageElementCommand::Restore(const std::string& bytes)
{
    if (!TheSnapshots().RestorePageElement(*_doc, _index, bytes)) {
        ShowUndoStepImpossible();
        return false;
    }
    return true;
}

bool PageElementCommand::Undo() { return Restore(_before); }

bool PageElementCommand::Redo() { return Restore(_after); }
