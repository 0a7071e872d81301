// NotesPalette.cpp: the note template edits of the notes page and its keys.
#include "tools/NotesPalette.h"

#include "core/app/AppSettings.h"
#include "voices/EventData.h"

#include <algorithm>

const PaletteTuplet kPaletteTuplets[kPaletteTupletCount] = {
    {3, 2, "2"}, {2, 3, "3"}, {3, 4, "4"}, {4, 5, "5"}, {4, 6, "6"},
    {4, 7, "7"}, {6, 8, "8"}, {8, 9, "9"}, {8, 10, "10"}, {16, 17, "17"},
};

namespace {

constexpr uint8_t kGraceKindBits = 0x03;
constexpr uint8_t kGraceSlashBit = 0x08;

} // namespace

NotesPalette::NotesPalette(EventData& templ) : _template(templ)
{
    // The page, the note tool and the tie tool share this template; it
    // enters notes.
    if (_template.notes.empty()) {
        _template.notes.emplace_back();
        _template.noteCount = 1;
    }
    _template.kind = 0;
    ReadSettings();
}

void NotesPalette::ReadSettings()
{
    _firstValueIndex = std::clamp(2 - AppSettings::_longestValue, 0, 2);
    _classic = AppSettings::_classicInput;
    _simpleVal = AppSettings::_simpleVal;
    _maxDots = _simpleVal ? 1 : AppSettings::_tripleDots ? 3 : 2;
}

int NotesPalette::HeadShape() const
{
    return _template.notes.empty() ? 0 : _template.notes.front()._head;
}

int NotesPalette::Dots() const
{
    return _template.noteValue._augmentation;
}

int NotesPalette::Nominal() const
{
    return _template.noteValue._nominalValue;
}

bool NotesPalette::IsRest() const
{
    return _template.kind == 1;
}

int NotesPalette::NoteSize() const
{
    return _template.noteSize;
}

bool NotesPalette::IsGrace() const
{
    return (_template.grace & kGraceKindBits) != 0;
}

bool NotesPalette::IsSlashed() const
{
    return (_template.grace & kGraceSlashBit) != 0;
}

void NotesPalette::ApplySlot(int slot)
{
    NoteValue& value = _template.noteValue;
    if (slot < 0) {
        value._tupletNum = 1;
        value._tupletDen = 1;
        return;
    }
    const PaletteTuplet& tuplet = kPaletteTuplets[SlotEntry(slot)];
    value._tupletNum = static_cast<uint8_t>(tuplet.numerator);
    value._tupletDen = static_cast<uint8_t>(tuplet.denominator);
}

NotesPalette::Mode NotesPalette::ChooseValue(int k, bool key, bool restRow, bool shift, uint32_t now)
{
    const uint32_t since = now - _lastChoice;
    // A second click within 100 ms is the same choice: only Shift counts.
    const bool quickClick = !key && _chosenOnce && since < kQuickClickMs;
    if (!quickClick) {
        const int value = _firstValueIndex + k + 1;
        NoteValue& noteValue = _template.noteValue;
        const bool sameKind = !_classic || IsRest() == restRow;
        if (noteValue._nominalValue == value && sameKind) {
            const bool soon = _chosenOnce && (key ? since >= 11 && since < kRepeatChoiceMs : since < kRepeatChoiceMs);
            noteValue._augmentation = static_cast<uint8_t>(soon ? _lastDots : 0);
        } else {
            noteValue._nominalValue = static_cast<uint8_t>(value);
            noteValue._augmentation = 0;
        }
        if (_classic)
            _template.kind = restRow ? 1 : 0;
        _lastChoice = now;
        _chosenOnce = true;
    }
    if (shift) {
        _activeSlot = _lastSlot;
        ApplySlot(_activeSlot);
    } else {
        _activeSlot = -1;
        ApplySlot(-1);
    }
    const Mode ended = _mode;
    _mode = kNoMode;
    return ended;
}

void NotesPalette::ChooseDots(int n)
{
    NoteValue& value = _template.noteValue;
    if (value._augmentation == n) {
        value._augmentation = 0;
        return;
    }
    value._augmentation = static_cast<uint8_t>(n);
    _lastDots = n;
}

void NotesPalette::PressTuplet(int slot)
{
    if (_activeSlot != slot)
        _activeSlot = _lastSlot = slot;
    else
        _activeSlot = -1;
    ApplySlot(_activeSlot);
}

void NotesPalette::PickTuplet(int entry)
{
    if (entry < 0 || entry >= kPaletteTupletCount)
        return;
    _slot1Entry = entry;
    _activeSlot = _lastSlot = 1;
    ApplySlot(1);
}

void NotesPalette::SetHeadShape(int shape)
{
    if (_template.notes.empty()) {
        _template.notes.emplace_back();
        _template.noteCount = 1;
    }
    _template.notes.front()._head = static_cast<uint16_t>(std::clamp(shape, 0, 7));
}

void NotesPalette::SetNormalSize()
{
    _template.noteSize = kNormalSize;
    _template.grace = 0;
}

void NotesPalette::SetCueSize()
{
    _template.noteSize = kCueSize;
    _template.grace = 0;
}

void NotesPalette::SetGrace(bool slashBox, bool slurBox)
{
    _template.grace = static_cast<uint8_t>((_template.grace & ~kGraceKindBits) | 0x01);
    _template.noteSize = kGraceSize;
    SetSlashed(slashBox);
    _graceSlur = slurBox;
}

void NotesPalette::SetSlashed(bool on)
{
    if (on)
        _template.grace = static_cast<uint8_t>(_template.grace | kGraceSlashBit);
    else
        _template.grace = static_cast<uint8_t>(_template.grace & ~kGraceSlashBit);
}

bool NotesPalette::ToggleMode(Mode mode)
{
    _mode = _mode == mode ? kNoMode : mode;
    return _mode == mode;
}

void NotesPalette::Reset()
{
    _mode = kNoMode;
    SetHeadShape(0);
    SetNormalSize();
}

const char* NotesPalette::ModeSound(Mode mode, bool on)
{
    switch (mode) {
    case kTieMode: return AppSettings::_notiebeep ? nullptr : on ? "Beep300" : "Beep244";
    case kSlurMode: return AppSettings::_notiebeep ? nullptr : on ? "Beep400" : "Beep200";
    case kRepeatMode: return "BeepPure";
    default: return nullptr;
    }
}

NotesPalette::KeyAction NotesPalette::ActionOfKey(int row, int position) const
{
    if (row == 2)
        return position >= 0 && position <= 7 ? kKeyHead : kKeyNone;
    if (_classic) {
        // Both rows choose note values: notes above, rests below.
        return (row == 0 || row == 1) && position >= 0 && position <= 6 ? kKeyValue : kKeyNone;
    }
    if (row == 0) {
        if (position >= 0 && position <= 6)
            return kKeyValue;
        if (position >= 7 && position <= 9)
            return position - 6 <= _maxDots ? kKeyDots : kKeyNone;
        return kKeyNone;
    }
    if (row == 1) {
        switch (position) {
        case 0: return kKeyTie;
        case 1: return kKeySlur;
        case 2: return kKeyNormal;
        case 3: return kKeyCue;
        case 4: return kKeyGrace;
        case 5: return kKeySlash;
        case 6: return kKeyGraceSlur;
        case 7: return kKeyRepeat;
        case 8: return kKeyHandledOnly;
        default: return kKeyNone;
        }
    }
    return kKeyNone;
}
