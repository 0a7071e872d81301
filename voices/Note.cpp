// Note.cpp: the note-head record: keys and spelling, accidental glyphs, binary and Oxel forms.
#include "voices/Note.h"

#include "core/stream/BinaryStream.h"
#include "text/MusicSymbolTable.h"
#include "voices/NoteHeadTable.h"

#include <cstdio>

namespace {

constexpr int kStepSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kAccAlteration[10] = {0, 0, 1, 2, -1, -2, 1, 1, -1, -1};
constexpr int kAccGlyphNormal[10] = {0, 40, 38, 41, 39, 42, 48, 50, 49, 51};
constexpr int kAccGlyphParenthesis[10] = {0, 45, 43, 46, 44, 47, 52, 54, 53, 55};
constexpr int kAccGlyphSmall[10] = {0, 276, 274, 277, 275, 278, 48, 50, 49, 51};

}  // namespace

const char* const kAccidentalNames[10] = {"", "\xA7", "#", "##", "b", "bb", "#,", "#'", "b'", "b,"};

Note::Note(int line, int accidental) : _line(static_cast<int8_t>(line)), _acc(static_cast<uint8_t>(accidental)) {}

Note::Note(int line, int step, int accidental)
    : _line(static_cast<int8_t>(line)), _acc(static_cast<uint8_t>(accidental)), _step(static_cast<uint8_t>(step))
{
}

Note::Note(int line, int step, int alteration, int accidental)
    : _line(static_cast<int8_t>(line)), _acc(static_cast<uint8_t>(accidental)), _step(static_cast<uint8_t>(step)),
      _alter(static_cast<int8_t>(alteration))
{
}

Note::Note(const ImportedNote& in)
    : _line(static_cast<int8_t>(in.line)), _acc(static_cast<uint8_t>(in.accidental)), _step(static_cast<uint8_t>(in.step)),
      _midiKey(static_cast<uint8_t>(in.midiKey)), _head(in.head), _string(static_cast<int8_t>(in.string)),
      _fret(static_cast<int8_t>(in.fret))
{
}

void Note::SetMidiKey(int key)
{
    _midiKey = static_cast<uint8_t>(key);
    _state &= static_cast<uint8_t>(~1);
}

int Note::CalcMidiKey()
{
    const int key = (_step / 7) * 12 + kStepSemitones[_step % 7] + _alter;
    _midiKey = static_cast<uint8_t>(key);
    return key;
}

void Note::SetPitch(int packed)
{
    _step = static_cast<uint8_t>(packed & 0xff);
    _alter = static_cast<int8_t>((packed >> 8) & 0xff);
    CalcMidiKey();
}

void Note::SetFromMidiKey(int key)
{
    static constexpr int kAlter[12] = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};
    static constexpr int kStep[12] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
    SetMidiKey(key);
    const int pc = ((key % 12) + 12) % 12;
    _alter = static_cast<int8_t>(kAlter[pc]);
    _step = static_cast<uint8_t>(key / 12 * 7 + kStep[pc]);
}

bool Note::SetLineFromStep(int offset)
{
    const int line = _step + offset;
    if (_line == line)
        return false;
    _line = static_cast<int8_t>(line);
    return true;
}

void Note::MoveSteps(int n)
{
    _line = static_cast<int8_t>(_line + n);
    _step = static_cast<uint8_t>(_step + n);
    _state |= 1;
}

void Note::ScalePlayStart(int16_t num, int16_t den)
{
    if (den != 0)
        _dta = static_cast<int16_t>(_dta * num / den);
}

void Note::ScalePlayEnd(int16_t num, int16_t den)
{
    if (den != 0)
        _dte = static_cast<int16_t>(_dte * num / den);
}

void Note::SetAccidentalFromAlteration()
{
    switch (_alter) {
    case 0: _acc = 1; break;
    case 1: _acc = 2; break;
    case 2: _acc = 3; break;
    case -1: _acc = 4; break;
    case -2: _acc = 5; break;
    default: _acc = 0; break;
    }
}

int Note::GetAccidentalAlteration() const
{
    return _acc < 10 ? kAccAlteration[_acc] : 0;
}

int Note::GetAccidentalGlyph() const
{
    if (_acc >= 10)
        return 0;
    if (_accFlags & kAccSmall)
        return kAccGlyphSmall[_acc];
    if (_accFlags & kAccParenthesis)
        return kAccGlyphParenthesis[_acc];
    return kAccGlyphNormal[_acc];
}

int Note::GetHeadGlyph(int nominal) const
{
    if (IsGlyphHead())
        return _head & 0xfff;
    if (_flags & kSmall)
        return TheNoteHeadTable().GetSmallGlyph(_head & 0xff, nominal);
    return TheNoteHeadTable().GetGlyph(_head & 0xff, nominal);
}

bool Note::IsPlainIgnoringPlay() const
{
    return _head == 0 && _accShift == 0 && (_flags & (kSmall | kParenthesis | kUserSide)) == 0 && _accFlags < 64 &&
           _vel == 100;
}

bool Note::IsPlain() const
{
    return IsPlainIgnoringPlay() && _dta == 0 && _dte == 0;
}

void Note::Serialize(BinaryStream& s)
{
    s.Serialize(_flags);
    s.Serialize(_line);
    s.Serialize(_step);
    s.Serialize(_alter);
    s.Serialize(_acc);
    s.Serialize(_accFlags);
    if (s.Since(112)) {
        s.Serialize(_head);
    } else {
        unsigned char head = 0;
        s.Serialize(head);
        _head = head;
    }
    s.Serialize(_headX);
    s.Serialize(_accX);
    s.Serialize(_accShift);
    s.Serialize(_dta);
    s.Serialize(_dte);
    s.Serialize(_string);
    s.Serialize(_fret);
    s.Serialize(_state);
    if (s.Since(102)) {
        s.Serialize(_vel);
        s.Serialize(_midiKey);
    }
}

std::string Note::GlyphName(int code)
{
    if (code > 0 && code < kSymbolCount) {
        const std::string& name = SymbolNames()[static_cast<size_t>(code)];
        if (!name.empty())
            return name;
    }
    return std::to_string(code);
}

std::string Note::PitchName(int step)
{
    const int octave = step / 7;
    const int cls = step % 7;
    std::string out;
    if (octave >= 4) {
        out += "cdefgah"[cls];
        if (octave > 4)
            out += std::to_string(octave - 4);
    } else {
        out += "CDEFGAH"[cls];
        if (octave < 3)
            out += std::to_string(3 - octave);
    }
    return out;
}

void Note::WriteText(std::string& out, bool omitPlay, bool tab, bool percussion) const
{
    out += " Note{";
    if (!tab) {
        if (percussion)
            out += std::to_string(_midiKey == 255 ? 40 : _midiKey);
        else
            out += PitchName(_step);
    }
    if (_acc != 0 && _acc < 10) {
        if (_accFlags & (kAccSmall | kAccParenthesis)) {
            out += " acc={";
            out += kAccidentalNames[_acc];
            if (_accFlags & kAccSmall)
                out += " small=1";
            if (_accFlags & kAccParenthesis)
                out += " parenthesis=1";
            out += "}";
        } else {
            out += " acc=";
            out += kAccidentalNames[_acc];
        }
    }
    if (_head != 0 && !percussion) {
        if (IsGlyphHead()) {
            out += " symbol=" + GlyphName(_head & 0xfff);
        } else {
            out += " family=" + TheNoteHeadTable().GetRow(_head & 0xff).keyword;
        }
    }
    if (_accShift != 0)
        out += " accshift=" + std::to_string(_accShift);
    if (!omitPlay) {
        if (_dta != 0)
            out += " dta=" + std::to_string(_dta);
        if (_dte != 0)
            out += " dte=" + std::to_string(_dte);
    }
    if (_vel != 100 || percussion)
        out += " vel=" + std::to_string(_vel);
    if (tab) {
        out += " string=" + std::to_string(_string + 1);
        out += " fret=" + std::to_string(_fret);
    }
    if (_flags & kSmall)
        out += " small=1";
    if (_flags & kParenthesis)
        out += " parenthesis=1";
    if (_flags & kUserSide)
        out += (_flags & kShifted) ? " shift=1" : " shift=0";
    out += "}";
}

std::string Note::DumpHeader()
{
    return "step acc  dstp alt  shft xhead head start end vel cstep flgs  \n";
}

std::string Note::Dump() const
{
    char buf[160];
    std::snprintf(buf, sizeof buf, "%3d  %3d " "%3d  %3d " "%4d  %5d  %04x " "%3d   %3d  " "%3d   %3d  " "%2d  \n", _line, _acc, _step,
                  _alter, _flags & 1, _headX, _head, _dta, _dte, _vel, _midiKey, _flags);
    return buf;
}
