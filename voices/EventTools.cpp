// EventTools.cpp: the tools a click on a chord, a rest, a bar rest or a bar repeat asks for.
#include "voices/EventTools.h"

#include "core/text/Language.h"
#include "document/Piece.h"
#include "notation/AutoPlacement.h"
#include "notation/EventAddition.h"
#include "text/EventText.h"
#include "voices/BarRepeat.h"
#include "voices/BarRest.h"
#include "voices/ChordLayout.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Kind = EventToolRequest::Kind;

// The piece's edit lock on notes keeps popups from changing them.
bool NotesLocked(const Event& event)
{
    const Voice* voice = event.GetVoice();
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    return piece && (piece->_locks & 1) != 0;
}

EventToolRequest Answer(Kind kind, Event& event, CPoint rel)
{
    EventToolRequest request;
    request.kind = kind;
    request.event = &event;
    request.rel = rel;
    return request;
}

EventToolRequest NoneOrNull(bool none, Event& event, CPoint rel)
{
    return none ? EventToolRequest() : Answer(Kind::kNullTool, event, rel);
}

int EventToolsRoundHalfAway(double v)
{
    return static_cast<int>(std::lround(v));
}

const char* DeleteAtNoteCaption()
{
    return _7_("Delete object at note", "Objekt bei Note l\xF6schen", "Object bij de noot wissen",
               "Slet objekt ved node", "Radera objekt vid noten", "", "Vymazat objekt u noty");
}

}  // namespace

// ---------------------------------------------------------------- additions

EventToolRequest CreateAdditionTool(Event& event, const EventClick& click, CPoint rel)
{
    // The lyrics stand at the event's x, whatever the user moved its heads by;
    // the click comes relative to the staff's row, the lyrics are placed from
    // the row's line on the page (the base the drawing gave the staff).
    const CPoint lyricPoint(rel.x + event._xShift + event._dxUser, rel.y + event.GetLyricsBaseY());
    if (SymbolToolRequest lyrics = ChooseLyricTool(event, lyricPoint, click.right)) {
        EventToolRequest request = Answer(Kind::kLyrics, event, rel);
        request.additionTool = lyrics;
        request.undoCaption = lyrics.undoCaption;
        return request;
    }
    const CPoint eventRel = rel;
    for (size_t i = 0; i < event._additions.size(); ++i) {
        EventAddition* addition = event._additions[i];
        // The attachment answers where it is drawn: its own place and the automatic move.
        const CPoint shift = TheAutoPlacement().AdditionShift(*addition);
        rel = CPoint(eventRel.x - shift.x, eventRel.y - shift.y);
        EventToolRequest request = Answer(Kind::kAddition, event, rel);
        request.addition = addition;
        request.additionIndex = static_cast<int>(i);
        bool ownCommand = false;
        if (auto* text = dynamic_cast<EventText*>(addition)) {
            TextToolRequest answer = text->CreateTool(rel, click.right, click.shift);
            if (answer.kind == TextToolRequest::kNone)
                continue;
            ownCommand = answer.command != TextToolRequest::kNoCommand;
            request.undoCaption = answer.undoCaption;
            request.additionTool = answer;
        } else if (addition->GetAdditionType() == EventAddition::kShapeHolder) {
            ShapeClick shapeClick;
            shapeClick.tolerance = click.tolerance;
            shapeClick.moveInside = click.further;
            shapeClick.rightButton = click.right;
            ShapeTool answer = addition->CreateTool(shapeClick, rel);
            if (!answer)
                continue;
            ownCommand = answer.undoCaption != nullptr;
            request.undoCaption = answer.undoCaption;
            request.additionTool = answer;
        } else {
            // Music symbols, chord symbols, grids and trill waves answer for themselves.
            ToolClick toolClick;
            toolClick.point = rel;
            toolClick.tolerance = click.tolerance;
            toolClick.rightButton = click.right;
            toolClick.shift = click.shift;
            SymbolToolRequest answer = addition->CreateTool(toolClick);
            if (!answer)
                continue;
            ownCommand = answer.command != SymbolToolRequest::kNoCommand || answer.undoCaption != nullptr;
            request.undoCaption = answer.undoCaption;
            request.additionTool = answer;
        }
        if (!ownCommand) {
            request.eventCommand = true;
            request.undoCaption = DeleteAtNoteCaption();
        }
        return request;
    }
    return EventToolRequest();
}

// ---------------------------------------------------------------- chords

namespace {

struct Candidate
{
    int head;
    int pos;   // staff position (tablature: 2 x string)
};

int HeadPosition(const Note& n, bool tab)
{
    return tab ? 2 * n._string : n._line;
}

// The heads that may be meant by a click at staff position `line`, from the lowest up.
std::vector<Candidate> FindCandidates(const SONote& chord, int line, int relY, bool tab, bool& exact)
{
    std::vector<Candidate> found;
    exact = false;
    const int count = std::min<int>(chord._noteCount, static_cast<int>(chord._notes.size()));
    for (int i = 0; i < count; ++i) {
        const Note& n = chord._notes[static_cast<size_t>(i)];
        if (!tab && i > 0) {
            const Note& before = chord._notes[static_cast<size_t>(i - 1)];
            if (before._line == n._line && (before._flags & Note::kShifted) == (n._flags & Note::kShifted))
                continue;
        }
        const int pos = HeadPosition(n, tab);
        if (pos > line + 1)
            break;
        if (pos == line) {
            if (exact) {
                found.insert(found.begin(), Candidate{i, pos});
                break;
            }
            found.push_back(Candidate{i, pos});
            exact = true;
        } else if (pos == line - 1) {
            if (-relY < chord.ToStaffUnits(pos + 1))
                found.push_back(Candidate{i, pos});
        } else if (pos == line + 1) {
            if (-relY >= chord.ToStaffUnits(pos - 1))
                found.push_back(Candidate{i, pos});
            break;
        }
    }
    return found;
}

bool OnHead(const SONote& chord, const Note& n, int relX, int w, bool tab)
{
    if (tab) {
        const int width = n._fret > 9 ? w * 3 / 2 : w;
        return -19 <= relX && relX < width;
    }
    if (n._flags & Note::kShifted) {
        if (chord._stemUp)
            return chord._stemOffset < relX && relX < chord._stemOffset + w;
        return -w < relX && relX < 0;
    }
    return 0 < relX && relX < w;
}

bool HasShiftedHeads(const SONote& chord)
{
    return chord._firstShifted != 255 || chord._lastShifted != 255;
}

EventToolRequest ArpeggioTool(SONote& chord, const EventClick& click, CPoint rel)
{
    const ArpeggioData& arp = chord._arp;
    const int reach = EventToolsRoundHalfAway(80 * chord.GetSizeFactor());
    const int d = rel.x - arp.arpPos;
    if (d < 0 || d >= reach)
        return EventToolRequest();
    const int grip = chord.Scale(50);
    const int top = std::min(arp.arpYTop, arp.arpYBot);
    const int bottom = std::max(arp.arpYTop, arp.arpYBot);
    EventToolRequest request = Answer(Kind::kArpeggioShifter, chord, rel);
    if (std::abs(rel.y - arp.arpYTop) <= grip) {
        request.grip = 1;
        request.offsetY = arp.arpYTop - click.originY;
    } else if (std::abs(rel.y - arp.arpYBot) <= grip) {
        request.grip = 2;
        request.offsetY = arp.arpYBot - click.originY;
    } else if (top < rel.y && rel.y < bottom) {
        request.grip = 0;
        request.offsetY = -click.originY;
    } else {
        return EventToolRequest();
    }
    if (click.right)
        return Answer(QuickDeleteClick(click.shift) ? Kind::kArpeggioDeleter : Kind::kArpeggioPopup, chord, rel);
    request.offsetX = arp.arpPos - click.originX;
    return request;
}

EventToolRequest TremoloTool(SONote& chord, const EventClick& click, CPoint rel)
{
    if (!click.right)
        return EventToolRequest();
    if (std::abs(rel.x - chord._stemOffset) >= EventToolsRoundHalfAway(30 * chord.GetSizeFactor()))
        return EventToolRequest();
    const int stemEnd = chord.GetStemEnd();
    const int ref = chord._tremoloDY + (chord._stemUp ? chord._headsTop : chord._headsBottom);
    const int lo = std::min(stemEnd, ref);
    const int hi = std::max(stemEnd, ref);
    if (lo < rel.y && rel.y < hi)
        return Answer(Kind::kTremoloPopup, chord, rel);
    return EventToolRequest();
}

EventToolRequest HeadAdder(SONote& chord, const EventClick& click, CPoint rel)
{
    EventToolRequest request = Answer(Kind::kHeadAdder, chord, rel);
    request.line = click.line;
    request.paletteParam = click.paletteParam;
    request.offsetY = click.originY - rel.y - click.dy;
    return request;
}

}  // namespace

EventToolRequest CreateTool(SONote& chord, const EventClick& click)
{
    if (chord._extern != 0)
        return EventToolRequest();
    const CPoint rel(click.p.x - chord._dxUser - chord._xShift - chord._xPos, click.p.y);
    if (EventToolRequest fromAddition = CreateAdditionTool(chord, click, rel))
        return fromAddition;
    if (chord._arp.HasArpeggio())
        if (EventToolRequest arpeggio = ArpeggioTool(chord, click, rel))
            return arpeggio;
    if (chord.HasTremolo())
        if (EventToolRequest tremolo = TremoloTool(chord, click, rel))
            return tremolo;

    const bool tab = chord.IsOnTabStaff();
    const int w = chord._noteCount > 0 ? GetChordMetrics(chord, chord._noteSize).Width(chord.GetHeadGlyph(0)) : 0;
    bool exact = false;
    const std::vector<Candidate> candidates = FindCandidates(chord, click.line, rel.y, tab, exact);

    // A head.
    for (const Candidate& c : candidates) {
        const Note& n = chord._notes[static_cast<size_t>(c.head)];
        if (!OnHead(chord, n, rel.x, w, tab))
            continue;
        if (click.right || click.dbl) {
            if (click.right && QuickDeleteClick(click.shift)) {
                EventToolRequest request =
                    Answer(chord._noteCount == 1 ? Kind::kEventRemover : Kind::kHeadRemover, chord, rel);
                if (request.kind == Kind::kHeadRemover)
                    request.head = c.head;
                return request;
            }
            if (NotesLocked(chord))
                return Answer(Kind::kNullTool, chord, rel);
            EventToolRequest popup = Answer(Kind::kNotePopup, chord, rel);
            popup.head = c.head;
            return popup;
        }
        if (click.drag) {
            EventToolRequest shifter = Answer(Kind::kEventShifter, chord, rel);
            shifter.offsetX = -click.originX;
            shifter.offsetY = -click.originY;
            return shifter;
        }
        EventToolRequest shifter = Answer(Kind::kHeadShifter, chord, rel);
        shifter.head = c.head;
        shifter.line = c.pos;
        shifter.offsetY = click.originY - rel.y;
        shifter.headY = chord.ToStaffUnits(c.pos) + click.originY;
        shifter.paletteParam = click.paletteParam;
        return shifter;
    }

    // The head column beside the heads.
    const bool shifted = HasShiftedHeads(chord);
    if (exact || click.right) {
        if (0 < rel.x && rel.x < w)
            return Answer(Kind::kNullTool, chord, rel);
        if (chord._stemUp && shifted && w < rel.x && rel.x < 2 * w)
            return Answer(Kind::kNullTool, chord, rel);
    } else {
        if (1 <= rel.x && rel.x < w) {
            if (click.pressed && !click.shift)
                return chord.IsOnPercussionStaff() ? EventToolRequest() : HeadAdder(chord, click, rel);
            return NoneOrNull(click.drag, chord, rel);
        }
        if (chord._stemUp && w < rel.x && rel.x < 2 * w) {
            if (click.shift || chord.IsOnPercussionStaff())
                return EventToolRequest();
            return HeadAdder(chord, click, rel);
        }
        if (!chord._stemUp && -w < rel.x && rel.x < 0) {
            if (candidates.empty() || click.shift)
                return NoneOrNull(click.drag, chord, rel);
            if (shifted)
                return chord.IsOnAnyPercussionStaff() ? EventToolRequest() : HeadAdder(chord, click, rel);
        }
    }

    // Dragging an accidental.
    if (click.drag && !click.right) {
        if (rel.x >= 0 || !click.pressed || candidates.empty())
            return EventToolRequest();
        for (const Candidate& c : candidates) {
            const Note& n = chord._notes[static_cast<size_t>(c.head)];
            const int left = n._accX + n._accShift;
            if (n._acc != 0 && left <= rel.x && rel.x < left + w) {
                EventToolRequest shifter = Answer(Kind::kAccidentalShifter, chord, rel);
                shifter.head = c.head;
                shifter.offsetX = n._accShift - click.originX;
                shifter.offsetY = -click.originY;
                return shifter;
            }
        }
        return EventToolRequest();
    }

    // The accidental zone left of the heads.
    const int a = (chord._stemUp || !shifted) ? std::min<int>(chord._accLeft, -3 * w / 2)
                                              : std::min<int>(chord._accLeft, -2 * w);
    if (rel.x >= 0 || rel.x <= a)
        return EventToolRequest();
    if (click.pressed && !candidates.empty()) {
        const int d = candidates.front().head;
        const Note& n = chord._notes[static_cast<size_t>(d)];
        EventToolRequest request = Answer(Kind::kNone, chord, rel);
        request.head = d;
        if (n._acc != 0) {
            if (click.right) {
                request.kind = QuickDeleteClick(click.shift) ? Kind::kAccidentalDeleter : Kind::kAccidentalPopup;
            } else if (click.drag) {
                request.kind = Kind::kAccidentalShifter;
                request.offsetX = n._accShift - click.originX;
                request.offsetY = -click.originY;
            } else {
                request.kind = Kind::kAccidentalChanger;
            }
            return request;
        }
        if (!click.right) {
            if (click.drag || chord.IsOnAnyPercussionStaff())
                return EventToolRequest();
            request.kind = Kind::kAccidentalAdder;
            return request;
        }
        return NoneOrNull(click.drag, chord, rel);
    }
    return NoneOrNull(click.drag, chord, rel);
}

// ---------------------------------------------------------------- rests

namespace {

// The rest rule shared by rests and bar rests; `popup` is the right click's pop-up,
// kNone when the class offers none (then the lock test gives a null tool).
EventToolRequest RestTool(Event& rest, const EventClick& click, Kind popup, bool lockTest, bool leftOutsideIsNull)
{
    const CPoint rel(click.p.x - (rest._xPos + rest._xShift + rest._dxUser), click.p.y);
    if (EventToolRequest fromAddition = CreateAdditionTool(rest, click, rel))
        return fromAddition;
    const int tol = click.tolerance;
    if (rel.x + tol < rest._xLeft || rel.x - tol > rest._xRight)
        return EventToolRequest();
    const bool inRange = rest._yTop - tol <= rel.y && rel.y <= rest._yBot + tol;
    if (click.right) {
        const int d = inRange ? 2 : click.further ? 1 : 0;
        if (QuickDeleteClick(click.shift)) {
            if (d == 2 || (d == 1 && rest.GetYShift() == 0 && rest.GetYUser() == 0))
                return Answer(Kind::kEventRemover, rest, rel);
            return NoneOrNull(!click.further, rest, rel);
        }
        if (d != 2)
            return EventToolRequest();
        if (lockTest && NotesLocked(rest))
            return Answer(Kind::kNullTool, rest, rel);
        return Answer(popup, rest, rel);
    }
    if (!inRange)
        return NoneOrNull(!leftOutsideIsNull, rest, rel);
    if (click.drag) {
        EventToolRequest shifter = Answer(Kind::kEventShifter, rest, rel);
        shifter.offsetX = -click.originX;
        shifter.offsetY = -click.originY;
        return shifter;
    }
    EventToolRequest shifter = Answer(Kind::kRestShifter, rest, rel);
    shifter.offsetY = rel.y + rest.ToStaffUnits(rest.GetYShift() + rest.GetYUser());
    return shifter;
}

}  // namespace

EventToolRequest CreateTool(SORest& rest, const EventClick& click)
{
    return RestTool(rest, click, Kind::kRestPopup, true, true);
}

EventToolRequest CreateTool(BarRest& rest, const EventClick& click)
{
    const Kind popup = dynamic_cast<MultibarRest*>(&rest) ? Kind::kMultibarRestPopup : Kind::kBarRestPopup;
    return RestTool(rest, click, popup, false, false);
}

// ---------------------------------------------------------------- bar repeats

EventToolRequest CreateTool(BarRepeat& repeat, const EventClick& click)
{
    int x = click.p.x;
    if (repeat._type == BarRepeat::DOUBLEBAR1)
        x = click.p.x + click.barContentX - click.barEnd;   // from the barline after the bar
    else if (repeat._type != BarRepeat::DOUBLEBAR2)          // DOUBLEBAR2: from the bar start
        x = click.p.x - (repeat._xPos + repeat._xShift + repeat._dxUser);
    const CPoint rel(x, click.p.y);
    if (EventToolRequest fromAddition = CreateAdditionTool(repeat, click, rel))
        return fromAddition;
    if (!(repeat._xLeft < rel.x && rel.x <= repeat._xRight))
        return EventToolRequest();
    const bool inRange = repeat._yTop < rel.y && rel.y < repeat._yBot;
    const bool twoBars = repeat._type == BarRepeat::DOUBLEBAR1 || repeat._type == BarRepeat::DOUBLEBAR2;
    if (click.right) {
        if (!(inRange || (repeat.GetYShift() == 0 && click.further)))
            return NoneOrNull(!click.further, repeat, rel);
        if (!QuickDeleteClick(click.shift))
            return Answer(Kind::kRepeatPopup, repeat, rel);
        if (!twoBars)
            return Answer(Kind::kEventRemover, repeat, rel);
        // Both halves go together, counted from the first. A half whose partner is not
        // a repeat sign goes alone, so that no other event is deleted with it.
        Event* first = repeat._type == BarRepeat::DOUBLEBAR1 ? &repeat : repeat._prev;
        Event* partner = repeat._type == BarRepeat::DOUBLEBAR1 ? repeat._next : repeat._prev;
        if (!first || !dynamic_cast<BarRepeat*>(partner))
            return Answer(Kind::kEventRemover, repeat, rel);
        return Answer(Kind::kEventPairRemover, *first, rel);
    }
    if (click.drag) {
        if (twoBars)
            return Answer(Kind::kNullTool, repeat, rel);
        EventToolRequest shifter = Answer(Kind::kEventShifter, repeat, rel);
        shifter.offsetX = -click.originX;
        shifter.offsetY = -click.originY;
        return shifter;
    }
    if (!inRange)
        return EventToolRequest();
    EventToolRequest shifter = Answer(Kind::kRestShifter, repeat, rel);
    shifter.offsetY = rel.y + repeat.ToStaffUnits(repeat.GetYShift() + repeat.GetYUser());
    return shifter;
}

// ---------------------------------------------------------------- by class

EventToolRequest CreateTool(Event& event, const EventClick& click)
{
    if (auto* chord = dynamic_cast<SONote*>(&event))
        return CreateTool(*chord, click);
    if (auto* rest = dynamic_cast<SORest*>(&event))
        return CreateTool(*rest, click);
    if (auto* barRest = dynamic_cast<BarRest*>(&event))
        return CreateTool(*barRest, click);
    if (auto* repeat = dynamic_cast<BarRepeat*>(&event))
        return CreateTool(*repeat, click);
    return EventToolRequest();
}

EventToolRequest CreateMoveTool(Event& event, const EventClick& click)
{
    EventToolRequest request = CreateTool(event, click);
    const Kind kept = dynamic_cast<SONote*>(&event) ? Kind::kHeadShifter : Kind::kRestShifter;
    return request.kind == kept ? request : EventToolRequest();
}
