// TieTools.cpp: the tie tool.
#include "tools/TieTools.h"

#include "commands/selection/EventCommands.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "tools/ClickSearch.h"
#include "tools/NoteEntryTools.h"
#include "tools/ToolFactory.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <memory>

namespace {

const char* TieToolText(const char* english, const char* german)
{
    return _7_(english, german, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool TiePieceFixed(const Event* event)
{
    const Piece* piece = event->GetPiece();
    return piece && (piece->_locks & 1) != 0;
}

// Whether the event and the chord after it share a pitch a tie can join: the
// voice would make a tie group of any two chords, one that ties no head.
bool TieFindsEqualNotes(const Event* event)
{
    const auto* a = dynamic_cast<const SONote*>(event);
    const auto* b = event ? dynamic_cast<const SONote*>(event->_next) : nullptr;
    if (!a || !b)
        return false;
    for (const Note& x : a->_notes)
        for (const Note& y : b->_notes)
            if (x._step == y._step && x._alter == y._alter)
                return true;
    return false;
}

// The layout after the tie's command takes only the bars the command bounds; untold, the
// whole piece.
void TellTieBars(ToolResult& result, const CmdAddDelTie& command)
{
    int first = 0, last = -1;
    if (command.BarsOfTheEdit(first, last))
        result.TellEditedBars(first, last);
}

void TieToolDone(ToolResult& result)
{
    result.handled = true;
    result.updateLevel = 2;
    result.redraw = true;
}

} // namespace

bool TTieTool::OfferedTool(ToolResult& result, ClickInfo& click, unsigned keys, bool right)
{
    click._pEventData = _template;
    ToolContext context{_pDoc, &click, keys, _pHost};
    Tool* tool = CreateToolForClick(context);
    if (!tool)
        return false;
    if (right)
        tool->OnRButtonDown(result, click, keys);
    else
        tool->OnLButtonDown(result, click, keys);
    DisposeIfNotTaken(tool, result);
    return true;
}

Event* TTieTool::ClickedEvent(ClickInfo& click)
{
    if (!_pDoc || !HitEvent(*_pDoc, click) || !click._hitEvent)
        return nullptr;
    Event* event = click._hitEvent;
    if (click._hitOffsetX < 0 && event->_prev)
        event = event->_prev;
    return event;
}

void TTieTool::AddTie(ToolResult& result, ClickInfo& click)
{
    Event* event = ClickedEvent(click);
    if (!event) {
        ReportProblem("%s", TieToolText("You didn't click between a pair of notes.\nSo a tie cannot be created.",
                                        "Sie haben nicht zwischen zwei Noten geklickt.\nDaher kann kein Haltebogen "
                                        "gesetzt werden."));
        return;
    }
    if (TiePieceFixed(event)) {
        ReportProblem("%s", TieToolText("Piece is fixed, changes are not permitted.\n(you can temporarily allow "
                                        "changes, to edit the notes).",
                                        "Das St\xfc" "ck ist fixiert, \xc4nderungen sind nicht erlaubt.\n(Sie k\xf6nnen "
                                        "\xc4nderungen vor\xfc" "bergehend erlauben, um die Noten zu bearbeiten)."));
        return;
    }
    auto command = std::make_unique<CmdAddDelTie>(event, 'A');
    if (TieFindsEqualNotes(event) && command->Execute()) {
        TellTieBars(result, *command);
        TheUndoManager().Push(std::move(command));
    } else {
        ReportProblem("%s", TieToolText("Click hasn't found pairs of equal notes",
                                        "Der Klick hat keine Paare gleicher Noten gefunden"));
    }
    TieToolDone(result);
}

void TTieTool::AddTiedNote(ToolResult& result, ClickInfo& click)
{
    Event* start = nullptr;
    if (_pDoc && HitEvent(*_pDoc, click))
        start = click._hitEvent;
    if (!start && click._hitStaff >= 0 && click._hitBar > 0 && click._hitSystem) {
        // The last event of the bar before the clicked one, in the staff's active voice.
        const SystemSpot spot = LocateSystem(*_pDoc, click, 0);
        if (spot.piece)
            for (int v = 0; v < spot.piece->NumVoices() && !start; ++v) {
                Voice* voice = spot.piece->GetVoice(v);
                if (voice->GetStaffIndex() != click._hitStaff || click._hitBar - 1 >= voice->GetBarCount())
                    continue;
                const BarRecord& record = voice->GetBarRecord(click._hitBar - 1);
                Event* e = record._first;
                for (int n = 1; e && n < record._count; ++n)
                    e = e->_next;
                start = record._count > 0 ? e : nullptr;
            }
    }
    Piece* piece = start ? start->GetPiece() : nullptr;
    if (!start || !piece || !_template || TiePieceFixed(start))
        return;
    if (!AppendTiedCopy(*piece, start, _template->noteValue, true))
        return;
    CommandHolder holder;
    holder.BeginVoiceWrap(start->GetVoice(), EnglishCaption("Add tied note/chord"));
    AppendTiedCopy(*piece, start, _template->noteValue, false);
    TieToolDone(result);
}

// A click on a note is the tie tool's own; the document's tools for the
// click (which would move or add heads there) only get the clicks beside the notes.
void TTieTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ClickInfo probe = click;
    if (!ClickedEvent(probe) && OfferedTool(result, click, keys, false))
        return;
    if (click._alt)
        AddTiedNote(result, click);
    else
        AddTie(result, click);
}

void TTieTool::OnRButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    ClickInfo probe = click;
    Event* event = ClickedEvent(probe);
    if (!event) {
        OfferedTool(result, click, keys, true);
        return;
    }
    if (TiePieceFixed(event))
        return;
    auto command = std::make_unique<CmdAddDelTie>(event, 'D');
    if (command->Execute()) {
        TellTieBars(result, *command);
        TheUndoManager().Push(std::move(command));
    }
    TieToolDone(result);
}

void RegisterTieTools(ToolFactory& factory)
{
    factory.RegisterNamed("TieTool", [](ToolContext& c) -> Tool* { return new TTieTool(c.doc, &TheNoteTemplate()); });
}
