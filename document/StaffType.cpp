// StaffType.cpp: switching a staff's type together with its notes, tunings, drum maps, sizes and the staff's checks of steps and bar fill.
#include "document/MasterStaff.h"

#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "document/Drummap.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "notation/SpannedObject.h"
#include "notation/StaffbarAddition.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <algorithm>

namespace {

// Every voice of the staff converts its notes.
void ForEachVoice(const std::vector<Voice*>& voices, void (Voice::*convert)())
{
    for (Voice* v : voices)
        (v->*convert)();
}

} // namespace

void MasterStaff::SetLinesAndHeight(int n)
{
    SetLines(n);
    _height = Round(_spaceCount * _scale * _size * 0.25);
}

void MasterStaff::SetStaffTypeAndHeight(int type)
{
    SetStaffType(type);
    SetLinesAndHeight(_lines);
    if (type == 3)
        SetGuitarTuning();
}

void MasterStaff::RemoveDrummap()
{
    if (!_pDrummap)
        return;
    // The notes sound as the map gave them and are spelled from those keys.
    ForEachVoice(_voices, &Voice::RespellFromKeysAll);
    _pDrummap.reset();
    SetUpdateFlags(kAccidentals);
}

void MasterStaff::MakeSingleLine()
{
    SetLinesAndHeight(1);
    SetStartClef(Clef(14));
    ForEachVoice(_voices, &Voice::SetSingleLineAll);
    _type = 1;
}

void MasterStaff::DropDrummapForSingleLine()
{
    if (_lines == 1)
        return;
    if (_pDrummap) {
        ForEachVoice(_voices, &Voice::RespellFromKeysAll);
        _pDrummap.reset();
    }
    SetUpdateFlags(kDrummapDropped);
    ProcessTypeUpdates();
}

void MasterStaff::SetDrummapByName(const std::string& name)
{
    const DrummapList list;
    _pDrummap = std::make_unique<Drummap>(list.FindByName(name));
    ForEachVoice(_voices, &Voice::ApplyDrumMapAll);
}

void MasterStaff::ChangeStaffType(int type, bool bass)
{
    if (type != 2)
        RemoveDrummap();
    _scale = type == 3 ? 1.3 : 1.0;
    _eighthSpace = Round(_scale * _size * 0.125);
    _scaledUnit = _size * _scale / 400.0;

    switch (type) {
    case 0:
        if (_type == 3) {
            SetLinesAndHeight(5);
            SetStartClef(Clef(1));
            // Spelled from their keys while the staff still reads as tablature.
            ForEachVoice(_voices, &Voice::RespellFromKeysAll);
            _tuning.clear();
        } else if (_type == 1) {
            SetLinesAndHeight(5);
            ForEachVoice(_voices, &Voice::UpdatePitchesAll);
        }
        if (_startClef.Kind() == 13 || _startClef.Kind() == 14)
            SetStartClef(Clef(1));
        // Notes taken off a drum map have their keys; their lines follow the new clef.
        if (_type == 2)
            ForEachVoice(_voices, &Voice::UpdatePitchesAll);
        break;
    case 1:
        if (_type == 1)
            break;
        MakeSingleLine();
        _midi.channel = 9;
        return;
    case 2:
        if (_type == 2)
            break;
        _pDrummap = std::make_unique<Drummap>(DrummapList().GetDefault());
        SetLinesAndHeight(5);
        SetStartClef(Clef(14));
        ForEachVoice(_voices, &Voice::ApplyDrumMapAll);
        _midi.channel = 9;
        InvalidateBars(kAlterations);
        _type = 2;
        return;
    case 3:
        if (_type == 3)
            break;
        if (!(_transposition == Interval(0, 0, 1)))
            SetTransposition(Interval(0, 0, 1));
        if (bass) {
            SetBassTuning();
            if (_midi.sound < 32 || _midi.sound > 39)
                _midi.sound = 33;
        } else {
            SetGuitarTuning();
            if (_midi.sound < 24 || _midi.sound > 31)
                _midi.sound = 25;
        }
        SetSize(_size, _sizeKind);
        SetStartClef(Clef(15));
        ForEachVoice(_voices, &Voice::ConvertToTablatureAll);
        break;
    default: return;
    }
    if (_midi.channel == 9)
        _midi.channel = 0;
    _type = static_cast<unsigned char>(type);
}

void MasterStaff::SetTuning(const std::vector<signed char>& tuning)
{
    if (tuning.size() != _tuning.size()) {
        SetLinesAndHeight(static_cast<int>(tuning.size()));
        _tuning.resize(tuning.size());
    }
    std::copy(tuning.begin(), tuning.end(), _tuning.begin());
    // The notes keep their sound and find their strings and frets on the new tuning.
    if (_type == 3)
        ForEachVoice(_voices, &Voice::ConvertToTablatureAll);
    if (_pPiece)
        _pPiece->_midiTracksValid = false;
}

void MasterStaff::Resize(int size, int sizeKind, bool scaleMasterBars)
{
    const double ratio = _size > 0 && size > 0 ? static_cast<double>(size) / _size : 1.0;
    // A new size lays out every event's syllables again below, from the voices' lyric
    // settings copied anew: measured with the settings before, they would be measured twice.
    SetSize(size, sizeKind, ratio == 1.0);
    CreateNameTexts();
    if (ratio == 1.0) {
        for (Voice* v : _voices)
            v->ResetLyricSettings();
        return;
    }
    // What is placed in staff units keeps its place on the staff: the offsets of the
    // staff bars' contents, of the master bars' (when asked), and of the voices' contents.
    for (const auto& bar : _bars)
        for (StaffbarAddition* a : bar->_additions)
            a->ScaleOffsetY(ratio);
    if (scaleMasterBars && _pPiece)
        for (int b = 0; b < _pPiece->NumBars(); ++b)
            _pPiece->GetBarList().GetBar(static_cast<unsigned>(b))->ScaleAdditions(ratio);
    for (Voice* v : _voices) {
        v->ResetLyricSettings();
        for (Event* e = v->GetFirstEvent(); e; e = e->_next)
            e->ScaleBy(ratio);
        for (SpannedObject* span : v->_spans)
            span->Scale(ratio);
    }
}

void MasterStaff::ResizeToSmall()
{
    Resize(_pPiece ? _pPiece->_smallStaff : 500, 1, false);
}

void MasterStaff::ResizeToNormal()
{
    Resize(_pPiece ? _pPiece->_normalStaff : 700, 0, false);
}

void MasterStaff::SetDrawScale(double factor)
{
    _drawSpace = static_cast<int>(factor * _scale * _size * 0.25 + 0.5);
    _drawUnit = factor * _unit;
    _drawSpaceD = factor * _scale * _size * 0.25;
}

bool MasterStaff::IsValidStep(int step) const
{
    if (_type == 2 && _pDrummap)
        return step >= _pDrummap->lostep && step <= _pDrummap->histep;
    if (_type == 3)
        return step >= 0 && step % 2 == 0 && step / 2 < static_cast<int>(_tuning.size()) && !_tuning.empty();
    return true;
}

bool MasterStaff::IsPitchedAndAudible() const
{
    return !(_midi.channel == 9 || _type == 1 || _type == 2 || _midi.mute);
}

bool MasterStaff::IsBadlyFilled(int bar) const
{
    int largest = -3;
    for (const Voice* v : _voices) {
        if (bar < 0 || bar >= v->GetBarCount())
            continue;
        const int state = v->GetBarFillState(bar);
        if (AppSettings::_strongBarFillControl && (state == 1 || state == -1))
            return true;
        largest = std::max(largest, state);
    }
    return largest == 1 || largest == -1;
}
