// ZokOxelWriter.cpp: the document level of the Oxel text of a ZOK song: header, fonts and styles, page
// layout, settings, staff definitions, layout lists, voices and bars, warnings and stamp.
#include "zok2oxel/ZokOxelWriter.h"

#include "zok2oxel/DataError.h"
#include "zok2oxel/TextConversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <ostream>
#include <sstream>

namespace QMB {

namespace {

const char* const kEol = "\r\n";

const char* const kClefNames[] = {"G", "F", "T", "A", "G-8", "G+8", "Tab6", "D2", "Tab4"};
const char* const kBarLines[] = {"|u", "|", "||", "|||", ":|", "|:", ":|:", ":||:", "|\xA7|", "|;"};
const int kTranspositions[] = {6, -1, 4, -3, 2, 7, 0, -7, -2, 3, -4, 1, -6};  // codes -6 to 6
const char* const kCategoryStyles[] = {"Liedtext", "Akkordsymbol", "Akkordsymbol",
                                       "Stimmennamen", "Taktziffer", "Kopfzeile"};

// Page and layout values: 1/90 inch to 1/100 mm.
long long Convert(long long v) { return (v * 2540 + 45) / 90; }

long long Zoomed(long long value, double zoom)
{
    return static_cast<long long>(value * zoom / 100.0 + 0.5);
}


std::string QuoteEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// Font faces go into a quoted string: quotes, backslashes and control
// characters have no place in a face name.
std::string CleanFace(const std::string& face)
{
    std::string out;
    for (char c : face)
        if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out;
}

} // namespace

const char* ClefName(int clef)
{
    return clef >= 0 && clef < 9 ? kClefNames[clef] : nullptr;
}

const char* BarLineToken(int kind)
{
    return kind >= 0 && kind < 10 ? kBarLines[kind] : "|";
}

void WriteOxelFile(Song& song, const OxelTarget& target, OxelOutput& output,
                   const ConverterOptions& options, std::ostream& console)
{
    ZokOxelWriter writer(song, target, output, options, console);
    writer.Write();
}

ZokOxelWriter::ZokOxelWriter(Song& song, const OxelTarget& target, OxelOutput& output,
                             const ConverterOptions& options, std::ostream& console)
    : _song(song), _target(target), _output(output), _options(options), _console(console)
{
    _out = &_output.main;
    _inputPath = PathForOxel(target.inputPath);
}

void ZokOxelWriter::Line(const std::string& text)
{
    Out() += text;
    Out() += kEol;
}


std::string ZokOxelWriter::MeterText(const MeterRecord& meter)
{
    std::string text;
    const int count = std::clamp(meter.count, 0, 3);
    switch (meter.kind) {
    case 0: return "*";
    case 1: return "c";
    case 2: return "c|";
    case 3: return "c||";
    case 4: return N(meter.numerators[0]) + "/" + N(meter.denominators[0]);
    case 5:
        for (int i = 0; i < count; ++i)
            text += N(meter.numerators[i]) + "+";
        if (!text.empty())
            text.pop_back();
        return text + "/" + N(meter.denominators[0]);
    case 6:
        for (int i = 0; i < count; ++i)
            text += N(meter.numerators[i]) + "/" + N(meter.denominators[i]) + "+";
        if (!text.empty())
            text.pop_back();
        return text;
    default: return {};
    }
}

int ZokOxelWriter::ValueOfTicks(long long ticks)
{
    switch (ticks / 48) {
    case 1: return 64;
    case 2: return 32;
    case 4: return 16;
    case 8: return 8;
    case 16: return 4;
    case 32: return 2;
    case 64: return 1;
    default: return 0;
    }
}

std::string ZokOxelWriter::GetErrorPosition(int voice, int bar, int note) const
{
    std::string text;
    if (voice >= 0 && static_cast<size_t>(voice) < _systemOfVoice.size()) {
        const int system = _systemOfVoice[voice];
        text = "System " + N(system + 1);
        if (_systems[system].voiceCount > 1)
            text += " (Stimme " + N(_indexInSystem[voice] + 1) + ")";
    }
    text += " Takt " + N(bar + 1);
    if (note != -1)
        text += " Ton " + N(note);
    return text;
}

void ZokOxelWriter::BuildSystems()
{
    _systems.clear();
    _systemOfVoice.assign(_song.voiceCount, 0);
    _indexInSystem.assign(_song.voiceCount, 0);
    for (int v = 0; v < _song.voiceCount; ++v) {
        VoiceRecord& voice = _song.voices[v];
        if (v == 0 || voice.joinsPrevious == 0 || voice.joinsPrevious == 1) {
            System system;
            system.firstVoice = v;
            _systems.push_back(system);
        }
        System& system = _systems.back();
        _systemOfVoice[v] = static_cast<int>(_systems.size()) - 1;
        _indexInSystem[v] = system.voiceCount;
        system.lastVoice = v;
        ++system.voiceCount;
        voice.name = ConvertText(voice.name);
        voice.abbreviation = ConvertText(voice.abbreviation);
    }
}

// The width of every bar: with a layout the width of the last layout line that
// holds the bar, else the seventh header word. Lines are painted from the last
// to the first, each bar once (a "next unpainted bar" chain), so that a file
// of many long lines costs no more than its bars and lines.
void ZokOxelWriter::BuildColumns()
{
    const int bars = _song.barCount;
    _columns.assign(bars, BarColumns());
    if (!_song.layoutPresent) {
        for (BarColumns& bar : _columns)
            bar.width = _song.headerWords[6];
    } else {
        std::vector<const LayoutLine*> lines;
        for (const LayoutPage& page : _song.layout.pages)
            for (const LayoutLine& line : page.lines)
                lines.push_back(&line);
        std::vector<int> next(bars + 1);
        std::iota(next.begin(), next.end(), 0);
        auto find = [&](int b) {
            while (next[b] != b) {
                next[b] = next[next[b]];
                b = next[b];
            }
            return b;
        };
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            const LayoutLine& line = **it;
            if (line.firstBar <= 0 || line.firstBar > line.lastBar)
                continue;
            const int last = std::min(line.lastBar, bars);
            for (int b = find(std::min(line.firstBar - 1, bars)); b < last; b = find(b)) {
                _columns[b].width = line.barWidth;
                next[b] = b + 1;
            }
        }
    }
    const int recordSize = _song.ColumnRecordSize();
    for (int b = 0; b < bars && static_cast<size_t>(b) < _song.columnTables.size(); ++b) {
        const std::string& table = _song.columnTables[b];
        BarColumns& bar = _columns[b];
        auto word = [&](size_t at) {
            return static_cast<long long>(static_cast<int16_t>(static_cast<uint16_t>(
                static_cast<uint8_t>(table[at]) * 256 + static_cast<uint8_t>(table[at + 1]))));
        };
        if (table.size() < 10) {
            bar.xs = {0};
            continue;
        }
        bar.hasOffset = true;
        bar.offset = bar.width * _song.headerWords[3] / 200 + word(4);
        for (size_t at = 9; at + recordSize <= table.size(); at += recordSize)
            bar.xs.push_back(word(at + 2) + bar.width * _song.headerWords[2] / 200 + 2);
    }
}

void ZokOxelWriter::AnalyseMultiRests()
{
    _console << "ANALYSE-START \n";
    for (int v = 0; v < _song.voiceCount; ++v) {
        int current = -1;
        for (int b = 0; b < _song.barCount; ++b) {
            const auto& notes = _song.NotesOf(v, b);
            for (size_t k = 0; k < notes.size(); ++k) {
                NoteRecord note;
                try {
                    DecodeNoteData(notes[k], note, _console);
                } catch (const DataError& e) {
                    const std::string text = "Datenfehler " + N(e.Code()) + " bei "
                                             + GetErrorPosition(v, b, static_cast<int>(k) + 1);
                    _console << text << "\n";
                    _log.push_back(text);
                    continue;
                }
                if (!note.IsRest() || !note.multiRest)
                    continue;
                if (note.multiRestCounter == 1) {
                    current = b;
                    _multiRests[b] = 1;
                } else if (current >= 0) {
                    _multiRests[current] = note.multiRestCounter;
                }
            }
        }
    }
    _console << "ANALYSE-END \n***********\n\n";
}

void ZokOxelWriter::Write()
{
    for (const TextRecord& text : _song.texts)
        _textsAt.emplace(Key(text.voice, text.bar), &text);
    BuildSystems();
    BuildColumns();
    AnalyseMultiRests();
    WriteHeader();
    WriteFonts();
    JoinSystemNames();
    GroupByName();
    WriteSettings();
    for (size_t s = 0; s < _systems.size(); ++s)
        WriteStaffDefinition(static_cast<int>(s));
    if (_song.layoutPresent && !_options.freeFormatting)
        WriteLayoutLists();
    if (_song.swing)
        Line("Set swing 1");
    if (_song.clefIndication)
        Line("Set clefindication initial");
    Line("Set autobeam 0");
    for (int v = 0; v < _song.voiceCount; ++v)
        WriteVoice(v);
    Line("End");
    if (!_options.noWarnings)
        WriteWarnings();
    if (!_options.noStamp)
        WriteStamp();
    std::ostringstream version;
    version << static_cast<float>(_song.version);
    Line(std::string("Set doccomment \"Erzeugt durch Zok2Oxel Version ") + kConverterVersion);
    Line("Quelldatei: " + QuoteEscaped(_inputPath));
    Line("Formatversion der Quelldatei: " + version.str());
    Line("\"");
}

void ZokOxelWriter::WriteHeader()
{
    const std::string rule = "%" + std::string(50, '-');
    Line(rule);
    Line(std::string("% Generated by Zok2oxel Version ") + kConverterVersion);
    Line("% Sourcefile: " + _inputPath);
    Line("%");
    Line("% " + N(_systems.size()) + " Systeme");
    Line("% " + N(_song.voiceCount) + " Stimmen");
    Line("% " + N(_song.barCount) + " Takte");
    Line(rule);
    Line("");
}

void ZokOxelWriter::WriteFontDefinition(int i)
{
    const FontRecord& font = _song.fonts[i];
    const bool zoomed = _song.zoom != 100;
    if (!font.defined) {
        if (i != 0)
            return;
        Line("Font fnt0 \"Times New Roman\" 10 n");
    } else {
        FontData data = font.data;
        if (!font.hasFontData) {
            data = FontData();
            data.face = "Times New Roman";
            data.weight = 400;
            data.height = -13;
            if (font.description.find("KLEIN") != std::string::npos) {
            } else if (font.description.find("VORTRAG") != std::string::npos) {
                data.italic = true;
            } else if (font.description.find("TITEL") != std::string::npos) {
                data.height = -26;
            }
        }
        std::string suffix;
        if (data.weight > 400 || data.italic)
            suffix = std::string(" ") + (data.weight > 400 ? "b" : "") + (data.italic ? "i" : "");
        const float size = static_cast<float>(data.height) * static_cast<float>(_song.zoom) / -100.0f / 1.33f + 0.5f;
        const std::string face = "\"" + CleanFace(data.face) + "\"";
        Line("Font fnt" + N(i) + " { " + face + "  " + N(static_cast<long long>(size)) + suffix + "}");
        if (zoomed) {
            char points[32];
            std::snprintf(points, sizeof points, "%.2f", data.height / -1.33);
            Line("Font fnt" + N(i) + "nozoom { " + face + "  " + points + suffix + "}");
        }
    }
    Line("NewStyle importstyle" + N(i) + "L {font=fnt" + N(i)
         + " hrefpos=left   vrefpos=center group=3 scaled=1}");
}

void ZokOxelWriter::WriteFonts()
{
    for (size_t i = 0; i < _song.fonts.size(); ++i)
        WriteFontDefinition(static_cast<int>(i));
    if (!_options.noStamp)
        Line("NewStyle stamp {font={\"Arial\" 7} wmode=auto align=left hrefpos=center hmargin=100 vmargin=100 "
             "filled=1 fillcolor=(230,230,230) frameline=40}");
    if (!_options.noWarnings)
        Line("NewStyle log {font={\"Courier New\" 10} wmode=full}");
    Line("");
    const bool zoomed = _song.zoom != 100;
    Line(zoomed ? "SetStyle systemname {font=fnt0nozoom}" : "SetStyle systemname {font=fnt0}");
    const std::string frame = _song.barNumberFrame == 1   ? "framed=1 frame=BOX "
                              : _song.barNumberFrame == 2 ? "framed=1 frame=OVAL "
                                                          : "";
    bool barNumbersWritten = false;
    for (int c = 0; c < 6; ++c) {
        const int f = static_cast<size_t>(c) < _song.categoryFonts.size()
                          ? static_cast<uint8_t>(_song.categoryFonts[c]) : 0;
        const FontRecord* font = _song.Font(f - 1);
        if (f == 0 || !font || !font->defined)
            continue;
        std::string line = std::string("SetStyle ") + kCategoryStyles[c] + " {font=fnt" + N(f - 1)
                           + (zoomed ? "nozoom" : "");
        if (c == 4) {
            line += " " + frame;
            barNumbersWritten = true;
        }
        Line(line + "}");
    }
    if (!barNumbersWritten && !frame.empty())
        Line("SetStyle barnumber {" + frame + "}");
    Line("Set purgefontlist 1");
}

void ZokOxelWriter::JoinSystemNames()
{
    for (const System& system : _systems) {
        if (system.voiceCount < 2)
            continue;
        VoiceRecord& first = _song.voices[system.firstVoice];
        std::string name = first.name;
        std::string abbreviation = first.abbreviation;
        for (int v = system.firstVoice + 1; v <= system.lastVoice; ++v) {
            // An empty name adds nothing: it would only end the staff name in a line break.
            const VoiceRecord& voice = _song.voices[v];
            if (!voice.name.empty() && voice.name != _song.voices[v - 1].name)
                name += "\\\\" + voice.name;
            if (!voice.abbreviation.empty() && voice.abbreviation != _song.voices[v - 1].abbreviation)
                abbreviation += "\\\\" + voice.abbreviation;
        }
        first.name = name;
        first.abbreviation = abbreviation;
    }
}

void ZokOxelWriter::GroupByName()
{
    for (size_t s = 0; s + 1 < _systems.size(); ++s) {
        const std::string& a = _song.voices[_systems[s].firstVoice].name;
        const std::string& b = _song.voices[_systems[s + 1].firstVoice].name;
        if (!a.empty() && a == b) {
            _systems[s].groupWithNext = true;
            ++s;
        }
    }
}

void ZokOxelWriter::WriteSettings()
{
    const LayoutRecord& layout = _song.layout;
    const bool hasLayout = _song.layoutPresent != 0;
    Line("Set headerC {}");
    Line("Set footerC {}");
    if (hasLayout && layout.pageNumbers) {
        if (layout.pageNumberAtTop) {
            Line("Set headerR {\\p}");
            Line("Set headerDistance 50");
            Line("SetStyle headline {font=fnt0}");
        } else {
            Line("Set footerR {\\p}");
            Line("Set footerDistance 50");
            Line("SetStyle footline {font=fnt0}");
        }
    }

    // Margins: room for the voice names left of the systems.
    size_t longest = 0;
    if (_song.nameMode == 3 || _song.nameMode == 4 || _song.nameMode == 5) {
        for (const System& system : _systems) {
            const VoiceRecord& voice = _song.voices[system.firstVoice];
            longest = std::max(longest, _song.nameMode == 3 ? voice.name.size() : voice.abbreviation.size());
        }
        if (_song.nameMode != 3)
            longest = std::max<size_t>(longest, 4);
    }
    _nameWidth = static_cast<int>(longest * 6 * 2540 / 72);
    _leftMargin = 875;
    if (hasLayout)
        _leftMargin = static_cast<int>(Convert(layout.pageWords[5]) - (_song.nameMode > 2 ? _nameWidth : 0));
    _console << "randx=" << _leftMargin << "\n";
    const long long top = hasLayout ? Convert(layout.pageWords[7]) : 1863;

    if (!_options.noPageLayout) {
        if (hasLayout) {
            int& width = _song.layout.pageWords[1];
            int& height = _song.layout.pageWords[2];
            if (width == 712)
                width = 741;
            else if (width == 992)
                width = 1054;
            if (height == 992)
                height = 1054;
            else if (height == 712)
                height = 741;
            Out() += kEol;
            Line("Layout {pagew=" + N(Convert(width)) + " pageh=" + N(Convert(height)) + " leftmargin="
                 + N(_leftMargin + 500) + " rightmargin=" + N(Convert(layout.pageWords[6])) + " topmargin="
                 + N(top) + " bottommargin=" + N(Convert(layout.pageWords[8])) + "}");
        } else {
            Line("Layout{type=QMB}");
        }
    }
    if (_song.zoom != 100)
        Line("% Zoom = " + N(static_cast<long long>(_song.zoom + 0.5)) + "%");
    Line("Music");
    Line("Set normalstaff " + N(static_cast<long long>(_song.zoom * 7 + 0.5)));
    Line("Set smallstaff 500");
    Line("Set soundinput 0");
    Line("Set tempo " + N(_song.headerWords[5]));
    Line("Set autostaffdist 0");
    Line("Set autosystemdist 0");
    Line(std::string("Set hideemptylines ")
         + (!_song.hideEmptyStaves ? "no" : _song.emptyStaffMode ? "allbutfirst" : "all"));
    if (hasLayout && !layout.pages.empty() && !layout.pages[0].lines.empty()
        && !layout.pages[0].lines[0].y.empty()) {
        const long long t = Convert(layout.pages[0].lines[0].y[0] - layout.pageWords[7] - 24);
        Line("Set titleskip " + N(t));
        Line("Set titlespacing 1");
        Line("Set yfirstsys " + N(t));
    }
    static const char* const kNames[][2] = {{"noname", "noname"},       {"fullname", "noname"},
                                            {"shortname", "noname"},    {"fullname", "fullname"},
                                            {"shortname", "shortname"}, {"fullname", "shortname"}};
    if (_song.nameMode >= 0 && _song.nameMode <= 5) {
        Line(std::string("Set firstname ") + kNames[_song.nameMode][0]);
        Line(std::string("Set restname ") + kNames[_song.nameMode][1]);
    }
    WriteGrouping();
    if (hasLayout) {
        const int a = _groupIndent + (_song.nameMode > 2 ? _nameWidth - 500 : 0);
        Line("Set indent " + N(Convert(layout.indent) + a) + "," + N(a));
        Line("Set autoindent 0");
    } else {
        Line("Set autoindent 1");
        Line("% Set indent 0,0");
    }
    Line("Set barnumbersonscreen 1");
    const int mode = _song.barNumberMode;
    if (mode == 1) {
        Line("Set barnumbersatline 0");
        Line("Set barnumbersatbar 0");
    } else if (mode == 2) {
        Line("Set barnumbersatline 1");
        Line("Set barnumbersatbar 0");
    } else if (mode >= 3) {
        Line("Set barnumbersatline 0");
        Line("Set barnumbersatbar " + N(mode + 1));
    }
}

void ZokOxelWriter::WriteGrouping()
{
    std::string text;
    const int systems = static_cast<int>(_systems.size());
    const int through = (_song.BarLineByte(1) >> 4) & 7;
    if (through == 2 || through == 5 || through == 6)
        text = std::string("1") + (through == 2 ? "m" : through == 5 ? "+" : "'") + N(systems);
    else if (_song.groupingMode == 1)
        text = "1-" + N(systems);
    else if (_song.groupingMode == 2)
        text = "1:" + N(systems);
    const char kListChars[] = {'~', '=', '-'};
    for (int list = 0; list < 3; ++list) {
        const std::string& pairs = _song.groupingLists[list];
        if (pairs.size() < 2)
            continue;
        if (!text.empty())
            text += ",";
        bool written = false;
        int previousEnd = -1;
        for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
            const int a = static_cast<uint8_t>(pairs[i]);
            const int b = static_cast<uint8_t>(pairs[i + 1]);
            if (a < 1 || a > _song.voiceCount || b < 1 || b > _song.voiceCount)
                continue;
            const int s = _systemOfVoice[a - 1];
            const int e = _systemOfVoice[b - 1];
            if (!(s == e && previousEnd == e)) {
                if (written)
                    text += ",";
                text += N(s + 1) + kListChars[list] + N(e + 1);
                written = true;
                if (list > 0)
                    _groupIndent += 100;
            }
            previousEnd = e;
        }
    }
    Line("Set grouping " + text);
}

void ZokOxelWriter::WriteStaffDefinition(int s)
{
    const System& system = _systems[s];
    const int v = system.firstVoice;
    const VoiceRecord& voice = _song.voices[v];
    std::string line = "Staff{";
    if (voice.IsTablature())
        line += std::string("type=GUITARTAB tuning=")
                + (voice.lineCount == 6 ? "{40,45,50,55,59,64} " : "{28,33,38,43} ");
    else if (voice.smallStaff || voice.sizeCode == 4)
        line += "H=small ";
    std::string name = voice.name;
    std::string abbreviation = voice.abbreviation;
    std::replace(name.begin(), name.end(), '"', '\'');
    std::replace(abbreviation.begin(), abbreviation.end(), '"', '\'');
    if (abbreviation.empty() && !name.empty())
        abbreviation = FirstMarkupCharacters(name, 3) + ".";
    line += "NAME=\"" + name + "\" ABBREV=\"" + abbreviation + "\" ";
    if (system.groupWithNext)
        line += "group=1 ";
    if (voice.lineCount == 1)
        line += "TYPE=ZOKIMPORTSL ";
    long long d = 0;
    if (s > 0) {
        d = Convert(voice.y - _song.voices[v - 1].y);
        if (_song.voices[v - 1].lineCount > 1)
            d -= 700;
    }
    line += "DIST=" + N(Zoomed(d, _song.zoom)) + " ";
    line += "SOUND=" + N(voice.sound != 0 ? voice.sound - 1 : 0) + " ";
    line += "VOL=" + N(_song.ChannelVolume(voice.midiChannel)) + " PAN=" + N(_song.ChannelPan(voice.midiChannel))
            + " CHANNEL=" + N(voice.midiChannel) + " ";
    if ((voice.midiChannel == 10 && voice.lineCount == 5) || !_song.drumMaps[v].empty())
        line += "TYPE=drummap ";
    if (voice.transposition == 9)
        line += "transposition=-15 ";
    else if (voice.transposition != 0 && voice.transposition >= -6 && voice.transposition <= 6)
        line += "transposition=" + N(kTranspositions[voice.transposition + 6]) + " ";
    if (voice.shift != 0)
        line += "shift=" + N(voice.shift) + " ";
    if (!voice.audible)
        line += "MUTE=1 ";
    if (!voice.visible)
        line += "HIDE=1 ";
    // Beaming units between 193 and 767 (but 384) have no Oxel value: none is written.
    if (voice.beaming <= 192 || voice.beaming == 384)
        line += "BEAMING=-127";
    else if (voice.beaming == 768)
        line += "BEAMING=-1";
    Line(line + "}");
}

void ZokOxelWriter::WriteLayoutLists()
{
    const LayoutRecord& layout = _song.layout;
    std::vector<std::string> lineBars, pageSystems, systemPositions, staffPositions;
    int lastTaken = 0;
    int running = 0;
    const int top = layout.pageWords[7];
    for (const LayoutPage& page : layout.pages) {
        int taken = 0;
        for (const LayoutLine& line : page.lines) {
            const int number = running++;
            if (line.firstBar <= 0 || line.firstBar != lastTaken + 1 || line.y.empty())
                continue;
            long long bars = static_cast<long long>(line.lastBar) - line.firstBar + 1;
            for (auto it = _multiRests.lower_bound(line.firstBar - 1);
                 it != _multiRests.end() && it->first + 1 <= line.lastBar; ++it)
                bars -= it->second - 1;
            lineBars.push_back(N(bars));
            systemPositions.push_back(N(Zoomed(Convert(line.y[0] - top + 24), _song.zoom)));
            if (_systems.size() > 1) {
                std::string group = "{" + N(number) + ",";
                const long long first = line.y[0] + 6LL * _song.voices[0].lineCount;
                for (size_t s = 1; s < _systems.size(); ++s) {
                    const int v = _systems[s].firstVoice;
                    if (s > 1)
                        group += ",";
                    group += N(Zoomed(Convert(line.y[v] + 6LL * _song.voices[v].lineCount - first), _song.zoom));
                }
                staffPositions.push_back(group + "}");
            }
            lastTaken = line.lastBar;
            ++taken;
        }
        pageSystems.push_back(N(-taken));
    }
    auto join = [](const std::vector<std::string>& items, const char* separator) {
        std::string text;
        for (size_t i = 0; i < items.size(); ++i)
            text += (i ? separator : "") + items[i];
        return text;
    };
    Line("Set linebars " + join(lineBars, ","));
    Line("Set pagesystems " + join(pageSystems, ","));
    Line("Set systempositions " + join(systemPositions, ","));
    if (!staffPositions.empty())
        Line("Set staffpositions {" + join(staffPositions, "") + "}");
}

void ZokOxelWriter::WriteVoice(int v)
{
    const VoiceRecord& voice = _song.voices[v];
    _voice = v;
    _state = VoiceState();
    const int clefReference[] = {41, 29, 33, 35, 34, 48, 0, 29, 0};
    _state.reference = voice.clef >= 0 && voice.clef < 9 ? clefReference[voice.clef] : 41;
    _state.singleLine = voice.lineCount == 1;
    _state.base = _state.singleLine ? 0 : 400;
    const std::string& drumMap = _song.drumMaps[v];
    for (size_t at = 0; at + 5 <= drumMap.size(); at += 5)
        _state.drumTable.push_back({static_cast<uint8_t>(drumMap[at + 1]), static_cast<uint8_t>(drumMap[at + 2]),
                                    static_cast<uint8_t>(drumMap[at + 3])});
    _state.drumStaff = (voice.midiChannel == 10 && voice.lineCount == 5) || !drumMap.empty();
    _lyrics = LyricsLayout();
    _clefsAt.clear();
    for (const ClefChange& change : _song.clefChanges[v])
        _clefsAt.emplace(Key(change.bar, change.note), change.clef);

    AnalyseHairpins(v);
    if (_song.voiceCount > 1) {
        Line("%");
        Line("% --- Stimme Nr. " + N(v + 1) + " " + std::string(62, '-'));
        Line("%");
    }
    if (_options.lyricsBlocks)
        WriteLyricsBlock(v);
    if (_options.splitVoices && _song.voiceCount > 1) {
        std::string name = std::filesystem::path(_target.inputPath).filename().string();
        for (char& c : name)
            if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
                c = '_';
        name += "_" + N(v + 1) + ".oxel";
        Line("Input \"" + QuoteEscaped(PathForOxel(_target.voiceFolder + name)) + "\"");
        _output.voiceFiles.emplace_back(_target.voiceFolder + name, std::string());
        _out = &_output.voiceFiles.back().second;
        Line("% " + PathForOxel(name));
    }
    const System& system = _systems[_systemOfVoice[v]];
    Line(v == system.firstVoice || system.voiceCount == 1 ? "Voice" : "AddVoice");
    if (voice.lineCount == 1)
        Line(" ZOKIMPORTSL ");
    if (!voice.IsTablature()) {
        _lyrics = AnalyseLyricsLayout(v);
        Line("% Set beaming " + N(voice.beaming == 1 ? 0 : voice.beaming * 5 / 2));
        if (voice.midiChannel == 10) {
            Out() += " $D2 ";
        } else if (const char* clef = ClefName(voice.clef)) {
            Out() += std::string(" $") + clef + " ";
        }
        Out() += " Key" + N((_song.key + voice.transposition) % 12) + " ";
        Out() += " Time{" + MeterText(_song.MeterOfBar(0)) + "} ";
        bool complete = true;
        for (int b = 0; b < _song.barCount && complete; ++b)
            complete = WriteBar(v, b);
        if (!complete) {
            _out = &_output.main;
            return;
        }
        if (_state.ottava != 0)
            Out() += "EndOttava ";
        WriteMultiRest();
    }
    Line(" End");
    _out = &_output.main;
}

void ZokOxelWriter::WriteTextObjects(int v, int b)
{
    const auto [first, last] = _textsAt.equal_range(Key(v + 1, b + 1));
    for (auto it = first; it != last; ++it) {
        const TextRecord& text = *it->second;
        const BarColumns& bar = _columns[b];
        // Without an offset the bar's width stands in for it, which keeps the
        // text at its place within the bar.
        long long x = 0;
        if (bar.hasOffset && bar.offset != 0)
            x = ((text.x + 40LL) * bar.width / 200) * 1000 / bar.offset;
        else if (bar.width != 0)
            x = ((text.x + 40LL) * bar.width / 200) * 1000 / bar.width;
        const long long y = (_state.singleLine ? 0 : 400) - text.y * 50LL / 3;
        Out() += (v == 0 ? "Systemtext{style=importstyle" : "Stafftext{style=importstyle") + N(text.style)
                 + (text.centred ? "L hrefpos=CENTER" : "L") + " X=" + N(x) + " Y=" + N(y) + "} \""
                 + ConvertText(text.text) + "\" ";
    }
}

bool ZokOxelWriter::WriteBar(int v, int b)
{
    const VoiceRecord& voice = _song.voices[v];
    if (_state.multiRestCount == 0) {
        if (_song.barCount > 3)
            Out() += kEol;
        if ((b + 1) % 5 == 1)
            Line("%------Takt " + N(v + 1) + ":" + N(b + 1) + "-" + N(b + 5));
    }
    if (!_song.barNumberSteps.empty() && static_cast<size_t>(b) < _song.barNumberSteps.size()) {
        const int step = b == 0 ? _song.barNumberSteps[0] : _song.barNumberSteps[b] - _song.barNumberSteps[b - 1];
        if (step != 1)
            Out() += " Barnumber{step=" + N(step) + "} ";
    }
    if (v == 0) {
        const int volta = _song.barVolta[b];
        if (volta >= 0) {
            const int number = _song.voltas[volta].ending;
            if (number != _openVolta) {
                Out() += " Volta{" + N(number) + "." + (number > 1 ? " open=1" : "") + "} ";
                _openVolta = number;
            }
        } else {
            _openVolta = -1;
        }
    }
    WriteTextObjects(v, b);

    const auto& raw = _song.NotesOf(v, b);
    if (!raw.empty() && raw[0].find('\xF5') != std::string::npos) {
        Out() += "Repeatbar ";
    } else if (!raw.empty()) {
        std::vector<NoteRecord> notes;
        int failedCode = 0;
        bool failed = false, failAbort = false;
        for (const std::string& data : raw) {
            NoteRecord note;
            try {
                DecodeNoteForOutput(data, note, _console);
            } catch (const DataError& e) {
                failed = true;
                failedCode = e.Code();
                failAbort = e.Abort();
                break;
            } catch (const std::exception&) {
                _console << "Unvorhergesehener Fehler bei " << GetErrorPosition(v, b, -1) << "\n";
                throw;
            }
            notes.push_back(std::move(note));
        }
        std::vector<TupletMark> marks(notes.size());
        FindTriplets(notes, marks);
        MakeTupletPrefixes(v, b, notes, marks);
        for (size_t k = 0; k < notes.size(); ++k)
            WriteNote(v, b, static_cast<int>(k) + 1, notes[k], marks[k], static_cast<int>(raw.size()));
        if (failed) {
            _console << "Datenfehler " << failedCode << " bei " << GetErrorPosition(v, b, -1) << "\n";
            if (failAbort)
                throw DataError(failedCode, "Datenfehler " + N(failedCode) + " bei " + GetErrorPosition(v, b, -1));
            return false;
        }
        if (_state.inGrace) {
            Out() += " } ";
            _state.inGrace = false;
        }
    }

    if (b + 1 < _song.barCount) {
        if (_song.BarMeter(b + 1) != _song.BarMeter(b))
            Out() += " Time{" + MeterText(_song.MeterOfBar(b + 1)) + "} ";
        if (_song.BarKey(b + 1) != _song.BarKey(b)) {
            auto fold = [](int k) {
                while (k > 7)
                    k -= 12;
                while (k < -7)
                    k += 12;
                return k;
            };
            int k = fold(_song.BarKey(b + 1) - 20) + voice.transposition;
            k = fold(k % 12);
            Out() += " Key" + N(k) + " ";
        }
        if (_openVolta >= 0 && v == 0) {
            const int next = _song.barVolta[b + 1];
            if (next < 0 || _song.voltas[next].ending != _openVolta)
                Out() += " EndVolta ";
        }
    } else if (_openVolta >= 0 && v == 0) {
        Out() += " EndVolta ";
    }
    if (raw.empty()) {
        WriteMultiRest();
        if (b == 0 && (_song.BarLineByte(0) & 15) > 1)
            Out() += " 4u ";
    }
    const int lineByte = _song.BarLineByte(b);
    if (_state.multiRestCount != 0) {
        _state.multiRestBarLine = lineByte & 15;
    } else {
        Out() += std::string(" ") + BarLineToken(lineByte & 15) + " ";
        if (lineByte & 0x80)
            Out() += "HideStaff ";
        else if (b > 0 && (_song.BarLineByte(b - 1) & 0x80))
            Out() += "ShowStaff ";
    }
    return true;
}

void ZokOxelWriter::WriteWarnings()
{
    auto writeList = [this](const std::vector<std::string>& list, const char* heading) {
        if (list.empty())
            return;
        Line("VSkip 2000");
        Line("Text{style=log}");
        if (heading)
            Out() += heading;
        for (const std::string& entry : list)
            Line(entry + "\\\\");
        Line("(Entfernung dieses Textes mit Rechtsklick+l\xF6schen m\xF6glich)");
        Line("\\End");
    };
    writeList(_slurWarnings, "Folgende B\xF6gen sind evt. nicht korrekt \xFC" "bertragen worden,\\\\bitte \xFC"
                             "berpr\xFC" "fen: (system,takt,note) = \\\\");
    writeList(_log, nullptr);
}

void ZokOxelWriter::WriteStamp()
{
    Line("VSkip 2000");
    Line("Text{style=stamp}");
    Line(std::string("Generated by Zok2Oxel Version ") + kConverterVersion + "\\\\");
    Line("Quelldatei: " + EscapeMarkup(_inputPath));
    Line("\\End");
}

} // namespace QMB
