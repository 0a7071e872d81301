// Piece.cpp: the piece: construction, limits, bar operations, groupings and small accessors.
#include "document/Piece.h"

#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/IndexCheck.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/BarlineKind.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterStaff.h"
#include "platform/UiServices.h"
#include "text/MusicFontManager.h"
#include "text/TextObject.h"
#include "notation/Ottava.h"
#include "notation/SpannedObject.h"
#include "voices/BarRecord.h"
#include "voices/BarRest.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <stdexcept>

Piece::Piece(Doc* doc)
    : VListElement(doc, kFlow), _pStyles(doc ? doc->_pTextStyles.get() : nullptr)
{
    // A piece keeps its pre-space at a page top, and counts its pages from 0.
    _dropTopSpace = false;
    _pageFrom = _pageTo = 0;
    _barList.Init(this, &_staves, &_voices);
    if (doc)
        _distanceTable = doc->_distances;
    _bracketGroup = std::make_unique<StaffGrouping>();
    _braceGroup = std::make_unique<StaffGrouping>();
    _vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    _gridMetric.Init();
    _chordMetric.Init(_pStyles, &TheMusicFontManager());
    _updateFlags = 1;
    SetUpdateFlags(kAllFormatting);
}

Piece::~Piece()
{
    for (TextObject*& text : _header.text) {
        delete text;
        text = nullptr;
    }
    for (Voice* voice : _voices)
        delete voice;
    _voices.clear();
    for (MasterStaff* staff : _staves)
        delete staff;
    _staves.clear();
}

// -- limits

int Piece::CheckBarLimit(int& count) const
{
    const int room = kMaxBars - NumBars();
    if (count <= room)
        return 0;
    ShowMessageF(_7_("Maximum %d bars possible.", "Maximal %d Takte m\xf6glich.", "", "", "", "", ""), kMaxBars);
    if (room <= 0) {
        count = 0;
        return 2;
    }
    count = room;
    return 1;
}

bool Piece::ClipBarCount(int& count) const
{
    return CheckBarLimit(count) != 2 && count > 0;
}

CommentedBool Piece::CheckStaffLimits(int n, int voices) const
{
    if (NumStaves() + n > kMaxStaves)
        return CommentedBool(false, _7_("Maximum %d staves possible!", "Mehr als %d Systeme nicht m\xf6glich!", "", "",
                                        "", "", ""),
                             kMaxStaves);
    // Every staff brings at least one voice.
    if (NumVoices() + std::max(n, voices) > kMaxVoices)
        return CommentedBool(false, _7_("Maximum %d voices possible!", "Mehr als %d Stimmen nicht m\xf6glich!", "", "",
                                        "", "", ""),
                             kMaxVoices);
    return CommentedBool(true);
}

// -- bars

Key Piece::GetKey(int bar) const
{
    return _barList.GetBar(static_cast<unsigned>(bar))->_key;
}

Meter Piece::GetMeter(int bar) const
{
    return _barList.GetBar(static_cast<unsigned>(bar))->_meter;
}

std::vector<PlayOrderEntry> Piece::BuildPlayOrder()
{
    PlayOrderSettings settings;
    settings.playRepeats = _playSettings.playRepeats;
    settings.swing = _playSettings.swing;
    settings.loop = AppSettings::_loop;
    return _barList.BuildPlayOrder(settings);
}

void Piece::CheckPlayOrder()
{
    (void)BuildPlayOrder();
}

bool Piece::AppendBars(int count)
{
    if (!ClipBarCount(count))
        return false;
    for (int i = 0; i < count; ++i)
        _barList.AppendBar();
    AfterBarChange();
    return true;
}

namespace {

// True when a fixed system changed.
bool KeepFixedSystemsAfterInsertion(Piece& piece, int at, int count)
{
    // New bars at the end of a fixed system form a fixed system of their own; new bars
    // inside one make it longer. Either way they become the selected block.
    int first = 0;
    for (size_t i = 0; i < piece._savedSystems.size(); ++i) {
        const int end = first + piece._savedSystems[i];
        if (end == at) {
            if (i + 1 == piece._savedSystems.size())
                return false;
            piece._savedSystems.insert(piece._savedSystems.begin() + static_cast<long>(i) + 1, count);
            piece.SetBlockSelection(at, 0, count, piece.NumStaves());
            return true;
        }
        if (end > at) {
            piece._savedSystems[i] += count;
            piece.SetBlockSelection(first, 0, piece._savedSystems[i], piece.NumStaves());
            return true;
        }
        first = end;
    }
    return false;
}

} // namespace

bool Piece::InsertBars(int at, int count)
{
    if (at < 0)
        throw std::out_of_range(FormatBounded(96, "bar index %d out of range (0 to %d)", at, NumBars()));
    if (!ClipBarCount(count))
        return false;
    // At or past the end the bars are appended: selection and fixed systems stay as they are.
    if (at >= NumBars()) {
        const int before = NumBars();
        for (int i = 0; i < count; ++i)
            if (!AppendBar())
                break;
        NoteBarsMoved(before, NumBars() - before);
        AfterBarChange();
        RequestReformat();
        _barList.VerifyKeys();
        return true;
    }
    _barList.InsertBars(at, count);
    NoteBarsMoved(at, count);
    for (MasterStaff* staff : _staves)
        staff->InsertBars(at, count);
    // The spans that end or begin at a bar, and the parts the last line breaking cut them
    // into, name their bars: those from the place on move with them.
    for (Voice* voice : _voices) {
        voice->InsertBars(at, count);
        voice->ShiftSpanBars(at, -count);
    }
    for (auto& volta : _voltas) {
        if (volta->_fromBar >= at)
            volta->_fromBar = static_cast<int16_t>(volta->_fromBar + count);
        if (volta->_toBar >= at)
            volta->_toBar = static_cast<int16_t>(volta->_toBar + count);
    }
    _barList.RecomputeStartTimes();
    // The selected block moves with its bars.
    if (!_selectedBlocks.empty()) {
        SelectedBlock& block = _selectedBlocks.back();
        if (block.firstBar >= at)
            block.firstBar += count;
        if (block.lastBar >= at)
            block.lastBar += count;
    }
    if (KeepFixedSystemsAfterInsertion(*this, at, count) && FindLayoutRecord()) {
        // The new systems are laid out at once: the systems follow the fixed list again, then the
        // selected block is broken anew between the systems around it.
        PrepareFormatting();
        BreakIntoLines();
        UpdateBarLineNumbers(false);
        BreakWithFixedBlock(0);
    }
    AfterBarChange();
    RequestReformat();
    _barList.VerifyKeys();
    return true;
}


void Piece::DeleteBars(int start, int count, int barlineChoice)
{
    if (count == 0)
        return;
    if (start < 0 || count < 0 || start + count > NumBars())
        throw std::out_of_range(FormatBounded(96, "bars %d to %d out of range (0 to %d)", start, start + count - 1,
                                              NumBars() - 1));
    // A piece keeps at least one bar.
    if (count >= NumBars())
        return;
    const int before = _barList.GetBar(static_cast<unsigned>(start))->_barlineType;
    const int after = _barList.GetBar(static_cast<unsigned>(start + count))->_barlineType;
    const int joined = barlineChoice == 1 ? before : barlineChoice == 2 ? after : BarlineKind::Combine(before, after);
    const int a = start;
    const int b = start + count - 1;
    for (size_t i = 0; i < _voltas.size();) {
        Volta& v = *_voltas[i];
        bool empty = false;
        if (v._toBar >= a) {
            if (b < v._fromBar)
                v._fromBar = static_cast<int16_t>(v._fromBar - (b - a + 1));
            else if (a < v._fromBar)
                v._fromBar = static_cast<int16_t>(a);
            if (b <= v._toBar)
                v._toBar = static_cast<int16_t>(v._toBar - (b - a + 1));
            else
                v._toBar = static_cast<int16_t>(a - 1);
            empty = v._toBar < v._fromBar;
        }
        if (empty)
            _voltas.erase(_voltas.begin() + static_cast<long>(i));
        else
            ++i;
    }
    // The events of the range go with their bars; spans reaching into the range are cut back to it.
    for (Voice* voice : _voices) {
        // The parts the last line breaking cut ties into are joined again first, and those of
        // the lines that reach into the bars; the other lines keep their parts, whose bars move
        // back with the bars.
        voice->UnbreakSpansReaching(start, start + count - 1);
        voice->UnbreakTies();
        // An ottava about to go leaves its staff's list first.
        for (SpannedObject* span : voice->_spans)
            if (span->GetFromBar() >= start && span->GetToBar() < start + count)
                for (MasterStaff* staff : _staves)
                    staff->_octChange.erase(std::remove(staff->_octChange.begin(), staff->_octChange.end(),
                                                        dynamic_cast<Ottava*>(span)),
                                            staff->_octChange.end());
        voice->DeleteSpansInBars(start, count);
        voice->ClampSpansToBars(start, count);
        voice->ClearBars(start, start + count - 1);
        voice->RemoveBarRecords(start, count);
        voice->ShiftSpanBars(start, count);
    }
    for (MasterStaff* staff : _staves)
        staff->DeleteBars(start, count);
    _barList.DeleteBars(start, count);
    NoteBarsMoved(start, -count);
    _barList.RecomputeStartTimes();
    SetBarlineType(start, joined);
    for (MasterStaff* staff : _staves)
        for (int b = 0; b <= staff->NumBars(); ++b)
            staff->SetBarlineTypeOf(b, _barList.GetBar(static_cast<unsigned>(b))->_barlineType);
    // The bar after the join shows its meter again as its master bar has it.
    if (start < NumBars())
        for (MasterStaff* staff : _staves) {
            StaffBar* bar = staff->GetStaffBar(start);
            bar->SetUpdateFlags(1);
            bar->UpdateMeter();
        }
    _barList.RenumberRehearsalMarks(_rehearsalStyle.start);
    ClearSelection();
    AfterBarChange();
}

int Piece::ChangeMeter(int bar, const Meter& meter, bool resort, int* resortedFrom)
{
    MasterBar* first = _barList.GetBarChecked(bar);
    if (first->_meter == meter)
        return 0;
    const int result = first->_meter.GetBarLength() == meter.GetBarLength() ? 1 : 2;
    first->SetMeter(meter);
    if (bar > 0)
        first->_meterChange = meter != _barList.GetBar(static_cast<unsigned>(bar - 1))->_meter;
    // The meter holds up to the next bar with a change of its own; that change stays
    // (Shift held) or goes when it now repeats the meter.
    int last = bar;
    for (int i = bar + 1; i <= NumBars(); ++i) {
        MasterBar* b = _barList.GetBar(static_cast<unsigned>(i));
        if (b->_meterChange) {
            if (!TheUi().IsShiftDown() && b->_meter == meter)
                b->_meterChange = false;
            break;
        }
        b->SetMeter(meter);
        last = i;
    }
    _barList.RecomputeStartTimes();
    for (MasterStaff* staff : _staves)
        for (int b = bar; b <= last; ++b)
            if (StaffBar* sb = staff->GetStaffBar(b)) {
                sb->SetUpdateFlags(1);
                sb->UpdateMeter();
            }
    // Only the bars from the change on took other lengths. Moving the notes asks the document
    // for a reformat; a meter change leaves that to its caller, which lays out the bars it
    // reports (as without the notes moved).
    if (resort) {
        const bool pending = _pDoc && _pDoc->_reformatPending;
        const int from = ResortNotes(bar);
        if (_pDoc)
            _pDoc->_reformatPending = pending;
        if (resortedFrom)
            *resortedFrom = from;
    }
    // Whole-bar rests take the new bar length; the voices count their bars again (only the
    // bars of the new meter where the notes stay in their bars).
    const auto fitRest = [&](Event* e) {
        int beats = 1, nominal = NVWhole;
        if (CountBeatsNoThrow(_barList.GetBar(static_cast<unsigned>(e->_ibar))->_meter.GetBarLength(), beats, nominal))
            e->SetNoteValue(NoteValue(nominal, 0, 1, 1), beats);
    };
    for (Voice* voice : _voices) {
        if (resort) {
            // The notes moved across the bars: the bar records are built again below.
            for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
                if (e->_ibar >= bar && e->_ibar <= last && dynamic_cast<BarRest*>(e))
                    fitRest(e);
        } else {
            // Only the bars of the new meter: walking every event of a long voice costs more
            // than the change itself.
            const int end = std::min(last, voice->GetBarCount() - 1);
            for (int b = bar; b <= end; ++b) {
                const BarRecord& record = voice->GetBarRecord(b);
                Event* e = record._first;
                for (int i = 0; e && i < record._count; ++i, e = e->_next)
                    if (e->_ibar == b && e->IsRest() && dynamic_cast<BarRest*>(e))
                        fitRest(e);
            }
        }
        if (resort)
            voice->RebuildBarRecords();
        else
            voice->RecountBarTimes(bar, last);
    }
    UpdateBarMaxima();
    _midiTracksValid = false;
    return result;
}

int Piece::ChangeKey(Key key, int bar)
{
    MasterBar* first = _barList.GetBar(static_cast<unsigned>(bar));
    if (bar > 0)
        first->_previousKey = _barList.GetBar(static_cast<unsigned>(bar - 1))->_key;
    if (first->_key == key) {
        first->_keyChange = !(key == first->_previousKey);
        return 0;
    }
    first->_key = key;
    if (bar == 0)
        first->_previousKey = key;
    first->_keyChange = !(key == first->_previousKey);
    int n = 1;
    for (int i = bar + 1; i <= NumBars(); ++i, ++n) {
        MasterBar* b = _barList.GetBar(static_cast<unsigned>(i));
        if (b->_keyChange) {
            b->_previousKey = key;
            if (b->_key == key)
                b->_keyChange = false;
            ++n;
            break;
        }
        b->_key = key;
        b->_previousKey = key;
    }
    _midiTracksValid = false;
    return std::min(n, NumBars() - bar);
}

bool Piece::SetBarlineType(int bar, int type)
{
    const bool changed = _barList.GetBar(static_cast<unsigned>(bar))->SetBarlineType(static_cast<unsigned char>(type));
    // Every staff shows the same barline at that place.
    for (MasterStaff* staff : _staves)
        if (bar >= 0 && bar <= staff->NumBars())
            staff->SetBarlineType(bar, type);
    _midiTracksValid = false;
    return changed;
}

void Piece::AfterBarChange()
{
    _barList.NumberBars();
    AfterBarCountChange();
}

int Piece::LastUsedBar() const
{
    int last = 0;
    for (const Voice* voice : _voices)
        last = std::max(last, voice->GetLastEventBar());
    return last < 1 ? 0 : last;
}

void Piece::TruncateBarsAfter(int last)
{
    bool voltaDeleted = false;
    for (size_t i = 0; i < _voltas.size();) {
        if (_voltas[i]->_toBar > last) {
            MasterBar* first = _barList.GetBar(static_cast<unsigned>(_voltas[i]->_fromBar));
            if (first->_volta == _voltas[i].get())
                first->ClearVolta();
            _voltas.erase(_voltas.begin() + static_cast<long>(i));   // its shapes go with it
            voltaDeleted = true;
        } else {
            ++i;
        }
    }
    _barList.TruncateAfter(last);
    // The voltas left are cut into the systems again, without the ones that went.
    if (voltaDeleted)
        UpdateAfterLineBreak();
}

bool Piece::CutEmptyBars(bool onlyLast)
{
    int last = LastUsedBar();
    if (NumBars() == last + 1)
        return false;
    if (onlyLast && NumBars() - 2 >= last)
        last = NumBars() - 2;
    TruncateBarsAfter(last);
    for (SelectedBlock& block : _selectedBlocks)
        block.lastBar = std::min(block.lastBar, NumBars() - 1);
    AfterBarChange();
    return true;
}

// -- voltas

int Piece::FindVoltaAtBar(int bar) const
{
    for (size_t i = 0; i < _voltas.size(); ++i)
        if (_voltas[i]->_fromBar <= bar && _voltas[i]->_toBar >= bar)
            return static_cast<int>(i);
    return -1;
}

bool Piece::AddVolta(std::unique_ptr<Volta> volta)
{
    for (const auto& v : _voltas)
        if (!(volta->_toBar < v->_fromBar || v->_toBar < volta->_fromBar))
            return false;
    if (volta->_fromBar < 0 || volta->_toBar < volta->_fromBar || volta->_toBar >= NumBars())
        return false;
    _barList.GetBar(static_cast<unsigned>(volta->_fromBar))->SetVolta(volta.get());
    _voltas.push_back(std::move(volta));
    _midiTracksValid = false;
    return true;
}

// Deleting where no volta is refuses instead of reaching past the list.
bool Piece::DeleteVoltaAtBar(int bar)
{
    const int i = FindVoltaAtBar(bar);
    if (i < 0)
        return false;
    MasterBar* first = _barList.GetBar(static_cast<unsigned>(_voltas[static_cast<size_t>(i)]->_fromBar));
    if (first->_volta == _voltas[static_cast<size_t>(i)].get())
        first->ClearVolta();
    _voltas.erase(_voltas.begin() + i);   // its shapes go with it
    _midiTracksValid = false;
    UpdateAfterLineBreak();
    return true;
}

void Piece::RelinkVoltas()
{
    _barList.ResetVoltas();
    for (const auto& v : _voltas)
        if (v->_fromBar >= 0 && v->_fromBar < NumBars())
            _barList.GetBar(static_cast<unsigned>(v->_fromBar))->SetVolta(v.get());
}

// -- staves and voices

MasterStaff* Piece::StaffOutOfRange(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumStaves(),
                        FormatBounded(96, "staff index %d out of range (0 to %d)", i, NumStaves() - 1));
    return _staves[static_cast<size_t>(i)];
}

Voice* Piece::VoiceOutOfRange(int i) const
{
    TAVRIN_ASSERT_INDEX(i >= 0 && i < NumVoices(),
                        FormatBounded(96, "voice index %d out of range (0 to %d)", i, NumVoices() - 1));
    return _voices[static_cast<size_t>(i)];
}

int Piece::IndexOfStaff(const MasterStaff* staff) const
{
    const auto it = std::find(_staves.begin(), _staves.end(), staff);
    return it == _staves.end() ? -1 : static_cast<int>(it - _staves.begin());
}

MasterStaff* Piece::AppendStaff()
{
    if (NumStaves() >= kMaxStaves)
        throw std::length_error(FormatBounded(64, "Maximum %d staves possible!", kMaxStaves));
    auto staff = std::make_unique<MasterStaff>(this);
    staff->CreateStaffBars();
    _staves.push_back(staff.release());
    SetUpdateFlags(kAllFormatting);
    return _staves.back();
}

void Piece::AddVoice(Voice* voice, MasterStaff* staff)
{
    std::unique_ptr<Voice> owned(voice);
    const int staffIndex = IndexOfStaff(staff);
    if (staffIndex < 0)
        throw std::out_of_range("AddVoice: the staff is not in the piece");
    owned->_barList = &_barList;
    owned->_masterStaves = &_staves;
    owned->Init(staffIndex, staff->NumVoices());
    if (owned->GetBarCount() < NumBars())
        owned->AppendBars(NumBars() - owned->GetBarCount());
    _voices.push_back(owned.get());
    staff->_voices.push_back(owned.release());
}

void Piece::RebuildVoiceList()
{
    _voices.clear();
    for (int i = 0; i < NumStaves(); ++i) {
        MasterStaff* staff = _staves[static_cast<size_t>(i)];
        for (int k = 0; k < staff->NumVoices(); ++k) {
            Voice* v = staff->_voices[static_cast<size_t>(k)];
            if (v->_staffIndex != i)
                v->SetIndices(i, k);   // a moved voice starts with its own staff as its range
            v->_voiceIndex = k;
            _voices.push_back(v);
        }
    }
}

// -- small accessors

int Piece::GetSystemIndent(int i) const
{
    if (_leftIndent.empty())
        return 0;
    return _leftIndent[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(_leftIndent.size()) - 1))];
}

int Piece::GetSystemRightIndent(int i) const
{
    if (_rightIndent.empty())
        return 0;
    return _rightIndent[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(_rightIndent.size()) - 1))];
}

int Piece::GetSystemWidth(int i) const
{
    return std::max(1, _w - GetSystemIndent(i) - GetSystemRightIndent(i));
}

int Piece::FindNearestIndex(const std::vector<int>& list, int value)
{
    if (list.empty())
        return -1;
    int best = std::abs(list[0] - value);
    for (size_t i = 1; i < list.size(); ++i) {
        const int d = std::abs(list[i] - value);
        if (d >= best)
            return static_cast<int>(i) - 1;
        best = d;
    }
    return static_cast<int>(list.size()) - 1;
}

std::string Piece::TocEntry(int page, const std::string& title) const
{
    std::string entry = _tocEntry.empty() ? title : _tocEntry;
    if (entry.empty() || _tocEntry == "{NOTOCENTRY}")
        return "";
    return "~~~" + entry + ",  " + IntToString(page);
}
