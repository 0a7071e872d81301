// ElementTools.cpp: the tools a click on a span, a beam, a tie group, a tuplet, an
// attachment or an event's lyrics asks for. The objects only answer; the tools
// themselves run the drags, pop-ups and removals.
#include "notation/SymbolTools.h"

#include "core/app/AppSettings.h"
#include "core/text/Language.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/Beam.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/EventLyrics.h"
#include "notation/Geometry.h"
#include "notation/GridMetric.h"
#include "notation/LyricsLineSettings.h"
#include "notation/Ottava.h"
#include "notation/PedalLine.h"
#include "notation/ShapeTool.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "notation/TrillWave.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using Request = SymbolToolRequest;

Request Mover(IMoveable* holder, int handle, CPoint from, int index = 0)
{
    Request request;
    request.kind = Request::kMover;
    request.holder = holder;
    request.handle = handle;
    request.index = index;
    request.position = from;
    return request;
}

Request Answer(Request::Kind kind, IMoveable* holder, CPoint at = CPoint())
{
    Request request;
    request.kind = kind;
    request.holder = holder;
    request.position = at;
    return request;
}

// The right-button answer of a span: deleted at once, or its remover handed to `popup`
// (a span without a pop-up of its own answers with its context menu instead).
Request SpanDelete(SpannedObject& span, bool shift, Request::Kind popup)
{
    if (QuickDeleteClick(shift))
        return Answer(Request::kSpanRemover, &span);
    if (popup == Request::kClickResponder)
        return Answer(Request::kClickResponder, &span);
    Request request = Answer(Request::kSpanRemover, &span);
    request.inPopup = true;
    request.popup = popup;
    return request;
}

// The half-open test of an attachment's box at its position.
bool InBox(const CRect& box, CPoint pos, CPoint p)
{
    const int x = p.x - pos.x;
    const int y = p.y - pos.y;
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

bool ChordsHidden(const EventAddition& addition)
{
    const Event* owner = addition.GetOwner();
    const MasterStaff* staff = owner ? owner->GetMasterStaff() : nullptr;
    return staff && staff->_pPiece && staff->_pPiece->_hideChords;
}

// Chords and grids: the attachment's pop-up (with a shape remover as its delete
// action) or its own remover on a right click, its mover on a left click.
Request ChordOrGridTool(EventAddition& addition, const CRect& box, const ToolClick& click, Request::Kind popup,
                        Request::Kind mover)
{
    if (ChordsHidden(addition) || !InBox(box, addition.GetPos(), click.point))
        return Request();
    if (click.rightButton) {
        if (QuickDeleteClick(click.shift))
            return Answer(Request::kAdditionRemover, &addition);
        Request request = Answer(Request::kShapeRemover, &addition);
        request.inPopup = true;
        request.popup = popup;
        return request;
    }
    return Answer(mover, &addition, addition.GetPos());
}

}  // namespace

// ---------------------------------------------------------------- spans

Request SpannedObject::CreateTool(const ToolClick&)
{
    return Request();
}

Request Crescendo::CreateTool(const ToolClick& click)
{
    const CPoint p = click.point;
    if (!PointInNormRectTol(_rect, p, click.tolerance))
        return Request();
    const int a = StartHalf(false);
    const int e = EndHalf(false);
    const int r2 = click.tolerance2;
    if (click.rightButton && (LineHit(_start.x, _start.y - a, _end.x, _end.y - e, p.x, p.y, r2) ||
                              LineHit(_start.x, _start.y + a, _end.x, _end.y + e, p.x, p.y, r2)))
        return SpanDelete(*this, click.shift, Request::kClickResponder);
    const int handle = HitHandle(p.x, p.y, click.tolerance, r2);
    if (handle < 0)
        return Request();
    return Mover(this, handle, handle == 1 ? _end : _start);
}

Request DashLine::CreateTool(const ToolClick& click)
{
    const int handle = HitHandle(click.point.x, click.point.y, click.tolerance);
    if (handle == kStartHandle)
        return Mover(this, handle, _a);
    if (handle == kEndHandle)
        return Mover(this, handle, _e);
    if (handle == 0)
        return Request();
    if (click.rightButton)
        return SpanDelete(*this, click.shift, Request::kDashLinePopup);
    return Mover(this, kVerticalHandle, _a);
}

Request Slur::CreateTool(const ToolClick& click)
{
    const CPoint p = click.point;
    // The box of all drawn points, so that the control points of a selected slur
    // can be grabbed (the curve lies inside it).
    if (_points.size() < 4 || !PointInNormRectTol(_controlBox, p, click.tolerance))
        return Request();
    if (click.rightButton) {
        if (IsHighlighted())
            return Answer(Request::kClickResponder, this);
        std::vector<CPoint> curve;
        SubdivideBezier(_points, curve, 8);
        for (size_t i = 0; i + 1 < curve.size(); ++i)
            if (LineHit(curve[i].x, curve[i].y, curve[i + 1].x, curve[i + 1].y, p.x, p.y, click.tolerance))
                return SpanDelete(*this, click.shift, Request::kClickResponder);
        return Request();
    }
    int index = 0;
    const int mode = HitMode(p.x, p.y, click.tolerance, index);
    if (mode < 0)
        return Request();
    CPoint grabbed = _points.front();
    switch (mode) {
    case kEnd: grabbed = _points.back(); break;
    case kMiddle: grabbed = _points[1]; break;
    case kPoint:
    case kJoint:
    case kBeforeJoint:
    case kAfterJoint: grabbed = _points[static_cast<size_t>(index)]; break;
    default: break;
    }
    return Mover(this, mode, grabbed, index);
}

Request Ottava::CreateTool(const ToolClick& click)
{
    const int mode = HitMode(click.point.x, click.point.y, click.tolerance);
    if (mode < 0)
        return Request();
    return Mover(this, mode, mode == 0 || mode == 2 ? _end : _start);
}

Request PedalLine::CreateTool(const ToolClick& click)
{
    int change = -1;
    const int mode = HitMode(click.point.x, click.point.y, click.tolerance, change);
    if (mode == 0)
        return Request();
    if (mode == kChangeMode) {
        if (click.rightButton) {
            // The change goes at once; the tool has nothing left to do.
            RemoveChange(change);
            return Answer(Request::kNullTool, this);
        }
        return Mover(this, mode, click.point, change);
    }
    if (click.rightButton)
        return SpanDelete(*this, click.shift, Request::kPedalLinePopup);
    return Mover(this, mode, mode == kEndMode ? _end : _start);
}

// ---------------------------------------------------------------- beams, ties, tuplets

Request Beam::CreateTool(const ToolClick& click)
{
    const int mode = HitMode(click.point.x, click.point.y, click.tolerance);
    if (mode == 0)
        return Request();
    if (click.rightButton)
        return Answer(Request::kBeamPopup, this);
    const int x1 = _eventStems.front().event->GetX();
    const int x2 = _eventStems.back().event->GetX();
    Request request = Mover(this, mode, mode == 2 ? CPoint(x2, _ye) : CPoint(x1, _ya));
    request.command = Request::kVoiceWrapCommand;
    request.undoCaption = _7_("Move beam", "", "", "", "", "", "");
    return request;
}

Request TieGroup::CreateTool(const ToolClick& click)
{
    int tie = 0;
    CPoint grabbed;
    const int part = HitTest(click.point.x, click.point.y, click.tolerance, tie, grabbed);
    if (part == Tie::kNoHit)
        return Request();
    if (click.rightButton) {
        Request request;
        request.holder = this;
        request.index = tie;
        if (!QuickDeleteClick(click.shift)) {
            request.kind = Request::kTiePopup;
            return request;
        }
        request.command = Request::kVoiceWrapCommand;
        if (_ties.size() == 1) {
            request.kind = Request::kTieRemover;
            request.undoCaption = _7_("Delete tie", "", "", "", "", "", "");
            return request;
        }
        // Several ties: the clicked one goes at once (`RemoveTie` in the step) and
        // the tool that remains does nothing.
        request.kind = Request::kNullTool;
        request.undoCaption = _7_("Delete single tie", "Einzelnen Haltebogen l\xF6schen",
                                  "Afzonderlijke verb.bogen wissen", "Slet enkelt bindebue",
                                  "Radera enkla bindeb\xE5gar", "", "Vymazat jednotliv\xE9 ligatury");
        return request;
    }
    if (!click.shift)
        return Request();
    return Mover(this, part, grabbed, tie);
}

void TieGroup::RemoveTie(int index)
{
    if (index < 0 || index >= static_cast<int>(_ties.size()))
        return;
    if (Piece* piece = _pVoice ? _pVoice->GetPiece() : nullptr)
        piece->_midiTracksValid = false;
    const Tie& tie = _ties[static_cast<size_t>(index)];
    // The notes of both sides of a split group lose their tie bits.
    auto chordOf = [](Event* e) { return dynamic_cast<SONote*>(e); };
    Event* from = (_groupFlags & kOpenStart) ? nullptr : _fromEvent;
    if (!from && (_groupFlags & kSecondPart) && _otherPart)
        from = _otherPart->_fromEvent;
    Event* to = (_groupFlags & kOpenEnd) ? nullptr : _toEvent;
    if (!to && (_groupFlags & kFirstPart) && _otherPart)
        to = _otherPart->_toEvent;
    if (SONote* a = chordOf(from); a && tie._fromNote < a->GetNoteCount())
        a->GetNote(tie._fromNote)._flags &= static_cast<uint8_t>(~Note::kTieStart);
    if (SONote* b = chordOf(to); b && tie._toNote < b->GetNoteCount())
        b->GetNote(tie._toNote)._flags &= static_cast<uint8_t>(~Note::kTieEnd);
    _groupFlags |= kRebuild;
    _ties.erase(_ties.begin() + index);
    if (_otherPart && index < static_cast<int>(_otherPart->_ties.size()))
        _otherPart->_ties.erase(_otherPart->_ties.begin() + index);
}

Request Tuplet::CreateToolForClick(const ToolClick& click)
{
    const int mode = HitMode(click.point, click.tolerance);
    if (mode == 0)
        return Request();
    if (click.rightButton)
        return Answer(Request::kTupletPopup, this);
    return Mover(this, mode, mode == 2 ? _end : _start);
}

// ---------------------------------------------------------------- attachments

Request EventAddition::CreateTool(const ToolClick& click)
{
    if (!InBox(GetHitBounds(), GetPos(), click.point))
        return Request();
    // A right click hands a shape remover to the attachment's own pop-up; the
    // attachments that come here have none.
    if (click.rightButton)
        return Request();
    Request request = Mover(this, 0, GetPos());
    request.command = Request::kEventCommand;
    request.undoCaption = _7_("Change symbol", "", "", "", "", "", "");
    return request;
}

ShapeTool EventAddition::CreateTool(const ShapeClick& /*click*/, CPoint /*p*/)
{
    return {};
}

Request EventSymbol::CreateTool(const ToolClick& click)
{
    return ChooseSymbolTool(*this, click.point, click.tolerance, click.rightButton, click.shift);
}

Request TrillWave::CreateTool(const ToolClick& click)
{
    const int mode = HitMode(click.point.x, click.point.y);
    if (mode < 0)
        return Request();
    if (click.rightButton) {
        if (QuickDeleteClick(click.shift))
            return Answer(Request::kAdditionRemover, this);
        Request request = Answer(Request::kShapeRemover, this);
        request.inPopup = true;
        request.popup = Request::kEventPopup;
        request.arranger = true;
        return request;
    }
    return Mover(this, mode, _pSymbol ? _pSymbol->GetPos() : CPoint());
}

Request EventChord::CreateTool(const ToolClick& click)
{
    return ChordOrGridTool(*this, _box, click, Request::kChordPopup, Request::kChordMover);
}

Request EventGrid::CreateTool(const ToolClick& click)
{
    return ChordOrGridTool(*this, GetHitBounds(), click, Request::kGridPopup, Request::kGridMover);
}

CRect GridSymbol::GetBox(const MasterStaff* staff) const
{
    const GridMetric style = staff && staff->_pPiece ? staff->_pPiece->_gridMetric : GridMetric();
    const int sd = style._stringDistance;
    const int fd = style._fretDistance;
    const int strings = (_gridFlags & 1) ? style._defaultStrings : _grid._grip._stringCount;
    CRect box(0, -sd, sd * (strings - 1), (style._fretsShown + 1) * fd - sd);
    if (style._extraSpace)
        box.bottom += sd / 2;
    return box;
}

CRect EventGrid::GetBounds() const
{
    return Symbol().GetBox(_pOwner ? _pOwner->GetMasterStaff() : nullptr);
}

// ---------------------------------------------------------------- lyrics

SymbolToolRequest ChooseLyricTool(const Event& event, CPoint p, bool rightButton)
{
    int line = 0;
    bool prefix = false;
    if (!event._pLyrics || !event.HitLyrics(p, line, prefix))
        return Request();
    Request request;
    request.index = line;
    if (rightButton) {
        request.kind = Request::kLyricsChanger;
        return request;
    }
    // The line's editing text object is dragged from where it is drawn.
    const EventLyrics& lyrics = *event._pLyrics;
    const Syllable& syl = *lyrics.GetSyllable(line);
    static const LyricsLineSettings kDefaults;
    const Voice* voice = event.GetVoice();
    const LyricsLineSettings& settings = voice && voice->_pLyricSettings ? *voice->_pLyricSettings : kDefaults;
    const Syllable* entry = lyrics.GetEntry(line);
    int x = lyrics._xOffset + syl._x + (entry ? entry->_userX : 0);
    if (prefix)
        x = lyrics._xOffset + lyrics.GetPrefix(line)->_x;
    const int y = event.GetLyricsBaseY() + lyrics.PlacedYOffset() + settings._toplineDist + settings._baselineSkip * line +
                  settings._baselineSkip * syl._halfSteps / 2;
    request.kind = Request::kLyricMover;
    request.position = CPoint(x, y);
    return request;
}
