// SymbolPlacementTools.cpp: placing music symbols with the symbol tool, the
// note's own marks with the special-symbol tool, the painter and the fret
// number's key tool.
#include "tools/SymbolPlacementTools.h"

#include "commands/pool/PromptingCommands.h"
#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/BarSymbol.h"
#include "notation/EventSymbol.h"
#include "notation/MoverSettings.h"
#include "notation/MusicString.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/TrillWave.h"
#include "notation/VSymbol.h"
#include "tools/ClickSearch.h"
#include "tools/ShapeRemovers.h"
#include "tools/SpanTools.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

bool IsTrillWaveId(int id)
{
    return id >= 43 && id <= 45;
}

const char* AddSymbolCaption()
{
    return _7_("Add symbol", "Symbol hinzuf\xFCgen", "", "", "", "", "");
}

const char* AddMarkCaption()
{
    return _7_("Add musicsymbol", "Musiksymbol hinzuf\xFCgen", "", "", "", "", "");
}

// The voice lays out the changed event's additions and spacing again.
void MarkSymbolLayout(Event& event)
{
    if (Voice* voice = event.GetVoice())
        voice->SetUpdateFlags(12);
}

// The attachment of a symbol at an event: trill waves have a line of their own.
std::unique_ptr<EventSymbol> MakeEventAttachment(int id, std::unique_ptr<SymbolBase> symbol)
{
    if (IsTrillWaveId(id))
        return std::make_unique<TrillWave>(id);
    return std::make_unique<EventSymbol>(std::move(symbol));
}

// The symbol follows the note's size (a small note gets a small symbol).
void FollowNoteSize(EventSymbol& attachment, const Event& event)
{
    if (SymbolBase* drawn = attachment.GetSymbol())
        drawn->SetSizeByte(static_cast<uint8_t>(event._noteSize | SymbolSize::kNotChosen));
}

// Whether the event already carries a music symbol of this id.
bool CarriesSymbol(const Event& event, int id)
{
    for (const EventAddition* addition : event._additions)
        if (const auto* symbol = dynamic_cast<const MusicSymbol*>(addition->GetSymbol()))
            if (symbol->GetId() == id)
                return true;
    return false;
}

// The point of a symbol placed at a click: its horizontal centre and the
// point two thirds of the way down its box lie at the click.
CPoint CentredAt(const CRect& box, CPoint click)
{
    return CPoint(click.x - (box.left + box.right) / 2, click.y - (box.top + 2 * box.bottom) / 3);
}

} // namespace

Tool* PlacedObjectToolForClick(ToolContext& context)
{
    if (Tool* tool = CreateObjectToolForClick(context))
        return tool;
    return CreateAttachmentToolForClick(context);
}

const char* SymbolNotPossibleMessage()
{
    return _7_("Symbolinsertion not possible", "Symbol kann nicht eingef\xFCgt werden", "", "", "", "", "");
}

const char* SymbolNotHereMessage()
{
    return _7_("Symbolinsertion not possible at this location", "Symbol kann hier nicht eingef\xFCgt werden", "",
               "", "", "", "");
}

const char* SymbolAlreadyThereMessage()
{
    return _7_("Symbol not added because it's already there", "Symbol nicht hinzugef\xFCgt, es ist schon da", "",
               "", "", "", "");
}

SymbolPlacement SymbolPlacementOf(int symbolId)
{
    if (symbolId == TSymbolTool::kFretNumber)
        return SymbolPlacement::kCalculated;
    if (symbolId < 0 || symbolId >= kMusicSymbolCount)
        return SymbolPlacement::kFree;
    const MusicSymbolInfo& row = GetMusicSymbolInfo(symbolId);
    // Nothing in the row says where the symbol stands: the user puts it there.
    if (row.xMode == 0 && row.yMode == 0)
        return SymbolPlacement::kFree;
    // The marks of one note after the other (articulations, ornaments, fermatas)
    // stand above or below the head at once, and the painter repeats them.
    if (row.align == 4 && row.xMode == 1)
        return SymbolPlacement::kFromNote;
    return SymbolPlacement::kCalculated;
}

bool SymbolIsOncePerNote(int symbolId)
{
    return symbolId >= 0 && symbolId < kMusicSymbolCount && GetMusicSymbolInfo(symbolId).xMode == 3;
}

// -- TSymbolTool

void TSymbolTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TSymbolTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    // A click on a placed object moves it instead of adding a new one.
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = PlacedObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    if (_symbolId == kFreeGlyph)
        _value = LastMusicSymbolGlyph();
    const int anchor = _anchor == kDefaultAnchor ? SymbolDefaultAnchor(_symbolId) : _anchor;
    if (!FindAnchor(click, anchor)) {
        ReportProblem("%s", SymbolNotPossibleMessage());
        return;
    }
    std::unique_ptr<SymbolBase> symbol;
    if (_symbolId == kFretNumber)
        symbol = std::make_unique<FretNumeral>(std::max(1, _value));
    else if (_symbolId == kFreeGlyph)
        symbol = std::make_unique<MusicSymbol>(kFreeGlyph, _value);
    else
        symbol = std::make_unique<MusicSymbol>(_symbolId);
    switch (anchor) {
    case kOnEvent: PlaceOnEvent(result, click, std::move(symbol)); break;
    case kOnStaffBar: PlaceOnStaffBar(result, click, std::move(symbol)); break;
    case kOnPage: PlaceOnPage(result, click, std::move(symbol)); break;
    default: break;
    }
}

void TSymbolTool::PlaceOnEvent(ToolResult& result, ClickInfo& click, std::unique_ptr<SymbolBase> symbol)
{
    Event* event = click._hitEvent;
    if (!event)
        return;
    const bool isMusicSymbol = dynamic_cast<MusicSymbol*>(symbol.get()) != nullptr;
    std::unique_ptr<EventSymbol> attachment = MakeEventAttachment(_symbolId, std::move(symbol));
    FollowNoteSize(*attachment, *event);
    const SymbolPlacement placement = SymbolPlacementOf(_symbolId);

    if (placement == SymbolPlacement::kFree) {
        auto command = std::make_unique<CommandHolder>();
        command->BeginEventCommand(event, AddSymbolCaption());
        const CPoint at(click._hitOffsetX, click._docPoint.y - click._staffBottomY);
        attachment->SetPos(at);
        EventSymbol* placed = attachment.get();
        event->AddAddition(attachment.release());
        MarkSymbolLayout(*event);
        auto* mover = new TSymbolMover(_pDoc, placed, click._docPoint, placed->GetPos());
        mover->SetClickAction(false);
        mover->_pHost = _pHost;
        mover->TakeCommand(command);
        result.SetPush(mover);
        result.redraw = true;
        return;
    }

    if (SymbolIsOncePerNote(_symbolId)) {
        // Left of a note, a breath mark belongs to the note before (in the same bar).
        Event* target = event;
        if (click._hitOffsetX < 0 && event->_prev && event->_prev->_ibar == event->_ibar)
            target = event->_prev;
        if (isMusicSymbol && CarriesSymbol(*target, _symbolId)) {
            ReportProblem("%s", SymbolAlreadyThereMessage());
            return;
        }
        attachment->xmode = SpannedPosition::CENTERED;
        auto step = std::make_unique<CommandHolder>();
        step->BeginEventCommand(target, AddSymbolCaption());
        EventSymbol* placed = attachment.get();
        target->AddAddition(attachment.release());
        placed->CalcPosition();
        MarkSymbolLayout(*target);
        result.redraw = true;
        result.updateLevel = 2;
        const bool told = TellBarsOfHeldStep(result, *step);
        result.SetPush(new TPlacedSymbolStep(_pDoc, std::move(step), told));
        return;
    }

    const bool paint = AppSettings::_useSymbolPainter;
    if (placement == SymbolPlacement::kFromNote) {
        auto step = std::make_unique<CommandHolder>();
        step->BeginEventCommand(event, AddSymbolCaption());
        event->AddAddition(attachment.release());
        MarkSymbolLayout(*event);
        result.redraw = true;
        result.updateLevel = 2;
        const bool told = TellBarsOfHeldStep(result, *step);
        if (paint)
            result.SetPush(new TSymbolPainter(_pDoc, event, _symbolId, std::move(step), told));
        else
            result.SetPush(new TPlacedSymbolStep(_pDoc, std::move(step), told));
        return;
    }

    auto command = std::make_unique<CommandHolder>();
    command->BeginEventCommand(event, AddSymbolCaption());
    EventSymbol* placed = attachment.get();
    event->AddAddition(attachment.release());
    placed->CalcPosition();
    MarkSymbolLayout(*event);
    result.redraw = true;
    result.handled = true;
    result.updateLevel = 2;
    const bool told = TellBarsOfHeldStep(result, *command);
    if (_symbolId == kFretNumber) {
        auto* manipulator = new TSymbolManipulator(_pDoc, placed, std::move(command));
        manipulator->_pHost = _pHost;
        result.SetPush(manipulator);
        return;
    }
    if (paint)
        result.SetPush(new TSymbolPainter(_pDoc, event, _symbolId, std::move(command), told));
    else
        result.SetPush(new TPlacedSymbolStep(_pDoc, std::move(command), told));
}

void TSymbolTool::PlaceOnStaffBar(ToolResult& result, ClickInfo& click, std::unique_ptr<SymbolBase> symbol)
{
    if (IsTrillWaveId(_symbolId)) {
        ReportProblem("%s", SymbolNotHereMessage());
        return;
    }
    const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
    Piece* piece = spot.piece;
    if (!piece || click._hitStaff < 0 || click._hitStaff >= piece->NumStaves() || click._hitBar < 0)
        return;
    MasterStaff* staff = piece->GetStaff(click._hitStaff);
    StaffBar* staffBar = staff->GetStaffBar(click._hitBar);
    if (!staffBar)
        return;
    auto command = std::make_unique<CommandHolder>();
    command->BeginStaffBarCommand(staffBar, _7_("Add symbol to bar", "Symbol zum Takt hinzuf\xFCgen", "", "", "", "",
                                                ""));
    symbol->Measure(staff);
    const CRect box = symbol->GetBounds(staff);
    auto* placed = new BarSymbol(staffBar, std::move(symbol));
    placed->xmode = SpannedPosition::CENTERED;
    placed->SetPos(CentredAt(box, CPoint(click._xInBar, click._docPoint.y - click._staffBottomY)));
    placed->StoreXPos();
    staffBar->AddAddition(placed);
    piece->_midiTracksValid = false;
    // The press lays out the bars of the staff bar's step; the drag that follows stays within them.
    TellBarsOfHeldStep(result, *command);
    auto* mover = new TSymbolMover(_pDoc, placed, click._docPoint, placed->GetPos());
    mover->SetClickAction(false);
    mover->_pHost = _pHost;
    mover->TakeCommand(command);
    result.SetPush(mover);
    result.redraw = true;
    result.updateLevel = 2;
}

void TSymbolTool::PlaceOnPage(ToolResult& result, ClickInfo& click, std::unique_ptr<SymbolBase> symbol)
{
    if (IsTrillWaveId(_symbolId)) {
        ReportProblem("%s", SymbolNotHereMessage());
        return;
    }
    if (!_pDoc || click._page < 0)
        return;
    auto element = std::make_unique<VSymbol>(_pDoc, std::move(symbol));
    element->SetPlacementMode(VListElement::kFixed);
    // The click's page point counts from the paper's corner.
    element->origin = 1;
    element->_pageTo = click._page;
    auto command = std::make_unique<CommandHolder>();
    command->BeginDocWrap(_pDoc, _7_("Add symbol to page", "Symbol zur Seite hinzuf\xFCgen", "", "", "", "", ""));
    element->UpdateBounds();
    const CPoint at = CentredAt(element->GetBounds(), click._pagePoint);
    element->GetSymbol()->SetAnchor(at);
    element->GetSymbol()->SetPosition(at);
    auto* placed = static_cast<VSymbol*>(_pDoc->InsertIntoVList(std::move(element), click._page));
    _pDoc->Reformat();
    auto* mover = new TSymbolMover(_pDoc, placed, click._pagePoint, placed->GetPos());
    mover->SetClickAction(false);
    mover->_pHost = _pHost;
    mover->TakeCommand(command);
    result.SetPush(mover);
    result.redraw = true;
    result.updateLevel = 3;
}

// -- TSpecSymbolTool

int TSpecSymbolTool::TremoloValue(int operation, int nominal)
{
    return std::min(std::max(nominal, 5) + operation - 3, 10);
}

void TSpecSymbolTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ForwardRButtonDown(result, click, keys);
}

void TSpecSymbolTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.redraw = true;
    result.handled = true;
    result.updateLevel = 2;
}

void TSpecSymbolTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ToolContext context{_pDoc, &click, keys, _pHost};
    if (Tool* tool = PlacedObjectToolForClick(context)) {
        tool->OnLButtonDown(result, click, keys);
        DisposeIfNotTaken(tool, result);
        return;
    }
    click._anchorKind = 0;
    if (!_pDoc || !HitEvent(*_pDoc, click))
        return;
    Event* event = click._hitEvent;
    auto step = std::make_unique<CommandHolder>();
    CommandHolder& holder = *step;
    bool done = false;
    auto* chord = dynamic_cast<SONote*>(event);
    if (_operation >= 0 && _operation <= 2) {
        if (chord) {
            holder.BeginEventCommand(event, AddMarkCaption());
            chord->SetArpeggio(_operation == 0 ? 0 : _operation == 1 ? 1 : -1);
            done = true;
        }
    } else if (_operation == 3) {
        Event* target = event;
        if (click._hitOffsetX < 0 && event->_prev && event->_prev->_ibar == event->_ibar)
            target = event->_prev;
        if (auto* note = dynamic_cast<NoteEvent*>(target)) {
            holder.BeginEventCommand(target, AddMarkCaption());
            note->AddGlissando();
            done = true;
        }
    } else if (_operation >= 4 && _operation <= 8) {
        if (chord) {
            holder.BeginEventCommand(event, AddMarkCaption());
            chord->SetTremoloStrokes(TremoloValue(_operation, chord->GetNoteValue()._nominalValue) - 5);
            done = true;
        }
    }
    if (!done)
        return;
    // The step is recorded at the release, once the window has laid the note out: by its bars,
    // where the step can bound them.
    const bool told = TellBarsOfHeldStep(result, *step);
    result.SetPush(new TPlacedSymbolStep(_pDoc, std::move(step), told));
    result.updateLevel = 1;
    result.redraw = true;
}

// -- TSymbolPainter

TSymbolPainter::TSymbolPainter(Doc* doc, Event* first, int symbolId, std::unique_ptr<CommandHolder> firstStep,
                               bool firstTold)
    : Tool(doc), _symbolId(symbolId), _open(std::move(firstStep)), _openTold(firstTold)
{
    _painted.insert(first);
}

TSymbolPainter::~TSymbolPainter()
{
    if (_open)
        _open->Finish();
}

void TSymbolPainter::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // The note painted last was laid out by its told bars when it was painted: recording its step
    // changes no bar. Untold, its bars where they can be told now.
    if (_openTold)
        result.TellEditedBars(0, -1);
    else
        TellPendingStepBars(result);
    result.redraw = true;
    result.handled = true;
    result.updateLevel = 2;
    result.SetPop();
}

void TSymbolPainter::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned)
{
    click._anchorKind = 0;
    if (!_pDoc || !HitEvent(*_pDoc, click))
        return;
    Event* event = click._hitEvent;
    if (!_painted.insert(event).second)
        return;
    const SymbolPlacement placement = SymbolPlacementOf(_symbolId);
    if (placement != SymbolPlacement::kFromNote && event->IsRest() && _symbolId >= 0 && _symbolId <= 16)
        return;
    std::unique_ptr<EventSymbol> attachment = MakeEventAttachment(_symbolId, std::make_unique<MusicSymbol>(_symbolId));
    if (placement != SymbolPlacement::kFromNote)
        FollowNoteSize(*attachment, *event);
    // The note painted before has been laid out by now: its step is complete.
    if (_open)
        _open->Finish();
    _open = std::make_unique<CommandHolder>();
    _open->BeginEventCommand(event, AddMarkCaption());
    EventSymbol* placed = attachment.get();
    event->AddAddition(attachment.release());
    MarkSymbolLayout(*event);
    if (placement != SymbolPlacement::kFromNote)
        placed->CalcPosition();
    result.redraw = true;
    result.handled = true;
    // Each painted note is laid out at once, before its step is recorded: the bars of its step.
    result.updateLevel = 2;
    _openTold = TellPendingStepBars(result);
}

// -- TPlacedSymbolStep

TPlacedSymbolStep::TPlacedSymbolStep(Doc* doc, std::unique_ptr<CommandHolder> step, bool toldAtPress)
    : Tool(doc), _toldAtPress(toldAtPress)
{
    TakeCommand(step);
}

void TPlacedSymbolStep::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    // The step begun at the press goes with the tool. Where the press's layout took its told bars,
    // recording the step changes no bar; otherwise the bars of its event, where they can be told.
    if (_toldAtPress)
        result.TellEditedBars(0, -1);
    else
        TellPendingStepBars(result);
    result.redraw = true;
    result.updateLevel = 2;
    result.SetPop();
}

// -- TSymbolManipulator

TSymbolManipulator::TSymbolManipulator(Doc* doc, IMoveable* object, std::unique_ptr<CommandHolder> command)
    : Tool(doc), _object(object)
{
    TakeCommand(command);
    if (_object)
        _object->Select();
}

void TSymbolManipulator::OnLButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    if (_object)
        _object->Select();
    result = ToolResult::MakePush(this);
}

void TSymbolManipulator::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.redraw = true;
    result.handled = true;
    result.SetPop();
}

void TSymbolManipulator::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (!_object)
        return;
    MoverSettings settings;
    _object->OnKey(static_cast<int>(key), settings);
    result.redraw = true;
    result.handled = true;
}

void RegisterSymbolPlacementTools(ToolFactory& factory)
{
    factory.RegisterNamed("SymbolTool", [](ToolContext& c) -> Tool* { return new TSymbolTool(c.doc); });
    factory.RegisterNamed("SpecSymbolTool", [](ToolContext& c) -> Tool* { return new TSpecSymbolTool(c.doc); });
}
