// CopyTool.cpp: the copy and paste tool of blocks of bars and of notes.
#include "tools/CopyTool.h"

#include "Lib/widgets/Clipboard.h"
#include "document/BlockCopy.h"
#include "document/BarTime.h"
#include "document/Clef.h"
#include "commands/undo/CommandHolder.h"
#include "commands/undo/DocCommand.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "files/oxel/OxelReading.h"
#include "tools/ClickSearch.h"
#include "tools/ToolFactory.h"
#include "tools/ToolKeys.h"
#include "notation/Beam.h"
#include "notation/SpannedObject.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const char* CopyToolText(const char* english, const char* german)
{
    return _7_(english, german, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// The voice of the staff that a copy of notes goes into: the staff's active one.
Voice* CopyTargetVoice(Piece& piece, int staff)
{
    MasterStaff* master = piece.GetStaff(staff);
    return master ? master->GetActiveVoice() : nullptr;
}

// What a block copy onto staves first .. first + count - 1 of a piece from bar `bar` on reaches
// beyond the bars it fills, seen before the copy: the piece's bars and the staves' voices, which
// the copy may add to only at their ends, the clefs in force after the block, and the spans and
// beams of those staves that reach into the block from outside (emptying the block cuts them off).
class BlockCopyReach
{
public:
    BlockCopyReach(const Doc& doc, Piece& piece, int first, int count, int bar, int width)
        : _piece(piece), _firstStaff(first), _count(count), _bar(bar), _end(bar + width - 1)
    {
        _settled = StandsLaidOutAndSettled(doc, piece);
        _bars = piece.NumBars();
        _reachFirst = std::max(bar - 1, 0);
        _reachLast = _end + 1;
        for (int s = first; s < first + count && s < piece.NumStaves(); ++s) {
            const MasterStaff& staff = *piece.GetStaff(s);
            _clefsAfter.push_back(staff.GetClefAt(BarTime{_end + 1, 0}));
            for (const Voice* voice : staff._voices) {
                for (const SpannedObject* span : voice->_spans)
                    Widen(span->GetFromBar(), span->GetToBar());
                for (const Beam* beam : voice->_beams)
                    Widen(beam->StartBar(), beam->EndBar());
            }
        }
    }

    // Whether the copy of `source`'s block 0 leaves the piece as many staves: the staves stand in
    // the piece and in the source. Only then can its step keep the bars it reaches alone; bars it
    // adds at the end, voices it adds to the staves it fills and the empty voices it adds to
    // others for the current voice number it keeps too.
    bool KeepsStaves(const Piece& source) const
    {
        const SelectedBlock& block = source._selectedBlocks.front();
        return _firstStaff >= 0 && _firstStaff + _count <= _piece.NumStaves() && block.firstStaff >= 0
               && block.firstStaff + _count <= source.NumStaves() && _end < Piece::kMaxBars;
    }
    int First() const { return _reachFirst; }
    int Last() const { return _reachLast; }

    // The bars to tell after the copy; false where the whole piece is to be laid out. Bars added
    // at the end are told with the bars before them up to the new end.
    bool Bars(int& first, int& last) const
    {
        if (!_settled || _piece.NumBars() < _bars)
            return false;
        // Another clef from the block's end on holds until the staff's next change; after bars
        // added at the end there is no bar left for it to hold in.
        if (_end + 1 < _piece.NumBars())
            for (int s = _firstStaff; s < _firstStaff + _count && s < _piece.NumStaves(); ++s)
                if (!(_piece.GetStaff(s)->GetClefAt(BarTime{_end + 1, 0}) == _clefsAfter[static_cast<size_t>(s - _firstStaff)]))
                    return false;
        first = _reachFirst;
        last = _piece.NumBars() > _bars ? _piece.NumBars() - 1 : std::min(_reachLast, _piece.NumBars() - 1);
        return first <= last;
    }
    // The bars the copy added at the piece's end.
    int BarsAdded() const { return _piece.NumBars() - _bars; }

private:
    void Widen(int from, int to)
    {
        if (to < _bar || from > _end)
            return;
        _reachFirst = std::min(_reachFirst, std::max(from, 0));
        _reachLast = std::max(_reachLast, to);
    }

    Piece& _piece;
    int _firstStaff, _count, _bar, _end;
    bool _settled = false;
    int _bars = 0;
    int _reachFirst = 0, _reachLast = -1;
    std::vector<Clef> _clefsAfter;
};

} // namespace

const char* TCopyTool::CopyErrorText(int code)
{
    // Built once, in the language of the first use.
    static const char* const texts[3] = {
        CopyToolText("Destination-range to close to the bottom\nSome copied staves would go below the system.",
                     "Zielbereich zu nahe am unteren Rand\nEinige kopierte Notenzeilen l\xe4gen unter dem System."),
        CopyToolText("Destinationstaves must have same number of voices as source-staves",
                     "Zielnotenzeilen m\xfcssen gleich viele Stimmen wie die Quellnotenzeilen haben"),
        CopyToolText("Overlapping of source- and destination-range not allowed",
                     "\xdc" "berlappung von Quell- und Zielbereich nicht erlaubt"),
    };
    return code >= 1 && code <= 3 ? texts[code - 1] : "";
}

TCopyTool::TCopyTool(Doc* doc, int mode) : Tool(doc), _mode(mode), _source(doc ? doc->GetActivePiece() : nullptr)
{
    if (_source && _source->HasObjectSelection()) {
        _hint = CopyToolText("Leftclick to destination: copy notes/rests\nLeftclick with Shift: keep notes in that "
                             "bar\nrightclick or [Esc]: cancel",
                             "Linksklick aufs Ziel: Noten/Pausen kopieren\nLinksklick mit Shift: Noten im Takt "
                             "halten\nRechtsklick oder [Esc]: abbrechen");
    } else {
        const char* what = mode == kPaste ? CopyToolText("paste bars", "Takte einf\xfcgen")
                                          : CopyToolText("copy bars", "Takte kopieren");
        _hint = std::string(CopyToolText("Leftclick into destination-bar: ", "Linksklick in den Zieltakt: ")) + what +
                CopyToolText("\nrightclick or [Esc]: cancel", "\nRechtsklick oder [Esc]: abbrechen");
    }
}

void TCopyTool::Fail(int code)
{
    _failed = true;
    _error = CopyErrorText(code);
}

void TCopyTool::CopyBlockTo(Piece& destination, Piece& source, int staff, int bar, const char* caption,
                            bool marksMove)
{
    if (source._selectedBlocks.empty())
        return;
    const SelectedBlock block = source._selectedBlocks.front();
    const int count = block.lastStaff - block.firstStaff + 1;
    const BlockCopyReach reach(*_pDoc, destination, staff, count, bar, block.lastBar - block.firstBar + 1);
    // A copy that keeps the piece's staves changes only the bars it reaches and those it adds, and
    // adds only empty voices to the staves it does not fill: its step keeps those, and its Undo and
    // Redo lay out only them.
    CommandHolder holder;
    if (reach.KeepsStaves(source))
        holder.BeginBlockBars(&destination, caption, staff, staff + count - 1, reach.First(), reach.Last());
    else
        holder.BeginPieceWrap(&destination, caption);
    const int code = &source == &destination ? CopyBlockInPlace(destination, staff, bar)
                                             : CopyBlock(destination, source, staff, bar);
    if (code != kBlockCopied) {
        holder.Cancel();
        if (code != kBlockEmpty)
            Fail(code);
        return;
    }
    // What the layout keeps by bar goes on after the bars the copy added, as after bars put in.
    if (reach.BarsAdded() > 0)
        destination.NoteBarsMoved(destination.NumBars() - reach.BarsAdded(), reach.BarsAdded());
    _told = reach.Bars(_toldFirst, _toldLast);
    if (marksMove && &source != &destination && AppSettings::_moveBlockMarksOnCopy)
        destination.SetBlockSelection(bar, staff, block.lastBar - block.firstBar + 1, count);
}

void TCopyTool::Paste(Piece& destination, int staff, int bar)
{
    if (!IsClipboardFormatReady(kOxelFormat))
        return;
    const std::string text = GetOxelFromClipboard();
    if (text.empty()) {
        ReportProblem("clipboard problem 1");
        return;
    }
    Doc& doc = *_pDoc;
    const int pieces = doc.NumPieces();
    const int active = doc.GetActivePieceIndex();
    // Read keeping the layout: a whole read would rebuild and lay out every piece of the document
    // again, the destination too, which the paste changes only in the bars it reaches. The piece
    // read is rebuilt alone, as the whole read rebuilds it; it is not laid out, since only its
    // music is copied, and the destination lays the copy out in its own bars.
    ReadOxelText(doc, text, true);
    if (doc.NumPieces() <= pieces) {
        // Nothing was read: the document's own last piece must stay.
        ReportProblem("clipboard problem 2");
        doc.SetActivePiece(active);
        return;
    }
    Piece& read = *doc.GetPiece(pieces);
    read.Rebuild();
    // Only the first piece the text made is pasted; any further ones go again.
    std::unique_ptr<Piece> pasted = doc.RemovePieceAt(pieces);
    while (doc.NumPieces() > pieces)
        doc.RemovePieceAt(doc.NumPieces() - 1);
    doc.SetActivePiece(active);
    pasted->SelectAllBars();
    // Pasted as a block copied from another piece is: the bars it reaches told.
    CopyBlockTo(destination, *pasted, staff, bar, EnglishCaption("Paste bars from clipboard"), false);
}

void TCopyTool::CopyEventsTo(ToolResult& result, ClickInfo& click, unsigned keys, Piece& destination)
{
    Voice* voice = CopyTargetVoice(destination, click._hitStaff);
    if (!voice)
        return;
    const int bar = click._hitBar;
    // The destination's time: the clicked event's start, or the end of the bar's events.
    const int time = click._hitEvent ? click._hitEvent->_time : Piece::CopyTargetTime(*voice, bar, 1 << 20, false);
    const bool keepInBar = (keys & MK_SHIFT) != 0;
    if (keepInBar && click._hitEvent && destination.IsInSelection(click._hitEvent)) {
        ShowMessage(CopyToolText("Destination must not lie within a marked section!",
                                 "Das Ziel darf nicht im markierten Bereich liegen!"));
        result.SetPop();
        return;
    }
    // Kept in its bar, the copy changes that bar alone; put in, it moves the voice's notes after
    // it on to the voice's end, which bars added at the piece's end take in. Either way only the
    // staff's bars from the bar before the place on change: the step keeps those, and the edit,
    // its Undo and its Redo lay out only them.
    const int staff = voice->GetStaffIndex();
    const int width = keepInBar ? 1 : std::max(1, destination.NumBars() - bar);
    const BlockCopyReach reach(*_pDoc, destination, staff, 1, bar, width);
    CommandHolder holder;
    holder.BeginBlockBars(&destination, EnglishCaption("Copy selection"), staff, staff, reach.First(), reach.Last());
    destination.CopySelectionTo(voice, bar, time, false, keepInBar ? 1 : 3);
    if (reach.BarsAdded() > 0)
        destination.NoteBarsMoved(destination.NumBars() - reach.BarsAdded(), reach.BarsAdded());
    result.updateLevel = 2;
    int first = 0, last = -1;
    if (reach.Bars(first, last))
        result.TellEditedBars(first, last);
    result.redraw = true;
}

void TCopyTool::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    result = ToolResult();
    if (!_pDoc)
        return;
    click._anchorKind = 3;
    const SystemSpot spot = LocateSystem(*_pDoc, click, keys);
    if (!spot || !spot.piece || !FillStaffHit(click, spot))
        return;
    Piece& destination = *spot.piece;
    result.handled = true;
    _told = false;
    if (_mode == kPaste) {
        PasteInto(result, destination, click._hitStaff, click._hitBar);
        return;
    } else if (destination.HasObjectSelection()) {
        if (Event* event = FindEventNear(spot, click))
            click._hitEvent = event;
        CopyEventsTo(result, click, keys, destination);
        return;
    } else if (destination.HasBlockSelection()) {
        CopyBlockInto(result, destination, destination, click._hitStaff, click._hitBar);
        return;
    } else if (_source && _source != &destination && _source->HasBlockSelection()) {
        CopyBlockInto(result, destination, *_source, click._hitStaff, click._hitBar);
        return;
    } else {
        return;
    }
    result.updateLevel = 2;
    result.redraw = true;
}

void TCopyTool::CopyBlockInto(ToolResult& result, Piece& destination, Piece& source, int staff, int bar)
{
    _told = false;
    CopyBlockTo(destination, source, staff, bar, EnglishCaption("Copy bars"), true);
    result.handled = true;
    result.updateLevel = 2;
    if (_told)
        result.TellEditedBars(_toldFirst, _toldLast);
    result.redraw = true;
}

void TCopyTool::PasteInto(ToolResult& result, Piece& destination, int staff, int bar)
{
    _told = false;
    Paste(destination, staff, bar);
    result.handled = true;
    result.updateLevel = 2;
    if (_told)
        result.TellEditedBars(_toldFirst, _toldLast);
    result.redraw = true;
}

void TCopyTool::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    if (_failed)
        ShowMessage(_error.c_str());
    result.SetPop();
    result.redraw = true;
}

void TCopyTool::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
}

void TCopyTool::OnMouseMove(ToolResult& result, ClickInfo&, unsigned)
{
    result = ToolResult();
}

void TCopyTool::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == 27)
        result.SetPop();
    else
        result.handled = true;
}

void RegisterCopyTools(ToolFactory& factory)
{
    factory.RegisterNamed("PushCopyTool", [](ToolContext& c) -> Tool* { return new TCopyTool(c.doc, TCopyTool::kCopy); });
    factory.RegisterNamed("PushPasteTool", [](ToolContext& c) -> Tool* {
        // Pasting needs copied music on the clipboard.
        if (!IsClipboardFormatReady(kOxelFormat))
            return nullptr;
        return new TCopyTool(c.doc, TCopyTool::kPaste);
    });
}
