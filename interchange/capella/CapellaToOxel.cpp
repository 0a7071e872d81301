// CapellaToOxel.cpp: the two passes over a capella score (bar counts and
// durations per system, then every voice over the whole piece) and the
// writers of notes, rests, bar lines and drawing objects.
#include "interchange/capella/CapellaToOxel.h"

#include "core/MusicTerms/AlterationTable.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/KeyIntervalTable.h"
#include "core/MusicTerms/Pitch.h"
#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/DebugSwitches.h"
#include "core/diag/Trace.h"
#include "core/lua/ParTab.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "files/oxel/CreatorInfo.h"
#include "files/oxel/ScriptImport.h"
#include "text/RtfParser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace {

using namespace cap;

constexpr int kWarnHiddenHeads = 1;
constexpr int kWarnMixedHeads = 2;
constexpr int kWarnMetafile = 3;

int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int ClampFifths(int fifths)
{
    return std::clamp(fifths, -7, 7);
}

std::string ColorText(Color c)
{
    return "(" + std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
           std::to_string((c >> 16) & 0xFF) + ") ";
}

// A font name inside a quoted Oxel argument: nothing in it may end the quotes
// or start a command.
std::string SafeFaceName(const std::string& face)
{
    std::string out;
    for (char ch : face)
        if (ch != '"' && ch != '\\' && ch != '{' && ch != '}' && ch != '%' && ch != '\r' && ch != '\n')
            out += ch;
    return out;
}

struct Pending
{
    const BasicDrawObj* obj;
    int toGo;
};

class CapellaWriter
{
public:
    CapellaWriter(const Score& score, const CapellaConvOptions& options) : _score(score), _options(options) {}
    std::string Run();

private:
    // -- passes and blocks
    void DurationPass();
    void WriteHeader();
    void WriteFontStyle(const FontDef& font, int size);
    void WriteGrouping();
    void WriteVoice(int layout, int voice);
    void WriteSystem(size_t index, int layout, int voice);
    void WriteTrailer();

    // -- writers
    void WriteClef(const Clef& clef);
    void WriteKey(int fifths);
    void WriteTime(const Meter& meter);
    void WriteBarline(int kind);
    void FlushPendingBarline();
    void WriteZtMark();
    void CountDownVolta();
    void WriteDurationalCommon(const BasicDurationalObj& obj);
    void WriteRest(const Rest& rest);
    void WriteChord(const ChordObj& chord);
    void WriteLyrics(const ChordObj& chord);
    void WriteHead(const Head& head);
    void WriteDrawObj(const BasicDrawObj& obj);
    void WriteSimpleText(const SimpleTextObj& text);
    void WriteSymbolFontText(const SimpleTextObj& text);
    void WriteDyn(const char* name, int x, int y);
    void WriteSymbolText(const char* glyph, int x, int y);
    void WriteMarker(const std::string& inside, int64_t x, int64_t y);
    void EnsureLineStart();
    const char* TextCommand() const { return _pageMode ? "PageText" : "Text"; }

    const Score& _score;
    CapellaConvOptions _options;
    std::string _out;

    // tables of the first pass
    std::vector<const System*> _systems;
    // Tick sums are 64-bit: a long file of long rests adds up past 2^31.
    std::vector<int64_t> _systemDuration;
    std::vector<int> _systemBars, _voiceCount;
    int _initialKey = 0;
    const Meter* _runningMeter = nullptr;   // the time signature the first pass ended with

    // running state
    bool _keyWritten = false;
    int64_t _writtenInSystem = 0, _barPos = 0;
    bool _barlinePending = false;
    int _pendingKind = 0;
    int _barNumber = 1, _barInSystem = 1, _systemNumber = 1;
    int _barLength = 3840;
    int _clefRef = 42;
    int _currentKey = 0;
    AlterationTable _alterations;
    std::vector<Pending> _openSlurs, _openWedges;
    bool _graceOpen = false;
    std::set<int> _warnings;
    bool _pageMode = false;
    int _lastTupletDen = 1, _lastTupletNum = 1;
    Color _lastColor = 0;
    int _jumpState = 0;
    bool _smallMode = false, _drumStaff = false;
    int _transposition = 0;
    bool _voltaOpen = false;
    int _voltaCountdown = 0;
    bool _breathPending = false;
};

std::string CapellaWriter::Run()
{
    for (const System& system : _score.systems)
        _systems.push_back(&system);
    _voiceCount.assign(_score.layout.staffLayouts.size(), 0);
    DurationPass();
    WriteHeader();
    for (size_t l = 0; l < _voiceCount.size(); ++l)
        for (int v = 0; v < _voiceCount[l]; ++v)
            WriteVoice(static_cast<int>(l), v);
    WriteTrailer();
    return _out;
}

void CapellaWriter::DurationPass()
{
    int barLength = 3840;
    for (const System* system : _systems) {
        int64_t longest = 0;
        int mostBars = 0;
        for (const Staff& staff : system->staves) {
            for (const Voice& voice : staff.voices) {
                int64_t barPos = 0, total = 0;
                int bars = 0;
                _runningMeter = &staff.meter;
                for (const auto& obj : voice.objects) {
                    if (const auto* meter = dynamic_cast<const Meter*>(obj.get())) {
                        _runningMeter = meter;
                        barLength = meter->GetBarLength();
                    } else if (const auto* rest = dynamic_cast<const Rest*>(obj.get()); rest && rest->barCount != 0) {
                        total += barLength;
                        barPos += barLength;
                    } else {
                        total += obj->GetDuration();
                        barPos += obj->GetDuration();
                    }
                    if (barPos + 15 >= barLength) {
                        ++bars;
                        barPos = 0;
                    }
                }
                if (barPos > 0)
                    ++bars;
                longest = std::max(longest, total);
                mostBars = std::max(mostBars, bars);
            }
        }
        _systemDuration.push_back(longest);
        _systemBars.push_back(mostBars);
    }
    if (!_systems.empty() && _systemDuration.back() == 0) {
        _systems.pop_back();
        _systemDuration.pop_back();
        _systemBars.pop_back();
    }
    if (DebugSwitches::_capimport)
        for (size_t i = 0; i < _systemDuration.size(); ++i)
            Trace("System %d: Dauer = %d\n", static_cast<int>(i), static_cast<int>(_systemDuration[i]));
    if (!_systems.empty()) {
        for (const Staff& staff : _systems.front()->staves) {
            if (_score.layout.staffLayouts[staff.layoutIndex].drumStaff)
                continue;
            for (const Voice& voice : staff.voices) {
                for (const auto& obj : voice.objects) {
                    if (dynamic_cast<const Rest*>(obj.get()) || dynamic_cast<const ChordObj*>(obj.get()))
                        break;
                    if (const auto* key = dynamic_cast<const cap::Key*>(obj.get()))
                        _initialKey = ClampFifths(key->fifths);
                }
            }
        }
    }
    for (const System* system : _systems)
        for (const Staff& staff : system->staves)
            _voiceCount[staff.layoutIndex] =
                std::max(_voiceCount[staff.layoutIndex], static_cast<int>(staff.voices.size()));
}

void CapellaWriter::WriteFontStyle(const FontDef& font, int size)
{
    _out += "\"" + SafeFaceName(font.FaceName()) + "\" " + std::to_string(size) +
            " charset=" + std::to_string(font.charSet);
    if (font.italic || font.weight > 400) {
        _out += " ";
        if (font.italic)
            _out += "i";
        if (font.weight > 400)
            _out += "b";
    }
}

void CapellaWriter::WriteHeader()
{
    const std::string minus(50, '-');
    std::string path = _score.path;
    // The path stands in a comment line: a line break in it would end the comment.
    std::replace(path.begin(), path.end(), '\n', ' ');
    std::replace(path.begin(), path.end(), '\r', ' ');
    _out += "%" + minus + "\n% " + path + "\n%" + minus + "\n";
    CreatorInfo creator("Tavrin", App::GetMajorVersion(), App::GetMinorVersion(), App::GetBuildNumber(), 4);
    {
        std::unique_ptr<ParTab> table = creator.MakeParTab();
        table->SetStyle(kStyleOxelBlock);
        std::ostringstream text;
        table->Write(text);
        _out += "Creator{" + text.str() + "}\n";
    }
    _out += "Set doccomment [[capella-Import intern]]\n";
    _out += "NewStyle capdbg {group=3 scaled=1 font={arial 9} wmode=auto hrefpos=LEFT vrefpos=TOP align=LEFT "
            "parindent=0 hmargin=100 vmargin=50 frame=BOX filled=1 fillcolor=(212,232,255) framed=0}\n";
    for (size_t i = 0; i < _score.fonts.size(); ++i) {
        const FontDef& font = _score.fonts[i];
        if (font.FaceName() == "capella3")
            continue;
        _out += "NewStyle cap" + std::to_string(i + 1) + " {group=3 scaled=1 font={";
        WriteFontStyle(font, font.height / 1000);
        _out += "} wmode=auto hrefpos=LEFT vrefpos=TOP align=LEFT parindent=0 frame=NOFRAME}\n";
    }
    _out += "Def Zt @1 {} % Das Argument wird geschluckt\n";
    _out += "Def EOL {} % oder  { Break }\n";
    _out += "Def EMPTY @1 {} % oder  { Break }\n";
    const ScoreLayout& layout = _score.layout;
    if (layout.systemNameFont >= 0 && layout.systemNameFont < static_cast<int>(_score.fonts.size())) {
        const FontDef& font = _score.fonts[layout.systemNameFont];
        // Without a staff height the name keeps the font's own size.
        const int size = layout.normalStaffHeight > 0
                             ? static_cast<int>(static_cast<int64_t>(font.height) * 700 / 4 / layout.normalStaffHeight / 1000)
                             : font.height / 1000;
        _out += "SetStyle \"Systemnamen\" {scaled=1 font={";
        WriteFontStyle(font, size);
        _out += "} wmode=AUTO hrefpos=CENTER vrefpos=CENTER align=CENTER parindent=0 frame=NOFRAME}\n";
    }

    int beaming = 0;
    if (_runningMeter && _runningMeter->numerator == 4 && !_systems.empty()) {
        switch (_systems.front()->beamingMode) {
        case 0: beaming = -127; break;
        case 1:
        case 2: beaming = -1; break;
        case 4: beaming = 3; break;
        default: beaming = 0; break;
        }
    }
    if (!_options.keepLayout) {
        _out += "Layout { leftmargin=" + std::to_string(_score.leftMargin) +
                " rightmargin=" + std::to_string(_score.rightMargin) + " topmargin=" + std::to_string(_score.topMargin) +
                " bottommargin=" + std::to_string(_score.bottomMargin);
        _out += _score.landscape ? " pageh=21000 pagew=29700" : " pagew=21000 pageh=29700";
        _out += "}\n";
    }
    _pageMode = true;
    for (const auto& obj : _score.headerChord.attached) {
        if (dynamic_cast<const SimpleTextObj*>(obj.get())) {
            WriteDrawObj(*obj);
            _out += "\n";
        }
    }
    _pageMode = false;

    _out += "Music\n";
    _out += "Set autostaffdist 0 Set autosystemdist 0 Set botcollision 0 Set topcollision 0\n";
    _out += "Set normalstaff " + std::to_string(4 * static_cast<int64_t>(layout.normalStaffHeight)) + "\n";
    _out += "Set smallstaff " + std::to_string(4 * static_cast<int64_t>(layout.smallStaffHeight)) + "\n";
    _out += "Set linebars " + Join(_systemBars, ',') + "\n";
    _out += "Set oldstylemultirests 0 \n";
    WriteGrouping();
    if (!_systems.empty())
        _out += "Set tempo " + std::to_string(_systems.front()->tempo) + "\n";
    if (layout.systemSeparator)
        _out += "Set systemseparator 1\n";

    for (size_t l = 0; l < layout.staffLayouts.size(); ++l) {
        if (_voiceCount[l] == 0)
            continue;
        const StaffLayout& staff = layout.staffLayouts[l];
        _out += "Staff{";
        if (staff.drumStaff)
            _out += " type=drummap";
        if (staff.transposition != 0)
            _out += " transposition=" + std::to_string(staff.transposition);
        if (staff.smallStaff)
            _out += " h=small";
        const std::pair<const char*, const std::string*> texts[] = {{" name=", &staff.name},
                                                                    {" abbrev=", &staff.abbreviation},
                                                                    {" namegroup=", &staff.groupName},
                                                                    {" abbrevgroup=", &staff.groupAbbreviation}};
        for (const auto& [key, text] : texts)
            if (!text->empty())
                _out += key + ("\"" + EscapeOxelText(*text) + "\"");
        _out += " beaming=" + std::to_string(beaming) + " sound=" + std::to_string(staff.sound) +
                " vol=" + std::to_string(staff.volume) + "}\n";
    }
}

void CapellaWriter::WriteGrouping()
{
    const auto& layouts = _score.layout.staffLayouts;
    const int count = static_cast<int>(layouts.size());
    struct Range { int first, last; };
    std::vector<Range> barlines, brackets, braces;
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (layouts[i].barlineMode == 1) {
            barlines.push_back({start, i});
            start = i + 1;
        }
    }
    barlines.push_back({start, count - 1});
    for (const BracketDef& bracket : _score.layout.brackets)
        (bracket.curly ? braces : brackets).push_back({bracket.firstStaff, bracket.lastStaff});

    // Layouts without voices are not written: groups lose them at both ends,
    // and the others are counted without them. The hidden set has one entry
    // per layout, however many the file has.
    std::vector<int> renumber(count, -1);
    int visible = 0;
    for (int i = 0; i < count; ++i)
        if (_voiceCount[i] > 0)
            renumber[i] = visible++;
    const auto shown = [&](int i) { return i >= 0 && i < count && renumber[i] >= 0; };
    std::string text;
    const auto add = [&](const std::vector<Range>& groups, char sign) {
        for (Range g : groups) {
            g.first = std::max(g.first, 0);
            g.last = std::min(g.last, count - 1);
            while (g.first <= g.last && !shown(g.first))
                ++g.first;
            while (g.last >= g.first && !shown(g.last))
                --g.last;
            if (g.first > g.last)
                continue;
            const int a = renumber[g.first] + 1;
            const int b = std::min(visible, renumber[g.last] + 1);
            text += "," + std::to_string(a) + sign + std::to_string(b);
        }
    };
    add(barlines, '-');
    add(brackets, '=');
    add(braces, '~');
    // With no visible staff there are no groups, and no grouping line.
    if (!text.empty())
        _out += "Set grouping " + text.substr(1) + "\n";
    _out += "% Barlinemode: ";
    for (const StaffLayout& layout : layouts)
        _out += std::to_string(layout.barlineMode) + " ";
    _out += "\n";
}

void CapellaWriter::EnsureLineStart()
{
    if (!_out.empty() && _out.back() != '\n')
        _out += "\n";
}

void CapellaWriter::WriteVoice(int layout, int voice)
{
    const StaffLayout& staffLayout = _score.layout.staffLayouts[layout];
    _drumStaff = staffLayout.drumStaff;
    _transposition = staffLayout.transposition;
    _barLength = 3840;
    _out += "% Masterstaff " + std::to_string(layout + 1) + ": \"" + EscapeOxelText(staffLayout.name) + "\"\n";
    _out += "% (Voice " + std::to_string(voice + 1) + ")\n";
    _out += voice == 0 ? "Voice\n" : "AddVoice\n";
    _out += "% System 1 ---- \n";
    _barPos = 0;
    _jumpState = 0;
    _systemNumber = 0;
    _barNumber = 1;
    WriteClef(staffLayout.clef);
    for (size_t s = 0; s < _systems.size(); ++s)
        WriteSystem(s, layout, voice);
    FlushPendingBarline();
    EnsureLineStart();
    _out += "End\n";
}

void CapellaWriter::WriteSystem(size_t index, int layout, int voice)
{
    const System& system = *_systems[index];
    ++_systemNumber;
    const Staff* staff = nullptr;
    for (const Staff& candidate : system.staves) {
        if (candidate.layoutIndex == layout) {
            staff = &candidate;
            break;
        }
    }
    if (!system.staves.empty())
        _barLength = system.staves.front().meter.GetBarLength();
    if (!staff) {
        FlushPendingBarline();
        const int n = _systemBars[index];
        if (n > 0) {
            for (int i = 0; i < n - 1; ++i) {
                _out += " EMPTY{" + std::to_string(_barNumber) + "} | ";
                ++_barNumber;
                ++_barInSystem;
            }
        }
        ++_barNumber;
        ++_barInSystem;
        _pendingKind = 0;
        _barlinePending = true;
    } else {
        _barLength = staff->meter.GetBarLength();
        _writtenInSystem = 0;
        _keyWritten = false;
        _barInSystem = 1;
        bool needsLineEnd = true;
        if (voice < static_cast<int>(staff->voices.size())) {
            for (const auto& obj : staff->voices[voice].objects) {
                if (const auto* clef = dynamic_cast<const Clef*>(obj.get())) {
                    WriteClef(*clef);
                } else if (const auto* key = dynamic_cast<const cap::Key*>(obj.get())) {
                    WriteKey(key->fifths);
                    _keyWritten = true;
                } else if (const auto* meter = dynamic_cast<const Meter*>(obj.get())) {
                    WriteTime(*meter);
                } else if (const auto* rest = dynamic_cast<const Rest*>(obj.get())) {
                    // A system without a key signature of its own is in C.
                    if (!_keyWritten && _currentKey != 0)
                        WriteKey(0);
                    FlushPendingBarline();
                    WriteRest(*rest);
                    CountDownVolta();
                } else if (const auto* chord = dynamic_cast<const ChordObj*>(obj.get())) {
                    if (!_keyWritten && _currentKey != 0)
                        WriteKey(0);
                    FlushPendingBarline();
                    WriteChord(*chord);
                    CountDownVolta();
                    if (_breathPending) {
                        _out += "Breathmark ";
                        _breathPending = false;
                    }
                } else if (const auto* barline = dynamic_cast<const ExplicitBarline*>(obj.get())) {
                    _pendingKind = barline->kind == 4 && _barlinePending && _pendingKind == 3 ? 5 : barline->kind;
                    _barlinePending = true;
                }
                if (_barPos + 15 >= _barLength) {
                    _writtenInSystem += _barLength - _barPos;
                    _pendingKind = 0;
                    _barlinePending = true;
                    _barPos = 0;
                }
            }
        }
        if (_systemDuration[index] - _writtenInSystem > 0) {
            FlushPendingBarline();
            int n = _systemBars[index] - _barInSystem + 1;
            if (DebugSwitches::_capimport) {
                Trace("eex._ibLine=%d\n", _barInSystem);
                Trace("nBarsRemaining=%d\n", n);
            }
            while (n > 1) {
                if (_barNumber == 1)
                    WriteKey(_initialKey);
                _out += " EMPTY{" + std::to_string(_barNumber) + "} | ";
                ++_barNumber;
                ++_barInSystem;
                --n;
            }
            ++_barNumber;
            ++_barInSystem;
            _pendingKind = 0;
            _barlinePending = true;
            WriteZtMark();
            needsLineEnd = false;
        } else if (_barPos > 0 && !_barlinePending) {
            WriteZtMark();
            _out += " EOL |u \n";
            ++_barNumber;
            ++_barInSystem;
            needsLineEnd = false;
        }
        _barPos = 0;
        _out += "\n";
        if (needsLineEnd) {
            WriteZtMark();
            _out += " EOL \n";
        }
    }
    EnsureLineStart();
    _out += "% System " + std::to_string(index + 2) + "---- \n";
}

void CapellaWriter::WriteTrailer()
{
    _out += "End\n";
    _out += "% Execute DeleteUnnecessaryRests\n";
    for (int kind : _warnings) {
        const char* text = "";
        if (kind == kWarnHiddenHeads)
            text = _7_("Chords with partially hidden heads not possible.",
                       "Akkorde mit teilweise versteckten K\xF6pfen sind in Tavrin nicht m\xF6glich.", "", "", "", "", "");
        else if (kind == kWarnMixedHeads)
            text = _7_("Mixed notehead-family cross/diamond not possible.",
                       "Gemischte Kreuz/Rauten-K\xF6pfe nicht m\xF6glich.", "", "", "", "", "");
        else if (kind == kWarnMetafile)
            text = _7_("Metafile pictures cannot be shown here; a marked placeholder stands in their place.",
                       "Metafile-Bilder k\xF6nnen hier nicht gezeigt werden; ein markierter Platzhalter steht an ihrer Stelle.",
                       "", "", "", "", "");
        _out += "Savetext\n";
        _out += text;
        _out += "\n\\Endsave\nVerbtext\n";
    }
}

// -- writers

void CapellaWriter::WriteClef(const Clef& clef)
{
    struct ClefText { const char* text; int ref; };
    ClefText chosen{nullptr, 0};
    if (clef.form == 0 && clef.octave <= 2) {
        static const ClefText g[] = {{"$G+8 ", 49}, {"$G ", 42}, {"$G-8 ", 35}};
        chosen = g[clef.octave];
    } else if (clef.form == 2 && clef.octave <= 2) {
        static const ClefText f[] = {{"$F+8 ", 35}, {"$F ", 28}, {"$F-8 ", 21}};
        chosen = f[clef.octave];
    } else if (clef.form == 1 && clef.line <= 4) {
        static const char* const c[] = {"$B ", "$T ", "$A ", "$MS ", "$S "};
        chosen = {c[clef.line], 35};
    }
    if (chosen.text) {
        _out += chosen.text;
        _clefRef = chosen.ref;
    }
}

void CapellaWriter::WriteKey(int fifths)
{
    fifths = ClampFifths(fifths);
    if (fifths != _currentKey) {
        _out += " Key " + std::to_string(fifths) + " ";
        _currentKey = fifths;
    }
    _alterations.ResetToKey(::Key(_currentKey));
}

void CapellaWriter::WriteTime(const Meter& meter)
{
    if (meter.numerator == 0)
        _out += " Time{c} ";
    else if (meter.symbol && meter.numerator == 4 && meter.denominatorLog == 2)
        _out += " Time{c} ";
    else if (meter.symbol && meter.numerator == 2 && meter.denominatorLog == 1)
        _out += " Time{c|} ";
    else if (meter.denominatorLog > 14 || meter.denominatorLog < 0)
        _out += " Time 1/1 ";
    else
        _out += " Time " + std::to_string(meter.numerator) + "/" + std::to_string(1 << meter.denominatorLog) + " ";
    _barLength = meter.GetBarLength();
}

void CapellaWriter::WriteBarline(int kind)
{
    static const char* const texts[] = {" | ", " || ", " |<| ", " :| ", " |: ", " :|: ", " |; "};
    if (kind >= 0 && kind <= 6)
        _out += texts[kind];
    ++_barNumber;
    ++_barInSystem;
    _barPos = 0;
    _alterations.ResetToKey(::Key(_currentKey));
}

void CapellaWriter::FlushPendingBarline()
{
    if (!_barlinePending)
        return;
    WriteBarline(_pendingKind);
    _barlinePending = false;
    if (_writtenInSystem == 0)
        _barInSystem = 1;
}

void CapellaWriter::WriteZtMark()
{
    _out += " Zt{" + std::to_string(_systemNumber) + "," + std::to_string(_barNumber) + "," +
            std::to_string(_barInSystem) + "} ";
}

void CapellaWriter::CountDownVolta()
{
    if (!_voltaOpen)
        return;
    if (--_voltaCountdown < 0) {
        _out += " EndVolta ";
        _voltaOpen = false;
    }
}

void CapellaWriter::WriteDurationalCommon(const BasicDurationalObj& obj)
{
    _graceOpen = false;
    if (obj.shift != 0)
        _out += " Move " + std::to_string(static_cast<int64_t>(obj.shift) * 25) + " ";
    if (obj.hidden)
        _out += "Hide ";
    if (obj.small && obj.noDuration) {
        _graceOpen = true;
    } else if (obj.small) {
        if (!_smallMode) {
            _out += "Smallsize ";
            _smallMode = true;
        }
    } else if (_smallMode) {
        _out += "Normalsize ";
        _smallMode = false;
    }
    for (const auto& drawn : obj.attached)
        WriteDrawObj(*drawn);
    // Codes above 9 have no value of their own: the shortest value stands in.
    static const char* const values[] = {"1", "2", "4", "8", "16", "32", "64", "128", "128", "22"};
    _out += obj.durationCode <= 9 ? values[obj.durationCode] : "128";
    _out += std::string(obj.dots, '.') + " ";
    if (obj.tupletCount > 0) {
        const int c = obj.tupletCount;
        int d = obj.tupletTriple ? 3 : 2;
        while (2 * d < c)
            d *= 2;
        if (obj.tupletProlong && d < c)
            d *= 2;
        if (d != _lastTupletDen || c != _lastTupletNum || _barPos == 0)
            _out += "T{" + std::to_string(c) + ":" + std::to_string(d) + "} ";
        _lastTupletDen = d;
        _lastTupletNum = c;
    } else if (_lastTupletDen != 1) {
        _out += "T0 ";
        _lastTupletDen = _lastTupletNum = 1;
    }
    if (!obj.noDuration) {
        _barPos += obj.GetDuration();
        _writtenInSystem += obj.GetDuration();
    }
}

void CapellaWriter::WriteRest(const Rest& rest)
{
    if (rest.barCount == 0) {
        WriteDurationalCommon(rest);
        _out += "p ";
        return;
    }
    for (const auto& drawn : rest.attached)
        WriteDrawObj(*drawn);
    if (rest.hidden)
        _out += "Hide ";
    _out += "P";
    if (rest.barCount > 1)
        _out += "{" + std::to_string(rest.barCount) + "}";
    _out += " ";
    _barPos += _barLength;
    _writtenInSystem += _barLength;
}

void CapellaWriter::WriteChord(const ChordObj& chord)
{
    WriteDurationalCommon(chord);
    for (Pending& slur : _openSlurs)
        if (--slur.toGo == 0)
            _out += " ) ";
    for (Pending& wedge : _openWedges)
        if (--wedge.toGo == 0)
            _out += static_cast<const WedgeObj*>(wedge.obj)->decrescendo ? " EndDim " : " EndCresc ";
    switch (chord.articulation) {
    case 1: _out += " S. "; break;
    case 2: _out += " S_ "; break;
    case 3: _out += " S_ S. "; break;
    case 4: _out += " S{\"\xB4\"} "; break;
    case 5: _out += " S> "; break;
    case 6: _out += " S^ "; break;
    case 7: _out += " S~u "; break;
    case 8: _out += " S{\"'\"} "; break;
    default: break;
    }
    if (!chord.verses.empty())
        WriteLyrics(chord);
    if (std::any_of(chord.heads.begin(), chord.heads.end(), [](const Head& h) { return h.accidentalMode == 2; }))
        _out += " HideAccs";
    if (chord.hasColor) {
        _out += " Color" + ColorText(chord.color);
        _lastColor = chord.color;
    } else if (_lastColor != 0) {
        _out += " Color(0,0,0) ";
    }
    if (chord.stemMode == 1)
        _out += " H^";
    else if (chord.stemMode == 255)
        _out += " H,";
    else if (chord.stemMode == 3)
        _out += " HideStem ";
    if (chord.staffJump != _jumpState) {
        if (chord.staffJump == 0)
            _out += " JumpBack ";
        else if (chord.staffJump == 1)
            _out += " JumpDown ";
        else if (chord.staffJump == -1)
            _out += " JumpUp ";
        _jumpState = chord.staffJump;
    }
    if (_graceOpen) {
        if (chord.farGrace)
            _out += chord.graceStyle == 2 ? " Fargrace/{" : " Fargrace{";
        else
            _out += chord.graceStyle == 2 ? " G/{" : " G{";
    }
    const auto hiddenHeads =
        std::count_if(chord.heads.begin(), chord.heads.end(), [](const Head& h) { return h.headShape == 6; });
    if (hiddenHeads > 0 && hiddenHeads == static_cast<long>(chord.heads.size()))
        _out += " HideHeads";
    else if (hiddenHeads > 0)
        _warnings.insert(kWarnHiddenHeads);
    const bool brackets = chord.heads.size() > 1 || _drumStaff;
    if (brackets)
        _out += "<";
    for (const Head& head : chord.heads)
        WriteHead(head);
    if (brackets)
        _out += ">";
    if (_graceOpen)
        _out += "}";
    if (chord.tie)
        _out += "~";
}

namespace lyrics {

// Syllables go into an Oxel lyric list: blanks join words, and every sign
// the list reads as a command is escaped, the backslash included.
std::string Syllable(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case ' ': out += "~"; break;
        case '-': out += "\\-"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '%': out += "\\%"; break;
        case '\\': out += "\\backslash{}"; break;
        case '~': out += "\\~"; break;
        case '\r':
        case '\n': out += "~"; break;
        default: out += ch; break;
        }
    }
    return out;
}

} // namespace lyrics

void CapellaWriter::WriteLyrics(const ChordObj& chord)
{
    std::string list, debugList;
    for (size_t i = 0; i < chord.verses.size(); ++i) {
        const Verse& verse = chord.verses[i];
        if (i > 0) {
            list += "\\\\";
            debugList += "\\\\";
        }
        std::string edited;
        if (!verse.leadText.empty())
            edited += lyrics::Syllable(verse.leadText) + "&";
        if (!verse.text.empty())
            edited += lyrics::Syllable(verse.text);
        list += edited;
        debugList += edited;
        if (verse.hyphen)
            list += "-";
        else if (verse.extender)
            list += "_";
        if (verse.extender)
            debugList += "_";
        if (verse.hyphen)
            debugList += "-";
    }
    _out += " L{" + list + "}";
    if (_options.debugEx)
        _out += " Text{style=capdbg x=0 y=600}{" + debugList + "}";
}

void CapellaWriter::WriteHead(const Head& head)
{
    const int s = head.step + _clefRef;
    if (_drumStaff) {
        static const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
        const int octave = FloorDiv(s, 7);
        const int value = static_cast<signed char>(12 * octave + semitones[s - 7 * octave] + head.alteration);
        _out += " " + std::to_string(static_cast<int64_t>(value) + _transposition);
        return;
    }
    Pitch pitch(s, 0);
    pitch.Transpose(TheKeyIntervalTable().Upward(_currentKey % 12));
    const int step = pitch.Step();
    const int sounding = pitch.Alteration() + head.alteration;
    bool showAccidental = false;
    if (sounding != _alterations.GetAt(step)) {
        showAccidental = true;
        _alterations.SetAt(step, sounding);
    } else {
        showAccidental = head.accidentalMode == 1;
    }
    const int octave = FloorDiv(step, 7);
    const int letter = step - 7 * octave;
    std::string name;
    if (octave >= 4) {
        name = std::string(1, "cdefgah"[letter]);
        if (octave > 4)
            name += std::to_string(octave - 4);
    } else {
        name = std::string(1, "CDEFGAH"[letter]);
        if (octave < 3)
            name += std::to_string(3 - octave);
    }
    _out += " N{" + name;
    if (showAccidental) {
        _out += " acc=";
        switch (sounding) {
        case -1: _out += "b"; break;
        case 1: _out += "#"; break;
        case -2: _out += "bb"; break;
        case 2: _out += "##"; break;
        default: _out += "\xA7"; break;
        }
    }
    if (head.headShape != 0) {
        static const char* const families[] = {"normal", "diamond", "cross", "cross", "triangle", "square"};
        _out += " family=";
        _out += head.headShape < 6 ? families[head.headShape] : "normal";
        if (head.headShape == 3)
            _warnings.insert(kWarnMixedHeads);
    }
    _out += "}";
}

// Widths and heights of drawing objects come from the file unchecked: 64 bits.
int64_t Scaled(int64_t v)
{
    return v * 50 / 16;
}

void CapellaWriter::WriteMarker(const std::string& inside, int64_t x, int64_t y)
{
    _out += std::string(TextCommand()) + "{style=capdbg x=" + std::to_string(x) + " y=" + std::to_string(y) + "}{" +
            inside + "}";
}

void CapellaWriter::WriteDrawObj(const BasicDrawObj& obj)
{
    if (const auto* text = dynamic_cast<const SimpleTextObj*>(&obj)) {
        WriteSimpleText(*text);
    } else if (const auto* rich = dynamic_cast<const TextObj*>(&obj)) {
        RtfParser parser(rich->data.c_str());
        parser.Parse();
        const int64_t width = static_cast<int64_t>(static_cast<double>(Scaled(rich->width)) * 152 * 4 / 400);
        _out += std::string(TextCommand()) + "{style=\"Standardtext\" x=" + std::to_string(Scaled(rich->position.x)) +
                " y=" + std::to_string(200 - Scaled(rich->position.y)) + " vrefpos=TOP wmode=fix w=" +
                std::to_string(width) + "}{" + parser.Result() + "}";
    } else if (const auto* slur = dynamic_cast<const SlurObj*>(&obj)) {
        _out += slur->p3.y + slur->p2.y - slur->p4.y - slur->p1.y < 0 ? "(^" : "(,";
        _openSlurs.push_back({&obj, obj.noteSpan + 1});
    } else if (const auto* wedge = dynamic_cast<const WedgeObj*>(&obj)) {
        _out += wedge->decrescendo ? "Dim{" : "Cresc{";
        _out += " xa=" + std::to_string(Scaled(wedge->start.x)) + " xe=" + std::to_string(Scaled(wedge->end.x)) +
                " ya=" + std::to_string(200 - Scaled(wedge->start.y)) + " ye=" + std::to_string(200 - Scaled(wedge->end.y)) +
                "}";
        _openWedges.push_back({&obj, obj.noteSpan + 1});
    } else if (const auto* volta = dynamic_cast<const VoltaObj*>(&obj)) {
        if (volta->firstNumber == 1 && volta->lastNumber == 0) {
            _out += "Text{style=capdbg x=0 y=600}{- - - - -}";
            return;
        }
        if (_voltaOpen)
            _out += " EndVolta ";
        _voltaOpen = true;
        _voltaCountdown = obj.noteSpan;
        _out += "Volta{";
        if (volta->firstNumber == volta->lastNumber)
            _out += std::to_string(volta->firstNumber) + ".";
        else
            _out += "\"" + std::to_string(volta->firstNumber) + (volta->dashRange ? ". - " : ". ") +
                    std::to_string(volta->lastNumber) + ".\"";
        if (!volta->closed)
            _out += " open=1";
        _out += "}";
    } else if (const auto* bracket = dynamic_cast<const BracketObj*>(&obj)) {
        if (_options.debug)
            WriteMarker("[--" + std::to_string(bracket->bracketValue) + "--]", 0, 600);
    } else if (const auto* group = dynamic_cast<const GroupObj*>(&obj)) {
        for (const auto& member : group->members)
            WriteDrawObj(*member);
    } else if (const auto* transposable = dynamic_cast<const TransposableObj*>(&obj)) {
        const int index = transposable->variant + 8;
        if (index >= 0 && index < static_cast<int>(transposable->variants.size()))
            WriteDrawObj(*transposable->variants[index]);
    } else if (const auto* rect = dynamic_cast<const RectEllipseObj*>(&obj)) {
        _out += " AddRect{" + std::to_string(Scaled(rect->start.x)) + " " + std::to_string(200 - Scaled(rect->start.y)) +
                " " + std::to_string((rect->end.x - rect->start.x) * 50 / 16) + " " +
                std::to_string((rect->start.y - rect->end.y) * 50 / 16);
        if (rect->cornerRadius == 0)
            _out += " shape=RECT";
        else if (rect->cornerRadius == -1)
            _out += " shape=OVAL";
        else
            _out += " shape=ROUNDRECT edgeradius=" + std::to_string(static_cast<int64_t>(rect->cornerRadius) * 100 / 32 * 700 / 400);
        _out += " linecolor=" + ColorText(rect->lineColor) + " shadow=0 framed=1 linethickness=" +
                std::to_string(rect->lineWidth * 2240 / 128);
        _out += rect->filled ? " filled=1 fillcolor=" + ColorText(rect->fillColor) : std::string(" filled=0");
        _out += " xmode=FIXED} ";
    } else if (const auto* line = dynamic_cast<const LineObj*>(&obj)) {
        _out += " AddLine{" + std::to_string(Scaled(line->start.x)) + " " + std::to_string(200 - Scaled(line->start.y)) +
                " " + std::to_string((line->end.x - line->start.x) * 50 / 16) + " " +
                std::to_string((line->start.y - line->end.y) * 50 / 16);
        _out += dynamic_cast<const WavyLineObj*>(&obj) ? " shape=GLISSANDO" : " shape=SIMPLELINE";
        _out += " parm=0 linecolor=" + ColorText(line->lineColor) + " linethickness=" +
                std::to_string(line->lineWidth * 2240 / 128) + " xmode=FIXED} ";
    } else if (dynamic_cast<const TrillObj*>(&obj)) {
        _out += " itr~ ";
    } else {
        // Metafile pictures, note lines, guitar grids and polygons have no
        // form here: a marked placeholder keeps their place visible.
        if (dynamic_cast<const MetafileObj*>(&obj))
            _warnings.insert(kWarnMetafile);
        WriteMarker(std::string("[") + obj.ClassName() + "]", 0, 600);
    }
}

void CapellaWriter::WriteSimpleText(const SimpleTextObj& text)
{
    const std::string face =
        text.font >= 0 && text.font < static_cast<int>(_score.fonts.size()) ? _score.fonts[text.font].FaceName() : "";
    if (face == "capella3") {
        WriteSymbolFontText(text);
        return;
    }
    if (text.text == ",") {
        _breathPending = true;
        return;
    }
    if (DebugSwitches::_capimport)
        Trace("c->_relPos._y=%d\n", static_cast<int>(text.position.y));
    _out += std::string(TextCommand()) + "{ style=cap" + std::to_string(text.font + 1) +
            " x=" + std::to_string(Scaled(text.position.x)) + " y=" + std::to_string(200 - Scaled(text.position.y)) +
            " vrefpos=BASE";
    if (text.alignment == 1)
        _out += " hrefpos=CENTER align=CENTER";
    else if (text.alignment == 2)
        _out += " hrefpos=RIGHT align=RIGHT";
    _out += "}{" + EscapeOxelText(text.text) + "}";
}

void CapellaWriter::WriteDyn(const char* name, int x, int y)
{
    _out += std::string(" Dyn{") + name + " dx=" + std::to_string(Scaled(x)) + " dy=" + std::to_string(550 - Scaled(y)) +
            "}";
}

void CapellaWriter::WriteSymbolText(const char* glyph, int x, int y)
{
    _out += "Text{x=" + std::to_string(Scaled(x)) + " y=" + std::to_string((200 - y) * 50 / 16) + "}{\\symbol{" + glyph +
            "}}";
}

void CapellaWriter::WriteSymbolFontText(const SimpleTextObj& text)
{
    const int x = text.position.x, y = text.position.y;
    if (text.text.size() != 1) {
        if (_options.debug && !text.text.empty())
            WriteMarker("[" + std::to_string(static_cast<unsigned char>(text.text[0])) + "]?", Scaled(x), (200 - y) * 50 / 16);
        return;
    }
    const unsigned char ch = static_cast<unsigned char>(text.text[0]);
    struct Plain { unsigned char ch; const char* text; };
    static const Plain plain[] = {
        {'u', " Fermata "}, {'n', " S{cod} "}, {'y', " S{seg} "}, {'k', " S{fdn} "}, {'t', " S{tr}"},
        {0xFC, ""}, {'l', " S{t2}"}, {'x', " S{t2v}"}, {'w', " S{s}"}, {0xCA, " S{>}"}, {0xC8, " S{_}"},
        {0xCB, " S{^}"}, {0xB4, " S{.}"}, {'a', " S{Ped}"}, {'b', " S{*}"}, {0xC9, " S{\xB4}"}, {0xCE, " S{\xB4}"},
        {'Z', " S{V}"}, {0xB6, " S{'}"}, {0xCC, " S{~u}"}, {'Y', " S{n}"}, {0xB7, " S{o}"}, {0xB8, " S{o+}"},
        {0xB5, " Symbol{caesura }"}, {'W', " Symbol{repeatmark }"}, {'V', " Symbol{repeatslash }"},
        {'X', " Symbol{repeatdoublemark }"}, {0xAC, " Arpeggio "}, {0xAD, " Arpeggio "},
        {0xBB, " Arpeggio{arrow=1} "}, {0xBC, " Arpeggio{arrow=-1} "}};
    for (const Plain& p : plain) {
        if (p.ch == ch) {
            _out += p.text;
            return;
        }
    }
    static const Plain dynamics[] = {{'f', "f"},  {'g', "ff"}, {'h', "fff"}, {'j', "mf"},  {'p', "p"},  {'q', "pp"},
                                     {'r', "ppp"}, {'i', "mp"}, {'s', "sf"},  {'z', "sfz"}, {'{', "fz"}, {'|', "fp"}};
    for (const Plain& d : dynamics) {
        if (d.ch == ch) {
            WriteDyn(d.text, x, y);
            return;
        }
    }
    static const Plain glyphs[] = {
        {'v', "ottava8va"}, {0xFE, "ottava8"}, {'H', "ottava8"}, {'$', "codaSerpent"}, {'1', "measurenum1"},
        {'2', "measurenum2"}, {'3', "measurenum3"}, {'4', "measurenum4"}, {'5', "measurenum5"}, {'6', "measurenum6"},
        {'7', "measurenum7"}, {'8', "measurenum8"}, {'9', "measurenum9"}, {'0', "measurenum0"}, {'K', "restquarter"},
        {'L', "rest8th"}, {'M', "rest16th"}, {'Q', "accflat"}, {'R', "accnatural"}, {'S', "accsharp"},
        {'U', "noteheadbrevis"}, {'.', "augmentationdot"}, {':', "measureC"}, {';', "measureCvert"}};
    for (const Plain& g : glyphs) {
        if (g.ch == ch) {
            WriteSymbolText(g.text, x, y);
            return;
        }
    }
    if (ch == 0xAE || ch == 0xA2) {
        _out += "Text{x=" + std::to_string(Scaled(x)) + " y=" + std::to_string((200 - y) * 50 / 16) +
                (ch == 0xAE ? "}{\\note{2}}" : "}{\\note{4}}");
        return;
    }
    if (_options.debug)
        WriteMarker("[" + std::to_string(ch) + "]?", Scaled(x), (200 - y) * 50 / 16);
}

} // namespace

std::string EscapeOxelText(const std::string& text)
{
    std::string out;
    for (char ch : text) {
        switch (ch) {
        case '\n': out += "\\\\"; break;
        case '\r': break;
        case ' ': out += "~"; break;
        case '"': out += "\\\""; break;
        case '%': out += "\\%"; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\backslash{}"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '~': out += "\\~"; break;
        default: out += ch; break;
        }
    }
    return out;
}

std::string CapellaToOxelText(const cap::Score& score, const CapellaConvOptions& options)
{
    CapellaWriter writer(score, options);
    return writer.Run();
}

void ConvertCapellaToOxel(const cap::Score& score, const std::string& outputPath, const CapellaConvOptions& options)
{
    const std::string text = CapellaToOxelText(score, options);
    const std::string partial = outputPath + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(partial, ec);
            throw std::runtime_error("Error while writing file " + outputPath);
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, outputPath, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        throw std::runtime_error("Error while writing file " + outputPath);
    }
}

void ConvertCapellaFile(const std::string& source, const std::string& outputPath, bool keepLayout)
{
    cap::Score score;
    cap::ReadCapellaFile(score, source);
    CapellaConvOptions options;
    options.keepLayout = keepLayout;
    // The program's capella debug settings add the marker texts.
    options.debug = AppSettings::_capellaDebug;
    options.debugEx = AppSettings::_capellaDebugEx;
    ConvertCapellaToOxel(score, outputPath, options);
}

void InstallCapellaImport()
{
    SetCapella3Converter(&ConvertCapellaFile);
}
