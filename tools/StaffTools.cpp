// StaffTools.cpp: the staff, staff-gap and voice selectors.
#include "tools/StaffTools.h"

#include "commands/undo/CommandHolder.h"
#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "dialogs/MessageBoxes.h"
#include "dialogs/TranspositionDialog.h"
#include "dialogs/VoiceCountDialog.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/PieceMarks.h"
#include "document/SystemClick.h"
#include "platform/UiServices.h"
#include "tools/BracketTools.h"
#include "tools/ToolFactory.h"
#include "tools/ToolHost.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdio>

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

const char* TransposeStaffCaption()
{
    return _7_("transpose staff", "System transponieren", "", "", "", "", "");
}

// The chord of `voice` in `bar` at `time`, null when none stands there.
const SONote* StaffToolChordAt(const Voice& voice, int bar, int time)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return nullptr;
    const BarRecord& record = voice.GetBarRecord(bar);
    const Event* e = record._first;
    for (int i = 0; e && i < record._count; ++i, e = e->_next)
        if (e->_time == time)
            return dynamic_cast<const SONote*>(e);
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- TSelectorBase

TSelectorBase::~TSelectorBase()
{
    ClearHover();
    if (!_refusal.empty())
        ShowMessageStr(_refusal);
}

void TSelectorBase::MarkTarget(const SelectorTarget& target, bool on) const
{
    PieceMarks::InputCursor& cursor = target.piece->_marks.cursor;
    switch (_markKind) {
    case kMarkStaff: cursor.staff = on ? target.index : -1; break;
    case kMarkGap: cursor.gap = on ? target.index : -1; break;
    case kMarkVoice:
        cursor.voice = on ? target.voice : -1;
        cursor.voiceStaff = on ? target.index : -1;
        break;
    }
}

bool TSelectorBase::FollowMouse(ClickInfo& click, unsigned keys)
{
    const SelectorTarget candidate = _pDoc ? TargetAt(click, keys) : SelectorTarget();
    if (candidate == _hovered)
        return false;
    ClearHover();
    _hovered = candidate;
    if (_hovered)
        MarkTarget(_hovered, true);
    return true;
}

bool TSelectorBase::ClearHover()
{
    const bool shown = static_cast<bool>(_hovered);
    // A piece may have gone since it was marked (undo of a division); its marks went with it.
    if (shown && _pDoc && _pDoc->GetPieceIndex(_hovered.piece) >= 0)
        MarkTarget(_hovered, false);
    _hovered = SelectorTarget();
    return shown;
}

void TSelectorBase::ShowHint()
{
    if (!AppSettings::_showMouseHelp)
        return;
    const bool first = !WasShown();
    SetText(HintText());
    if (first)
        MoveToCursor();
    Show();
}

void TSelectorBase::OnMouseMove(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_inert)
        return;
    const int before = _hovered.index;
    if (FollowMouse(click, keys)) {
        Trace("Sel= %d -> %d\n", before, _hovered.index);
        result.redraw = true;
        // The voice selector names the voice under the mouse.
        if (WasShown() && Text() != HintText())
            SetText(HintText());
    }
    if (WasShown())
        MoveBeside(_pHost, click._window);
    result.handled = true;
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
    ClearHover();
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
        ShowHint();
        result.handled = true;
        return;
    }
    if (OnToolKey(key))
        ShowHint();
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

bool TStaffSelector::OnToolKey(WPARAM key)
{
    if (!AppSettings::_upd13)
        return false;
    if (key == 'D')
        _mode = kDelete;
    else if (key == 'S')
        _mode = kSize;
    else
        return false;
    return true;
}

SelectorTarget TStaffSelector::TargetAt(ClickInfo& click, unsigned keys)
{
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return {};
    return {hit.piece, hit.staff};
}

SelectorTarget TStaffSelector::TakeTarget(ClickInfo& click, unsigned keys)
{
    if (_inert || !_pDoc)
        return {};
    FollowMouse(click, keys);
    const SelectorTarget target = Hovered();
    if (!target)
        return {};
    _pDoc->SetActivePiece(target.piece);
    ClearHover();
    return target;
}

void TStaffSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (const SelectorTarget target = TakeTarget(click, keys))
        Apply(*target.piece, target.index, keys, result);
}

int TStaffSelector::ChooseSplitCount(const Voice& voice, bool& asked)
{
    const ChordCounts counts = CountChords(voice);
    const double share3 = counts.chords > 0 ? double(counts.threes) / counts.chords : 0.0;
    const double share34 = counts.chords > 0 ? double(counts.threes + counts.foursOrMore) / counts.chords : 0.0;
    asked = false;
    if (counts.largest <= 1) {
        _refusal = MonophoneMessage();
        return 0;
    }
    if (counts.largest == 2)
        return 2;
    if (counts.largest == 3) {
        if (share3 >= 0.3)
            return 3;
        asked = true;
        return AskVoiceSplitCount(_pHost ? _pHost->ToolWindow() : nullptr, 3, 3);
    }
    // A voice splits into four voices at most.
    if (share34 >= 0.3)
        return std::min(counts.largest, 4);
    asked = true;
    return AskVoiceSplitCount(_pHost ? _pHost->ToolWindow() : nullptr, counts.largest, counts.largest);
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
    case kJoinVoices: {
        const int losses = CountJoinLosses(staff);
        if (losses > 0) {
            char question[512];
            std::snprintf(question, sizeof question,
                          _7_("Joining voices makes sense for voices with identical\nrhythmical values. This doesn't "
                              "seem to apply here, so\nthe joing can lead to up to %d missing notes.\nShalle the "
                              "joining be applied anyway?",
                              "Das Vereinen von Stimmen ist sinnvoll f\xFCr Stimmen mit gleichen\nrhythmischen Werten. "
                              "Das scheint hier nicht zuzutreffen, so dass\ndas Vereinen zu bis zu %d fehlenden Noten "
                              "f\xFChren kann.\nSoll trotzdem vereint werden?",
                              "", "", "", "", ""),
                          losses);
            // The answer ends the tool, whichever it is.
            result.SetPop();
            result.redraw = true;
            if (!AskYesNo(question))
                return;
        }
        begin(_7_("Joine voices", "Stimmen vereinen", "", "", "", "", ""));
        staff.MergeVoices();
        break;
    }
    case kSplitVoice: {
        Voice* active = staff.GetActiveVoice();
        if (active && active->IsCrossStaff()) {
            _refusal = CrossStaffMessage();
            return;
        }
        if (!active) {
            _refusal = MonophoneMessage();
            return;
        }
        bool asked = false;
        const int n = ChooseSplitCount(*active, asked);
        if (asked) {
            // The dialog's answer ends the tool, whichever it is.
            result.SetPop();
            result.redraw = true;
        }
        if (n < 2)
            return;
        begin(_7_("Separate voice in single voices", "Stimme in Einzelstimmen trennen", "", "", "", "", ""));
        staff.SplitActiveVoice(n);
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
        begin(TransposeStaffCaption());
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

SelectorTarget TStaffGapSelector::TargetAt(ClickInfo& click, unsigned keys)
{
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit)
        return {};
    const int gap = GapOf(hit);
    // Combining offers only a gap between two staves.
    if (_mode == 1 && (gap < 1 || gap >= hit.piece->NumStaves()))
        return {};
    return {hit.piece, gap};
}

void TStaffGapSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (_inert || !_pDoc)
        return;
    FollowMouse(click, keys);
    const SelectorTarget target = Hovered();
    if (!target)
        return;
    Piece& piece = *target.piece;
    const int gap = target.index;
    _pDoc->SetActivePiece(&piece);
    ClearHover();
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
    if (!Hovered())
        return std::string(_7_("Select voice", "Stimme markieren", "", "", "", "", "")) + CancelLine();
    char text[128];
    std::snprintf(text, sizeof text, _7_("Leftclick: select voice %d", "Linksklick: Stimme %d markieren", "", "", "", "", ""),
                  Hovered().voice + 1);
    return text + std::string(CancelLine());
}

SelectorTarget TVoiceSelector::TargetAt(ClickInfo& click, unsigned keys)
{
    const StaffRowHit hit = HitStaffRow(*_pDoc, click, keys);
    if (!hit || hit.staff >= hit.piece->NumStaves())
        return {};
    const Voice* voice = hit.piece->GetStaff(hit.staff)->GetActiveVoice();
    if (!voice)
        return {};
    return {hit.piece, hit.staff, voice->GetVoiceIndex()};
}

void TVoiceSelector::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    if (!_pDoc)
        return;
    FollowMouse(click, keys);
    const SelectorTarget target = Hovered();
    if (!target)
        return;
    Piece& piece = *target.piece;
    Voice* voice = piece.GetStaff(target.index)->GetActiveVoice();
    if (!voice || !voice->GetFirstEvent())
        return;
    _pDoc->SetActivePiece(&piece);
    ClearHover();
    // A selection is no edit of the document: no undo step.
    if (piece.HasBlockSelection())
        piece.ClearSelection();
    piece.AddEventRange(EventRange{voice->GetFirstEvent(), voice->GetLastEvent()});
    result.handled = true;
    result.redraw = true;
}

// ---------------------------------------------------------------- TStaffTransposer

TStaffTransposer::TStaffTransposer(Doc* doc, const Interval& interval, bool stay)
    : TStaffSelector(doc, kDelete, stay), _interval(interval)
{
}

std::string TStaffTransposer::HintText() const
{
    return _7_("Leftclick on staff to execute function (rightclick or [Esc]: to cancel)",
               "Linksklick auf System: Funktion ausf\xFChren (Rechtsklick oder [Esc]: abbrechen)", "", "", "", "", "");
}

void TStaffTransposer::OnLButtonDown(ToolResult& result, ClickInfo& click, unsigned keys)
{
    const SelectorTarget target = TakeTarget(click, keys);
    if (!target)
        return;
    Piece& piece = *target.piece;
    {
        CommandHolder holder;
        holder.BeginPieceWrap(&piece, TransposeStaffCaption());
        piece.GetStaff(target.index)->TransposeVoices(_interval);
        piece.Rebuild();
        piece._midiTracksValid = false;
        piece.SetUpdateFlags(Piece::kAllFormatting);
    }
    Used();
    result.handled = true;
    result.redraw = true;
    result.updateLevel = 2;
}

// ---------------------------------------------------------------- chord counts

ChordCounts CountChords(const Voice& voice)
{
    ChordCounts counts;
    for (const Event* e = voice.GetFirstEvent(); e; e = e->_next) {
        const auto* chord = dynamic_cast<const SONote*>(e);
        if (!chord)
            continue;
        const int n = chord->GetNoteCount();
        ++counts.chords;
        if (n == 3)
            ++counts.threes;
        else if (n >= 4)
            ++counts.foursOrMore;
        counts.largest = std::max(counts.largest, n);
    }
    return counts;
}

int CountJoinLosses(const MasterStaff& staff)
{
    if (staff._voices.size() < 2)
        return 0;
    const Voice& first = *staff._voices.front();
    int losses = 0;
    for (size_t v = 1; v < staff._voices.size(); ++v)
        for (const Event* e = staff._voices[v]->GetFirstEvent(); e; e = e->_next)
            if (dynamic_cast<const SONote*>(e) && !StaffToolChordAt(first, e->_ibar, e->_time))
                ++losses;
    return losses;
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
    // The hint comes with the tool, in the words of its kind and mode.
    const auto hinted = [](TSelectorBase* tool, ToolContext& c) -> Tool* {
        tool->_pHost = c.host;
        tool->ShowHint();
        return tool;
    };
    for (const Row& row : kRows)
        factory.RegisterNamed(row.name, [row, hinted](ToolContext& c) -> Tool* {
            return hinted(new TStaffSelector(c.doc, row.mode, row.multi && AppSettings::_multiClickTools), c);
        });
    factory.RegisterNamed("PushStaffInserter", [hinted](ToolContext& c) -> Tool* {
        return hinted(new TStaffGapSelector(c.doc, 0, AppSettings::_multiClickTools), c);
    });
    factory.RegisterNamed("PushStaffCombiner", [hinted](ToolContext& c) -> Tool* {
        return hinted(new TStaffGapSelector(c.doc, 1, AppSettings::_multiClickTools), c);
    });
    factory.RegisterNamed("PushVoiceSelector",
                          [hinted](ToolContext& c) -> Tool* { return hinted(new TVoiceSelector(c.doc), c); });
    // The interval comes first; without it no tool is made.
    factory.RegisterNamed("PushStaffTransposer", [hinted](ToolContext& c) -> Tool* {
        DlgTranspose1 dialog;
        if (dialog.DoModal(ovWindow(c.host ? c.host->ToolWindow() : nullptr)) != 1)
            return nullptr;
        return hinted(new TStaffTransposer(c.doc, DlgTranspose1::_lastInterval, AppSettings::_multiClickTools), c);
    });
}
