// SONoteHeadEditing.cpp: heads added, moved, inverted, merged and set from a chord symbol, a
// fretboard grid or a set of keys; a chord following its staff's kind; the keys a click plays.
#include "voices/SONote.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/Pitch.h"
#include "document/Clef.h"
#include "document/Drummap.h"
#include "document/MasterStaff.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/GridTable.h"
#include "voices/NoteSpelling.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// Heads are placed between these lines and no further.
constexpr int kLowestAddedLine = -20;
constexpr int kHighestAddedLine = 30;
constexpr int kLowestDraggedLine = -16;
constexpr int kHighestDraggedLine = 24;
constexpr int kInversionLimit = 32;
constexpr int kPercussionChannel = 9;

int BottomStepOf(const Event& e)
{
    return Clef(e.GetClef() == 255 ? 1 : e.GetClef()).BottomStep();
}

// The step of a staff line at the event: its clef and octave shift.
int StepOfLine(const Event& e, int line)
{
    return line + BottomStepOf(e) + 7 * e.GetOttava();
}

int StaffType(const Event& e)
{
    const MasterStaff* staff = e.GetMasterStaff();
    return staff ? staff->_type : 0;
}

void UpdateStaff(const Event& e, int flags)
{
    if (MasterStaff* staff = e.GetMasterStaff())
        staff->SetUpdateFlags(static_cast<unsigned char>(flags));
}

}  // namespace

void SONote::AddHeadFromValues(int line, int step, int alteration, int accidental)
{
    AddHead(Note(line, step, alteration, accidental));
}

void SONote::AppendHeadWithKey(int key)
{
    Note head(0, 0);
    head.SetMidiKey(key);
    _notes.push_back(head);
    if (!IsSingleLine())
        ++_noteCount;
}

bool SONote::AddHeadAtInterval(int steps)
{
    if (_noteCount == 0 || _notes.empty())
        return false;
    const size_t first = static_cast<size_t>(FirstSoundingHead());
    if (first >= _notes.size())
        return false;
    Note copy = steps < 0 ? _notes[first] : _notes.back();
    const int line = copy._line + steps;
    if ((steps < 0 && line < kLowestAddedLine) || (steps >= 0 && line > kHighestAddedLine))
        return false;
    copy.MoveSteps(steps);
    // An octave keeps the spelling of the head it doubles; any other interval its own.
    if (steps != 7 && steps != -7) {
        copy._acc = 0;
        copy._accFlags = 0;
    }
    _notes.push_back(copy);
    ++_noteCount;
    SortHeads();
    SetStateBits(kFmtPitch);
    UpdateStaff(*this, 16);
    return true;
}

void SONote::InvertChord(int direction)
{
    const size_t first = static_cast<size_t>(FirstSoundingHead());
    if (_notes.size() < first + 2)
        return;
    auto octave = [](Note& n, int sign) {
        n._line = static_cast<int8_t>(n._line + 7 * sign);
        n._step = static_cast<uint8_t>(n._step + 7 * sign);
        n._midiKey = static_cast<uint8_t>(n._midiKey + 12 * sign);
    };
    Note& lowest = _notes[first];
    Note& highest = _notes.back();
    if (direction == 1) {
        while (lowest._line <= highest._line && lowest._line <= kInversionLimit)
            octave(lowest, 1);
    } else {
        while (highest._line >= lowest._line && lowest._line >= -kInversionLimit)
            octave(highest, -1);
    }
    SortHeads();
    SetStateBits(kFmtPitch);
    UpdateStaff(*this, 16);
}

int SONote::InsertHeadAtLine(int line)
{
    const MasterStaff* staff = GetMasterStaff();
    if (OnTabStaff()) {
        const int string = line / 2;
        Note head(0, 0);
        head._string = static_cast<int8_t>(string);
        head._fret = 0;
        if (staff && string >= 0 && string < static_cast<int>(staff->_tuning.size()))
            head.SetMidiKey(staff->_tuning[static_cast<size_t>(string)]);
        _notes.push_back(head);
        ++_noteCount;
        SortHeads();
        for (int i = 0; i < static_cast<int>(_notes.size()); ++i)
            if (_notes[static_cast<size_t>(i)]._string == string) {
                ShiftHeadAdditions(i);
                return i;
            }
        return 0;
    }
    Note head(line, StepOfLine(*this, line), 0);
    const int type = StaffType(*this);
    if (type != 1 && type != 2) {
        AlterationTable table;
        GetAlterationsAt(*this, table);
        head._alter = static_cast<int8_t>(table.GetAt(head._step));
        head.CalcMidiKey();
    }
    _notes.push_back(head);
    ++_noteCount;
    SetStateBits(kFmtPitch);
    UpdateStaff(*this, 16);
    SortHeads();
    for (int i = 0; i < static_cast<int>(_notes.size()); ++i)
        if (_notes[static_cast<size_t>(i)]._line == line) {
            ShiftHeadAdditions(i);
            return i;
        }
    return 0;
}

bool SONote::SetHeadLine(int& index, int line)
{
    if (line > kHighestDraggedLine || line < kLowestDraggedLine)
        return false;
    Note& head = GetNote(index);
    head._line = static_cast<int8_t>(line);
    head._step = static_cast<uint8_t>(StepOfLine(*this, line));
    AlterationTable table;
    GetAlterationsAt(*this, table);
    head._alter = static_cast<int8_t>(table.GetAt(head._step));
    head.CalcMidiKey();
    SetStateBits(kFmtPitch);
    head._flags |= Note::kMarked;
    SortHeads();
    index = TakeMarkedHead();
    UpdateStaff(*this, 16);
    if (_pVoice)
        _pVoice->SetUpdateFlags(12);
    return true;
}

bool SONote::SetHeadsFromChord()
{
    std::vector<Pitch> pitches;
    for (const EventAddition* a : _additions)
        if (a->GetAdditionType() == 4) {
            static_cast<const EventChord*>(a)->Symbol()._chord.GetPitches(pitches, 35);
            break;
        }
    if (pitches.empty())
        for (const EventAddition* a : _additions)
            if (a->GetAdditionType() == 5) {
                static_cast<const EventGrid*>(a)->Symbol()._grid.GetPitches(pitches);
                break;
            }
    if (pitches.empty())
        return false;
    _notes.clear();
    _noteCount = 0;
    const int bottom = BottomStepOf(*this);
    for (const Pitch& p : pitches) {
        Note head(p.Step() - bottom, p.Step(), 0);
        head._alter = static_cast<int8_t>(p.Alteration());
        head.CalcMidiKey();
        _notes.push_back(head);
        ++_noteCount;
    }
    if (OnTabStaff())
        ConvertToTablature();
    SetStateBits(kFmtPitch);
    UpdateStaff(*this, 32);
    if (_pVoice)
        _pVoice->MarkPlaybackOutdated();
    return true;
}

void SONote::SetHeadsFromKeys(const std::vector<bool>& flags)
{
    ClearHeads();
    for (size_t key = 0; key < flags.size(); ++key)
        if (flags[key])
            AppendHeadWithKey(static_cast<int>(key));
    if (StaffType(*this) == 1)
        return;
    ApplyDrumMap();
    SetStateBits(kFmtLayoutMask);
}

void SONote::MergeHeads(const SONote& other)
{
    // A head not laid out yet has no key: its step and alteration give the one it will have.
    auto keyOf = [](const Note& n) {
        Note copy = n;
        return n._midiKey != 255 ? static_cast<int>(n._midiKey) : copy.CalcMidiKey();
    };
    const int count = std::min<int>(other._noteCount, static_cast<int>(other._notes.size()));
    std::vector<int> keys;
    for (int k = 0; k < std::min<int>(_noteCount, static_cast<int>(_notes.size())); ++k)
        keys.push_back(keyOf(_notes[static_cast<size_t>(k)]));
    for (int i = 0; i < count; ++i) {
        const Note& n = other._notes[static_cast<size_t>(i)];
        if (std::find(keys.begin(), keys.end(), keyOf(n)) != keys.end())
            continue;
        AddHeadFromValues(n._line, n._step, n._alter, n._acc);
        // The head sounds as it did in the other chord.
        for (Note& added : _notes)
            if (added._midiKey == 255 && added._line == n._line && added._step == n._step)
                added._midiKey = n._midiKey;
    }
    SortHeads();
    SetStateBits(kFmtPitch | kFmtAutoStem);
}

void SONote::MoveToStaff(int previousType)
{
    const int type = StaffType(*this);
    if (type == previousType) {
        if (IsSingleLine())
            _noteCount = 1;
        return;
    }
    switch (type) {
    case 1: SetSingleLine(); break;
    case 2: ApplyDrumMap(); break;
    case 3: ConvertToTablature(); break;
    default: UpdatePitches(); break;
    }
}

void SONote::GetLinesAndKeys(std::vector<int>& lines, std::vector<int>& keys) const
{
    const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
    for (int i = 0; i < count; ++i) {
        lines.push_back(_notes[static_cast<size_t>(i)]._line);
        keys.push_back(_notes[static_cast<size_t>(i)]._midiKey);
    }
}

void SONote::GetPitches(std::vector<Pitch>& out) const
{
    for (const Note& n : _notes)
        out.emplace_back(n._step, n._alter);
}

void SONote::GetSoundingKeys(PreviewNotes& out) const
{
    const size_t from = IsSingleLine() ? 1 : 0;
    const size_t to = IsSingleLine() ? _notes.size() : std::min<size_t>(_noteCount, _notes.size());
    for (size_t i = from; i < to; ++i)
        out.emplace_back(_notes[i]._midiKey, _notes[i]._vel);
}

namespace {

// The key a head sounds on its staff: its own, moved by the staff's transposition and shift.
int SoundingKey(const Note& n, const MasterStaff* staff)
{
    if (!staff)
        return n._midiKey;
    return n._midiKey + staff->_transposition.GetChromaticStep() + static_cast<signed char>(staff->_midi.shift);
}

// A drum-map head's sound, when the map has one above 0.
void AddDrumKey(const Note& n, const MasterStaff* staff, PreviewNotes& out)
{
    const Drummap* map = staff ? staff->_pDrummap.get() : nullptr;
    if (!map)
        return;
    const int key = map->GetSound(n._line, n._head & 0xff);
    if (key > 0)
        out.emplace_back(key, n._vel);
}

}  // namespace

void SONote::GetPreview(NotePreview& out) const
{
    const MasterStaff* staff = GetMasterStaff();
    const int type = StaffType(*this);
    const int count = std::min<int>(_noteCount, static_cast<int>(_notes.size()));
    if (type == 1 || type == 2) {
        out.channel = kPercussionChannel;
        out.program = 0;
        if (type == 1) {
            for (size_t i = 1; i < _notes.size(); ++i)
                out.notes.emplace_back(_notes[i]._midiKey, _notes[i]._vel);
        } else {
            for (int i = 0; i < count; ++i)
                AddDrumKey(_notes[static_cast<size_t>(i)], staff, out.notes);
        }
        return;
    }
    out.channel = staff ? staff->_midi.channel : 0;
    out.program = staff ? staff->_midi.sound : 0;
    for (int i = 0; i < count; ++i) {
        const Note& n = _notes[static_cast<size_t>(i)];
        out.notes.emplace_back(SoundingKey(n, staff), n._vel);
    }
}

void SONote::GetHeadPreview(NotePreview& out, int i) const
{
    const MasterStaff* staff = GetMasterStaff();
    const int type = StaffType(*this);
    const Note& n = GetNote(i);
    if ((type == 1 || type == 2) && staff && staff->_midi.channel == kPercussionChannel) {
        out.channel = kPercussionChannel;
        out.program = 0;
        if (type == 1)
            GetSoundingKeys(out.notes);
        else
            AddDrumKey(n, staff, out.notes);
        return;
    }
    out.channel = staff ? staff->_midi.channel : 0;
    out.program = staff ? staff->_midi.sound : 0;
    out.notes.emplace_back(SoundingKey(n, staff), n._vel);
}
