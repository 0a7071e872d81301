// LyricsPosCommand.cpp: the lyrics offsets of a system's events and the voice's line distances copied before and after a drag.
#include "commands/undo/PositionCommands.h"

#include "commands/undo/RecordCommands.h"
#include "core/diag/Assert.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "notation/EventLyrics.h"
#include "notation/LyricsLineSettings.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/Voice.h"

namespace {

// Every event of the event's voice, in chain order, whose bar lies in the system of the event.
template <class Visit>
void ForEachInSystem(const Event& event, Visit visit)
{
    const Voice* voice = event._pVoice;
    int first = event._ibar, last = event._ibar;
    if (const Piece* piece = voice->GetPiece())
        if (const SystemLine* system = piece->GetSystemOfBar(event._ibar)) {
            first = system->GetFirstBar();
            last = system->GetLastBar();
        }
    for (Event* e = voice->GetFirstEvent(); e && e->_ibar <= last; e = e->_next)
        if (e->_ibar >= first)
            visit(*e);
}

} // namespace

LyrPosCommand::LyrPosCommand(Event* event)
    : WrapCommand(DocOfEvent(event), "Lyrics-Verschiebung"), _event(event)
{
    TAVRIN_ASSERT(event != nullptr && _doc != nullptr);
    _address = event->GetEventAddress();
    _beforeData = Take(*event);
}

LyrPosCommand::~LyrPosCommand() = default;

std::vector<int> LyrPosCommand::CollectYs(const Event& event)
{
    std::vector<int> ys;
    ForEachInSystem(event, [&ys](Event& e) {
        if (e._pLyrics)
            ys.push_back(e._pLyrics->_yOffset);
    });
    return ys;
}

void LyrPosCommand::AssignYs(Event& event, const std::vector<int>& ys)
{
    size_t i = 0;
    ForEachInSystem(event, [&ys, &i](Event& e) {
        if (e._pLyrics && i < ys.size())
            e._pLyrics->_yOffset = static_cast<int16_t>(ys[i++]);
    });
}

LyricsPositions LyrPosCommand::Take(Event& event) const
{
    LyricsPositions record;
    if (const LyricsLineSettings* settings = event._pVoice->_pLyricSettings) {
        record.toplineDist = settings->_toplineDist;
        record.baselineSkip = settings->_baselineSkip;
    }
    record.event = std::make_shared<EventData>();
    event.GetData(*record.event);
    record.ys = CollectYs(event);
    return record;
}

void LyrPosCommand::TakeAfterSnapshot()
{
    _afterData = Take(*_event);
    _hasAfter = true;
}

bool LyrPosCommand::Restore(const LyricsPositions& record)
{
    Event* event = ResolveEventAddress(*_doc, _address);
    if (!event || !event->_pVoice) {
        ShowUndoStepImpossible();
        return false;
    }
    if (LyricsLineSettings* settings = event->_pVoice->_pLyricSettings) {
        settings->_toplineDist = record.toplineDist;
        settings->_baselineSkip = record.baselineSkip;
    }
    event->SetData(*record.event);
    event->CalcLyricsExtent();
    AssignYs(*event, record.ys);
    return true;
}

bool LyrPosCommand::Undo() { return Restore(_beforeData); }
bool LyrPosCommand::Redo() { return _hasAfter && Restore(_afterData); }
