// MasterBarList.cpp: the bar list of a piece: changes, numbering, keys, jump lists and play order.
//
// Play order: repeat barlines and voltas give computed jump lists (per pass one
// code: a bar to jump to, continue, or stop); fixed lists come from the user.
// The play order walks the bars from 0, consulting each bar's list at its pass
// counter; a counter advances on every visit and wraps, so [s, cont] first jumps
// back to s and then plays on. A guard of 20 entries per bar ends endless loops.
#include "document/MasterBarList.h"

#include "core/app/Output.h"
#include "core/diag/ProblemList.h"
#include "core/diag/Trace.h"
#include "core/stream/BinaryStream.h"
#include "core/stream/FileDamage.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/Voice.h"

#include <algorithm>
#include <stdexcept>

namespace {

bool ClosesRepeat(unsigned char type)
{
    return type == 6 || type == 7 || type == 8;
}

bool OpensRepeat(unsigned char type)
{
    return type == 5 || type == 7 || type == 8;
}

const Meter kFourFour(1, 4, 4, 4, 4, 4, 4);

} // namespace

MasterBarList::MasterBarList() = default;

MasterBarList::~MasterBarList()
{
    DeleteAll();
}

void MasterBarList::Init(Piece* piece, std::vector<MasterStaff*>* staves, std::vector<Voice*>* voices)
{
    _piece = piece;
    _staves = staves;
    _voices = voices;
    _endBar = std::make_unique<MasterBar>(piece, Key(0), kFourFour);
}

MasterBar* MasterBarList::GetBarBeyond(unsigned i) const
{
    if (i > _bars.size())
        ShowMessageF(_7_("Barnumber overflow %d ", "Taktnummer-\xdc" "berlauf %d !", "Maatnummer-overloop %d !",
                         "Taktnummer overflow %d !", "Taktnummer overflow %d !", "",
                         "P\xf8" "ekro\xe8" "en po\xe8" "et takt\xf9 %d !"),
                     static_cast<int>(i));
    return _endBar.get();
}

MasterBar* MasterBarList::GetBarChecked(int i) const
{
    if (i < 0 || i >= Count())
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (0 to %d)", i, Count() - 1));
    return _bars[static_cast<size_t>(i)].get();
}

int MasterBarList::IndexOf(const MasterBar* bar) const
{
    if (bar == _endBar.get())
        return Count();
    for (size_t i = 0; i < _bars.size(); ++i)
        if (_bars[i].get() == bar)
            return static_cast<int>(i);
    return -1;
}

int MasterBarList::FindBarCoveringNumber(int n) const
{
    for (int i = 0; i <= Count(); ++i)
        if (GetBar(static_cast<unsigned>(i))->CoversNumber(n))
            return i;
    return -1;
}

int MasterBarList::FindBarByNumber(int n, int letter) const
{
    for (int i = 0; i <= Count(); ++i)
        if (GetBar(static_cast<unsigned>(i))->_number == n)
            return i + letter;
    return -1;
}

int MasterBarList::FindBarWithRehearsalMark(int m) const
{
    for (int i = 0; i < Count(); ++i)
        if (_bars[static_cast<size_t>(i)]->_rehearsalMark == m)
            return i;
    return -1;
}

int MasterBarList::LastRehearsalNumber() const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (_bars[static_cast<size_t>(i)]->_rehearsalMark != 0)
            return _bars[static_cast<size_t>(i)]->_rehearsalMark;
    return 0;
}

std::pair<int, int> MasterBarList::FindBarAtTime(int t) const
{
    for (int i = 0; i < Count(); ++i) {
        const int start = _bars[static_cast<size_t>(i)]->_startTime;
        if (start == t)
            return {i, 0};
        if (start > t) {
            // A time before a late-starting first bar counts as the start of bar 0.
            if (i == 0)
                return {0, 0};
            return {i - 1, t - _bars[static_cast<size_t>(i - 1)]->_startTime};
        }
    }
    // Past the last bar's start: inside the last bar while it lasts.
    if (Count() > 0 && t < _bars.back()->_startTime + _bars.back()->GetLength())
        return {Count() - 1, t - _bars.back()->_startTime};
    return {Count(), 0};
}

std::vector<Meter> MasterBarList::CollectMeters() const
{
    std::vector<Meter> meters;
    for (size_t i = 0; i < _bars.size(); ++i) {
        const Meter& m = _bars[i]->_meter;
        if (i > 0 && m == _bars[i - 1]->_meter)
            continue;
        if (std::find(meters.begin(), meters.end(), m) == meters.end())
            meters.push_back(m);
    }
    return meters;
}

// -- changing the list

void MasterBarList::MarkFirstBar()
{
    for (auto& bar : _bars)
        bar->_firstBar = 0;
    if (!_bars.empty())
        _bars.front()->_firstBar = 1;
}

void MasterBarList::AppendBars(int count, const Meter& meter, Key key)
{
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<MasterBar> bar;
        if (_bars.empty())
            bar = std::make_unique<MasterBar>(_piece, key, meter);
        else if (i == 0)
            bar = std::make_unique<MasterBar>(*_bars.back(), key, meter);
        else
            bar = std::make_unique<MasterBar>(*_bars.back());
        _bars.push_back(std::move(bar));
    }
    _endBar->_barlineType = 0;
    EndBarContinuesLast();
    MarkFirstBar();
}

void MasterBarList::EndBarContinuesLast()
{
    if (_bars.empty() || !_endBar)
        return;
    const MasterBar& last = *_bars.back();
    _endBar->_key = last._key;
    _endBar->_previousKey = last._key;
    _endBar->_keyChange = false;
    _endBar->SetMeter(last._meter);
    _endBar->_meterChange = false;
}

void MasterBarList::AppendBarAfterLast()
{
    if (_bars.empty()) {
        AppendBars(1, _endBar->_meter, _endBar->_key);
        return;
    }
    auto bar = std::make_unique<MasterBar>(*_bars.back());
    bar->_barlineType = _endBar->_barlineType;
    _endBar->_barlineType = 0;
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->SetEndBarlineType(0);
    _bars.push_back(std::move(bar));
}

void MasterBarList::AppendBar()
{
    AppendBarAfterLast();
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->AppendStaffBar();
    if (_voices)
        for (Voice* voice : *_voices)
            voice->AppendBar();
}

void MasterBarList::AppendBarWith(unsigned char barlineType, Key key, const Meter& meter)
{
    if (_bars.empty()) {
        AppendBars(1, meter, key);
        _bars.back()->_barlineType = barlineType;
        return;
    }
    auto bar = std::make_unique<MasterBar>(*_bars.back(), key, meter);
    bar->_barlineType = barlineType;
    _bars.push_back(std::move(bar));
    EndBarContinuesLast();
}

void MasterBarList::AppendBarEx(unsigned char barlineType, Key key, const Meter& meter)
{
    if (!_bars.empty()) {
        AppendBarWith(barlineType, key, meter);
        if (_staves)
            for (MasterStaff* staff : *_staves)
                staff->AppendStaffBar();
        if (_voices)
            for (Voice* voice : *_voices)
                voice->AppendBar();
        return;
    }
    AppendBars(1, meter, key);
    _bars.back()->_barlineType = barlineType;
    _endBar->_barlineType = 9;
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->CreateStaffBars();
    if (_voices)
        for (Voice* voice : *_voices)
            voice->AppendBars(Count());
}

void MasterBarList::InsertBarAtStart()
{
    if (_bars.empty()) {
        AppendBar();
        return;
    }
    _bars.front()->_firstBar = 0;
    auto bar = std::make_unique<MasterBar>(*_bars.front());
    _bars.insert(_bars.begin(), std::move(bar));
    _bars.front()->_firstBar = 1;
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->PrependStaffBar();
    if (_voices)
        for (Voice* voice : *_voices)
            voice->InsertFirstBar();
    RecomputeStartTimes();
}

void MasterBarList::InsertBars(int at, int count)
{
    if (at < 0 || at > Count() || count < 0)
        throw std::out_of_range(FormatBounded(96, "cannot insert %d bars at bar %d of %d", count, at, Count()));
    if (count == 0)
        return;
    AdjustJumpsForInsert(at, count);
    if (_bars.empty()) {
        AppendBars(count, _endBar->_meter, _endBar->_key);
        return;
    }
    const MasterBar& model = *_bars[static_cast<size_t>(std::max(at - 1, 0))];
    for (int i = 0; i < count; ++i) {
        auto bar = std::make_unique<MasterBar>(model);
        bar->_previousKey = model._key;
        bar->_keyChange = false;
        _bars.insert(_bars.begin() + at, std::move(bar));
    }
    if (at == 0)
        MarkFirstBar();
    CheckAndRepairKeys();
}

void MasterBarList::DeleteBars(int start, int n)
{
    if (start < 0 || n < 0 || start + n > Count())
        throw std::out_of_range(FormatBounded(96, "cannot delete bars %d to %d of %d", start, start + n - 1, Count()));
    if (n == 0)
        return;
    const int oldCount = Count();
    const Key previousKey = _bars[static_cast<size_t>(start)]->_previousKey;
    const bool toEnd = start + n >= oldCount;
    const Key keyAfter = toEnd ? previousKey : _bars[static_cast<size_t>(start + n)]->_key;
    const Meter meterAfter = GetBar(static_cast<unsigned>(start + n))->_meter;
    for (auto& bar : _bars)
        if (bar->HasJumpList())
            bar->ShiftJumpTargets(start, n, oldCount - n - 1);
    _endBar->ShiftJumpTargets(start, n, oldCount - n - 1);
    _bars.erase(_bars.begin() + start, _bars.begin() + start + n);
    if (start == 0)
        MarkFirstBar();
    MasterBar* at = GetBar(static_cast<unsigned>(start));
    at->_previousKey = previousKey;
    at->_key = keyAfter;
    at->_keyChange = !(keyAfter == previousKey);
    if (start < Count() && _piece)
        _piece->ChangeMeter(start, meterAfter);
    at->SetMeter(meterAfter);
    at->_meterChange = start > 0 && meterAfter != _bars[static_cast<size_t>(start - 1)]->_meter;
    CheckAndRepairKeys();
}

void MasterBarList::RemoveLastBar()
{
    if (_bars.empty())
        return;
    if (_voices)
        for (Voice* voice : *_voices)
            voice->RemoveBarRecords(Count() - 1, 1);
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->RemoveLastStaffBar();
    _endBar->_barlineType = _bars.back()->_barlineType;
    _endBar->TakeJumpListFrom(*_bars.back());
    _bars.pop_back();
}

void MasterBarList::TruncateAfter(int a)
{
    if (a < -1 || a >= Count())
        throw std::out_of_range(FormatBounded(96, "cannot cut the bars after bar %d of %d", a, Count()));
    // The first dropped bar's place becomes the end: its closing barline and the
    // jumps that stood there (as RemoveLastBar keeps them).
    MasterBar* next = GetBar(static_cast<unsigned>(a + 1));
    _endBar->_barlineType = next->_barlineType;
    if (next != _endBar.get() && next->HasJumpList())
        _endBar->TakeJumpListFrom(*next);
    _bars.erase(_bars.begin() + (a + 1), _bars.end());
    if (_staves)
        for (MasterStaff* staff : *_staves)
            staff->TruncateBars(a);
    if (_voices)
        for (Voice* voice : *_voices)
            voice->TruncateBars(a);
}

void MasterBarList::DeleteAll()
{
    _bars.clear();
    _endBar.reset();
}

// -- numbering

int MasterBarList::CountSplitBars(int a) const
{
    const MasterBar& first = *_bars.at(static_cast<size_t>(a));
    int sum = first._actualLength;
    int n = 1;
    for (int b = a + 1; b < Count(); ++b) {
        const MasterBar& bar = *_bars[static_cast<size_t>(b)];
        if (bar._barlineType == 0 || bar._meterChange || bar._actualLength == 0)
            break;
        sum += bar._actualLength;
        if (sum > first._nominalLength)
            break;
        if (sum == first._nominalLength)
            return n + 1;
        ++n;
    }
    return n;
}

void MasterBarList::NumberBars()
{
    if (_bars.empty())
        return;
    MasterBar& first = *_bars.front();
    int c = 1;
    if (first._stepGiven) {
        first.SetNumberParts(first._step, 0, 0);
    } else if (_lastContentBar < 1 || first._actualLength == 0 || first._actualLength >= first._nominalLength
               || first._barCount > 1) {
        first.SetNumberParts(1, 0, 0);
    } else {
        const int n = CountSplitBars(0);
        if (n > 1) {
            for (int i = 0; i < n; ++i)
                _bars[static_cast<size_t>(i)]->SetNumberParts(1, n, i);
            c = n;
        } else {
            first.SetNumberParts(0, 0, 0);
        }
    }
    int prev = _bars[static_cast<size_t>(c - 1)]->_number;
    int prevCount = _bars[static_cast<size_t>(c - 1)]->_barCount;
    while (c < Count()) {
        MasterBar& bar = *_bars[static_cast<size_t>(c)];
        int value;
        if (prevCount > 1)
            value = prev + prevCount + ((bar._stepGiven && bar._step != 1) ? bar._step - 1 : 0);
        else
            value = (bar._stepGiven && bar._step != 1) ? prev + bar._step : prev + prevCount;
        int next = c + 1;
        if (bar._actualLength == 0 || bar._actualLength == bar._nominalLength) {
            bar.SetNumberParts(value, 0, 0);
        } else if (c == Count() - 1) {
            const bool completesPickup = bar._nominalLength == first._nominalLength
                && first._actualLength + bar._actualLength == bar._nominalLength;
            bar.SetNumberParts(value, completesPickup ? 2 : 0, 0);
        } else {
            const int n = CountSplitBars(c);
            if (n > 1) {
                for (int i = 0; i < n; ++i)
                    _bars[static_cast<size_t>(c + i)]->SetNumberParts(value, n, i);
                next = c + n;
            } else {
                bar.SetNumberParts(value, 0, 0);
            }
        }
        prev = value;
        prevCount = bar._barCount;
        c = next;
    }
}

void MasterBarList::RecomputeStartTimes()
{
    if (_bars.empty())
        return;
    MasterBar& first = *_bars.front();
    const int late = first._nominalLength - first._actualLength;
    first._startTime = (!first._timeNodes.empty() && late >= 0) ? late : 0;
    for (size_t i = 1; i <= _bars.size(); ++i) {
        const MasterBar& prev = *_bars[i - 1];
        MasterBar& bar = i < _bars.size() ? *_bars[i] : *_endBar;
        bar._startTime = prev._startTime + prev.GetLength();
    }
}

// -- keys

bool MasterBarList::CheckKeys() const
{
    for (int i = 1; i <= Count(); ++i) {
        const MasterBar& bar = *GetBar(static_cast<unsigned>(i));
        const MasterBar& prev = *GetBar(static_cast<unsigned>(i - 1));
        if (!(bar._previousKey == prev._key) || bar._keyChange != !(bar._key == bar._previousKey))
            return false;
    }
    return true;
}

void MasterBarList::RepairKeys()
{
    if (_bars.empty())
        return;
    _bars.front()->_previousKey = _bars.front()->_key;
    for (int i = 1; i <= Count(); ++i) {
        MasterBar& bar = *GetBar(static_cast<unsigned>(i));
        bar._previousKey = GetBar(static_cast<unsigned>(i - 1))->_key;
        bar._keyChange = !(bar._key == bar._previousKey);
    }
}

void MasterBarList::CheckAndRepairKeys()
{
    if (CheckKeys())
        return;
    ReportProblem("%s", _7_("Keysignature-data had to be corrected.", "Tonarteintr\xe4ge mu\xdft" "en korrigiert werden.",
                            "Toonsoort-invoer moet gecorrigeerd worden.", "Toneartsignatur-data blev rettet.",
                            "Tonartssignatur-data m\xe5ste r\xe4ttas.", "",
                            "Mus\xed se prov\xe9st korekce p\xf8" "edznamen\xe1n\xed."));
    RepairKeys();
}

void MasterBarList::VerifyKeys() const
{
    if (!CheckKeys())
        Trace("%s", DumpKeysText("FEHLER in KEYS").c_str());
}

// -- jump lists and play order

int MasterBarList::FindRepeatStart(int a) const
{
    for (int i = std::min(a, Count() - 1); i >= 0; --i)
        if (OpensRepeat(_bars[static_cast<size_t>(i)]->_barlineType))
            return i;
    return 0;
}

void MasterBarList::DeleteComputedJumpLists()
{
    for (auto& bar : _bars)
        bar->DeleteJumpList();
    if (_endBar)
        _endBar->DeleteJumpList();
}

void MasterBarList::DeleteAllJumpLists()
{
    for (auto& bar : _bars)
        bar->DeleteJumpListAlways();
    if (_endBar)
        _endBar->DeleteJumpListAlways();
}

void MasterBarList::AdjustJumpsForInsert(int after, int count)
{
    for (int i = 0; i <= Count(); ++i) {
        JumpList* list = GetBar(static_cast<unsigned>(i))->GetJumpList();
        if (list && list->fixed)
            list->AdjustForInsert(after, count);
    }
}

void MasterBarList::ResetVoltas()
{
    for (auto& bar : _bars)
        bar->ClearVolta();
    if (_endBar)
        _endBar->ClearVolta();
}

void MasterBarList::ComputeJumpLists()
{
    DeleteComputedJumpLists();
    try {
        const int count = Count();
        for (int j = 0; j <= count;) {
            MasterBar& bar = *GetBar(static_cast<unsigned>(j));
            if (bar.HasJumps()) {
                ++j;
                continue;
            }
            if (ClosesRepeat(bar._barlineType) && j >= 1) {
                const int s = FindRepeatStart(j - 1);
                bar.CreateJumpList();
                bar.AddJump(static_cast<uint16_t>(s));
                bar.AddJump(kJumpContinue);
            }
            if (!bar.StartsVoltaAt(j)) {
                ++j;
                continue;
            }
            const int s = FindRepeatStart(j);
            // The group: each volta that begins right after the one before, and a
            // closing repeat barline reached after the last volta.
            std::vector<int> entries{j};
            bool trailing = false;
            int current = j;
            for (;;) {
                const int next = GetBar(static_cast<unsigned>(current))->GetVoltaEnd() + 1;
                if (next >= count)
                    break;
                const MasterBar& nb = *GetBar(static_cast<unsigned>(next));
                if (nb.StartsVoltaAt(next)) {
                    entries.push_back(next);
                    current = next;
                    continue;
                }
                if (ClosesRepeat(nb._barlineType)) {
                    entries.push_back(next);
                    trailing = true;
                }
                break;
            }
            const size_t voltaCount = entries.size() - (trailing ? 1 : 0);
            std::vector<std::vector<int>> passes(entries.size());
            int largest = 0;
            for (size_t o = 0; o < voltaCount; ++o)
                passes[o] = GetBar(static_cast<unsigned>(entries[o]))->GetVoltaPasses(largest);
            if (trailing)
                passes.back() = {largest + 1};
            for (int e : entries)
                GetBar(static_cast<unsigned>(e))->CreateJumpList();
            int P = (trailing ? largest + 1 : largest) + 1;
            std::vector<int> table(static_cast<size_t>(P), -1);
            for (size_t o = 0; o < entries.size(); ++o) {
                for (int v : passes[o]) {
                    if (v < 0) {
                        ReportProblem("Error #53 while computing Jump-Commands.");
                        table[0] = static_cast<int>(o);
                    } else if (v < P) {
                        table[static_cast<size_t>(v)] = static_cast<int>(o);
                    }
                }
            }
            for (int& t : table)
                if (t < 0)
                    t = 0;
            const int lastIndex = static_cast<int>(entries.size()) - 1;
            if (table.back() < lastIndex)
                table.push_back(lastIndex);
            MasterBar& head = *GetBar(static_cast<unsigned>(j));
            for (int t : table)
                head.AddJump(t == 0 ? kJumpContinue : static_cast<uint16_t>(entries[static_cast<size_t>(t)]));
            for (size_t o = 1; o < entries.size(); ++o)
                GetBar(static_cast<unsigned>(entries[o]))->SetJump(0, static_cast<uint16_t>(s));
            if (entries.back() == count - 1 && ClosesRepeat(_endBar->_barlineType) && !_endBar->HasJumps()) {
                _endBar->CreateJumpList();
                _endBar->AddJump(static_cast<uint16_t>(s));
                _endBar->AddJump(kJumpContinue);
            }
            // Resume two bars after the group's last entry, as playback always did.
            j = entries.back() + 2;
        }
    } catch (const std::exception&) {
        PassOnOwnBug();
        ShowMessage("Fehler beim Erstellen der Abspielreihenfolge.");
        DeleteComputedJumpLists();
    }
}

void MasterBarList::ApplySwing(bool startValue)
{
    bool current = startValue;
    for (int i = 0; i <= Count(); ++i) {
        MasterBar& bar = *GetBar(static_cast<unsigned>(i));
        if (bar._swing & 2)
            current = (bar._swing & 4) != 0;
        bar._swing = static_cast<unsigned char>(current ? (bar._swing | 1) : (bar._swing & ~1));
    }
}

std::vector<PlayOrderEntry> MasterBarList::BuildPlayOrder(const PlayOrderSettings& settings)
{
    std::vector<PlayOrderEntry> order;
    if (_bars.empty())
        return order;
    ApplySwing(settings.swing);
    if (settings.playRepeats && !settings.loop)
        ComputeJumpLists();
    else
        DeleteComputedJumpLists();
    for (int i = 0; i <= Count(); ++i)
        GetBar(static_cast<unsigned>(i))->ResetJumpPass();
    int t = _bars.front()->_startTime;
    const int count = Count();
    auto append = [&](int index) {
        order.push_back({t, static_cast<int16_t>(index), 0});
        t += _bars[static_cast<size_t>(index)]->GetLength();
        return index + 1;
    };
    if (!settings.playRepeats) {
        for (int i = 0; i < count; ++i)
            append(i);
        return order;
    }
    const size_t guard = static_cast<size_t>(count) * 20;
    int c = 0;
    while (c <= count) {
        MasterBar& bar = *GetBar(static_cast<unsigned>(c));
        JumpList* list = bar.GetJumpList();
        if (!list || list->codes.empty()) {
            if (c == count)
                break;
            c = append(c);
            continue;
        }
        const uint16_t code = list->codes[list->pass];
        if (code == kJumpStop)
            break;
        if (code == kJumpContinue || code == kJumpFiller) {
            if (c < count) {
                c = append(c);
                list->AdvancePass();
            } else {
                c = c + 1;
            }
        } else {
            list->AdvancePass();
            if (code < count) {
                // A jump back to a repeat whose first bar begins a volta asks that
                // bar which volta comes now; playing it blindly would reach this
                // jump again and again.
                JumpList* target = GetBar(static_cast<unsigned>(code))->GetJumpList();
                if (code < c && target && !target->codes.empty() && GetBar(static_cast<unsigned>(code))->StartsVoltaAt(code))
                    c = code;
                else
                    c = append(code);
            } else {
                JumpList* endList = _endBar->GetJumpList();
                if (!endList || endList->codes.empty())
                    break;
                const uint16_t endCode = endList->codes[endList->pass];
                if (endCode == kJumpContinue || endCode == kJumpStop || endCode >= count)
                    break;
                endList->AdvancePass();
                c = append(endCode);
            }
        }
        if (order.size() >= guard)
            break;
    }
    return order;
}

void MasterBarList::RenumberRehearsalMarks(int start)
{
    int mark = start;
    for (auto& bar : _bars)
        if (bar->_rehearsalMark != 0)
            bar->_rehearsalMark = static_cast<int16_t>(mark++);
}

// -- dumps

std::string MasterBarList::DumpText(int from, int to) const
{
    std::string text = "\n*** Ausgabe der MasterBarList : ***\n";
    text += FormatBounded(64, "  %d Masterbars vorhanden.\n", Count());
    if (!_bars.empty())
        text += _bars.front()->DumpText();
    if (to < 0)
        to = Count() - 1;
    for (int i = std::max(from, 0); i <= to && i < Count(); ++i)
        text += _bars[static_cast<size_t>(i)]->DumpText();
    return text + "\n";
}

std::string MasterBarList::DumpJumpListsText() const
{
    std::string text = "\n*** Ausgabe der JumpLists : ***\n";
    for (int i = 0; i <= Count(); ++i)
        text += GetBar(static_cast<unsigned>(i))->DumpJumpsText();
    return text;
}

std::string MasterBarList::DumpKeysText(const char* title) const
{
    std::string text = FormatBounded(256, "Tonarten in der Masterbar-List %s:\n", title);
    for (int i = 0; i <= Count(); ++i) {
        const MasterBar& bar = *GetBar(static_cast<unsigned>(i));
        text += FormatBounded(64, "%3d: old=%2d, new=%2d, change=%d\n", bar._number, bar._previousKey.Value(),
                              bar._key.Value(), bar._keyChange ? 1 : 0);
    }
    return text;
}

std::string MasterBarList::DumpMetersText() const
{
    std::string text;
    for (int i = 0; i <= Count(); ++i) {
        const MasterBar& bar = *GetBar(static_cast<unsigned>(i));
        text += FormatBounded(96, "%d: Meter %s, Duration %d\n", i, bar._meter.ToString().c_str(),
                              bar._nominalLength);
    }
    return text;
}

void MasterBarList::Serialize(BinaryStream& s)
{
    int32_t count = Count();
    s.Serialize(count);
    if (s._writing) {
        for (auto& bar : _bars)
            bar->Serialize(s);
    } else {
        const int64_t left = s.BytesLeft();
        if (count < 0 || count > Piece::kMaxBars || (left >= 0 && int64_t{count} * 40 > left))
            s.Damaged(FormatBounded(96, "bar list: bar count %d out of range", count));
        _bars.clear();
        for (int32_t i = 0; i < count; ++i) {
            _bars.push_back(std::make_unique<MasterBar>(_piece, Key(0), kFourFour));
            _bars.back()->Serialize(s);
        }
    }
    _endBar->Serialize(s);
    MarkFirstBar();
}
