// SpanTools.cpp: the span palette tool, the extender of a new span's end and
// the span remover.
#include "tools/SpanTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocPage.h"
#include "document/FrameClickAnswers.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/format/PieceLayout.h"
#include "layout/format/SystemLine.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/FretLines.h"
#include "notation/Crescendo.h"
#include "notation/DashLine.h"
#include "notation/MoverSettings.h"
#include "notation/PedalLine.h"
#include "notation/Slur.h"
#include "notation/SpannedObject.h"
#include "tools/ClickSearch.h"
#include "tools/LinePopups.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "tools/VoltaTools.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// An event's x in its system: its bar's place plus its own.
int SpanEventSystemX(const Event& e)
{
    const MasterBar* bar = e.GetMasterBar();
    return (bar ? bar->_xPos : 0) + e._xPos + e._xShift + e._dxUser;
}

int SpanEventLine(const Event& e)
{
    const MasterBar* bar = e.GetMasterBar();
    return bar ? bar->_lineNumber : -1;
}

// The slur's ends for a click `d` units right (negative: left) of `event`:
// close right of it the slur reaches the next event, far enough left it
// comes from the previous one; otherwise it starts and ends at the event.
void ChooseSlurEnds(Event* event, int d, Event*& from, Event*& to)
{
    from = to = event;
    if (d > 0 && event->_next) {
        const int distance = SpanEventSystemX(*event->_next) - SpanEventSystemX(*event);
        if (distance > 0 && d < distance * 3 / 4)
            to = event->_next;
    } else if (d < 0 && event->_prev) {
        const int distance = SpanEventSystemX(*event) - SpanEventSystemX(*event->_prev);
        if (distance > 0 && d * 8 < -distance)
            from = event->_prev;
    }
}

// The event a span click means: the one under the click, or between two
// events the one left of it (right of the bar's last event the last, left of
// its first the first), of the staff's active voice or of `only`.
bool HitSpanEvent(Doc& doc, ClickInfo& click, Voice* only)
{
    click._hitEvent = nullptr;
    click._restrictVoice = only;
    if (HitEvent(doc, click) && click._hitEvent)
        return true;
    ClickInfo probe = click;
    const SystemSpot spot = LocateSystem(doc, probe, 0);
    if (!FillStaffHit(click, spot) || !spot.piece)
        return false;
    MasterStaff* staff = spot.piece->GetStaff(spot.request.staff);
    Voice* voice = only ? only : staff ? staff->GetActiveVoice() : nullptr;
    const int bar = spot.request.bar;
    if (!voice || voice->GetStaffIndex() != spot.request.staff || bar < 0 || bar >= voice->GetBarCount())
        return false;
    const BarRecord& record = voice->GetBarRecord(bar);
    auto xOf = [](const Event* e) { return e->_xPos + e->_xShift + e->_dxUser; };
    Event* left = nullptr;
    Event* right = nullptr;
    Event* e = record._first;
    for (int n = 0; e && n < record._count; ++n, e = e->_next) {
        if (xOf(e) <= click._xInBar)
            left = e;
        else if (!right)
            right = e;
    }
    // The last eighth of the way belongs to the right event: a slur click
    // there starts at it, as one just left of its head does.
    Event* chosen = left ? left : right;
    if (left && right && (click._xInBar - xOf(left)) * 8 >= (xOf(right) - xOf(left)) * 7)
        chosen = right;
    if (!chosen)
        return false;
    click._hitEvent = chosen;
    click._hitOffsetX = click._xInBar - (chosen->_xPos + chosen->_xShift + chosen->_dxUser);
    return true;
}

} // namespace

const char* AddSpanCaption()
{
    return _7_("Add object", "Linienobjekt zuf\xFCgen", "", "", "", "", "");
}

const char* DeleteSpanCaption()
{
    return _7_("Delete object", "Objekt l\xF6schen", "", "", "", "", "");
}

Tool* CreateObjectToolForClick(ToolContext& context)
{
    Doc* doc = context.doc;
    ClickInfo* click = context.click;
    if (!doc || !click || click->_page < 0)
        return nullptr;
    const ToolFactory& factory = TheToolFactory();
    PageClick page = ToPageClick(*click, context.keys);
    FrameToolRequest request = doc->CreatePageTool(page);
    if (request)
        if (Tool* tool = factory.Create(request, context))
            return tool;
    if (Tool* tool = CreateVoltaToolForClick(context))
        return tool;
    const SystemSpot spot = LocateSystem(*doc, *click, context.keys);
    if (!spot || spot.request.kind != SystemToolRequest::kStaffObjects || spot.request.row < 0 ||
        spot.request.bar < 0)
        return nullptr;
    const SymbolToolRequest objects =
        spot.system->VoiceObjectToolForClick(spot.click, spot.request.row, spot.request.bar);
    return objects ? factory.Create(objects, context) : nullptr;
}

// -- TSpanTool

SpannedObject* TSpanTool::CreateSpan(Event* from, Event* to)
{
    Voice* voice = from->GetVoice();
    switch (_kind) {
    case kSlur: return voice->CreateSlur(from, to, 0, Slur::SOLID);
    case kCrescendo: return voice->CreateCrescendo(from, to, 0, false);
    case kDecrescendo: return voice->CreateCrescendo(from, to, 1, false);
    case kDashLine: {
        DashLine* line = voice->CreateDashLine(from, to);
        line->SetStyle(1);
        return line;
    }
    case kPedalLine: {
        auto* line = new PedalLine(voice, std::vector<Event*>{from});
        voice->AddSpan(line);
        return line;
    }
    case kBarreeLine: {
        auto barree = std::make_unique<BarreeLine>(from->GetMasterStaff(), 1, false);
        if (_parameter > 0)
            barree->SetFret(_parameter);
        auto* shape = new SpanShape(voice, from, to);
        shape->SetShape(std::move(barree));
        voice->AddSpan(shape);
        return shape;
    }
    default: return nullptr;
    }
}

namespace {

// Whether the voice's piece stands laid out with nothing waiting: only then are the bars an edit
// of one of its spans tells all there is to lay out again.
bool SpanEditMayTellItsBars(const Doc* doc, const Voice* voice)
{
    const Piece* piece = voice ? voice->GetPiece() : nullptr;
    return doc && piece && StandsLaidOutAndSettled(*doc, *piece);
}

// A span drawn from note to note by the span tool whose ends are all it reaches: a slur, a wedge
// or a dashed line.
bool EndsAreItsReach(int kind)
{
    return kind == TSpanTool::kSlur || kind == TSpanTool::kCrescendo || kind == TSpanTool::kDecrescendo
           || kind == TSpanTool::kDashLine;
}

} // namespace

void TSpanTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // An object under the click answers for itself.
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = CreateObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    result.redraw = true;
    result.handled = true;
    click._anchorKind = 0;
    if (!_pDoc || !HitSpanEvent(*_pDoc, click, nullptr))
        return;
    Event* event = click._hitEvent;
    Voice* voice = event->GetVoice();
    if (!voice)
        return;
    Event* from = event;
    Event* to = event;
    if (_kind == kSlur)
        ChooseSlurEnds(event, click._hitOffsetX, from, to);
    const bool tell = EndsAreItsReach(_kind) && SpanEditMayTellItsBars(_pDoc, voice);
    auto command = std::make_unique<CommandHolder>();
    // A span whose ends are its reach changes only their bars: the step keeps those apart, so
    // that its Undo and Redo need not read the whole voice.
    if (EndsAreItsReach(_kind))
        command->BeginVoiceWrap(voice, AddSpanCaption(), std::min(from->_ibar, to->_ibar),
                                std::max(from->_ibar, to->_ibar));
    else
        command->BeginVoiceWrap(voice, AddSpanCaption());
    SpannedObject* span = CreateSpan(from, to);
    if (!span) {
        command->Discard();
        return;
    }
    auto* extender = new TSpanExtender(_pDoc, span, _kind == kSlur);
    extender->_pHost = _pHost;
    extender->TakeCommand(command);
    extender->TellBarsOfEnds(EndsAreItsReach(_kind));
    result.SetPush(extender);
    result.updateLevel = 2;
    if (tell && span->_from && span->_to)
        result.TellEditedBars(std::min(span->_from->_ibar, span->_to->_ibar),
                              std::max(span->_from->_ibar, span->_to->_ibar));
}

void TSpanTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

// -- TSpanExtender

TSpanExtender::TSpanExtender(Doc* doc, SpannedObject* span, bool sameSystem)
    : Tool(doc), _span(span), _anchor(span ? span->_from : nullptr), _last(_anchor), _sameSystem(sameSystem)
{
    _directHit = 1;
}

void TSpanExtender::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    result.updateLevel = 2;
    result.redraw = true;
    // The drag laid out every step of it: the release changes no bar, only the lines may move.
    if (_tellsBars && _anchor && SpanEditMayTellItsBars(_pDoc, _anchor->GetVoice()))
        result.TellEditedBars(0, -1);
}

void TSpanExtender::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    if (!_span || !_anchor || !_pDoc)
        return;
    Voice* voice = _anchor->GetVoice();
    click._anchorKind = 0;
    // Only the anchor's voice can take the other end.
    if (!HitSpanEvent(*_pDoc, click, voice))
        return;
    Event* e = click._hitEvent;
    if (_sameSystem && SpanEventLine(*e) != SpanEventLine(*_anchor))
        return;
    if (e == _last || e->GetVoice() != voice)
        return;
    // The bars the span reached before this step and those it reaches after it.
    const bool tell = _tellsBars && _span->_from && _span->_to && SpanEditMayTellItsBars(_pDoc, voice);
    int first = tell ? std::min(_span->_from->_ibar, _span->_to->_ibar) : 0;
    int last = tell ? std::max(_span->_from->_ibar, _span->_to->_ibar) : -1;
    // The bars the end comes to are taken into the step's own record before the span reaches them.
    if (_tellsBars && _span->_from && _span->_to && HasPendingCommand())
        PendingCommand().WidenVoiceBars(std::min({_span->_from->_ibar, _span->_to->_ibar, e->_ibar}),
                                        std::max({_span->_from->_ibar, _span->_to->_ibar, e->_ibar}));
    _last = e;
    if (e == _anchor) {
        _span->DetachFromEvents();
        _span->SetFrom(_anchor);
        _span->SetTo(_anchor);
        _span->AttachToEvents();
    } else if (Event::IsBefore(e, _anchor)) {
        _span->DetachFromEvents();
        _span->SetFrom(e);
        _span->AttachToEvents();
    } else if (_span->_to != e) {
        _span->DetachFromEvents();
        _span->SetTo(e);
        _span->AttachToEvents();
    }
    if (auto* slur = dynamic_cast<Slur*>(_span))
        slur->ResetForcedDirection();
    result.updateLevel = 2;
    result.redraw = true;
    result.handled = true;
    if (tell && _span->_from && _span->_to) {
        first = std::min({first, static_cast<int>(_span->_from->_ibar), static_cast<int>(_span->_to->_ibar)});
        last = std::max({last, static_cast<int>(_span->_from->_ibar), static_cast<int>(_span->_to->_ibar)});
        result.TellEditedBars(first, last);
    }
}

void TSpanExtender::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (_span) {
        MoverSettings settings;
        _span->OnKey(static_cast<int>(key), settings);
    }
    result.redraw = true;
    result.handled = true;
}

// -- TSpanRemover

TSpanRemover::TSpanRemover(Doc* doc, SpannedObject* span) : Tool(doc), _span(span)
{
    _directHit = 1;
}

void TSpanRemover::Execute()
{
    if (!_span)
        return;
    SpannedObject* span = _span;
    _span = nullptr;
    if (Voice* voice = span->GetVoice())
        voice->DeleteSpan(span);
}

void TSpanRemover::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    Voice* voice = _span ? _span->GetVoice() : nullptr;
    if (!voice)
        return;
    // The step is this press's own: one the click search handed over is not needed.
    DiscardCommand();
    const VoiceStepBars bars(_pDoc, voice);
    {
        CommandHolder holder;
        holder.BeginVoiceWrap(voice, DeleteSpanCaption());
        Execute();
    }
    result.SetPush(this);
    result.updateLevel = 2;
    result.redraw = true;
    // The bars the span's parts reached, as the step finds them in its voice.
    bars.Tell(result);
}

void TSpanRemover::OnRButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
}

// -- registration

void RegisterSpanTools(ToolFactory& factory)
{
    factory.RegisterNamed("SpanTool", [](ToolContext& c) -> Tool* { return new TSpanTool(c.doc); });
    factory.Register(SymbolToolRequest::kSpanRemover, [](const SymbolToolRequest& r, ToolContext& c) -> Tool* {
        auto* span = dynamic_cast<SpannedObject*>(r.holder);
        if (span && r.inPopup)
            return CreateSpanPopup(r, c.doc, c.click);
        if (!span)
            return nullptr;
        return new TSpanRemover(c.doc, span);
    });
}
