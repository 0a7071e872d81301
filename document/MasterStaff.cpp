// MasterStaff.cpp: the staff definition: construction, update flags, type and size, clef changes, bars, text.
#include "document/MasterStaff.h"

#include "core/app/ProcessServices.h"
#include "core/app/AppSettings.h"
#include "core/diag/IndexCheck.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/stream/BinaryStream.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/InstrumentTable.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/Piece.h"
#include "text/AttachedText.h"
#include "text/TextStyleManager.h"
#include "voices/StaffBar.h"
#include "voices/StaffLineList.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <cmath>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

const signed char kGuitarTuning[] = {40, 45, 50, 55, 59, 64};
const signed char kBassTuning[] = {28, 33, 38, 43};

const char* const kRestBeamingNames[] = {"ALL", "INNER", "NONE", ""};
const NameList kRestBeamingList(kRestBeamingNames);

} // namespace

void ClefChange::Serialize(BinaryStream& s)
{
    clef.Serialize(s);
    s.Serialize(bar);
    s.Serialize(time);
    s.Serialize(atBar);
    s.Serialize(pos);
    s.Serialize(relpos);
    s.Serialize(userpos);
}

std::string ClefChange::DumpText() const
{
    return FormatBounded(128, "\nTakt %d, auf Zeit %d (dem %d. Achtel): $%s ", bar, time, time / 480 + 1, clef.Name())
        + FormatBounded(128, "(pos=%d, relpos=%d, userpos=%d, atBar=%d) ", pos, relpos, userpos, atBar ? 1 : 0);
}

// -- construction

MasterStaff::MasterStaff(Piece* piece)
    : _pPiece(piece)
{
    SetStaffType(0);
    if (piece) {
        _pBarList = &piece->_barList;
        _pStyles = piece->_pStyles;
        _fac = static_cast<float>(piece->_staffDist / 400.0);
        SetSizeSimple(piece->_normalStaff);
    } else {
        SetSizeSimple(700);
    }
    InitLyricsLayout();
    SetUpdateFlags(kClefChange | kClefEntries | kStaffSteps | kAlterations);
}

MasterStaff::MasterStaff(const MasterStaff& o)
    : _pPiece(o._pPiece), _hide(o._hide), _capo(o._capo), _lineColor(o._lineColor), _scale(o._scale),
      _sizeKind(o._sizeKind), _stemFactor(o._stemFactor), _hideStems(o._hideStems), _extraFlag(o._extraFlag),
      _pBarList(o._pBarList), _pStyles(o._pStyles), _yChord(o._yChord), _yGrid(o._yGrid), _beaming(o._beaming),
      _restBeaming(o._restBeaming), _name(o._name), _abbrev(o._abbrev), _extraShort(o._extraShort),
      _transposition(o._transposition), _keyDiff(o._keyDiff), _savedTransposition(o._savedTransposition),
      _transpositionSuspended(o._transpositionSuspended), _midi(o._midi), _toolFlagA(o._toolFlagA),
      _toolFlagB(o._toolFlagB), _volta(o._volta), _startClef(o._startClef), _hideClef(o._hideClef),
      _hideMeter(o._hideMeter), _minPitch(o._minPitch), _maxPitch(o._maxPitch), _noKey(o._noKey),
      _showBarNumbers(o._showBarNumbers), _dontSuppress(o._dontSuppress), _breakBarline(o._breakBarline)
{
    std::copy(std::begin(o._fontIndex), std::end(o._fontIndex), std::begin(_fontIndex));
    // A copy starts in the automatic distance mode, without group names, clef
    // changes, ottavas or voices; the volta flag follows the source.
    _fac = 2.0f;
    SetStaffType(o._type);
    SetSize(o._size, o._sizeKind);
    if (o._type == 3)
        _tuning = o._tuning;
    for (const auto& bar : o._bars)
        _bars.push_back(std::make_unique<StaffBar>(this, *bar));
    if (o._endBar)
        _endBar = std::make_unique<StaffBar>(this, *o._endBar);
    if (o._pLineTypes)
        _pLineTypes = std::make_unique<StaffLineList>(*o._pLineTypes);
    _switches = o._switches;
    SetUpdateFlags(kClefChange | kClefEntries | kStaffSteps | kAlterations);
    _transpositionSuspended = o._transpositionSuspended;
    CreateNameTexts();
}

MasterStaff::~MasterStaff() = default;

// -- binary record

void MasterStaff::Serialize(BinaryStream& s)
{
    s.Serialize(_type);
    s.Serialize(_size);
    s.Serialize(_sizeKind);
    _startClef.Serialize(s);
    s.Serialize(_lines);
    s.Serialize(_beaming);
    s.Serialize(_restBeaming);
    s.Serialize(_stemFactor);

    s.Serialize(_name);
    s.Serialize(_abbrev);
    s.Serialize(_nameGroup);
    s.Serialize(_abbrevGroup);
    s.Serialize(_nameShift);
    s.Serialize(_abbrevShift);
    s.Serialize(_nameGrpShift);
    s.Serialize(_abbrevGrpShift);
    s.Serialize(_group);

    _midi.Serialize(s);
    s.Serialize(_lineColor);
    s.Serialize(_hide);
    s.Serialize(_hideClef);
    s.Serialize(_extraShort);
    s.Serialize(_distMode);
    s.Serialize(_dy);
    s.Serialize(_fac);
    s.WriteEmptyBlock();

    // Files of version 101 stop before the scale. A file is always written in
    // the current layout, whose header names the current version, so the block is
    // always written: leaving it out would make the rest of the record unreadable.
    if (s.Since(102)) {
        s.Serialize(_scale);
        if (s.Since(103))
            s.Serialize(_capo);
        s.Serialize(_extraFlag);
    }

    _lyricsLayout.Serialize(s);
    _voltaLayout.Serialize(s);
    s.Serialize(_yChord);
    s.Serialize(_yGrid);

    // The interval and the key each kept a padding byte after them.
    _transposition.Serialize(s);
    s.Skip(1);
    _keyDiff.Serialize(s);
    s.Skip(1);

    s.Serialize(_noKey);
    s.Serialize(_volta);

    int32_t clefCount = s._writing ? s.WriteInt(static_cast<int32_t>(_clefChanges.size())) : s.ReadInt();
    if (!s._writing) {
        // A clef change takes 24 bytes; a count the rest of the data cannot hold is damage.
        if (clefCount < 0 || static_cast<int64_t>(clefCount) * 24 > s.BytesLeft())
            s.Damaged(FormatBounded(96, "clef change count %d too large", clefCount));
        _clefChanges.assign(static_cast<size_t>(clefCount), ClefChange{});
    }
    for (ClefChange& change : _clefChanges)
        change.Serialize(s);

    s.SerializeMark("DRUM");
    int32_t hasDrummap = s._writing ? s.WriteInt(_pDrummap ? 1 : 0) : s.ReadInt();
    if (!s._writing)
        _pDrummap = hasDrummap ? std::make_unique<Drummap>() : nullptr;
    if (_pDrummap)
        _pDrummap->Serialize(s);

    s.SerializeMark("LINE");
    int32_t hasLines = s._writing ? s.WriteInt(_pLineTypes ? 1 : 0) : s.ReadInt();
    if (!s._writing)
        _pLineTypes = hasLines ? std::make_unique<StaffLineList>() : nullptr;
    if (_pLineTypes)
        _pLineTypes->Serialize(s);

    s.SerializeMark("TUNE");
    std::vector<unsigned char> tuning(_tuning.begin(), _tuning.end());
    s.SerializeVector3(tuning);
    if (!s._writing)
        _tuning.assign(tuning.begin(), tuning.end());

    _switches.Serialize(s);
    s.Serialize(_minPitch);
    s.Serialize(_maxPitch);
    s.Serialize(_hideStems);
    s.Serialize(_showBarNumbers);

    if (s.Since(110))
        s.Serialize(_transpositionSuspended);
    if (s.Since(111))
        _savedTransposition.Serialize(s);

    if (s.Since(118)) {
        _noteNames.Serialize(s);
        if (s.Since(124))
            _colorShapes.Serialize(s);
        if (s.Since(131))
            _counting.Serialize(s);
    }
    s.WriteEmptyBlock();

    if (!s._writing) {
        _noteNames.owner = this;
        _colorShapes.owner = this;
        _counting.owner = this;
        if (_lines < 1 || _lines > 32)
            s.Damaged(FormatBounded(96, "staff line count %d out of range", _lines));
        if (_type == 3 && _tuning.size() != static_cast<size_t>(_lines))
            _tuning.resize(static_cast<size_t>(_lines), 64);
        SetLines(_lines);
        const LyricsLineSettings lyrics = _lyricsLayout;
        SetSize(_size, _sizeKind);
        _lyricsLayout = lyrics;   // the stored layout holds the user's distances
        CreateNameTexts();
    }
}

// -- update flags

bool MasterStaff::SetUpdateFlags(unsigned char bits)
{
    bool conflict = false;
    if ((bits & kAlterations) && (_updateFlags & kAccidentals)) {
        bits &= static_cast<unsigned char>(~kAlterations);
        conflict = true;
    }
    if ((bits & kAccidentals) && (_updateFlags & kAlterations)) {
        _updateFlags &= static_cast<unsigned char>(~kAlterations);
        conflict = true;
    }
    _updateFlags |= bits;
    return conflict;
}

void MasterStaff::PutBackClefs(const Clef& start, const std::vector<ClefChange>& changes)
{
    const auto same = [](const ClefChange& a, const ClefChange& b) {
        return a.bar == b.bar && a.time == b.time && a.clef == b.clef && a.atBar == b.atBar && a.pos == b.pos
               && a.relpos == b.relpos && a.userpos == b.userpos;
    };
    if (_startClef == start
        && std::equal(_clefChanges.begin(), _clefChanges.end(), changes.begin(), changes.end(), same))
        return;
    _startClef = start;
    _clefChanges = changes;
    InvalidateClefs();
}

void MasterStaff::InvalidateClefs()
{
    SetUpdateFlags(kClefChange);
    SetUpdateFlags(kClefEntries);
    SetUpdateFlags(kStaffSteps);
    SetUpdateFlags(kAlterations);
}

void MasterStaff::ProcessTypeUpdates()
{
    if (_type == 1 || _type == 2 || _type == 3)
        ClearUpdateFlags(kAlterations | kStaffSteps | kClefEntries | kAccidentals);
    else if (TestUpdateFlags(kAlterations) && _pPiece)
        _pPiece->_midiTracksValid = false;
}

void MasterStaff::CopySettingsFrom(const MasterStaff& other)
{
    _transposition = other._transposition;
    _keyDiff = other._keyDiff;
    _midi = other._midi;
    SetName(other._name);
    SetAbbrev(other._abbrev);
    _nameShift = other._nameShift;
    _abbrevShift = other._abbrevShift;
    _nameGrpShift = other._nameGrpShift;
    _abbrevGrpShift = other._abbrevGrpShift;
    _minPitch = other._minPitch;
    _maxPitch = other._maxPitch;
    _clefChanges = other._clefChanges;
    SetUpdateFlags(kClefChange | kClefEntries | kStaffSteps);
    SetLines(other._lines);
    _tuning = other._tuning;
}

void MasterStaff::ApplyInstrument(const InstrumentDef& instrument)
{
    const int language = GetLanguage();
    const int i = language >= 0 && language < kLanguageCount ? language : 1;
    SetName(instrument.names[i]);
    SetAbbrev(instrument.abbreviations[i]);
    const unsigned char sound = static_cast<unsigned char>(instrument.program);
    if (sound == 255)
        _midi.channel = 9;
    else
        _midi.sound = sound;
    if (instrument.staffType == 1 || instrument.staffType == 2)
        _type = 1;
    const int highest = static_cast<unsigned char>(instrument.maxPitch);
    if (highest != 127)
        _maxPitch = static_cast<unsigned char>(highest);
    if (instrument.minPitch > 0)
        _minPitch = static_cast<unsigned char>(instrument.minPitch);
    if (instrument.transposition.GetChromaticStep() != 0)
        SetTranspositionRaw(instrument.transposition);
}

void MasterStaff::SetTranspositionRaw(const Interval& interval)
{
    _transposition = interval;
    // An interval the key table does not hold implies no key difference.
    const int k = Key::SetFromCode(interval);
    _keyDiff = Key(k == 12 ? 0 : k);
}


// -- type, lines and size

void MasterStaff::SetLines(int n)
{
    _lines = n;
    _spaceCount = n - 1;
    _topStep = 2 * (n - 1);
    _middleStep = (2 * (n - 1)) / 2;
    _height100 = (n - 1) * 100;
    _topLine = n - 1;
}

void MasterStaff::SetStaffType(int type)
{
    _scale = type == 3 ? 1.3 : 1.0;
    switch (type) {
    case 1: SetLines(1); break;
    case 2:
        SetLines(5);
        _pDrummap = std::make_unique<Drummap>();
        _pDrummap->LoadDefault();
        break;
    case 3:
        SetLines(6);
        _tuning.assign(std::begin(kGuitarTuning), std::end(kGuitarTuning));
        _capo = 0;
        break;
    default: SetLines(5); break;
    }
    if (type != 2)
        _pDrummap.reset();
    _type = static_cast<unsigned char>(type);
}

void MasterStaff::SetSizeSimple(int size)
{
    _size = size;
    _height = Round(_spaceCount * _scale * size * 0.25);
    _eighthSpace = Round(_scale * size * 0.125);
    _unit = size / 400.0;
    _scaledUnit = size * _scale / 400.0;
    _lyricStyle = 0;
}

void MasterStaff::SetSize(int size, int sizeKind, bool measureLyrics)
{
    SetSizeSimple(size);
    _sizeKind = static_cast<unsigned char>(sizeKind);
    InitLyricsLayout();
    _voltaLayout._scaledHook = Round(_voltaLayout._hook * _scale);
    for (TextObject* name : {_nameText.get(), _abbrevText.get(), _nameGroupText.get(), _abbrevGroupText.get()})
        if (name)
            AttachedText::FollowStaffScale(*name, this);
    MarkBarsForRedraw();
    for (Voice* v : _voices) {
        if (measureLyrics)
            v->RefreshLyrics();
        v->SetUpdateFlags(4 | 12);
    }
}

void MasterStaff::InitLyricsLayout()
{
    if (!_pStyles) {
        _lyricsLayout._toplineDist = _size / 2;
        _lyricsLayout.UpdateBaselineSkip();
        return;
    }
    // The lyric font is measured at the staff's size: without its height and
    // blank width the verses would stand on one baseline and the syllables
    // would be spaced without room for their hyphens. The user's skip factor
    // survives a change of size.
    const float stretch = _lyricsLayout._userstretch;
    _lyricStyle = _pStyles->AddScale(_size);
    _lyricsLayout.Init(_size, _lyricStyle, *_pStyles);
    if (stretch != 1.0f) {
        _lyricsLayout._userstretch = stretch;
        _lyricsLayout.UpdateBaselineSkip();
    }
}

void MasterStaff::SetGuitarTuning()
{
    SetLines(6);
    _tuning.assign(std::begin(kGuitarTuning), std::end(kGuitarTuning));
    _capo = 0;
}

void MasterStaff::SetBassTuning()
{
    SetLines(4);
    _tuning.assign(std::begin(kBassTuning), std::end(kBassTuning));
    _capo = 0;
}

int MasterStaff::StepToY(int step) const
{
    if (AppSettings::_trueStaffScaling)
        return -Round(_drawSpaceD * 0.5 * step);
    const int space = _drawSpace;
    if (step % 2 == 0)
        return -((step / 2) * space);
    return -(space / 2) - ((step >> 1) * space);
}

int MasterStaff::ChooseVoiceByHeight(int d) const
{
    const int u = ScaleByUnit(1);
    switch (NumVoices()) {
    case 0: case 1: return 0;
    case 2: return d >= -(_middleStep * u) ? 1 : 0;
    case 3: return d < -6 * u ? 0 : d < -2 * u ? 1 : 2;
    default: return d < -8 * u ? 0 : d < -4 * u ? 1 : d < 0 ? 2 : 3;
    }
}

// -- Oxel text

std::unique_ptr<ParTab> MasterStaff::CreateParTab()
{
    auto tab = std::make_unique<ParTab>();
    tab->AddStr("name", &_name);
    tab->AddStr("abbrev", &_abbrev);
    tab->AddStr("namegroup", &_nameGroup);
    tab->AddStr("abbrevgroup", &_abbrevGroup);
    tab->AddChar("group", reinterpret_cast<char*>(&_group));
    tab->AddChar("sound", reinterpret_cast<char*>(&_midi.sound));
    tab->AddChar("vol", reinterpret_cast<char*>(&_midi.volume));
    tab->AddChar("pan", reinterpret_cast<char*>(&_midi.pan));
    tab->AddChar("bank", reinterpret_cast<char*>(&_midi.bank));
    tab->AddChar("chorus", reinterpret_cast<char*>(&_midi.chorus));
    tab->AddChar("reverb", reinterpret_cast<char*>(&_midi.reverb));
    tab->AddChar("shift", reinterpret_cast<char*>(&_midi.shift));
    tab->AddChar("beaming", reinterpret_cast<char*>(&_beaming));
    tab->AddNamedChar("restbeaming", reinterpret_cast<char*>(&_restBeaming), &kRestBeamingList);
    tab->AddBool("mute", &_midi.mute);
    tab->AddBool("hide", &_hide);
    tab->AddBool("hideclef", &_hideClef);
    tab->AddBool("hidemeter", &_hideMeter);
    tab->AddColor("linecolor", &_lineColor);
    tab->AddBool("hidestems", &_hideStems);
    tab->AddInt("ychord", &_yChord);
    tab->AddInt("ygrid", &_yGrid);
    tab->AddPoint("nameShift", &_nameShift);
    tab->AddPoint("abbrevShift", &_abbrevShift);
    tab->AddPoint("nameGrpShift", &_nameGrpShift);
    tab->AddPoint("abbrevGrpShift", &_abbrevGrpShift);
    tab->AddChar("minpitch", reinterpret_cast<char*>(&_minPitch));
    tab->AddChar("maxpitch", reinterpret_cast<char*>(&_maxPitch));
    return tab;
}

void MasterStaff::WriteText(std::ostream& out)
{
    out << "Staff{";
    if (_type == 3) {
        out << "type=GUITARTAB tuning={";
        for (size_t i = 0; i < _tuning.size(); ++i)
            out << (i ? "," : "") << static_cast<int>(_tuning[i]);
        out << "} ";
        if (_capo != 0)
            out << "capo=" << _capo;
    }
    {
        std::unique_ptr<ParTab> tab = CreateParTab();
        tab->SetStyle(kStyleOxelBlock);
        for (size_t i = 0; i < tab->Size(); ++i)
            tab->At(i)->Write(out, tab->Style());
    }
    out << " ";
    if (_distMode == 1) {
        std::ostringstream f;
        f << _fac;
        out << "dist=" << f.str() << " ";
    } else if (_distMode == 2) {
        out << "dy=" << _dy << " ";
    }
    if (_sizeKind == 1)
        out << "h=small ";
    else if (_sizeKind != 0)
        out << "h=" << _size << " ";
    if (_noKey)
        out << "nokey=1 ";
    if (NumVoices() >= 2)
        out << "poly=" << NumVoices() << " ";
    out << "channel=" << _midi.channel + 1 << " ";
    out << "stemfactor=" << static_cast<int>(_stemFactor * 100) << " ";
    const int lyricDist = _unit != 0 ? Round(_lyricsLayout._toplineDist / _unit) : 0;
    if (lyricDist != 200)
        out << "lyricdist=" << lyricDist << " ";
    if (_lyricsLayout._userstretch != 1.0f)
        out << "lyricskip=" << static_cast<int>(_lyricsLayout._userstretch * 100) << " ";
    if (_type == 2 && _pDrummap)
        out << "drummap={" << _pDrummap->ToText() << "} ";
    if (_lines == 1)
        out << "type=SINGLELINE ";
    const int semitones = _transposition.GetChromaticStep();
    if (semitones != 0)
        out << "transposition=" << semitones << " ";
    if (_volta)
        out << "volta=1 ";
    if (_voltaLayout._below)
        out << "voltadir=below ";
    if (_showBarNumbers)
        out << "showbarnumbers=1 ";
    if (_dontSuppress)
        out << "dontsuppress=1 ";
    if (_noteNames.IsActive())
        _noteNames.WriteText(out);
    if (_colorShapes.IsActive())
        _colorShapes.WriteText(out);
    out << "}\n";
    out << "% y/dy/dyMode: " << _y << "  " << _dy << " " << static_cast<int>(_distMode) << "\n";
}

namespace {

// The entries of an option's braces: name=value pairs, a value being a word, a
// braced text (kept without its braces) or a parenthesised list.
std::vector<std::pair<std::string, std::string>> SplitOptionText(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> entries;
    size_t i = 0;
    const size_t n = text.size();
    auto skipBlanks = [&] { while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i; };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        const size_t nameStart = i;
        while (i < n && text[i] != '=' && text[i] != ' ')
            ++i;
        std::string name = text.substr(nameStart, i - nameStart);
        skipBlanks();
        if (i >= n || text[i] != '=')
            throw std::runtime_error("option entry \"" + name + "\" has no value");
        ++i;
        skipBlanks();
        std::string value;
        if (i < n && text[i] == '{') {
            int depth = 0;
            const size_t start = i + 1;
            for (; i < n; ++i) {
                if (text[i] == '\\' && i + 1 < n) { ++i; continue; }
                if (text[i] == '{') ++depth;
                else if (text[i] == '}' && --depth == 0) break;
            }
            if (i >= n)
                throw std::runtime_error("option entry \"" + name + "\" has an open brace");
            value = text.substr(start, i - start);
            ++i;
        } else {
            const size_t start = i;
            while (i < n && text[i] != ' ' && text[i] != '\t')
                ++i;
            value = text.substr(start, i - start);
        }
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        entries.emplace_back(name, value);
    }
    return entries;
}

int OptionInt(const std::string& name, const std::string& value)
{
    size_t used = 0;
    int v = 0;
    try {
        v = std::stoi(value, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != value.size())
        throw std::runtime_error("option entry \"" + name + "\" wants a number, not \"" + value + "\"");
    return v;
}

std::vector<int> OptionNumbers(const std::string& value)
{
    std::vector<int> numbers;
    std::string cur;
    for (char c : value + " ") {
        if (c == '-' || (c >= '0' && c <= '9')) {
            cur += c;
        } else if (!cur.empty()) {
            numbers.push_back(OptionInt("colors", cur));
            cur.clear();
        }
    }
    return numbers;
}

} // namespace

void MasterStaff::ReadDisplayOptionText(const std::string& key, const std::string& value)
{
    std::string upper = key;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto entries = SplitOptionText(value);
    if (upper == "NOTENAMES") {
        NoteNamesOption o;
        o.owner = this;
        o.actionMode = 2;
        for (const auto& [name, v] : entries) {
            if (name == "actionmode") o.actionMode = static_cast<signed char>(OptionInt(name, v));
            else if (name == "mode") o.mode = static_cast<signed char>(OptionInt(name, v));
            else if (name == "pos") o.pos = -OptionInt(name, v);
            else if (name == "aslyrics") o.asLyrics = OptionInt(name, v) != 0;
            else if (name == "script") o.script = v;
            else throw std::runtime_error("unknown note-names entry \"" + name + "\"");
        }
        _noteNames = o;
    } else if (upper == "COLORSHAPES") {
        ColorShapesOption o;
        o.Reset(this);
        for (const auto& [name, v] : entries) {
            if (name == "actionmode") o.actionMode = static_cast<signed char>(OptionInt(name, v));
            else if (name == "shape") o.shape = OptionInt(name, v);
            else if (name == "size") o.size = CPoint{OptionInt(name, v), OptionInt(name, v)};
            else if (name == "pos") o.pos.y = -OptionInt(name, v);
            else if (name == "script") o.script = v;
            else if (name == "colors") {
                const std::vector<int> numbers = OptionNumbers(v);
                if (numbers.empty() || numbers[0] < 0 || numbers[0] > 12
                    || numbers.size() != static_cast<size_t>(1 + 3 * numbers[0]))
                    throw std::runtime_error("colour list \"" + v + "\" does not hold its count of colours");
                for (int c = 0; c < numbers[0]; ++c) {
                    const auto part = [&](int k) { return static_cast<uint32_t>(numbers[static_cast<size_t>(1 + 3 * c + k)] & 0xFF); };
                    o.colors[c] = part(0) | (part(1) << 8) | (part(2) << 16);
                }
            } else {
                throw std::runtime_error("unknown colour-shapes entry \"" + name + "\"");
            }
        }
        _colorShapes = o;
    } else if (upper == "BEATNAMES" || upper == "COUNTING") {
        CountingOption o;
        o.Activate(this);
        for (const auto& [name, v] : entries) {
            if (name == "actionmode") o.actionMode = static_cast<signed char>(OptionInt(name, v));
            else if (name == "mode") o.mode = static_cast<signed char>(OptionInt(name, v));
            else if (name == "pos") o.pos = -OptionInt(name, v);
            else if (name == "disabled") o.disabled = OptionInt(name, v) != 0;
            else if (name == "script") o.script = v;
            else throw std::runtime_error("unknown counting entry \"" + name + "\"");
        }
        _counting = o;
    } else {
        throw std::runtime_error("unknown staff option \"" + key + "\"");
    }
}

// -- clef changes

Clef MasterStaff::GetClefAt(const BarTime& at) const
{
    if (_clefChanges.empty())
        return _startClef;
    const auto it = std::find_if(_clefChanges.begin(), _clefChanges.end(),
                                 [&](const ClefChange& c) { return !(c.Position() < at); });
    if (it == _clefChanges.end())
        return _clefChanges.back().clef;
    if (it->Position() == at)
        return it->clef;
    if (it == _clefChanges.begin())
        return _startClef;
    return (it - 1)->clef;
}

const ClefChange* MasterStaff::GetClefChangeAt(const BarTime& at) const
{
    for (const ClefChange& c : _clefChanges)
        if (c.Position() == at)
            return &c;
    return nullptr;
}

void MasterStaff::AddClefChange(Clef clef, const BarTime& at, int userpos)
{
    ClefChange change;
    change.bar = at.bar;
    change.time = at.time;
    change.clef = clef;
    change.userpos = static_cast<int16_t>(userpos);
    const auto it = std::find_if(_clefChanges.begin(), _clefChanges.end(),
                                 [&](const ClefChange& c) { return at < c.Position(); });
    _clefChanges.insert(it, change);
}

void MasterStaff::SetClefAt(Clef clef, const BarTime& at)
{
    for (ClefChange& c : _clefChanges) {
        if (c.Position() == at) {
            if (c.clef == clef)
                return;
            c.clef = clef;
            InvalidateClefs();
            return;
        }
    }
    // The clef already in force there needs no change of its own.
    if (GetClefAt(at) == clef)
        return;
    AddClefChange(clef, at, 0);
    SetUpdateFlags(kClefChange);
    SetUpdateFlags(kClefEntries);
    SetUpdateFlags(kStaffSteps);
    SetUpdateFlags(kAlterations);
}

void MasterStaff::RemoveClefChange(const BarTime& at)
{
    const auto it = std::find_if(_clefChanges.begin(), _clefChanges.end(),
                                 [&](const ClefChange& c) { return c.Position() == at; });
    if (it == _clefChanges.end())
        return;
    _clefChanges.erase(it);
    SetUpdateFlags(kClefChange);
    SetUpdateFlags(kClefEntries);
    SetUpdateFlags(kStaffSteps);
}

void MasterStaff::RemoveClefChangeAt(int index)
{
    if (index < 0 || index >= static_cast<int>(_clefChanges.size()))
        throw std::out_of_range(FormatBounded(64, "clef change %d out of range", index));
    _clefChanges.erase(_clefChanges.begin() + index);
}

int MasterStaff::SetStartClef(Clef clef)
{
    if (_startClef == clef)
        return -1;
    _startClef = clef;
    if (!_clefChanges.empty() && _clefChanges.front().clef == clef)
        _clefChanges.erase(_clefChanges.begin());
    InvalidateClefs();
    return 0;
}

void MasterStaff::NormalizeClefChanges(bool allowRedundant)
{
    if (!allowRedundant) {
        while (!_clefChanges.empty() && _clefChanges.front().clef == _startClef)
            _clefChanges.erase(_clefChanges.begin());
        for (size_t i = 1; i < _clefChanges.size();) {
            if (_clefChanges[i].clef == _clefChanges[i - 1].clef)
                _clefChanges.erase(_clefChanges.begin() + static_cast<long>(i));
            else
                ++i;
        }
    }
    for (size_t i = 1; i < _clefChanges.size();) {
        if (_clefChanges[i].Position() == _clefChanges[i - 1].Position())
            _clefChanges.erase(_clefChanges.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

std::string MasterStaff::DumpClefChangesText() const
{
    if (_clefChanges.empty())
        return "\n     Keine Schl\xfcsselwechsel.";
    std::string text = "\n     Schl\xfcsselwechsel:";
    for (const ClefChange& c : _clefChanges)
        text += c.DumpText();
    return text;
}

// -- bars

StaffBar* MasterStaff::StaffBarBeyond(int i) const
{
    if (i == NumBars())
        return _endBar.get();
    TAVRIN_ASSERT_INDEX(i >= 0 && i <= NumBars(), FormatBounded(64, "staff bar %d out of range (0 to %d)", i, NumBars()));
    return _bars[static_cast<size_t>(i)].get();
}

void MasterStaff::CreateStaffBars()
{
    _bars.clear();
    if (!_pBarList)
        return;
    for (int i = 0; i < _pBarList->Count(); ++i) {
        _bars.push_back(std::make_unique<StaffBar>(this, _pBarList->GetBar(static_cast<unsigned>(i))));
        _bars.back()->SetClef(GetClefAt({i, 0})._kind);
    }
    _endBar = std::make_unique<StaffBar>(this, _pBarList->GetEndBar());
}

void MasterStaff::AppendStaffBar()
{
    const int n = NumBars();
    _bars.push_back(std::make_unique<StaffBar>(this, _pBarList->GetBar(static_cast<unsigned>(n))));
    if (n > 0)
        _bars.back()->SetClef(GetClefAt({n, 0})._kind);
}

void MasterStaff::PrependStaffBar()
{
    _bars.insert(_bars.begin(), std::make_unique<StaffBar>(this, _pBarList->GetBar(0)));
    for (ClefChange& c : _clefChanges)
        c.ShiftBar(0, 1);
}

void MasterStaff::RemoveLastStaffBar()
{
    if (_bars.empty())
        return;
    if (_endBar)
        _endBar->SetBarlineType(_bars.back()->_barlineType);
    _bars.pop_back();
}

void MasterStaff::InsertBars(int at, int count)
{
    if (at < 0 || at > NumBars() || count < 0)
        throw std::out_of_range(FormatBounded(96, "cannot insert %d staff bars at %d of %d", count, at, NumBars()));
    for (ClefChange& c : _clefChanges)
        c.ShiftBar(at, count);
    _switches.ShiftBars(at, count);
    for (int i = 0; i < count; ++i) {
        auto bar = std::make_unique<StaffBar>(this, _pBarList->GetBar(static_cast<unsigned>(at + i)));
        bar->SetClef(GetClefAt({at + i, 0})._kind);
        _bars.insert(_bars.begin() + at + i, std::move(bar));
    }
}

void MasterStaff::DeleteBars(int at, int count)
{
    if (at < 0 || count < 0 || at + count > NumBars())
        throw std::out_of_range(FormatBounded(96, "cannot delete %d staff bars at %d of %d", count, at, NumBars()));
    if (count == 0)
        return;
    _switches.DeleteBars(at, at + count - 1);
    std::vector<ClefChange> kept;
    for (ClefChange c : _clefChanges) {
        if (c.bar >= at + count) {
            c.bar -= count;
            if (c.bar == 0 && c.time == 0)
                c.atBar = false;
            kept.push_back(c);
        } else if (c.bar < at) {
            kept.push_back(c);
        }
    }
    _clefChanges = std::move(kept);
    _bars.erase(_bars.begin() + at, _bars.begin() + at + count);
}

void MasterStaff::TruncateBars(int last)
{
    if (last + 1 < NumBars())
        _switches.DeleteBars(last + 1, NumBars() - 1);
    _clefChanges.erase(std::remove_if(_clefChanges.begin(), _clefChanges.end(),
                                      [&](const ClefChange& c) { return !(c.Position() < BarTime{last + 1, 0}); }),
                       _clefChanges.end());
    if (_endBar && last + 1 < NumBars())
        _endBar->SetBarlineType(_bars[static_cast<size_t>(last + 1)]->_barlineType);
    if (last + 1 < NumBars())
        _bars.erase(_bars.begin() + (last + 1), _bars.end());
}

void MasterStaff::SetEndBarlineType(int type)
{
    if (_endBar)
        _endBar->_barlineType = static_cast<uint8_t>(type);
}

void MasterStaff::SetBarlineTypeOf(int bar, int type)
{
    if (StaffBar* staffBar = GetStaffBar(bar))
        staffBar->_barlineType = static_cast<uint8_t>(type);
}

int MasterStaff::IndexOfBar(const StaffBar* bar, int guess) const
{
    if (guess >= 0 && guess < static_cast<int>(_bars.size()) && _bars[static_cast<size_t>(guess)].get() == bar)
        return guess;
    if (_endBar && bar == _endBar.get())
        return -1;
    for (size_t i = 0; i < _bars.size(); ++i)
        if (_bars[i].get() == bar)
            return static_cast<int>(i);
    return -1;
}

void MasterStaff::SerializeBars(BinaryStream& s)
{
    for (auto& bar : _bars)
        bar->Serialize(s);
    if (_endBar)
        _endBar->Serialize(s);
}

void MasterStaff::MarkBarsForRedraw()
{
    for (auto& bar : _bars)
        bar->SetUpdateFlags(1);
    if (_endBar)
        _endBar->SetUpdateFlags(1);
}

void MasterStaff::InvalidateBars(unsigned char bits)
{
    SetUpdateFlags(static_cast<unsigned char>(bits | kExtents | kClefEntries));
    for (auto& bar : _bars)
        bar->SetUpdateFlags(1);
}

void MasterStaff::ResetClefChangeShifts(int first, int last)
{
    for (ClefChange& c : _clefChanges)
        if (c.bar >= first && c.bar <= last)
            c.userpos = 0;
    for (int b = std::max(first, 0); b <= last && b < NumBars(); ++b)
        _bars[static_cast<size_t>(b)]->_clefShift = 0;
}

// -- voices

int MasterStaff::AddVoice(Voice* voice)
{
    _voices.push_back(voice);
    return NumVoices() - 1;
}

void MasterStaff::InsertVoice(Voice* voice, int index)
{
    if (index < 0 || index >= NumVoices())
        _voices.push_back(voice);
    else
        _voices.insert(_voices.begin() + index, voice);
}

void MasterStaff::RenumberVoices()
{
    for (size_t i = 0; i < _voices.size(); ++i)
        _voices[i]->_voiceIndex = static_cast<int32_t>(i);
}

void MasterStaff::SetVoicesStaff(int staffIndex)
{
    for (Voice* v : _voices)
        v->_staffIndex = staffIndex;
}

Voice* MasterStaff::GetActiveVoice()
{
    if (_activeVoice < 0)
        _activeVoice = 0;
    if (_activeVoice >= NumVoices())
        return nullptr;
    return _voices[static_cast<size_t>(_activeVoice)];
}

void MasterStaff::SwapVoices(int a, int b)
{
    if (a < 0 || b < 0 || a >= NumVoices() || b >= NumVoices())
        throw std::out_of_range(FormatBounded(96, "cannot swap voices %d and %d of %d", a, b, NumVoices()));
    std::swap(_voices[static_cast<size_t>(a)], _voices[static_cast<size_t>(b)]);
    RenumberVoices();
    for (Voice* v : _voices)
        v->SetUpdateFlags(12);
}

void MasterStaff::MoveActiveVoice()
{
    if (NumVoices() < 2)
        return;
    const int active = std::clamp(_activeVoice, 0, NumVoices() - 1);
    const int other = active == NumVoices() - 1 ? active - 1 : active + 1;
    SwapVoices(active, other);
    _activeVoice = other;
}

void MasterStaff::SetVoicesUpdateFlags(bool clear)
{
    for (Voice* v : _voices) {
        if (clear)
            v->ClearUpdateFlags(12);
        else
            v->SetUpdateFlags(12);
    }
}

// -- lyrics

void MasterStaff::CopyLyricsLayoutToVoices()
{
    for (Voice* v : _voices)
        v->ResetLyricSettings();
}

void MasterStaff::SetLyricDistance(int units)
{
    const int d = Round(units * _unit);
    if (d == _lyricsLayout._toplineDist)
        return;
    _lyricsLayout._toplineDist = d;
    CopyLyricsLayoutToVoices();
}

void MasterStaff::SetLyricsSkip(float factor)
{
    if (factor != 0.0f) {
        _lyricsLayout._userstretch *= factor;
        _lyricsLayout._baselineSkip =
            TruncatedInt(static_cast<double>(static_cast<float>(_lyricsLayout._baselineSkip) * factor));
    } else {
        _lyricsLayout._userstretch = 0.0f;
        _lyricsLayout._baselineSkip =
            TruncatedInt(static_cast<double>(LyricsLineSettings::kNormalStretch * static_cast<float>(_lyricsLayout._fontHeight)));
    }
    CopyLyricsLayoutToVoices();
}

// -- distances

void MasterStaff::SetY(int base)
{
    _yBase = base;
    _yComputed = Round(base * _unit) + _height;
    _dy = _yComputed;
}

void MasterStaff::SetYFromPiece()
{
    SetY(_pPiece ? _pPiece->_staffDist : 800);
}

void MasterStaff::SetStaffY(int y)
{
    _y = y;   // the staff bars read the staff's y when they draw
}

int MasterStaff::GetIndex() const
{
    return _pPiece ? _pPiece->IndexOfStaff(this) : -1;
}

// -- dumps

std::string MasterStaff::DumpFlagsText(const char* text) const
{
    std::string out = FormatBounded(256, "Masterstaff-Flags: Invalid (%s) sind...\n", text);
    static const struct { unsigned char bit; const char* line; } kFlags[] = {
        {kClefChange, "  - CLEFCHANGE\n"}, {kClefEntries, "  - CLEFENTRIES\n"}, {kStaffSteps, "  - STAFFSTEPS\n"},
        {kAlterations, "  - ALTERATIONS\n"}, {kAccidentals, "  - ACCIDENTALS\n"}};
    for (const auto& f : kFlags)
        if (_updateFlags & f.bit)
            out += f.line;
    return out;
}

std::string MasterStaff::DumpDistanceText() const
{
    return FormatBounded(256, "Staff %d:\n dy   = %d\n y    = %d\n fac  = %f\n mode = %d\n", GetIndex(), _dy, _y,
                         static_cast<double>(_fac), _distMode);
}
