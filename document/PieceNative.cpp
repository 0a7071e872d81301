// PieceNative.cpp: the piece's sections in the native stream, its voice snapshots, settings tables and voice repair.
#include "document/Piece.h"

#include "core/app/AppSettings.h"
#include "core/app/Output.h"
#include "core/diag/Assert.h"
#include "core/diag/ProblemList.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/MasterStaff.h"
#include "document/NativeRecordSupport.h"
#include "text/TextObject.h"
#include "text/PieceText.h"
#include "text/TextParams.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

constexpr int kAdditionSlots = PieceHeader::kCount;
constexpr int32_t kPieceTextKind = 3;

const char* const kPieceHideEmptyLinesNames[] = {"NO", "ALLBUTFIRST", "ALL", ""};
const char* const kPieceNameDisplayNames[] = {"NONAME", "SHORTNAME", "FULLNAME", ""};
const char* const kAlignmentNames[] = {"LEFT", "CENTER", "RIGHT", ""};
const char* const kIndicationNames[] = {"NEVER", "INITIAL", "EVERYLINE", "EVERYBAR", ""};
const char* const kLineBreakNames[] = {"TOTALFIT", "LINEFIT", "FIXEDNUMBER", "CREATESINGLELINE", ""};
const char* const kWidthModeNames[] = {"FULL", "FIX", "MAX", "AUTO", ""};
const NameList kHideEmptyLines(kPieceHideEmptyLinesNames);
const NameList kNameDisplay(kPieceNameDisplayNames);
const NameList kAlignment(kAlignmentNames);
const NameList kIndication(kIndicationNames);
const NameList kPieceLineBreak(kLineBreakNames);
const NameList kWidthMode(kWidthModeNames);

char* PieceAsChar(signed char* p) { return reinterpret_cast<char*>(p); }

// A count read from the stream, refused when it cannot fit the bytes left.
int32_t CheckedCount(BinaryStream& s, int32_t count, int minBytes, int limit, const char* what)
{
    const int64_t left = s.BytesLeft();
    if (count < 0 || count > limit || (left >= 0 && int64_t{count} * minBytes > left))
        s.Damaged(FormatBounded(128, "%s: count %d out of range", what, count));
    return count;
}

void SerializeTitleRow(BinaryStream& s, TitleLayout& layout, int row)
{
    s.SerializeVector(layout._items[row]);
    unsigned char align = static_cast<unsigned char>(layout._align[row]);
    s.Serialize(align);
    layout._align[row] = align;
}

} // namespace

void PiecePlaySettings::Serialize(BinaryStream& s)
{
    s.Serialize(swing);
    s.Serialize(swingGrade);
    s.Serialize(swingUnit);
    s.Serialize(tempo);
    s.Serialize(volume);
    s.Serialize(staccato);
    s.Serialize(ornaments);
    s.Serialize(dynamics);
    s.Serialize(crescendo);
    s.Serialize(pedal);
    s.Serialize(arpeggio);
    s.Serialize(chordSymbols);
    s.Serialize(guitarChords);
    s.Serialize(metronome);
    s.Serialize(fermatas);
    s.Serialize(playRepeats);
    s.Serialize(keepTiming);
    s.Serialize(precountBars);
    s.Serialize(autostop);
    s.Serialize(modernTrill);
    if (NativeHas(s, 121))
        s.Serialize(staccatoLength);
    // The playback speed is no part of the file, but the tempo commands are undo steps:
    // an undo snapshot carries it so that undo and redo give the speed back.
    if (s._options[kOptionUndo])
        s.Serialize(tempoFactor);
}

// -- the settings record

void Piece::SerializeSettings(BinaryStream& s)
{
    s.WriteEmptyBlock();
    s.Serialize(_pos);
    s.Serialize(_stepMode);
    s.Serialize(_stepStaff);
    s.Serialize(_stepBar);
    s.Serialize(_hcenter);
    s.Serialize(_w);
    s.Serialize(_hsize);
    s.Serialize(_keptInts[0]);
    s.Serialize(_autoIndent);
    s.Serialize(_keptInts[1]);
    s.Serialize(_keptInts[2]);
    s.Serialize(_sysNameGap);
    s.SerializeVector(_leftIndent);
    s.SerializeVector(_rightIndent);
    s.Serialize(_hideEmptyLines);
    s.Serialize(_firstName);
    s.Serialize(_restName);
    s.Serialize(_roleName);
    s.Serialize(_sysNameAlign);
    s.Serialize(_systemSeparator);
    s.Serialize(_barNumbersOnScreen);
    s.Serialize(_barNumbersAtLine);
    s.Serialize(_barNumbersAtBar);
    s.Serialize(_startBarNumPos);
    s.Serialize(_barNumPos);
    _lineBreak.Serialize(s);
    s.Serialize(_fullStaff);
    s.Serialize(_systemDist);
    s.Serialize(_systemMinSep);
    s.Serialize(_staffDist);
    s.Serialize(_titleSkip);
    s.Serialize(_topSkip);
    s.Serialize(_topDist);
    s.Serialize(_topCollision);
    s.Serialize(_topMinGap);
    s.Serialize(_botDist);
    s.Serialize(_botCollision);
    s.Serialize(_botMinGap);
    s.Serialize(_postMinGapStaff);
    s.Serialize(_postMinGap);
    s.Serialize(_normalStaff);
    s.Serialize(_smallStaff);
    s.Serialize(_detectStaffCollision);
    s.Serialize(_detectSystemCollision);
    s.Serialize(_lineBreakMode);
    s.Serialize(_wmode);
    bool reserved[2] = {false, false};
    s.Serialize(reserved[0]);
    s.Serialize(reserved[1]);
    s.Serialize(_locks);
    s.Serialize(_clefIndication);
    s.Serialize(_meterIndication);
    s.Serialize(_keyIndication);
    s.Serialize(_overlapHeads);
    s.Serialize(_joinRests);
    s.Serialize(_initBarline);
    s.Serialize(_shrinkStems);
    _meterDisplay.Serialize(s);
    s.Serialize(_hideChords);
    s.Serialize(_hideMetronome);
    _playSettings.Serialize(s);
    _recordSettings.Serialize(s);
    s.Serialize(_midiChannels);
    int32_t groupings = static_cast<int32_t>(_vBarlineGroups.size());
    s.Serialize(groupings);
    if (!s._writing) {
        CheckedCount(s, groupings, 4, kMaxBars + 1, "barline groupings");
        _vBarlineGroups.clear();
        for (int32_t i = 0; i < groupings; ++i)
            _vBarlineGroups.push_back(std::make_unique<StaffGrouping>());
    }
    for (auto& g : _vBarlineGroups)
        g->Serialize(s);
    _bracketGroup->Serialize(s);
    _braceGroup->Serialize(s);
    s.Serialize(_titleSpacing);
    s.Serialize(_yFirstSys);
    s.Serialize(_postSpacing);
    s.Serialize(_keptInts[3]);
    s.Serialize(_keepBarsOpen);
    s.Serialize(_forceNaturalDistance);
    s.Serialize(_startJoinFrom);
    s.Serialize(_oldStyleMultiRests);
    _rehearsalStyle.Serialize(s);
    s.Serialize(_chordMetric._macroStyles.minorStyle);
    s.Serialize(_chordMetric._macroStyles.majorStyle);
    s.Serialize(_chordMetric._macroStyles.dimStyle);
    s.Serialize(_chordMetric._macroStyles.halfDimStyle);
    {
        // The rest of the chord style. Files written before it was stored hold the block
        // empty: their pieces keep the default style.
        SizedBlock block(s);
        if (s._writing || block.Length() >= ChordMetric::kSettingsSize)
            _chordMetric.SerializeSettings(s);
        block.End();
    }
    SerializeRecordBlock(s, _distanceTable, DistanceTable::kStoredSize);
    unsigned char reservedByte = 3;
    s.Serialize(reservedByte);
    s.Serialize(_normalSize);
    s.Serialize(_graceSize);
    s.Serialize(_cueSize);
    s.Serialize(_lineFactor);
    int32_t tempos = static_cast<int32_t>(_tempoChanges.size());
    s.Serialize(tempos);
    if (!s._writing)
        _tempoChanges.assign(static_cast<size_t>(CheckedCount(s, tempos, 12, 1 << 20, "tempo list")), TempoChange());
    for (TempoChange& t : _tempoChanges) {
        s.Serialize(t.tempo);
        int32_t bar = t.position.bar, time = t.position.time;
        s.Serialize(bar);
        s.Serialize(time);
        t.position.bar = bar;
        t.position.time = time;
    }
    s.Serialize(_barsPerLine);
    s.Serialize(_keptInts[4]);
    _noSystemOptimisation.Serialize(s);
    s.Serialize(_germanNoteNames);
    if (NativeHas(s, 127)) {
        s.Serialize(_comment);
        s.Serialize(_script);
    }
    if (NativeHas(s, 104))
        s.Serialize(_tocEntry);
    if (NativeHas(s, 114))
        _textStyle.Serialize(s);
    if (NativeHas(s, 122))
        s.Serialize(_keptFlags[0]);
    s.WriteEmptyBlock();
}

// -- header texts and their spaces

void Piece::SerializeAdditions(BinaryStream& s)
{
    for (int row = 0; row < TitleLayout::kRowCount; ++row)
        SerializeTitleRow(s, _titleLayout, row);
    s.Serialize(_placePoetOnLeft);
    for (int i = 0; i < PieceHeader::kCount; ++i)
        s.Serialize(_header.preSpace[i]);
    int32_t slots = kAdditionSlots;
    s.Serialize(slots);
    if (!s._writing && slots != kAdditionSlots) {
        // A piece has five slots; any other count is damage, not more texts.
        s.Damaged(FormatBounded(128, "piece additions: %d slots stored, %d expected",
                                               slots, kAdditionSlots));
    }
    for (int i = 0; i < kAdditionSlots; ++i) {
        TextObject*& text = _header.text[i];
        int32_t kind = text ? kPieceTextKind : -1;
        s.Serialize(kind);
        if (s._writing) {
            if (!text)
                continue;
            // A header text is stored as a piece text: its slot, the text, the stored flag.
            if (auto* pieceText = dynamic_cast<PieceText*>(text)) {
                pieceText->SerializeBody(s);
            } else {
                int32_t slot = i;
                s.Serialize(slot);
                text->TextObject::SerializeShape(s);
                bool locked = false;
                s.Serialize(locked);
            }
            continue;
        }
        delete text;
        text = nullptr;
        if (kind == -1)
            continue;
        if (kind != kPieceTextKind) {
            const std::string message = FormatBounded(
                128, _7_("PieceAddition %d has unknown object-ID %d.", "PieceAddition Nr. %d hat unbekannten Inhalt (ID=%d).",
                         "", "", "", "", ""),
                i, kind);
            s.Damaged(message);
        }
        auto piece = std::make_unique<PieceText>(this, _pStyles, i, TextParams());
        piece->SerializeBody(s);
        piece->_slotIndex = i;
        piece->SetListener(this);
        text = piece.release();
    }
}

// -- common element fields

void Piece::SerializeElementFields(BinaryStream& s)
{
    VListElement::Serialize(s);
}

// -- the whole piece

void Piece::Write(BinaryStream& s)
{
    // The staves split by voice are a view: the file keeps the piece as it is.
    if (_splitIntoStaves) {
        ShowMessage("Bei St\xFC" "cken im Explode-Modus wird vor der\nSpeicherung der Normalzustand "
                    "wiederhergestellt.");
        ImplodeStaves();
    }
    int32_t reserved = 0;
    s.Serialize(reserved);
    SerializeSettings(s);
    SerializeAdditions(s);

    int32_t n = static_cast<int32_t>(_voltas.size());
    s.Serialize(n);
    for (auto& v : _voltas)
        v->Serialize(s);

    _barList.Serialize(s);

    n = NumStaves();
    s.Serialize(n);
    for (MasterStaff* staff : _staves) {
        s.SerializeMark("STAF");
        staff->Serialize(s);
        for (auto& bar : staff->_bars)
            bar->Serialize(s);
        staff->_endBar->Serialize(s);
    }
    for (MasterStaff* staff : _staves) {
        n = staff->NumVoices();
        s.Serialize(n);
        for (Voice* voice : staff->_voices) {
            s.SerializeMark("VOIC");
            voice->Write(s);
        }
    }

    // Line breaks as stored: trailing zeros of the list are not written.
    while (!_savedSystems.empty() && _savedSystems.back() == 0)
        _savedSystems.pop_back();
    s.SerializeMark("FORM");
    int32_t m = static_cast<int32_t>(_savedSystems.size());
    int32_t k = m;
    s.Serialize(m);
    s.Serialize(k);
    for (int32_t& bars : _savedSystems)
        s.Serialize(bars);

    s.SerializeMark("VFRM");
    _fixedPageFrames.Serialize(s);
    s.SerializeVector(_systemPositions);
    _staffPositions.Serialize(s);
    int32_t systems = 0;     // systems are rebuilt by the formatting
    s.Serialize(systems);

    SerializeElementFields(s);
    s.SerializeMark("SLCT");
    int32_t objects = 0;
    s.Serialize(objects);
    n = static_cast<int32_t>(_selectedBlocks.size());
    s.Serialize(n);
    for (SelectedBlock& b : _selectedBlocks) {
        s.Serialize(b.firstBar);
        s.Serialize(b.firstStaff);
        s.Serialize(b.lastBar);
        s.Serialize(b.lastStaff);
    }
}

void Piece::ReadSelection(BinaryStream& s)
{
    int32_t objects = 0;
    s.Serialize(objects);
    if (objects != 0)
        s.Damaged(FormatBounded(96, "selection: %d stored objects cannot be restored",
                                               objects));
    int32_t n = 0;
    s.Serialize(n);
    _selectedBlocks.assign(static_cast<size_t>(CheckedCount(s, n, 16, 1 << 16, "selected blocks")), SelectedBlock());
    for (SelectedBlock& b : _selectedBlocks) {
        s.Serialize(b.firstBar);
        s.Serialize(b.firstStaff);
        s.Serialize(b.lastBar);
        s.Serialize(b.lastStaff);
    }
}

void Piece::Read(BinaryStream& s)
{
    const int version = s._version;
    int32_t reserved = 0;
    s.Serialize(reserved);
    SerializeSettings(s);
    SerializeAdditions(s);

    int32_t n = 0;
    s.Serialize(n);
    CheckedCount(s, n, 14, kMaxBars, "voltas");
    _voltas.clear();
    for (int32_t i = 0; i < n; ++i) {
        auto volta = std::make_unique<Volta>();
        volta->Serialize(s);
        _voltas.push_back(std::move(volta));
    }

    _barList.Serialize(s);

    s.Serialize(n);
    CheckedCount(s, n, 8, kMaxStaves, "staves");
    for (int32_t i = 0; i < n; ++i) {
        StreamRecord staffRecord(s, "staff", i);
        s._contextIndex[1] = i;
        s.SerializeMark("STAF");
        MasterStaff* staff = AppendStaff();
        staff->Serialize(s);
        int32_t bar = 0;
        for (auto& staffBar : staff->_bars) {
            StreamRecord barRecord(s, "staff bar", bar++);
            staffBar->Serialize(s);
        }
        StreamRecord endRecord(s, "end bar");
        staff->_endBar->Serialize(s);
    }
    s._contextIndex[1] = -1;

    for (int staff = 0; staff < NumStaves(); ++staff) {
        int32_t voices = 0;
        s.Serialize(voices);
        CheckedCount(s, voices, 8, kMaxVoices, "voices");
        StreamRecord staffRecord(s, "voices of staff", staff);
        for (int32_t i = 0; i < voices; ++i) {
            StreamRecord voiceRecord(s, "voice", i);
            try {
                // As stored: no active voice chosen and no stems changed while the staff fills.
                Voice* voice = new Voice(&_barList, &_staves);
                AddVoice(voice, GetStaff(staff));
                s.SerializeMark("VOIC");
                s._contextIndex[2] = i;
                voice->Read(s);
            } catch (const std::exception& e) {
                s._contextIndex[2] = -1;
                ReportProblem("Fehler beim Lesen von Stimme iv=%d(%d) in Staff %d(%d)\n%s", i, voices - 1, staff,
                              NumStaves() - 1, e.what());
                throw;
            }
        }
    }
    s._contextIndex[2] = -1;

    s.SerializeMark("FORM");
    int32_t m = 0, k = 0;
    s.Serialize(m);
    s.Serialize(k);
    CheckedCount(s, m, 4, kMaxBars + 1, "systems");
    CheckedCount(s, k, 0, kMaxBars + 1, "line breaks");
    std::vector<int32_t> stored(static_cast<size_t>(m));
    for (int32_t& bars : stored)
        s.Serialize(bars);
    _savedSystems.assign(static_cast<size_t>(k), 0);
    std::copy_n(stored.begin(), std::min(m, k), _savedSystems.begin());
    if (std::any_of(_savedSystems.begin(), _savedSystems.end(), [](int32_t v) { return v < 0; })) {
        _savedSystems.clear();
        std::string numbers;
        for (int32_t v : stored) {
            if (!numbers.empty())
                numbers += ',';
            numbers += std::to_string(v);
        }
        ReportProblem("%s:\n%s",
                      _7_("Invalid formatting data removed", "Defekte Formatierdaten gel\xF6scht", "", "", "", "", ""),
                      numbers.c_str());
    }

    s.SerializeMark("VFRM");
    _fixedPageFrames.Serialize(s);
    s.SerializeVector(_systemPositions);
    _staffPositions.Serialize(s);
    int32_t systems = 0;
    s.Serialize(systems);
    CheckedCount(s, systems, 8, kMaxBars + 1, "system frames");
    for (int32_t i = 0; i < systems; ++i) {
        int32_t number = 0, items = 0;
        s.Serialize(number);
        s.Serialize(items);
        s.Skip(4 * CheckedCount(s, items, 4, kMaxStaves * 4, "system items"));
    }

    SerializeElementFields(s);
    s.SerializeMark("SLCT");
    ReadSelection(s);

    RelinkVoltas();
    if (version < 59) {
        _topDist = _topSkip + 300;
        _topCollision = true;
        _topMinGap = 0;
    }
    if (version < 61)
        _botCollision = _detectSystemCollision;
    SetUpdateFlags(kAllFormatting);
}

// -- voice snapshots

void Piece::WriteVoiceSnapshot(BinaryStream& s, const Voice& voice, int32_t* recordBegin, int32_t* recordEnd)
{
    s.SerializeMark("VOIC");
    int32_t staff = voice.GetStaffIndex();
    int32_t index = -1;
    if (staff >= 0 && staff < NumStaves()) {
        const auto& list = _staves[static_cast<size_t>(staff)]->_voices;
        const auto at = std::find(list.begin(), list.end(), &voice);
        if (at != list.end())
            index = static_cast<int32_t>(at - list.begin());
    }
    TAVRIN_ASSERT(index >= 0);
    s.Serialize(staff);
    s.Serialize(index);
    if (recordBegin)
        *recordBegin = s.GetPos();
    const_cast<Voice&>(voice).Write(s);
    if (recordEnd)
        *recordEnd = s.GetPos();
    s.SerializeMark("FORM");
    // The lines as they stand now, so that undo puts the bars back into the
    // same systems; the stored line-break list is not the voice's to change.
    std::vector<int> lines = GetAllLineBarCounts();
    int32_t m = static_cast<int32_t>(lines.size());
    s.Serialize(m);
    for (int& bars : lines) {
        int32_t v = bars;
        s.Serialize(v);
    }
    s.SerializeMark("SLCT");
    int32_t objects = 0;
    s.Serialize(objects);
    int32_t n = static_cast<int32_t>(_selectedBlocks.size());
    s.Serialize(n);
    for (SelectedBlock& b : _selectedBlocks) {
        s.Serialize(b.firstBar);
        s.Serialize(b.firstStaff);
        s.Serialize(b.lastBar);
        s.Serialize(b.lastStaff);
    }
}

namespace {

// The voice a snapshot holds, read into a new object so that a damaged snapshot leaves the
// piece's voice as it was, and the line breaks the snapshot was taken with.
std::unique_ptr<Voice> ReadSnapshotVoice(BinaryStream& s, MasterBarList* barList, std::vector<MasterStaff*>* staves,
                                         int staff, int index, int numBars, std::vector<int32_t>& lines,
                                         int32_t* begin = nullptr, int32_t* end = nullptr)
{
    auto fresh = std::make_unique<Voice>(barList, staves);
    fresh->Init(staff, index);
    if (fresh->GetBarCount() < numBars)
        fresh->AppendBars(numBars - fresh->GetBarCount());
    if (begin)
        *begin = s.GetPos();
    fresh->Read(s);
    if (end)
        *end = s.GetPos();
    s.SerializeMark("FORM");
    int32_t m = 0;
    s.Serialize(m);
    lines.assign(static_cast<size_t>(CheckedCount(s, m, 4, Piece::kMaxBars + 1, "systems")), 0);
    for (int32_t& b : lines)
        s.Serialize(b);
    return fresh;
}

}  // namespace

bool Piece::ReadVoiceSnapshot(BinaryStream& s, bool layOut)
{
    s.SerializeMark("VOIC");
    int32_t staff = 0, index = 0;
    s.Serialize(staff);
    s.Serialize(index);
    if (staff < 0 || staff >= NumStaves())
        return false;
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    if (index < 0 || index >= owner->NumVoices())
        return false;
    Voice* old = owner->_voices[static_cast<size_t>(index)];
    std::vector<int32_t> bars;
    std::unique_ptr<Voice> fresh = ReadSnapshotVoice(s, &_barList, &_staves, staff, index, NumBars(), bars);
    s.SerializeMark("SLCT");
    ReadSelection(s);
    // Selected event ranges point into the old voice's events, which go now.
    RemoveVoiceRanges(staff, index);
    Voice* restored = fresh.release();
    owner->_voices[static_cast<size_t>(index)] = restored;
    std::replace(_voices.begin(), _voices.end(), old, restored);
    // The staves' lists of the voices they show hold it too (also a staff it
    // crosses into): none may keep the voice that goes now.
    for (MasterStaff* staff : _staves)
        std::replace(staff->_shownVoices.begin(), staff->_shownVoices.end(), old, restored);
    delete old;
    SetUpdateFlags(kJustify | kPages);
    if (!layOut) {
        // The new voice's bars wait for their preparation like any other change.
        SetUpdateFlags(kPrepareBars);
        return true;
    }
    // A formatted piece gets its lines back as they were when the snapshot
    // was taken; an unformatted one is formatted from scratch when shown.
    const bool lines = !bars.empty() && NumSystems() > 0 &&
                       std::none_of(bars.begin(), bars.end(), [](int32_t v) { return v <= 0; });
    if (lines) {
        PrepareFormatting();
        FormatAfterChange(std::vector<int>(bars.begin(), bars.end()));
    }
    return true;
}

bool Piece::ReadVoiceSnapshotBars(BinaryStream& s, int first, int last,
                                  const std::function<bool(Voice&, int32_t, int32_t)>& matches)
{
    s.SerializeMark("VOIC");
    int32_t staff = 0, index = 0;
    s.Serialize(staff);
    s.Serialize(index);
    if (staff < 0 || staff >= NumStaves() || first < 0 || first > last || last >= NumBars())
        return false;
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    if (index < 0 || index >= owner->NumVoices())
        return false;
    std::vector<int32_t> lines;
    int32_t begin = 0, end = 0;
    std::unique_ptr<Voice> fresh =
        ReadSnapshotVoice(s, &_barList, &_staves, staff, index, NumBars(), lines, &begin, &end);
    return ExchangeSnapshotVoiceBars(s, staff, index, *fresh, first, last, begin, end, matches);
}

bool Piece::ExchangeSnapshotVoiceBars(BinaryStream& s, int staff, int index, Voice& fresh, int first, int last,
                                      int32_t begin, int32_t end,
                                      const std::function<bool(Voice&, int32_t, int32_t)>& matches)
{
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    Voice* voice = owner->_voices[static_cast<size_t>(index)];
    s.SerializeMark("SLCT");
    const std::vector<SelectedBlock> blocks = _selectedBlocks;
    ReadSelection(s);
    if (!voice->ExchangeBars(fresh, first, last)) {
        _selectedBlocks = blocks;
        return false;
    }
    // With its bars back the voice must be the snapshot's, whole: its record is compared with
    // the snapshot's own bytes, which the voice was written into when the snapshot was taken.
    if (!matches(*voice, begin, end)) {
        voice->ExchangeBars(fresh, first, last);
        _selectedBlocks = blocks;
        return false;
    }
    // Selected event ranges may point into the events that go now.
    RemoveVoiceRanges(staff, index);
    voice->MarkPlaybackOutdated();
    owner->SetUpdateFlags(28);
    SetUpdateFlags(kPrepareBars | kJustify | kPages);
    return true;
}

bool Piece::ReadVoiceSnapshotChangedBars(BinaryStream& s, const std::function<void(BinaryStream&)>& prepare,
                                         const std::function<bool(Voice&, int32_t, int32_t)>& matches, int& first,
                                         int& last)
{
    first = 0;
    last = -1;
    s.SerializeMark("VOIC");
    int32_t staff = 0, index = 0;
    s.Serialize(staff);
    s.Serialize(index);
    if (staff < 0 || staff >= NumStaves())
        return false;
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    if (index < 0 || index >= owner->NumVoices())
        return false;
    Voice* voice = owner->_voices[static_cast<size_t>(index)];
    std::vector<int32_t> lines;
    int32_t begin = 0, end = 0;
    std::unique_ptr<Voice> fresh =
        ReadSnapshotVoice(s, &_barList, &_staves, staff, index, NumBars(), lines, &begin, &end);
    int a = 0, b = -1;
    if (!voice->FindDifferingBars(*fresh, prepare, a, b))
        return false;
    if (!ExchangeSnapshotVoiceBars(s, staff, index, *fresh, a, b, begin, end, matches))
        return false;
    first = a;
    last = b;
    return true;
}

bool Piece::FindVoiceSnapshotChangedBars(BinaryStream& s, const std::function<void(BinaryStream&)>& prepare,
                                         int& first, int& last)
{
    first = 0;
    last = -1;
    s.SerializeMark("VOIC");
    int32_t staff = 0, index = 0;
    s.Serialize(staff);
    s.Serialize(index);
    if (staff < 0 || staff >= NumStaves())
        return false;
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    if (index < 0 || index >= owner->NumVoices())
        return false;
    std::vector<int32_t> lines;
    std::unique_ptr<Voice> fresh = ReadSnapshotVoice(s, &_barList, &_staves, staff, index, NumBars(), lines);
    Voice& voice = *owner->_voices[static_cast<size_t>(index)];
    // Nothing of the voice outside those bars may have changed: the layout takes them alone.
    if (voice.FindDifferingBars(*fresh, prepare, first, last) && voice.SameOutsideBars(*fresh, prepare, first, last))
        return true;
    first = 0;
    last = -1;
    return false;
}

bool Piece::ReadVoiceSnapshotRecordedBars(BinaryStream& s, int32_t begin, int32_t end, BinaryStream& bars,
                                          int first, int last, const std::function<bool(Voice&)>& matches)
{
    s.SerializeMark("VOIC");
    int32_t staff = 0, index = 0;
    s.Serialize(staff);
    s.Serialize(index);
    if (staff < 0 || staff >= NumStaves() || s.GetPos() != begin || end < begin)
        return false;
    MasterStaff* owner = _staves[static_cast<size_t>(staff)];
    if (index < 0 || index >= owner->NumVoices())
        return false;
    Voice* voice = owner->_voices[static_cast<size_t>(index)];
    std::unique_ptr<VoiceBars> record = voice->ReadBarsRecord(bars);
    if (!record || record->first != first || record->last != last)
        return false;
    // The selection the snapshot keeps stands after the voice's record and its lines.
    s.Seek(end);
    s.SerializeMark("FORM");
    int32_t m = 0;
    s.Serialize(m);
    const int32_t lines = CheckedCount(s, m, 4, Piece::kMaxBars + 1, "systems");
    for (int32_t i = 0, v = 0; i < lines; ++i)
        s.Serialize(v);
    s.SerializeMark("SLCT");
    const std::vector<SelectedBlock> blocks = _selectedBlocks;
    ReadSelection(s);
    const uint8_t flags = voice->_updateFlags;
    if (!voice->ExchangeRecordedBars(*record)) {
        _selectedBlocks = blocks;
        return false;
    }
    // With its bars back the voice must be the snapshot's, whole. Where it is not, it is put back
    // as it stood, laid out as it was: nothing of it waits for the layout.
    if (!matches(*voice)) {
        voice->ExchangeRecordedBars(*record, false);
        voice->_updateFlags = flags;
        _selectedBlocks = blocks;
        return false;
    }
    // Selected event ranges may point into the events that go now.
    RemoveVoiceRanges(staff, index);
    voice->MarkPlaybackOutdated();
    owner->SetUpdateFlags(28);
    SetUpdateFlags(kPrepareBars | kJustify | kPages);
    return true;
}

// -- voices after reading

void Piece::EnsureVoices()
{
    for (int i = 0; i < NumStaves(); ++i)
        if (GetStaff(i)->NumVoices() == 0)
            AddVoice(i);
}

// -- settings tables

std::unique_ptr<ParTab> Piece::MakeLayoutParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddNamedChar("hideemptylines", PieceAsChar(&_hideEmptyLines), &kHideEmptyLines);
    tab->AddBool("autoindent", &_autoIndent);
    tab->AddIntVec("indent", &_leftIndent);
    tab->AddIntVec("rightindent", &_rightIndent);
    tab->AddInt("systemdist", &_systemDist);
    tab->AddInt("staffdist", &_staffDist);
    tab->AddBool("autostaffdist", &_detectStaffCollision);
    tab->AddBool("autosystemdist", &_detectSystemCollision);
    tab->AddInt("systemminsep", &_systemMinSep);
    tab->AddChar("titlespacing", reinterpret_cast<char*>(&_titleSpacing));
    tab->AddInt("titleskip", &_titleSkip);
    tab->AddInt("yfirstsys", &_yFirstSys);
    tab->AddInt("topskip", &_topSkip);
    tab->AddInt("topdist", &_topDist);
    tab->AddBool("topcollision", &_topCollision);
    tab->AddInt("topmingap", &_topMinGap);
    tab->AddInt("botdist", &_botDist);
    tab->AddBool("botcollision", &_botCollision);
    tab->AddInt("botmingap", &_botMinGap);
    tab->AddChar("postspacing", reinterpret_cast<char*>(&_postSpacing));
    tab->AddInt("postmingap", &_postMinGap);
    tab->AddInt("postmingapstaff", &_postMinGapStaff);
    tab->AddInt("stretch", &_lineBreak.stretch);
    tab->AddInt("userlines", &_lineBreak.userlines);
    tab->AddBool("controllines", &_lineBreak.controllines);
    tab->AddInt("leftskip", &lskip);
    tab->AddInt("rightskip", &rskip);
    tab->AddNamedUChar("linebreaks", &_lineBreakMode, &kPieceLineBreak);
    tab->AddInt("barsPerLine", &_barsPerLine);
    return tab;
}

std::unique_ptr<ParTab> Piece::MakeParTab()
{
    auto tab = std::make_unique<ParTab>();
    PiecePlaySettings& p = _playSettings;
    tab->AddLong("x", &_pos.x);
    tab->AddLong("y", &_pos.y);
    tab->AddInt("w", &_w);
    tab->AddChar("origin", reinterpret_cast<char*>(&origin));
    tab->AddInt("page", &_pageFrom);
    tab->AddNamedChar("hideemptylines", PieceAsChar(&_hideEmptyLines), &kHideEmptyLines);
    tab->AddBool("swing", &p.swing);
    tab->AddBool("keeptiming", &p.keepTiming);
    tab->AddBool("metronome", &p.metronome);
    tab->AddInt("swinggrade", &p.swingGrade);
    tab->AddBool("moderntrill", &p.modernTrill);
    tab->AddBool("playdynamics", &p.dynamics);
    tab->AddBool("playcrescendo", &p.crescendo);
    tab->AddBool("playpedal", &p.pedal);
    tab->AddBool("playarpeggio", &p.arpeggio);
    tab->AddBool("playornaments", &p.ornaments);
    tab->AddChar("volume", reinterpret_cast<char*>(&p.volume));
    tab->AddBool("playrepeats", &p.playRepeats);
    tab->AddBool("playfermatas", &p.fermatas);
    tab->AddBool("playstaccato", &p.staccato);
    tab->AddChar("playstaccatolength", reinterpret_cast<char*>(&p.staccatoLength));
    tab->AddBool("playchordsymbols", &p.chordSymbols);
    tab->AddBool("playguitarchords", &p.guitarChords);
    tab->AddInt("precountbars", &p.precountBars);
    tab->AddBool("autoindent", &_autoIndent);
    tab->AddIntVec("indent", &_leftIndent);
    tab->AddIntVec("rightindent", &_rightIndent);
    tab->AddInt("systemdist", &_systemDist);
    tab->AddInt("staffdist", &_staffDist);
    tab->AddInt("systemminsep", &_systemMinSep);
    tab->AddChar("systemseparator", PieceAsChar(&_systemSeparator));
    tab->AddInt("topskip", &_topSkip);
    tab->AddInt("topdist", &_topDist);
    tab->AddBool("topcollision", &_topCollision);
    tab->AddInt("topmingap", &_topMinGap);
    tab->AddInt("botdist", &_botDist);
    tab->AddBool("botcollision", &_botCollision);
    tab->AddInt("botmingap", &_botMinGap);
    tab->AddChar("titlespacing", reinterpret_cast<char*>(&_titleSpacing));
    tab->AddInt("titleskip", &_titleSkip);
    tab->AddInt("yfirstsys", &_yFirstSys);
    tab->AddInt("normalstaff", &_normalStaff);
    tab->AddInt("smallstaff", &_smallStaff);
    tab->AddBool("fullstaff", &_fullStaff);
    tab->AddInt("hsize", &_hsize);
    tab->AddNamedUChar("wmode", &_wmode, &kWidthMode);
    tab->AddInt("stretch", &_lineBreak.stretch);
    tab->AddInt("leftskip", &lskip);
    tab->AddInt("rightskip", &rskip);
    tab->AddBool("hcenter", &_hcenter);
    tab->AddChar("postspacing", reinterpret_cast<char*>(&_postSpacing));
    tab->AddInt("postmingap", &_postMinGap);
    tab->AddInt("postmingapstaff", &_postMinGapStaff);
    tab->AddNamedChar("firstname", PieceAsChar(&_firstName), &kNameDisplay);
    tab->AddNamedChar("restname", PieceAsChar(&_restName), &kNameDisplay);
    tab->AddNamedChar("rolename", PieceAsChar(&_roleName), &kNameDisplay);
    tab->AddNamedChar("sysnamealign", PieceAsChar(&_sysNameAlign), &kAlignment);
    tab->AddInt("sysnamegap", &_sysNameGap);
    tab->AddBool("barnumbersatline", &_barNumbersAtLine);
    tab->AddShort("barnumbersatbar", &_barNumbersAtBar);
    tab->AddBool("barnumbersonscreen", &_barNumbersOnScreen);
    tab->AddNamedInt("clefindication", &_clefIndication, &kIndication);
    tab->AddNamedInt("keyindication", &_keyIndication, &kIndication);
    tab->AddNamedInt("meterindication", &_meterIndication, &kIndication);
    tab->AddUChar("overlapheads", &_overlapHeads);
    tab->AddBool("joinrests", &_joinRests);
    tab->AddChar("initbarline", PieceAsChar(&_initBarline));
    tab->AddBool("shrinkstems", &_shrinkStems);
    tab->AddBool("hidechords", &_hideChords);
    tab->AddBool("hidemetronome", &_hideMetronome);
    tab->AddInt("preTitleSpace", &_header.preSpace[PieceHeader::kTitle]);
    tab->AddInt("preSubtitleSpace", &_header.preSpace[PieceHeader::kSubtitle]);
    tab->AddInt("preComposerSpace", &_header.preSpace[PieceHeader::kComposer]);
    tab->AddInt("preCopyrightSpace", &_header.preSpace[PieceHeader::kCopyright]);
    tab->AddBool("placePoetOnLeft", &_placePoetOnLeft);
    tab->AddBool("autostaffdist", &_detectStaffCollision);
    tab->AddBool("autosystemdist", &_detectSystemCollision);
    tab->AddNamedUChar("linebreaks", &_lineBreakMode, &kPieceLineBreak);
    tab->AddPoint("barnumpos", &_barNumPos.x, &_barNumPos.y);
    tab->AddPoint("startbarnumpos", &_startBarNumPos.x, &_startBarNumPos.y);
    tab->AddInt("barsPerLine", &_barsPerLine);
    tab->AddUChar("linefactor", &_lineFactor);
    tab->AddInt("cuesize", &_cueSize);
    tab->AddInt("gracesize", &_graceSize);
    tab->AddInt("normalsize", &_normalSize);
    tab->AddBool("keepbarsopen", &_keepBarsOpen);
    tab->AddBool("forcenaturaldistance", &_forceNaturalDistance);
    tab->AddBool("oldstylemultirests", &_oldStyleMultiRests);
    tab->AddChar("startjoinfrom", PieceAsChar(&_startJoinFrom));
    tab->AddChar("germannotenames", PieceAsChar(&_germanNoteNames));
    // The chord style's keys are unknown to readers of the older form.
    if (!AppSettings::_oxelstoreBackwardsCompatible)
        _chordMetric.AddParams(*tab);
    return tab;
}
