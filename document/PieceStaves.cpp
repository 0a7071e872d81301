// PieceStaves.cpp: a piece's staves and voices as a whole: creating, copying, inserting, deleting, splitting by voice and
// joining staves, keeping the voices' staff indexes, the groupings and the staff distances in step.
#include "document/Piece.h"

#include "core/app/Output.h"
#include "core/app/ProcessServices.h"
#include "core/text/BoundedFormat.h"
#include "document/BlockCopy.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

void KeepChordNote(Voice& v, int rank)
{
    for (Event* e = v.GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            chord->KeepHeadByRank(rank);
    v.SetUpdateFlags(12);
}

} // namespace

// -- voices

Voice* Piece::AddVoice(int staff)
{
    return InsertVoiceAt(staff, GetStaff(staff)->NumVoices());
}

Voice* Piece::InsertVoiceAt(int staff, int number)
{
    MasterStaff* s = GetStaff(staff);
    auto voice = std::make_unique<Voice>(&_barList, &_staves);
    Voice* added = voice.get();
    AddVoice(voice.release(), s);
    if (number < s->NumVoices() - 1) {
        s->_voices.pop_back();
        s->InsertVoice(added, number);
        RebuildVoiceList();
    }
    const int v = static_cast<int>(std::find(s->_voices.begin(), s->_voices.end(), added) - s->_voices.begin());
    SetActiveStaffVoice(staff, v);
    // A second voice on a percussion line: the first one's notes stem up, the new voice down.
    if (s->_type == 1 && v > 0) {
        Voice* first = s->_voices.front();
        for (Event* e = first->GetFirstEvent(); e; e = e->_next)
            e->SetStemDirection(1);
        first->_stemOptions.SetFixed(1);
        added->_stemOptions.SetFixed(2);
    }
    return added;
}

void Piece::SetActiveStaffVoice(int staff, int voice)
{
    if (staff < 0 || staff >= NumStaves())
        return;
    _activeStaff = static_cast<int16_t>(staff);
    GetStaff(staff)->SetActiveVoice(voice);
    if (_pDoc)
        _pDoc->NotifyDocChanged();
}

void Piece::SwitchAllStavesToVoice(int n)
{
    const bool wasSplit = ImplodeIfSplit();
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        staff->DeleteEmptyVoicesExceptLast();
        const int c = staff->NumVoices();
        if (n < c) {
            if (!_voices.empty())
                _voices.front()->SetUpdateFlags(1);
            RebuildShownVoices();
            staff->SetActiveVoice(n);
        } else if (c > 0 && staff->_voices.back()->GetFirstEvent() && staff->IsSingleVoicePercussion()) {
            AddVoice(s);
            RebuildShownVoices();
            staff->SetActiveVoice(c);
        } else {
            staff->SetActiveVoice(std::max(c - 1, 0));
        }
    }
    RebuildVoiceList();
    if (wasSplit)
        SplitAllAndFormat();
}

// -- staves

int Piece::AppendNewStaff(int clef)
{
    if (NumStaves() >= kMaxStaves)
        throw std::length_error(FormatBounded(64, "Maximum %d staves possible!", kMaxStaves));
    auto staff = std::make_unique<MasterStaff>(this);
    staff->SetSize(_normalStaff, 0);
    staff->SetStartClef(Clef(clef));
    staff->CreateStaffBars();
    _staves.push_back(staff.release());
    ChooseReferenceStaff();
    UpdateStaffHeights();
    _midiTracksValid = false;
    SetUpdateFlags(kAllFormatting);
    return NumStaves() - 1;
}

int Piece::AppendStaffCopy(const MasterStaff& model)
{
    if (NumStaves() >= kMaxStaves)
        throw std::length_error(FormatBounded(64, "Maximum %d staves possible!", kMaxStaves));
    auto staff = std::make_unique<MasterStaff>(model);
    staff->SetSize(model._size, model._sizeKind);
    staff->SetStartClef(model._startClef);
    _staves.push_back(staff.release());
    ChooseReferenceStaff();
    UpdateStaffHeights();
    _midiTracksValid = false;
    return NumStaves() - 1;
}

int Piece::AppendStaffWithVoice(int clef)
{
    const int index = AppendNewStaff(clef);
    AddVoice(index);
    RebuildShownVoices();
    return index;
}

int Piece::InsertStaff(int at)
{
    _fixedPageFrames.Clear();
    if (at == 0 && NumStaves() > 0)
        GetStaff(0)->ResetDistance();
    const bool wasSplit = ImplodeIfSplit();
    AppendStaffWithVoice(1);
    const int last = NumStaves() - 1;
    if (at < 0 || at > last)
        at = last;
    for (int i = last; i > at; --i)
        SwapStaves(i, i - 1);
    if (NumStaves() == 2) {
        if (_vBarlineGroups.empty())
            _vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
        _vBarlineGroups.front()->SetSingleGroup(2, 0);
        if (_bracketGroup->Size() == 0 && _braceGroup->Size() == 0) {
            _bracketGroup->Add(0, 1, 0);
        } else {
            for (StaffGrouping* g : {_bracketGroup.get(), _braceGroup.get()})
                if (g->Size() > 0)
                    g->_groups.front() = StaffGroup{0, 1, 0, 0};
        }
    } else if (at == last) {
        TrimStaffGroupings();
    } else {
        InsertStaffIntoGroupings(at);
    }
    UpdateStaffGroupings();
    SetUpdateFlags(kAllFormatting);
    if (wasSplit)
        SplitAllAndFormat();
    if (_pDoc)
        _pDoc->ReformatActivePiece();
    return at;
}

int Piece::DuplicateStaff(int a, bool above)
{
    MasterStaff* model = GetStaff(a);
    _fixedPageFrames.Clear();
    model->RecalcShownVoices();
    RebuildShownVoices();
    const int i = AppendStaffCopy(*model);
    MasterStaff* copy = GetStaff(i);
    for (int v = 0; v < model->NumVoices(); ++v)
        AddVoice(i);
    RebuildShownVoices();
    copy->CopySettingsFrom(*model);
    // The block copy brings the events with their ties and spans, the clef changes and the
    // staff bars' contents.
    ClearSelection();
    AddBlockSelection(a, 0, 1, NumBars());
    CopyBlock(*this, *this, i, 0);
    ClearSelection();
    const int target = above ? a : a + 1;
    for (int k = i; k > target; --k)
        SwapStaves(k, k - 1);
    InsertStaffIntoGroupings(a);
    RebuildVoiceList();
    SetUpdateFlags(kAllFormatting);
    return target;
}

bool Piece::DeleteStaff(int s)
{
    if (HasSelection())
        ClearSelection();
    if (NumStaves() < 2 || s < 0 || s >= NumStaves())
        return false;
    _fixedPageFrames.Clear();
    GetStaff(s)->RecalcShownVoices();
    RebuildShownVoices();
    for (auto& g : _vBarlineGroups)
        g->RemoveStaff(s, true);
    _bracketGroup->RemoveStaff(s, false);
    _braceGroup->RemoveStaff(s, false);
    if (_activeStaff == s)
        SetActiveStaffVoice(s == 0 ? 1 : s - 1, 0);
    // The active staff's voice, found again by itself once the staves have closed up.
    const Voice* active = _activeStaff >= 0 && _activeStaff < NumStaves() ? GetStaff(_activeStaff)->GetActiveVoice()
                                                                          : nullptr;
    MasterStaff* staff = _staves[static_cast<size_t>(s)];
    for (Voice* v : staff->_voices)
        delete v;
    staff->_voices.clear();
    delete staff;
    _staves.erase(_staves.begin() + s);
    RebuildVoiceList();
    if (!_voices.empty())
        _voices.front()->SetUpdateFlags(1);
    if (_activeStaff > s)
        --_activeStaff;
    if (NumStaves() == 1) {
        _bracketGroup->Clear();
        _braceGroup->Clear();
    }
    UpdateStaffGroupings();
    MakeVoiceActive(active);
    UpdateStaffPositions();
    _location = IndexRange();
    _cursor.staff = std::min(_cursor.staff, NumStaves() - 1);
    _midiTracksValid = false;
    SetUpdateFlags(kAllFormatting);
    return true;
}

void Piece::DeleteEmptyStaves()
{
    for (int s = NumStaves() - 1; s >= 0 && NumStaves() > 1; --s)
        if (GetStaff(s)->IsEmptyForLayout())
            DeleteStaff(s);
}

void Piece::KeepOnlyStaff(int n)
{
    if (n < 0 || n >= NumStaves())
        throw std::out_of_range(FormatBounded(64, "no staff %d of %d to keep", n, NumStaves()));
    for (int s = NumStaves() - 1; s > n; --s)
        DeleteStaff(s);
    for (int s = n - 1; s >= 0; --s)
        DeleteStaff(s);
}

void Piece::JoinStaffWithNext(int a)
{
    if (a < 0 || a + 1 >= NumStaves())
        return;
    MasterStaff* staff = GetStaff(a);
    MasterStaff* next = GetStaff(a + 1);
    staff->DeriveAllCautionaryFlags();
    next->DeriveAllCautionaryFlags();
    staff->CopyAllBarsFrom(*next);
    staff->AppendNamesOf(*next);
    DeleteStaff(a + 1);
    staff->SetUpdateFlags(MasterStaff::kAccidentals | MasterStaff::kClefEntries);
    staff->ProcessUpdates();
}

Voice* Piece::FindOrCreateStaffOfSize(int height)
{
    for (MasterStaff* s : _staves)
        if (s->_size == height && s->NumVoices() > 0)
            return s->_voices.front();
    const int index = AppendStaffWithVoice(1);
    GetStaff(index)->SetSizeSimple(height);
    GetStaff(index)->_sizeKind = 2;
    return _voices.back();
}

// -- splitting by voice

void Piece::SplitStaffIntoVoices(int a)
{
    MasterStaff* staff = GetStaff(a);
    while (staff->NumVoices() >= 2) {
        const int n = staff->NumVoices();
        auto copy = std::make_unique<MasterStaff>(*staff);
        copy->_voices.clear();
        copy->_shownVoices.clear();
        _staves.insert(_staves.begin() + a + 1, copy.get());
        MasterStaff* added = copy.release();
        Voice* moved = staff->_voices.back();
        staff->_voices.pop_back();
        staff->RemoveOttavasOfVoice(moved);
        staff->_shownVoices.erase(std::remove(staff->_shownVoices.begin(), staff->_shownVoices.end(), moved),
                                  staff->_shownVoices.end());
        added->_voices.push_back(moved);
        std::string name = "#";
        name += std::to_string(n);
        added->SetNames(name, name);
        InsertStaffIntoGroupings(a + 1);
        RebuildVoiceList();
    }
    staff->SetActiveVoice(0);
    UpdateStaffHeights();
    SetUpdateFlags(kAllFormatting);
}

void Piece::SplitAllStaves()
{
    _splitIntoStaves = true;
    std::swap(_hideEmptyLines, _savedHideEmptyLines);
    _savedVoiceCounts.clear();
    for (MasterStaff* s : _staves)
        _savedVoiceCounts.push_back(s->NumVoices());
    for (int s = NumStaves() - 1; s >= 0; --s)
        SplitStaffIntoVoices(s);
    UpdateStaffHeights();
    SetUpdateFlags(kPages);
}

bool Piece::ImplodeIfSplit()
{
    if (!_splitIntoStaves)
        return false;
    ImplodeStaves();
    Format();
    return true;
}

void Piece::ImplodeStaves()
{
    _splitIntoStaves = false;
    std::swap(_hideEmptyLines, _savedHideEmptyLines);
    for (size_t i = 0; i < _savedVoiceCounts.size(); ++i)
        if (_savedVoiceCounts[i] > 1 && static_cast<int>(i) < NumStaves())
            MergeFollowingStaves(static_cast<int>(i), _savedVoiceCounts[i] - 1);
    _savedVoiceCounts.clear();
    SetUpdateFlags(kPages);
}

void Piece::MergeFollowingStaves(int a, int count)
{
    for (int k = 0; k < count && a + 1 < NumStaves(); ++k) {
        MasterStaff* staff = GetStaff(a);
        MasterStaff* next = GetStaff(a + 1);
        if (!next->_voices.empty()) {
            Voice* v = next->_voices.front();
            next->_voices.erase(next->_voices.begin());
            staff->_voices.push_back(v);
        }
        for (Voice* v : next->_voices)
            delete v;
        next->_voices.clear();
        delete next;
        _staves.erase(_staves.begin() + a + 1);
        for (auto& g : _vBarlineGroups)
            g->RemoveStaff(a + 1, true);
        _bracketGroup->RemoveStaff(a + 1, true);
        _braceGroup->RemoveStaff(a + 1, true);
        RebuildVoiceList();
    }
    UpdateStaffHeights();
    SetUpdateFlags(kAllFormatting);
}

void Piece::SplitStaffByVoices(int a)
{
    MasterStaff* staff = GetStaff(a);
    staff->DeleteEmptyVoices();
    staff->RecalcShownVoices();
    RebuildShownVoices();
    const int n = staff->NumVoices();
    if (n <= 1)
        return;
    for (int i = 1; i < n; ++i)
        DuplicateStaff(a, false);
    for (int i = 0; i < n; ++i)
        GetStaff(a + i)->KeepOnlyVoice(i);
    RebuildVoiceList();
    RebuildShownVoices();
}

void Piece::SpreadChordsToStaves(int a)
{
    MasterStaff* staff = GetStaff(a);
    if (staff->NumVoices() == 0)
        return;
    // The voice's own proposal: its largest chord, at most four parts. The staff's proposal
    // never goes below two, which would copy a staff of single notes for nothing.
    int largest = 0;
    for (Event* e = staff->_voices.front()->GetFirstEvent(); e; e = e->_next)
        if (auto* chord = dynamic_cast<SONote*>(e))
            largest = std::max(largest, chord->GetNoteCount());
    const int n = std::min(largest, 4);
    if (n <= 1)
        return;
    static const int kRanks[3] = {1, 2, -2};
    for (int k = 0; k < std::min(n, 4) - 1; ++k) {
        DuplicateStaff(a, false);
        KeepChordNote(*GetStaff(a + 1)->_voices.front(), kRanks[k]);
    }
    _selectedRanges.clear();
    _selectedBlocks.clear();
    KeepChordNote(*GetStaff(a)->_voices.front(), -1);
}

// -- order, groupings

void Piece::SwapStaves(int a, int b)
{
    if (a < 0 || b < 0 || a >= NumStaves() || b >= NumStaves())
        throw std::out_of_range(FormatBounded(64, "cannot swap staves %d and %d of %d", a, b, NumStaves()));
    std::swap(_staves[static_cast<size_t>(a)], _staves[static_cast<size_t>(b)]);
    RebuildVoiceList();
    UpdateStaffPositions();
}

CommentedBool Piece::CanJoinStaves(int a) const
{
    const MasterStaff* s = GetStaff(a);
    const MasterStaff* t = GetStaff(a + 1);
    if (s->_type != t->_type)
        return CommentedBool(false, "%s",
                             _7_("Staves have different type", "Systeme haben nicht denselben Typ",
                                 "Notenbalken zijn niet dezelfde typen", "Systemerne er af forskellig type", "", "",
                                 ""));
    if (s->_type == 1 && (s->NumVoices() > 1 || t->NumVoices() > 1))
        return CommentedBool(false, "%s",
                             _7_("Only single-voiced drum-lines can be joined.",
                                 "Nur einstimmige Drum-Systeme lassen sich vereinigen", "", "", "", "", ""));
    return CommentedBool(true);
}

void Piece::InsertStaffIntoGroupings(int index)
{
    for (auto& g : _vBarlineGroups)
        g->InsertStaff(index);
    _bracketGroup->InsertStaff(index);
    _braceGroup->InsertStaff(index);
}

void Piece::TrimStaffGroupings()
{
    const int last = NumStaves() - 1;
    for (auto& g : _vBarlineGroups)
        g->TrimTo(last);
    _bracketGroup->TrimTo(last);
    _braceGroup->TrimTo(last);
}

void Piece::ShowBarNumbersOnFirstStaff()
{
    for (int s = 0; s < NumStaves(); ++s)
        GetStaff(s)->_showBarNumbers = s == 0;
}

void Piece::SetRestBeamingAll(int value)
{
    for (MasterStaff* s : _staves)
        s->_restBeaming = static_cast<signed char>(value);
}

void Piece::SetSoundingPitch(bool on)
{
    for (MasterStaff* s : _staves) {
        const Interval& moving = on ? s->_transposition : s->_savedTransposition;
        const bool rewritten =
            on != s->_transpositionSuspended && (moving.Steps() != 0 || moving.Alteration() != 0);
        s->SetTranspositionSuspended(on);
        // The rewritten notes take their signs from the key and the bar before they are laid out,
        // so a note switched there and back shows no sign it did not show before.
        if (rewritten) {
            s->SetUpdateFlags(MasterStaff::kAccidentals);
            s->ProcessUpdates();
        }
    }
    SetUpdateFlags(kAllFormatting);
}

void Piece::SetDrumChannelClefs()
{
    for (MasterStaff* s : _staves) {
        if (s->_type == 1 || s->_type == 2 || s->_midi.channel != 9)
            continue;
        if (s->_startClef.Kind() != 14) {
            if (s->_startClef.Kind() == 2)
                s->_startClef = Clef(14);
            else
                s->SetStartClef(Clef(14));
        }
        s->_hideClef = false;
    }
}

void Piece::InvalidateAllStaffBars()
{
    for (MasterStaff* s : _staves)
        s->MarkBarsForRedraw();
}

// -- distances and positions

int Piece::UpdateStaffPositions()
{
    int y = 0;
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        if (s > 0)
            y += staff->_dy;
        staff->SetStaffY(y);
    }
    return NumStaves();
}

void Piece::UpdateStaffHeights()
{
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        if (staff->_distMode == 2)
            continue;
        if (staff->_distMode == 3) {
            staff->_dy += staff->_height;
            staff->_distMode = 2;
            continue;
        }
        const int previous = s > 0 ? GetStaff(s - 1)->_size : staff->_size;
        staff->_dy = static_cast<int>(staff->_fac * ((staff->_size + previous) / 2) + staff->_height);
    }
    UpdateStaffPositions();
}

void Piece::ScaleStaffDistances(double factor)
{
    for (int s = 0; s < NumStaves(); ++s) {
        MasterStaff* staff = GetStaff(s);
        if (staff->_distMode == 2)
            staff->_dy = Round(staff->_dy * factor);
    }
    UpdateStaffHeights();
}

void Piece::ComputeStaffPositions(std::vector<int>& positions) const
{
    positions.assign(static_cast<size_t>(NumStaves()), 0);
    const float distance = static_cast<float>(_staffDist) / 400.0f;
    for (int i = 1; i < NumStaves(); ++i) {
        const MasterStaff* s = GetStaff(i);
        const MasterStaff* p = GetStaff(i - 1);
        positions[static_cast<size_t>(i)] =
            positions[static_cast<size_t>(i - 1)] +
            static_cast<int>(static_cast<float>(s->_height) +
                             static_cast<float>(p->_size + s->_size) * 0.5f * distance + 0.5f);
    }
}

void Piece::MarkMovedStaffDistances()
{
    if (NumStaves() < 2)
        return;
    std::vector<int> standard;
    ComputeStaffPositions(standard);
    int sum = 0;
    for (int i = 1; i < NumStaves(); ++i)
        sum += std::abs(standard[static_cast<size_t>(i)] - GetStaff(i)->_y);
    if (sum / (NumStaves() - 1) < 11)
        return;
    for (int i = 1; i < NumStaves(); ++i)
        if (GetStaff(i)->_distMode == 0)
            GetStaff(i)->_distMode = 2;
}
