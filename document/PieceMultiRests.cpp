// PieceMultiRests.cpp: runs of bars in which every voice rests, combined into one bar that counts
// them all, and such bars resolved back into single bars; the bar tests the combining reads.
#include "document/Piece.h"

#include "core/diag/ProblemList.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "notation/EventSymbol.h"
#include "platform/UiServices.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Volta.h"
#include "voices/Voice.h"

#include <vector>

namespace {

// Addition types of the event record: 4 chord symbol, 5 grid.
bool CarriesChordOrGrid(const Event& e)
{
    for (const EventAddition* a : e._additions) {
        const int type = a->GetAdditionType();
        if (type == 4 || type == 5)
            return true;
    }
    return false;
}

bool CarriesSymbol(const Event& e)
{
    for (const EventAddition* a : e._additions)
        if (dynamic_cast<const EventSymbol*>(a))
            return true;
    return false;
}

// Only rests, none with a chord symbol or grid, and with several events none with a symbol either.
bool VoiceRestsInBar(const Voice& voice, int bar)
{
    if (bar < 0 || bar >= voice.GetBarCount())
        return true;
    const BarRecord& r = voice.GetBarRecord(bar);
    const Event* e = r._first;
    for (int i = 0; e && i < r._count; ++i, e = e->_next) {
        if (!e->IsRest() || CarriesChordOrGrid(*e))
            return false;
        if (r._count > 1 && CarriesSymbol(*e))
            return false;
    }
    return true;
}

struct RestRun
{
    int32_t first = 0, last = 0, count = 0;
};

} // namespace

bool Piece::IsBarMarked(int bar) const
{
    const MasterBar* mb = _barList.GetBar(static_cast<unsigned>(bar));
    if ((mb->_volta && mb->_volta->_fromBar == bar) || mb->_meterChange || mb->_keyChange
        || mb->_rehearsalMark != 0 || mb->_barlineType != 0)
        return true;
    return mb->NumAdditions() > 0 || (mb->_stepGiven && mb->_step != 1);
}

int Piece::BarContentKind(int bar) const
{
    if (_staves.empty())
        return IsBarMarked(bar) ? 1 : 0;
    for (const MasterStaff* staff : _staves) {
        if (bar < staff->NumBars() && !staff->GetStaffBar(bar)->_additions.empty())
            return 2;
        if (!staff->_voices.empty()) {
            const Voice& first = *staff->_voices[0];
            if (bar < first.GetBarCount()) {
                const Event* e = first.GetBarRecord(bar)._first;
                if (e && first.GetBarRecord(bar)._count > 0 && CarriesSymbol(*e))
                    return 2;
            }
        }
    }
    if (_barList.GetBar(static_cast<unsigned>(bar))->_keyChange)
        return 1;
    return IsBarMarked(bar) ? 1 : 0;
}

bool Piece::IsRestOnlyBar(int bar) const
{
    if (bar < 0 || bar >= NumBars())
        return false;
    int actual = 0;
    for (const Voice* v : _voices) {
        if (!VoiceRestsInBar(*v, bar))
            return false;
        if (bar < v->GetBarCount())
            actual = std::max(actual, v->GetBarRecord(bar)._totalTicks);
    }
    const MasterBar* mb = _barList.GetBar(static_cast<unsigned>(bar));
    if (mb->_barCount > 1)
        return true;
    // A bar no voice fills yet is as long as its meter says.
    const int nominal = mb->_meter.GetBarLength();
    return actual == 0 || actual == nominal;
}

int Piece::CountBarNumbers(int first, int count) const
{
    int sum = 0;
    for (int b = first; b < first + count && b < NumBars(); ++b)
        if (b >= 0)
            sum += _barList.GetBar(static_cast<unsigned>(b))->_barCount;
    return sum;
}

void Piece::InsertBarRests(int first, int count)
{
    for (Voice* v : _voices)
        if (v->GetVoiceIndex() == 0)
            for (int b = first; b < first + count && b < v->GetBarCount(); ++b) {
                v->InsertBarRest(b);
                v->CalcEventtimesForBar(b);
            }
}

void Piece::ClearBarOfAllVoices(int bar)
{
    for (Voice* v : _voices) {
        if (bar >= v->GetBarCount())
            continue;
        const BarRecord& r = v->GetBarRecord(bar);
        Event* e = r._first;
        for (int i = 0; e && i < r._count; ++i, e = e->_next)
            RemoveEventFromRanges(e);
        v->ClearBar(bar);
    }
}

void Piece::ResetBar(int bar)
{
    if (bar < 0 || bar >= NumBars())
        return;
    ClearBarOfAllVoices(bar);
    InsertBarRests(bar, 1);
    _barList.GetBar(static_cast<unsigned>(bar))->_barCount = 1;
}

void Piece::SetMultibarRest(int bar, int count, int kind)
{
    if (bar < 0 || bar >= NumBars())
        return;
    ClearBarOfAllVoices(bar);
    for (Voice* v : _voices)
        if (v->GetVoiceIndex() == 0 && bar < v->GetBarCount()) {
            v->InsertMultibarRest(bar, count, kind != 0);
            v->CalcEventtimesForBar(bar);
        }
    _barList.GetBar(static_cast<unsigned>(bar))->_barCount = static_cast<int16_t>(count);
    _barList.RecomputeStartTimes();
}

void Piece::AfterMultirestChange()
{
    SetUpdateFlags(kAllFormatting);
    for (Voice* v : _voices)
        v->SetUpdateFlags(12);
    RequestReformat();
}

void Piece::CombineRestBars(int minimum, int kind, int first, int end)
{
    if (end < 0 || end > NumBars())
        end = NumBars();
    std::vector<RestRun> runs;
    auto close = [&](int s, int e) {
        int count = e - s + 1;
        for (int b = s; b <= e; ++b) {
            const int n = _barList.GetBar(static_cast<unsigned>(b))->_barCount;
            if (n > 1)
                count += n - 1;
        }
        if (count >= minimum)
            runs.push_back({s, e, count});
    };
    bool inRun = false;
    int s = 0;
    for (int c = first < 0 ? 0 : first; c < end || (inRun && c == end);) {
        if (!inRun) {
            if (IsRestOnlyBar(c) && BarContentKind(c) <= 1) {
                inRun = true;
                s = c;
            }
            ++c;
            continue;
        }
        if (c == end) {
            close(s, c - 1);
            inRun = false;
            break;
        }
        const bool rests = IsRestOnlyBar(c);
        const int kindOf = rests ? BarContentKind(c) : 2;
        if (rests && kindOf == 0) {
            ++c;
            continue;
        }
        close(s, c - 1);
        inRun = false;
        if (!(rests && kindOf == 1))
            ++c;   // a bar that may begin a run is looked at again while searching
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        const int afterRun = _barList.GetBar(static_cast<unsigned>(it->last + 1))->_barlineType;
        if (it->last > it->first)
            DeleteBars(it->first + 1, it->last - it->first, 0);
        SetMultibarRest(it->first, it->count, kind);
        _barList.GetBar(static_cast<unsigned>(it->first + 1))->SetBarlineType(static_cast<unsigned char>(afterRun));
        SyncStaffBarlines();
    }
    AfterMultirestChange();
}

void Piece::AutoCombineRests()
{
    CombineRestBars(_startJoinFrom, _oldStyleMultiRests ? 1 : 0, 0, -1);
}

void Piece::CombineRestsInBlock()
{
    if (!_selectedBlocks.empty()) {
        const SelectedBlock& block = _selectedBlocks.front();
        if (block.firstStaff == 0 && block.lastStaff + 1 == NumStaves())
            CombineRestBars(_startJoinFrom, _oldStyleMultiRests ? 1 : 0, block.firstBar, block.lastBar + 1);
        else
            ReportProblem("%s", _7_("The selection has to span all staves.",
                                    "Die Taktauswahl muß über alle Systeme gehen.",
                                    "De maatkeuze moet over alle notenbalken gaan.",
                                    "De valgte takter skal spænde over alle systemer.",
                                    "De valda takterna måste gå över alla system.", "",
                                    "Výběr Taktů musí jít přez všechny systémy."));
        return;
    }
    const char* question = _7_("Find and combine all bar-rests?",
                               "Pausentakte automatisch finden und zusammenfassen?",
                               "Rustmaten automatisch vinden en samenvoegen?",
                               "Find og saml alle taktpauser automatisk?",
                               "Finna och samla alla taktpauser automatiskt?", "",
                               "Vyhledat automaticky takty s Pauzami a tyto sloučit?");
    if (TheUi().ShowMessage(question, "", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    if (TheUi().IsShiftDown() && _pDoc) {
        for (int i = 0; i < _pDoc->NumPieces(); ++i)
            _pDoc->GetPiece(i)->AutoCombineRests();
    } else {
        AutoCombineRests();
    }
}

void Piece::ResolveMultirest(int bar)
{
    if (bar < 0 || bar >= NumBars())
        return;
    const int n = _barList.GetBar(static_cast<unsigned>(bar))->_barCount - 1;
    if (n > 0 && InsertBars(bar + 1, n))
        InsertBarRests(bar + 1, n);
    ResetBar(bar);
    _barList.RecomputeStartTimes();
}

void Piece::AutoResolveMultirests()
{
    ClearSelection();
    for (int b = NumBars() - 1; b >= 0; --b)
        if (_barList.GetBar(static_cast<unsigned>(b))->_barCount > 1)
            ResolveMultirest(b);
    AfterMultirestChange();
}

void Piece::ResolveMultirestsInBlock()
{
    auto resolveIfCounted = [this](int b) {
        if (b >= 0 && b < NumBars() && _barList.GetBar(static_cast<unsigned>(b))->_barCount > 1)
            ResolveMultirest(b);
    };
    if (_selectedBlocks.empty() && _selectedRanges.empty()) {
        for (int b = NumBars() - 1; b >= 0; --b)
            resolveIfCounted(b);
    } else if (!_selectedBlocks.empty()) {
        const SelectedBlock block = _selectedBlocks.front();
        for (int b = block.lastBar; b >= block.firstBar; --b)
            resolveIfCounted(b);
    } else if (_selectedRanges.size() == 1 && _selectedRanges.front().first) {
        resolveIfCounted(_selectedRanges.front().first->_ibar);
    }
    AfterMultirestChange();
}

void Piece::SetMultirestFromImport(int first, int count)
{
    if (count < 1 || first < 0 || first + count > NumBars())
        return;
    for (int b = first; b < first + count; ++b)
        if (!IsRestOnlyBar(b))
            return;
    const int counted = CountBarNumbers(first, count);
    if (count > 1)
        DeleteBars(first + 1, count - 1, 0);
    if (_oldStyleMultiRests)
        SetMultibarRest(first, counted, 1);
    else
        SetMultibarRest(first, count, 0);
}
