// DocCommand.cpp: document-bound commands.
#include "commands/undo/DocCommand.h"

#include "document/Snapshots.h"
#include "core/app/Output.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Voice.h"

DocCommand::DocCommand(Doc* doc) : _doc(doc)
{
    if (_doc)
        _activeBefore = _doc->GetActivePieceIndex();
}

bool DocCommand::Undo()
{
    TheSnapshots().RestoreDoc(*_doc, _before);
    return true;
}

void DocCommand::RecordActiveAfter()
{
    if (_doc)
        _activeAfter = _doc->GetActivePieceIndex();
}

void DocCommand::MakeActive(int index) const
{
    // SetActivePiece does nothing for an unchanged index and tells the views otherwise.
    if (_doc && index >= 0)
        _doc->SetActivePiece(index);
}

bool VoiceDocCommand::Undo()
{
    if (TheSnapshots().RestoreVoice(*_doc, _before))
        return true;
    ShowUndoStepImpossible();
    return false;
}

void ShowUndoStepImpossible()
{
    ShowMessageF("%s", _7_("Undo/Redo-Step not possible.", "Wiederherstellungsschritt nicht m\xf6glich.", nullptr, nullptr,
                 nullptr, nullptr, nullptr));
}

const char* EnglishCaption(const char* english)
{
    return _7_(english, nullptr, nullptr, nullptr, nullptr, "", nullptr);
}

namespace {

// An edit the layout has not seen yet: a voice or a staff's clefs marked for it.
bool ChangeWaitsForLayout(const Piece& piece)
{
    for (int v = 0; v < piece.NumVoices(); ++v)
        if (piece.GetVoice(v)->TestUpdateFlags(4 | 8))
            return true;
    for (int s = 0; s < piece.NumStaves(); ++s)
        if (piece.GetStaff(s)->TestUpdateFlags(MasterStaff::kClefChange))
            return true;
    return false;
}

} // namespace

bool StandsLaidOutAndSettled(const Doc& doc, const Piece& piece)
{
    if (ToldBarsTogether::Holds(doc, piece))
        return true;
    return !doc.IsPieceView() && doc.GetActivePieceIndex() >= 0 && doc.GetActivePieceIndex() == doc.GetPieceIndex(&piece)
           && piece.FindLayout() && piece.NumSystems() > 0 && !doc._reformatPending
           && !piece.TestUpdateFlags(Piece::kPrepareBars | Piece::kLineBreaks | Piece::kJustify | Piece::kIndent
                                     | Piece::kBarWidths)
           && !piece._editedBarsKnown && !ChangeWaitsForLayout(piece);
}

void LayOutToldBars(Doc& doc, Piece& piece, int first, int last, bool spellingsOnly)
{
    piece.SetUpdateFlags(Piece::kAllFormatting);
    piece._keepLineBreaks = false;
    piece.NoteEditedBars(first, last, spellingsOnly);
    if (ToldBarsTogether::Takes(doc, piece))
        return;
    doc.ReformatActivePiece();
    piece._editedBarsKnown = false;
}

namespace {

// One thread undoes and redoes (the model's thread rule): the open one's state serves all.
ToldBarsTogether::State g_together;

} // namespace

ToldBarsTogether::ToldBarsTogether(Doc* doc) : _outer(g_together)
{
    g_together = State{};
    g_together.doc = doc;
}

ToldBarsTogether::~ToldBarsTogether()
{
    // Ended by an exception: what the steps changed besides the bars noted is not known.
    if (!g_together.finished && g_together.piece && g_together.notes > 0)
        g_together.piece->_editedBarsKnown = false;
    g_together = _outer;
}

int ToldBarsTogether::Notes() const
{
    return g_together.notes;
}

void ToldBarsTogether::GiveUp()
{
    g_together.givenUp = true;
}

bool ToldBarsTogether::Takes(const Doc& doc, Piece& piece)
{
    State& open = g_together;
    if (open.doc != &doc || open.givenUp || open.finished || (open.piece && open.piece != &piece))
        return false;
    open.piece = &piece;
    ++open.notes;
    return true;
}

bool ToldBarsTogether::Holds(const Doc& doc, const Piece& piece)
{
    const State& open = g_together;
    return open.doc == &doc && open.piece == &piece && open.notes > 0 && !open.givenUp && !open.finished;
}

void ToldBarsTogether::Finish()
{
    State& open = g_together;
    if (open.finished)
        return;
    open.finished = true;
    if (!open.piece || open.notes == 0)
        return;
    if (open.givenUp) {
        // A step that noted nothing changed what no bar range tells: the whole piece is laid out.
        open.piece->_editedBarsKnown = false;
        return;
    }
    open.doc->ReformatActivePiece();
    open.piece->_editedBarsKnown = false;
}
