// XMLParserPart.cpp: the MusicXML part loop, the frame every measure is read
// in (bars, clefs, keys and voice states), barlines, repeats and endings.
#include "interchange/musicxml/XMLParser.h"

#include "core/stream/FileDamage.h"
#include "document/Clef.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/musicxml/ImportUi.h"
#include "notation/EventSymbol.h"
#include "voices/BarRecord.h"
#include "voices/Event.h"
#include "voices/EventData.h"
#include "voices/SONote.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"
#include "voices/Volta.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Model barline codes.
enum : int {
    kBarlineRegular = 0,
    kBarlineDouble = 1,
    kBarlineHeavyLight = 2,
    kBarlineLightHeavy = 3,
    kBarlineRepeatStart = 5,
    kBarlineRepeatEnd = 6,
    kBarlineRepeatBoth = 7,
    kBarlineNone = 9,
    kBarlineDotted = 10,
};

// The code of a bar-style, and what a repeat makes of it (-1: the repeat does
// not fit the style).
struct BarStyleRow
{
    const char* style;
    int code;
    int backward;
    int forward;
};

constexpr BarStyleRow kBarStyles[] = {
    {"regular", kBarlineRegular, kBarlineRepeatEnd, kBarlineRepeatStart},
    {"dotted", kBarlineDotted, -1, -1},
    {"light-light", kBarlineDouble, -1, -1},
    {"light-heavy", kBarlineLightHeavy, kBarlineRepeatEnd, -1},
    {"heavy-light", kBarlineHeavyLight, -1, kBarlineRepeatStart},
    {"heavy-heavy", kBarlineRepeatBoth, kBarlineRepeatEnd, kBarlineRepeatStart},
    {"none", kBarlineNone, -1, -1},
};

// The model's upright fermata; the inverted one follows it.
constexpr int kFermataSymbol = 53;

}  // namespace

void XMLParser::ResetPartState()
{
    _barlineFermatas.clear();
    _pitch = StepPitch{};
    _chord = false;
    _badOctave = false;
    _voice = 0;
    _staff = 0;
    _ticksPerDivision = 960.0;
    _key = Key(0);
    _meter = Meter(1, 4, 4, 4, 4, 4, 4);
    _clefChangePending = false;
    _displayPosition = false;
    _partWritesTime = false;
    _barlineLeft = _barlineRight = _barlinePrevRight = 0;
    _voltaResult = 0;
    _transposition = Transposition{};
    _noteStatus.DeleteAdditions();
    _noteStatus.Reset();
    ResetNotationState();
    _zeroWidthRun = 0;
}

void XMLParser::ReadPart(int index)
{
    ++iPart;
    if (_progress)
        _progress->SetLineNumber(2, iPart);
    iMeasure = 0;
    ResetPartState();
    const PartInfo& part = _parts[static_cast<size_t>(index)];
    _clefs.assign(static_cast<size_t>(part.staves), 1);
    BeginPartPercussion(part.id);

    _partStaves.clear();
    for (int u = 0; u < part.staves; ++u) {
        MasterStaff* staff = _piece->GetStaff(part.firstStaff + u);
        staff->SetName(part.name);
        staff->SetAbbrev(part.abbreviation);
        if (part.staves > 1) {
            staff->_group = static_cast<signed char>(std::min(part.staves - u - 1, 127));
            if (u == 0)
                staff->SetGroupNames(part.name, part.abbreviation);   // with their text objects
        }
        staff->_midi.channel = static_cast<signed char>(part.midiChannel);
        staff->_midi.bank = static_cast<unsigned char>(part.bank);
        // A program of -1 (possible in files of one producer) plays as the first program.
        staff->_midi.sound = static_cast<unsigned char>(std::max(0, part.program));
        _partStaves.push_back(staff);
    }
    ApplyGroupName(index);

    _partVoices.clear();
    _voiceStates.clear();
    _voiceStates.resize(part.voiceStaves.size());
    for (size_t j = 0; j < part.voiceStaves.size(); ++j) {
        const int s = part.voiceStaves[j];
        _partVoices.push_back(_piece->AddVoice(part.firstStaff + s - 1));
        _voiceStates[j].homeStaff = s - 1;
    }

    _xml.EnterElement();
    while (_xml.FindElement("measure")) {
        const uint32_t parent = _xml.GetParentPos();
        const uint32_t current = _xml.GetCurrentPos();
        const int measure = iMeasure;
        bool failed = false;
        try {
            ReadMeasure();
        } catch (const ParserException&) {
            throw;
        } catch (const InterruptException&) {
            throw;
        } catch (const std::exception& e) {
            // A measure that fails is skipped with a warning and the rest of
            // the part still reads; a corpus file (a multiple rest) reaches
            // this today, so passing it on would lose the following bars.
            AddWarning("Exception in ParseMeasure!: %s", e.what());
            failed = true;
        } catch (...) {
            AddWarning("Unknown exception in ParseMeasure!");
            failed = true;
        }
        if (failed) {
            // The rest of the measure is skipped: the cursor goes back to
            // the measure and the following measures keep their bar numbers.
            _xml.SetPosition(parent, current, 0);
            iMeasure = measure + 1;
        }
    }
    _barlinePrevRight = _barlineRight;
    _barlineLeft = 0;
    if (_piece->NumBars() == 0) {
        _xml.LeaveElement();
        return;
    }
    EndMeasure(iMeasure);
    _xml.LeaveElement();
    // An octave line without its stop runs to the last note under it.
    for (int staff = 0; staff < static_cast<int>(_octaveShifts.size()); ++staff)
        CloseOctaveShift(staff);
    // A glissando without its stop has no second note to run to.
    if (!_openGlissandos.empty() || !_glissandoMarks.empty())
        AddToDoOnce(_reportedOnce.glissando, "glissando");
    _openGlissandos.clear();
    _glissandoMarks.clear();
    if (_openVolta.firstBar >= 0) {
        AddError("wrong volta-start");
        _piece->AddVolta(
            std::make_unique<Volta>(_openVolta.text, _openVolta.firstBar, _openVolta.firstBar, false, false));
        _openVolta = OpenVolta{};
    }
    if (_transposition.keyShift != 0 && _producer.scorePerfect)
        for (MasterStaff* staff : _partStaves)
            staff->SetTranspositionRaw(_transposition.interval.Reversed());
    for (size_t u = 0; u < _partStaves.size() && u < _clefs.size(); ++u) {
        if (_clefs[u] != 14)
            continue;
        MasterStaff* staff = _partStaves[u];
        if (_producer.finale) {
            staff->SetStaffType(2);
            staff->_midi.channel = 9;
        } else if (staff->_type != 1) {
            staff->SetStaffType(2);
        }
    }
    // A staff the file gives one line (and that is no drum staff of the file's program)
    // becomes the one-line staff the editor makes, now that its notes are read: the line in
    // the middle of its room, the notes on it, the percussion clef.
    for (MasterStaff* staff : _partStaves)
        if (staff && staff->_type == 1)
            staff->MakeSingleLine();
    // A tablature staff shows no time signature unless its part writes one.
    if (!_partWritesTime)
        for (MasterStaff* staff : _partStaves)
            if (staff->IsTablature())
                staff->_hideMeter = true;
    // Notes of a tablature staff that the file gives by pitch alone (no string and fret) take
    // the strings and frets that play them, lowest frets first, as a staff made tablature in
    // the editor does: without them the staff would print no number, or -1.
    for (Voice* voice : _partVoices) {
        const MasterStaff* staff = voice ? voice->GetMasterStaff() : nullptr;
        if (!staff || !staff->IsTablature() || staff->_tuning.empty())
            continue;
        for (Event* e = voice->GetFirstEvent(); e; e = e->_next)
            if (auto* chord = dynamic_cast<SONote*>(e)) {
                bool unplaced = false;
                for (int h = 0; h < chord->GetNoteCount(); ++h)
                    unplaced = unplaced || chord->GetNote(h)._string < 0 || chord->GetNote(h)._fret < 0;
                if (unplaced)
                    chord->ConvertToTablature();
            }
    }
    FinishPartPercussion();
}

void XMLParser::BeginMeasureContent()
{
    if (iMeasure < 0 || iMeasure >= Piece::kMaxBars)
        throw std::length_error("Maximum 10000 bars possible.");
    const Interval& interval = _transposition.interval;
    const bool hasInterval = interval.Steps() != 0 || interval.Alteration() != 0;
    if (iMeasure == 0 && hasInterval && !_producer.scorePerfect)
        for (MasterStaff* staff : _partStaves)
            staff->SetTranspositionRaw(interval);

    MasterBarList& bars = _piece->GetBarList();
    for (size_t j = 0; j < _partVoices.size(); ++j) {
        Voice* voice = _partVoices[j];
        const int s = _voiceStates[j].homeStaff;
        const int clef = s >= 0 && s < static_cast<int>(_clefs.size()) ? _clefs[static_cast<size_t>(s)] : 1;
        if (bars.Count() <= iMeasure) {
            // A staff that carries a transposition keeps the sounding key in its bars.
            Key key = _key;
            const MasterStaff* staff = voice->GetMasterStaff();
            if (staff && staff->_keyDiff.Value() != 0) {
                int rest = 0;
                key.Transpose(staff->_keyDiff.Value(), rest);
            }
            while (bars.Count() <= iMeasure)
                bars.AppendBarEx(0, key, _meter);
        }
        while (voice->GetBarCount() <= iMeasure)
            voice->AppendBar();
        if (iMeasure == 0)
            if (MasterStaff* staff = voice->GetMasterStaff())
                staff->SetStartClef(Clef(clef));
    }
    for (VoiceImportState& state : _voiceStates) {
        state.alterations.ResetToKey(_key);
        const int s = state.homeStaff;
        state.SetClef(s >= 0 && s < static_cast<int>(_clefs.size()) ? _clefs[static_cast<size_t>(s)] : 1);
        state.time = 0;
    }
}

void XMLParser::ReadBarline()
{
    std::string location = _xml.GetAttribute("location");
    if (location.empty())
        location = "right";
    std::string style = "regular";
    std::string repeat;
    std::string endingNumber, endingType;
    bool hasEnding = false;
    std::vector<bool> fermatas;   // upright or inverted, in the file's order
    _xml.EnterElement();
    while (_xml.FindElement()) {
        const std::string_view tag = _xml.GetTagNameView();
        if (tag == "bar-style") {
            style = _xml.GetData();
        } else if (tag == "repeat") {
            repeat = _xml.GetAttribute("direction");
        } else if (tag == "ending") {
            hasEnding = true;
            endingNumber = _xml.GetAttribute("number");
            endingType = _xml.GetAttribute("type");
        } else if (tag == "fermata") {
            fermatas.push_back(_xml.GetAttribute("type") != "inverted");
        }
    }
    _xml.LeaveElement();

    // A barline within a measure has no place in the bar list: the bar keeps the ends its
    // measure gives it (taken for the right one, a dotted line in the middle of the last
    // measure would close the piece).
    if (location == "middle") {
        AddToDoOnce(_reportedOnce.middleBarline, "barline location=\"middle\"");
        return;
    }
    // A left barline is the barline the bar starts with: the end of the bar before it.
    const int fermataBar = location == "left" ? iMeasure - 1 : iMeasure;
    if (fermataBar >= 0)
        for (const bool upright : fermatas)
            _barlineFermatas.push_back(BarlineFermata{fermataBar, upright});

    if (hasEnding) {
        if (endingType == "start") {
            if (_openVolta.firstBar >= 0) {
                AddError("wrong volta-start");
                _piece->AddVolta(std::make_unique<Volta>(_openVolta.text, _openVolta.firstBar, _openVolta.firstBar,
                                                         false, false));
            }
            _openVolta.firstBar = iMeasure;
            _openVolta.text = endingNumber;
            if (_openVolta.text.empty() || _openVolta.text.back() != '.')
                _openVolta.text += ".";
        } else if (_openVolta.firstBar < 0) {
            AddError("wrong ending");
        } else {
            // A "discontinue" ending ends without the hook down at its end.
            _piece->AddVolta(std::make_unique<Volta>(_openVolta.text, _openVolta.firstBar, iMeasure,
                                                     endingType == "discontinue", false));
            _openVolta = OpenVolta{};
        }
    }

    BarStyleRow row = kBarStyles[0];
    bool known = false;
    for (const BarStyleRow& r : kBarStyles)
        if (style == r.style) {
            row = r;
            known = true;
        }
    if (!known)
        row = BarStyleRow{"", kBarlineRegular, kBarlineRepeatEnd, kBarlineRepeatStart};
    int code = row.code;
    if (repeat == "backward" || repeat == "forward") {
        const int withRepeat = repeat == "backward" ? row.backward : row.forward;
        if (withRepeat < 0)
            AddWarning("Wrong barline-data");
        else
            code = withRepeat;
    }
    if (location == "left")
        _barlineLeft = code;
    else
        _barlineRight = code;
}

void XMLParser::ApplyGroupName(int partIndex)
{
    const int parts = static_cast<int>(_parts.size());
    // The model shows a staff's group name instead of its own: a group whose parts are named
    // keeps their names, and its own is left out.
    const auto unnamed = [&](const NamedGroup& group) {
        for (int p = group.first; p <= group.last && p < parts; ++p) {
            const PartInfo& part = _parts[static_cast<size_t>(p)];
            if (!part.name.empty() || !part.abbreviation.empty())
                return false;
        }
        return group.last < parts;
    };
    for (const NamedGroup& group : _namedGroups) {
        if (group.first != partIndex)
            continue;
        if (!unnamed(group)) {
            AddToDoOnce(_reportedOnce.groupName, "group-name of a group of named parts");
            continue;
        }
        // A group that begins within another one's name has no staff of its own to show it.
        const bool inside = std::any_of(_namedGroups.begin(), _namedGroups.end(), [&](const NamedGroup& other) {
            return other.first < group.first && group.first <= other.last && unnamed(other);
        });
        if (inside) {
            AddToDoOnce(_reportedOnce.groupName, "group-name of a group within another named group");
            continue;
        }
        int staves = 0;
        for (int p = group.first; p <= group.last; ++p)
            staves += _parts[static_cast<size_t>(p)].staves;
        MasterStaff* first = _partStaves.empty() ? nullptr : _partStaves.front();
        if (!first || staves < 1)
            continue;
        first->_group = static_cast<signed char>(std::min(staves - 1, 127));
        first->SetGroupNames(group.name, group.abbreviation);
        return;
    }
}

void XMLParser::PlaceBarlineFermatas()
{
    if (_barlineFermatas.empty())
        return;
    std::vector<BarlineFermata> fermatas;
    fermatas.swap(_barlineFermatas);
    // The part's first staff holds the fermata, as a note's fermata stands over the part's notes:
    // on the first voice of that staff.
    MasterStaff* top = _partStaves.empty() ? nullptr : _partStaves.front();
    Voice* voice = nullptr;
    for (Voice* v : _partVoices)
        if (v && v->GetMasterStaff() == top) {
            voice = v;
            break;
        }
    if (!voice)
        return;
    for (const BarlineFermata& f : fermatas) {
        if (f.bar < 0 || f.bar >= voice->GetBarCount())
            continue;
        // The last note or rest that is seen; an invisible rest filling the bar only when the
        // bar has nothing else.
        Event* last = nullptr;
        Event* lastSeen = nullptr;
        for (Event* e = voice->GetBarRecord(f.bar)._first; e && e->_ibar == f.bar; e = e->_next) {
            last = e;
            if (!e->IsInvisible())
                lastSeen = e;
        }
        Event* owner = lastSeen ? lastSeen : last;
        if (!owner)
            continue;
        // Its middle stands at the end of the note's room, where the barline is, whatever room
        // the layout gives the note; the first layout puts it over the barline exactly.
        auto* fermata = new EventSymbol(f.upright ? kFermataSymbol : kFermataSymbol + 1, 0);
        fermata->xmode = SpannedPosition::CENTERED;
        fermata->x = 1000;
        owner->AddAddition(fermata);
        fermata->UpdateBounds();
        const CRect box = fermata->GetBounds();
        fermata->SetPos(CPoint(-(box.left + box.right) / 2, top->ScalePoint(0, f.upright ? -500 : 100).y));
        fermata->_placeFlags |= EventAddition::kAbsoluteY | EventAddition::kAnchorPending;
        _fermataSpans.push_back(MarkAtBarEnd{owner, fermata});
    }
}

bool XMLParser::EndMeasure(int bar)
{
    const int left = _barlineLeft;
    const int right = _barlinePrevRight;
    int code = right;
    if (left == 0)
        code = right;
    else if (right == 0)
        code = left;
    else if (left == right)
        code = left;
    else if ((left == kBarlineRepeatBoth || left == kBarlineRepeatStart) && right == kBarlineRepeatEnd)
        code = kBarlineRepeatBoth;
    else if (left == kBarlineRepeatStart && (right == kBarlineDouble || right == kBarlineHeavyLight))
        code = kBarlineRepeatStart;
    bool set = false;
    if (!_partVoices.empty())
        if (MasterStaff* staff = _partVoices.front()->GetMasterStaff())
            if (bar >= 0 && bar <= staff->NumBars()) {
                set = staff->GetStaffBar(bar)->_barlineType != code;
                staff->SetBarlineTypeOf(bar, code);
            }
    // A part's barline stands on all its staves. The closing bar of the part's other staves
    // would otherwise keep the invisible barline an empty bar list gives the piece's end, and
    // a piano part's lower staff would end with no barline.
    for (MasterStaff* staff : _partStaves)
        if (staff && bar >= 0 && bar <= staff->NumBars() && staff->GetStaffBar(bar)->_barlineType != code)
            staff->SetBarlineTypeOf(bar, code);
    _barlineLeft = 0;
    _voltaResult = 0;
    return set;
}

void XMLParser::ApplyBarlinesToStaves()
{
    // Every staff of a bar shows the same barline: the first one that a part set.
    MasterBarList& bars = _piece->GetBarList();
    const int count = bars.Count();
    if (count == 0)
        return;
    for (int b = 0; b <= count; ++b) {
        int code = 0;
        for (MasterStaff* staff : _piece->_staves)
            if (b <= staff->NumBars() && staff->GetStaffBar(b)->_barlineType != 0) {
                code = staff->GetStaffBar(b)->_barlineType;
                break;
            }
        if (b < count)
            _piece->SetBarlineType(b, code);
        else
            bars.GetEndBar()->_barlineType = static_cast<unsigned char>(code);
        for (MasterStaff* staff : _piece->_staves)
            if (b <= staff->NumBars())
                staff->SetBarlineTypeOf(b, code);
    }
}

bool XMLParser::MakeMultirest(int first, int count)
{
    if (count < 2 || first < 0 || first + count > _piece->NumBars())
        return false;
    const int bars = _piece->NumBars();
    _piece->SetMultirestFromImport(first, count);
    return _piece->NumBars() != bars;
}
