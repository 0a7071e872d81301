// PositionCommands.cpp: the chord-symbol and fretboard-grid positions of a staff copied before and after a drag.
#include "commands/undo/PositionCommands.h"

#include "commands/undo/RecordCommands.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "notation/EventAddition.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/Voice.h"

namespace {

constexpr int kChordSymbolType = 4;
constexpr int kGridType = 5;

int TypeOf(AttachedPosCommand::Kind kind)
{
    return kind == AttachedPosCommand::Kind::kChordSymbols ? kChordSymbolType : kGridType;
}

int32_t& OffsetOf(MasterStaff& staff, AttachedPosCommand::Kind kind)
{
    return kind == AttachedPosCommand::Kind::kChordSymbols ? staff._yChord : staff._yGrid;
}

// Every object of the type on the staff, voice by voice, in event order.
template <class Visit>
void ForEachOnStaff(const MasterStaff& staff, int type, Visit visit)
{
    for (const Voice* voice : staff._voices)
        if (voice)
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
                for (EventAddition* a : e->_additions)
                    if (a->GetAdditionType() == type)
                        visit(*e, *a);
}

const char* CaptionOf(AttachedPosCommand::Kind kind)
{
    return kind == AttachedPosCommand::Kind::kChordSymbols ? "Akkord verschieben" : "Griffbild verschieben";
}

} // namespace

AttachedPosCommand::AttachedPosCommand(Event* event, Kind kind)
    : WrapCommand(DocOfEvent(event), CaptionOf(kind)), _kind(kind), _event(event)
{
    TAVRIN_ASSERT(event != nullptr && _doc != nullptr && event->_pVoice->GetMasterStaff() != nullptr);
    _address = event->GetEventAddress();
    _beforeData = Take(*event);
}

AttachedPosCommand::~AttachedPosCommand() = default;

std::vector<int> AttachedPosCommand::CollectYs(const MasterStaff& staff, Kind kind)
{
    std::vector<int> ys;
    ForEachOnStaff(staff, TypeOf(kind), [&ys](Event&, EventAddition& a) { ys.push_back(a.GetPos().y); });
    return ys;
}

void AttachedPosCommand::AssignYs(MasterStaff& staff, Kind kind, const std::vector<int>& ys)
{
    size_t i = 0;
    ForEachOnStaff(staff, TypeOf(kind), [&ys, &i](Event& e, EventAddition& a) {
        if (i >= ys.size())
            return;
        CPoint p = a.GetPos();
        p.y = ys[i++];
        a.SetPos(p);
        e.SetStateBits(kFmtAdditions);
    });
}

StaffPositions AttachedPosCommand::Take(Event& event) const
{
    MasterStaff& staff = *event._pVoice->GetMasterStaff();
    StaffPositions record;
    record.offset = OffsetOf(staff, _kind);
    record.event = std::make_shared<EventData>();
    event.GetData(*record.event);
    record.ys = CollectYs(staff, _kind);
    return record;
}

void AttachedPosCommand::TakeAfterSnapshot()
{
    _afterData = Take(*_event);
    _hasAfter = true;
}

bool AttachedPosCommand::Restore(const StaffPositions& record)
{
    Event* event = ResolveEventAddress(*_doc, _address);
    MasterStaff* staff = event && event->_pVoice ? event->_pVoice->GetMasterStaff() : nullptr;
    if (!staff) {
        ShowUndoStepImpossible();
        return false;
    }
    OffsetOf(*staff, _kind) = record.offset;
    event->SetData(*record.event);
    AssignYs(*staff, _kind, record.ys);
    return true;
}

bool AttachedPosCommand::Undo() { return Restore(_beforeData); }
bool AttachedPosCommand::Redo() { return _hasAfter && Restore(_afterData); }
