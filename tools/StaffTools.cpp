// StaffTools.cpp: the staff, staff-gap and voice selectors.
#include "tools/StaffTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "layout/pages/SystemClick.h"
#include "platform/UiServices.h"
#include "tools/BracketTools.h"
#include "tools/ToolFactory.h"
#include "voices/Voice.h"

namespace {

constexpr WPARAM kStaffToolEscape = 27;

const char* CancelLine()
{
    return _7_("\n (rightclick or [Esc] to cancel)", "\n (Rechtsklick oder [Esc]: abbrechen)", "", "", "", "", "");
}

const char* CrossStaffMessage()
{
    return _7_("Voiceseparation not possible, if voice has notes in different staff",
               "Stimmtrennung nicht m\xF6glich, wenn die Stimme Noten in anderen Systemen hat", "", "", "", "", "");
}

const char* MonophoneMessage()
{
    return _7_("Attention: Voice is monophone. Separation not possible.",
               "Achtung: Stimme ist einstimmig. Trennung nicht m\xF6glich.", "", "", "", "", "");
}

void StaffToolChanged(ToolResult& result)
{
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 3;
}

} // namespace

// ---------------------------------------------------------------- TSelectorBase

TSelectorBase::~TSelectorBase()
{
    if (!_refusal.empty())
        ShowMessageStr(_refusal);
}

void TSelectorBase::Used()
{
    if (!_stay)
        _inert = true;
}

void TSelectorBase::OnLButtonUp(ToolResult& result, ClickInfo&, unsigned)
{
    result.handled = true;
    result.redraw = true;
    if (!_stay)
        result.SetPop();
}

void TSelectorBase::OnRButtonDown(ToolResult& result, ClickInfo&, unsigned)
{
    result.SetPop();
    result.redraw = true;
}

void TSelectorBase::OnKeyDown(ToolResult& result, WPARAM key, LPARAM)
{
    if (key == kStaffToolEscape) {
        result.SetPop();
        result.redraw = true;
        return;
    }
    if (key == 'R' && TakesRepeatKey() && !_stay) {
        _stay = true;
        result.handled = true;
        return;
    }
    OnToolKey(key);
}

// ---------------------------------------------------------------- TStaffSelector

std::string TStaffSelector::HintText() const
{
    const char* text = "";
    switch (_mode) {
    case kDelete: text = _7_("Leftclick on staff to delete", "Linksklick auf System: l\xF6schen", "", "", "", "", ""); break;
    case kDuplicate: text = _7_("Leftclick on staff to duplicate", "Linksklick auf System: verdoppeln", "", "", "", "", ""); break;
    case kJoinVoices: text = _7_("Leftclick on staff to join voices", "Linksklick auf System: Stimmen vereinen", "", "", "", "", ""); break;
    case kSplitVoice: text = _7_("Leftclick on staff to split voices", "Linksklick auf System: Stimmen trennen", "", "", "", "", ""); break;
    case kSeparateStaff: text = _7_("Leftclick on staff to split", "Linksklick auf System: aufteilen", "", "", "", "", ""); break;
    case kSelect: text = _7_("Leftclick on staff to select", "Linksklick auf System: markieren", "", "", "", "", ""); break;
    case kSize: text = "Switch staffsize"; break;
    default: break;
    }
    return std::string(text) + CancelLine();
}

void TStaffSelector::OnToolKey(WPARAM key)
{
    if (!AppSettings::_upd13)
        return;
    if (key == 'D')
        _mode = kDelete;
    else if (key == 'S')
        _mode = kSize;
}

void TStaffSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_inert || !_pDoc)
        return;
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return;
    _pDoc->SetActivePiece(hit.piece);
    Apply(*hit.piece, hit.staff, keys, result);
}

void TStaffSelector::Apply(Piece& piece, int i, unsigned keys, ToolResult& result)
{
    MasterStaff& staff = *piece.GetStaff(i);
    Voice* first = staff._voices.empty() ? nullptr : staff._voices.front();
    const bool shift = (keys & MK_SHIFT) != 0 || TheUi().IsShiftDown();
    const bool ctrl = (keys & MK_CONTROL) != 0 || TheUi().IsCtrlDown();
    CommandHolder holder;
    const auto begin = [&](const char* caption) { holder.BeginPieceWrap(&piece, caption); };
    switch (_mode) {
    case kDelete:
        begin(_7_("Delete staff", "System l\xF6schen", "", "", "", "", ""));
        if (shift) {
            piece.DeleteEmptyStaves();
            _stay = false;
        } else if (ctrl) {
            piece.KeepOnlyStaff(i);
            _stay = false;
        } else {
            piece.DeleteStaff(i);
        }
        break;
    case kSpreadVoice:
        if (first && first->IsCrossStaff()) {
            _refusal = CrossStaffMessage();
            return;
        }
        if (!first || first->GetMaxChordSize() <= 1) {
            _refusal = MonophoneMessage();
            return;
        }
        begin(_7_("Separate voice in single voices", "Stimme in Einzelstimmen trennen", "", "", "", "", ""));
        piece.SpreadChordsToStaves(i);
        break;
    case kDuplicate: {
        const CommentedBool room = piece.CheckStaffLimits(1);
        if (!room.ok) {
            ReportProblem("%s", room.comment.c_str());
            return;
        }
        if (first && first->IsCrossStaff()) {
            _refusal = _7_("Copying not possible for voices with\nnotes in neighbour-staves.",
                           "Kopieren nicht m\xF6glich f\xFCr Stimmen mit\nNoten in Nachbarsystemen.", "", "", "", "", "");
            return;
        }
        begin(_7_("Create copy of staff", "Kopie des Systems erzeugen", "", "", "", "", ""));
        piece.DuplicateStaff(i, false);
        break;
    }
    case kDrumMap:
        // The type change keeps no undo step of its own, as the drum-map command.
        staff.ChangeStaffType(2, false);
        break;
    case kJoinVoices:
        begin(_7_("Joine voices", "Stimmen vereinen", "", "", "", "", ""));
        staff.MergeVoices();
        break;
    case kSplitVoice: {
        Voice* active = staff.GetActiveVoice();
        if (active && active->IsCrossStaff()) {
            _refusal = CrossStaffMessage();
            return;
        }
        if (!active || active->GetMaxChordSize() <= 1) {
            _refusal = MonophoneMessage();
            return;
        }
        begin(_7_("Separate voice in single voices", "Stimme in Einzelstimmen trennen", "", "", "", "", ""));
        staff.SplitActiveVoice(0);
        break;
    }
    case kSeparateStaff:
        begin(_7_("Separate staff", "System trennen", "", "", "", "", ""));
        piece.SplitStaffByVoices(i);
        break;
    case kSelect:
        // A selection is no edit of the document: no undo step.
        piece.AddBlockSelection(i, 0, 1, piece.NumBars());
        break;
    case kSize:
        // The staff heights reach the document's distance tables: the step covers the document.
        holder.BeginDocWrap(_pDoc, _7_("Toggle Staffsize", "Systemgr\xF6\xDF" "e umschalten", "", "", "", "", ""));
        if (staff._sizeKind == 1)
            staff.ResizeToNormal();
        else
            staff.ResizeToSmall();
        piece.UpdateStaffHeights();
        break;
    case kUp:
    case kDown:
        begin(_7_("transpose staff", "System transponieren", "", "", "", "", ""));
        if (_mode == kUp)
            staff.TransposeUpSemitone();
        else
            staff.TransposeDownSemitone();
        piece.Rebuild();
        break;
    default:
        return;
    }
    piece._midiTracksValid = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    Used();
    StaffToolChanged(result);
}

// ---------------------------------------------------------------- TStaffGapSelector

std::string TStaffGapSelector::HintText() const
{
    return std::string(_mode == 0 ? _7_("Leftclick: insert a new staff", "Linksklick: neues System einf\xFCgen", "",
                                        "", "", "", "")
                                  : _7_("Leftclick: combine upper and lower", "Linksklick: oberes und unteres vereinen",
                                        "", "", "", "", "")) +
           CancelLine();
}

int TStaffGapSelector::GapOf(const StaffRowHit& hit)
{
    const bool lower = hit.region == StaffLocation::kLowerHalf || hit.region == StaffLocation::kBelowRow;
    return lower ? hit.staff + 1 : hit.staff;
}

void TStaffGapSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_inert || !_pDoc)
        return;
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit)
        return;
    Piece& piece = *hit.piece;
    const int gap = GapOf(hit);
    _pDoc->SetActivePiece(&piece);
    CommandHolder holder;
    if (_mode == 0) {
        const CommentedBool room = piece.CheckStaffLimits(1);
        if (!room.ok) {
            ReportProblem("%s", room.comment.c_str());
            _refusal = room.comment;
            return;
        }
        holder.BeginPieceWrap(&piece, _7_("Add staff", "System einf\xFCgen", "", "", "", "", ""));
        piece.InsertStaff(std::min(gap, piece.NumStaves()));
    } else {
        // Only a gap between two staves combines them.
        if (gap < 1 || gap >= piece.NumStaves())
            return;
        const MasterStaff& upper = *piece.GetStaff(gap - 1);
        const MasterStaff& lower = *piece.GetStaff(gap);
        if (upper._type != lower._type) {
            _refusal = _7_("Staves have different type", "Systeme haben verschiedenen Typ", "", "", "", "", "");
            return;
        }
        if (upper._type == 1 && (upper.NumVoices() > 1 || lower.NumVoices() > 1)) {
            _refusal = _7_("Only single-voiced drum-lines can be joined.",
                           "Nur einstimmige Schlagzeuglinien k\xF6nnen vereint werden.", "", "", "", "", "");
            return;
        }
        holder.BeginPieceWrap(&piece, _7_("Combine staves", "Systeme vereinen", "", "", "", "", ""));
        piece.JoinStaffWithNext(gap - 1);
    }
    piece._midiTracksValid = false;
    piece.SetUpdateFlags(Piece::kAllFormatting);
    Used();
    StaffToolChanged(result);
}

// ---------------------------------------------------------------- TVoiceSelector

std::string TVoiceSelector::HintText() const
{
    return std::string(_7_("Select voice", "Stimme markieren", "", "", "", "", "")) + CancelLine();
}

void TVoiceSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return;
    Piece& piece = *hit.piece;
    Voice* voice = piece.GetStaff(hit.staff)->GetActiveVoice();
    if (!voice || !voice->GetFirstEvent())
        return;
    _pDoc->SetActivePiece(&piece);
    // A selection is no edit of the document: no undo step.
    if (piece.HasBlockSelection())
        piece.ClearSelection();
    piece.AddEventRange(EventRange{voice->GetFirstEvent(), voice->GetLastEvent()});
    result.handled = true;
    result.redraw = true;
}

// ---------------------------------------------------------------- registration

void RegisterStaffTools(ToolFactory& factory)
{
    struct Row
    {
        const char* name;
        int mode;
        bool multi;   // stays when "multiClickTools" is on
    };
    static const Row kRows[] = {
        {"PushStaffDeleter", TStaffSelector::kDelete, true},
        {"PushStaffSeparator1", TStaffSelector::kSpreadVoice, false},
        {"PushStaffCopier", TStaffSelector::kDuplicate, true},
        {"PushDrumMapSetter", TStaffSelector::kDrumMap, false},
        {"PushVoiceJoiner", TStaffSelector::kJoinVoices, true},
        {"PushVoiceSplitter", TStaffSelector::kSplitVoice, true},
        {"PushStaffSeparator", TStaffSelector::kSeparateStaff, true},
        {"PushStaffSelector", TStaffSelector::kSelect, false},
        {"PushStaffSizer", TStaffSelector::kSize, true},
        {"PushStaffUpShifter", TStaffSelector::kUp, false},
        {"PushStaffDownShifter", TStaffSelector::kDown, false},
    };
    for (const Row& row : kRows)
        factory.RegisterNamed(row.name, [row](ToolContext& c) -> Tool* {
            return new TStaffSelector(c.doc, row.mode, row.multi && AppSettings::_multiClickTools);
        });
    factory.RegisterNamed("PushStaffInserter",
                          [](ToolContext& c) -> Tool* { return new TStaffGapSelector(c.doc, 0, AppSettings::_multiClickTools); });
    factory.RegisterNamed("PushStaffCombiner",
                          [](ToolContext& c) -> Tool* { return new TStaffGapSelector(c.doc, 1, AppSettings::_multiClickTools); });
    factory.RegisterNamed("PushVoiceSelector", [](ToolContext& c) -> Tool* { return new TVoiceSelector(c.doc); });
}
