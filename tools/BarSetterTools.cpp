// BarSetterTools.cpp: the repeat-sign and multibar-rest setters.
#include "tools/BarSetterTools.h"

#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "commands/undo/UndoManager.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/Piece.h"
#include "layout/format/SystemLine.h"
#include "tools/ClickSearch.h"
#include "tools/StepBars.h"
#include "tools/ToolFactory.h"
#include "voices/BarRepeat.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>

namespace {

// The bar, voice and place in the bar under the click.
SystemHit BarUnderClick(Doc* doc, ClickInfo& click, unsigned keys)
{
    if (!doc)
        return SystemHit();
    SystemSpot spot = LocateSystem(*doc, click, keys);
    if (!spot)
        return SystemHit();
    SystemClick asked = spot.click;
    return spot.system->HitTest(asked);
}

bool BarIsEmpty(const Voice& voice, int bar)
{
    return bar >= 0 && bar < voice.GetBarCount() && voice.GetBarRecord(bar)._count == 0;
}

void Reformatted(ToolResult& result)
{
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 2;
}

// A sign put into bars first .. last of the active piece changes only those bars: their systems
// are laid out again, the lines free to move.
void TellBars(ToolResult& result, const Doc* doc, const Voice& voice, int first, int last)
{
    const Piece* piece = voice.GetPiece();
    if (doc && piece && doc->GetActivePieceIndex() != -1 && doc->GetActivePiece() == piece && first <= last)
        result.TellEditedBars(first, last);
}

} // namespace

void TRepeatSetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    const SystemHit hit = BarUnderClick(_pDoc, click, keys);
    Reformatted(result);
    if (hit && hit.voice) {
        Voice& voice = *hit.voice;
        const int bar = hit.bar;
        const char* caption = EnglishCaption("Insert repeat");
        // A two-bar sign also keeps the line from breaking between its bars,
        // which the second bar's master bar holds: both go in one undo step.
        ScopedUndoAction step(caption);
        CommandHolder barHolder;
        auto twoBars = [&](int first) {
            if (MasterBar* second = voice.GetMasterBar(first + 1))
                barHolder.BeginMasterBarCommand(second, caption);
            CommandHolder holder;
            holder.BeginVoiceWrap(&voice, caption);
            voice.InsertTwoBarRepeat(first);
            // The two bars and the line break kept from between them.
            TellBars(result, _pDoc, voice, first, first + 1);
        };
        // A one-bar sign changes its bar alone: the step keeps that bar's record.
        CommandHolder holder;
        holder.BeginVoiceWrap(&voice, caption, bar, bar);
        if (_mode == 2 || (_mode == 0 && hit.percent < 10)) {
            holder.Discard();
            if (bar > 0 && BarIsEmpty(voice, bar) && BarIsEmpty(voice, bar - 1))
                twoBars(bar - 1);
        } else if (_mode == 0 && hit.percent > 90) {
            holder.Discard();
            if (BarIsEmpty(voice, bar) && BarIsEmpty(voice, bar + 1))
                twoBars(bar);
        } else if (_mode == 0 || _mode == 1) {
            if (BarIsEmpty(voice, bar)) {
                voice.InsertBarRepeat(bar, BarRepeat::BAR);
                TellBars(result, _pDoc, voice, bar, bar);
            }
        } else {
            holder.Discard();
        }
    }
}

void TMultibarRestSetter::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    const SystemHit hit = BarUnderClick(_pDoc, click, keys);
    Piece* piece = hit.voice ? hit.voice->GetPiece() : nullptr;
    Reformatted(result);
    if (hit && hit.voice && piece && (piece->_locks & 1) == 0 && BarIsEmpty(*hit.voice, hit.bar)) {
        const BarNumbersBefore numbers(_pDoc, *piece);
        {
            // The master bar counts the bars of the rest: it joins the step.
            const char* caption = EnglishCaption("Add rest");
            ScopedUndoAction step(caption);
            CommandHolder barHolder;
            MasterBar* bar = hit.voice->GetMasterBar(hit.bar);
            if (bar)
                barHolder.BeginBarCountChange(bar, caption);
            CommandHolder holder;
            holder.BeginVoiceWrap(hit.voice, caption);
            hit.voice->InsertMultibarRest(hit.bar, 2, false);
            if (bar)
                bar->_barCount = 2;
        }
        // The rest counts for two bars: every later bar's number moves on by one. Only the rest's
        // bar is told; the layout finds the systems whose numbers then take other room.
        if (numbers.MayTell())
            TellBars(result, _pDoc, *hit.voice, hit.bar, hit.bar);
    }
}

void RegisterBarSetterTools(ToolFactory& factory)
{
    factory.RegisterNamed("RepeatSetter", [](ToolContext& c) -> Tool* { return new TRepeatSetter(c.doc); });
    factory.RegisterNamed("MultibarRestSetter",
                          [](ToolContext& c) -> Tool* { return new TMultibarRestSetter(c.doc); });
}
