// ZokOxelNotes.cpp: the notes of a ZOK song as Oxel tokens, with what is attached to them, and the
// analyses that need more than one note: triplet runs, explicit tuplets, hairpins, lyrics layout.
#include "zok2oxel/ZokOxelWriter.h"

#include "zok2oxel/DataError.h"
#include "zok2oxel/TextConversion.h"
#include "core/text/StringUtils.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace QMB {

namespace {

const char* const kPitchNames[] = {"c", "d", "e", "f", "g", "a", "h"};
const int kSemitones[] = {0, 2, 4, 5, 7, 9, 11};
const char* const kAccidentals[] = {"", "bb", "b", "\xA7", "#", "##"};
const int kOttavas[] = {0, 8, 8, 15, 15, -8, -8, -15};
const char* const kDynamics[] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff", "sf", "fz", "sfz", "ffz", "fp"};
const char* const kArticulations[] = {".", "_", "'", ">", "v", "^", "v.", "n", "V", "o"};
const char* const kOrnaments[] = {"sv", "s", "t2v", "t2", "t3", "vt3", "dt3", "ut3", "t3u", "t4v2", "t4v3"};
const char* const kSigns[] = {"P", "*", "fer", "fdn", "cod", "seg", "DC", "DS"};
const char* const kAccidentalSymbols[] = {"accdblflat", "accflat", "accnatural", "accsharp", "accdblsharp"};

constexpr int kCrescendo = 250;
constexpr int kDiminuendo = 251;
constexpr int kTwoNoteTremolo = 2;
constexpr int kMaxTremoloStrokes = 5;
constexpr int kMaxLyricLines = 10;

bool AnyHead(const NoteRecord& note, bool NoteHead::*flag)
{
    return std::any_of(note.heads.begin(), note.heads.end(), [&](const NoteHead& h) { return h.*flag; });
}

bool TremoloAllowed(const NoteRecord& note)
{
    return note.hasTremolo && note.tremoloStrokes <= kMaxTremoloStrokes
           && note.ValueExponent() + 2 < note.tremoloStrokes + 4;
}

// Doubles x until it is whole within 5 %, counting the doublings in `factor`;
// false when a few doublings do not get there.
bool DoubleUntilWhole(float& x, long long& factor)
{
    factor = 1;
    for (int i = 0; i < 16; ++i) {
        if ((x - std::trunc(x)) / x < 0.05f)
            return true;
        factor *= 2;
        x *= 2;
    }
    return false;
}

bool TwoNoteTremolo(const NoteRecord& note)
{
    return TremoloAllowed(note) && note.tremoloKind == kTwoNoteTremolo;
}

} // namespace

long long ZokOxelWriter::ColumnX(int bar, int column) const
{
    if (bar < 0 || static_cast<size_t>(bar) >= _columns.size())
        return 0;
    const auto& xs = _columns[bar].xs;
    return column >= 1 && static_cast<size_t>(column) <= xs.size() ? xs[column - 1] : 0;
}

// A run of triplet values (codes that are multiples of 3) gets one mark on its
// first note: the count and the note value that the run's total length
// divides into. A lone triplet note is a whole triplet group by itself, and the
// note after it ends the group with "t0".
void ZokOxelWriter::FindTriplets(const std::vector<NoteRecord>& notes, std::vector<TupletMark>& marks)
{
    const size_t n = notes.size();
    size_t i = 0;
    while (i < n) {
        if (!notes[i].Triplet()) {
            ++i;
            continue;
        }
        const size_t start = i;
        long long sum = 0;
        long long count = 0;
        for (;;) {
            sum += 3072 / notes[i].Value();
            ++count;
            const bool ends = notes[i].TupletLast() || notes[i].beamEnd || i + 1 == n || !notes[i + 1].Triplet();
            ++i;
            if (ends)
                break;
        }
        TupletMark& mark = marks[start];
        if (count == 1) {
            mark.count = 3;
            mark.value = ValueOfTicks(sum);
            if (start + 1 < n)
                marks[start + 1].value = -1;
        } else if (const int v = ValueOfTicks(sum / 3)) {
            mark.count = 3;
            mark.value = v;
        } else if (const int w = ValueOfTicks(sum / count)) {
            mark.count = static_cast<int>(count);
            mark.value = w;
        } else {
            for (int d = 2; d <= 13; ++d)
                if (const int x = ValueOfTicks(sum / d)) {
                    mark.count = d;
                    mark.value = x;
                    break;
                }
        }
    }
}

// Explicit tuplets: the opening note's length over its tuplet value P gives the
// ratio A : B. The quotient is doubled until it is nearly whole (within 5 %),
// doubling B with it (or, for a quotient below 1, its inverse and A). The
// closing note's total, when it is 2A, doubles both. A quotient that does not
// settle within a few doublings, or a P of 0, opens no tuplet.
void ZokOxelWriter::MakeTupletPrefixes(int voice, int bar, const std::vector<NoteRecord>& notes,
                                       std::vector<TupletMark>& marks)
{
    const std::string error = "Achtung: Datenfehler bei Triolen/N-tolen in Stimme "
                              + N(_systemOfVoice[voice] + 1) + " Takt" + N(bar + 1);
    bool open = false;
    long long a = 1, b = 1, sum = 0;
    size_t opener = 0;
    for (size_t k = 0; k < notes.size(); ++k) {
        const NoteRecord& note = notes[k];
        const long long length = note.Length();
        if (!open) {
            if (!note.TupletFirst())
                continue;
            if (note.tupletValue == 0) {
                _log.push_back(error);
                continue;
            }
            float q = static_cast<float>(length) / static_cast<float>(note.tupletValue);
            bool settled = false;
            if (q > 1) {
                settled = DoubleUntilWhole(q, b);
                a = static_cast<long long>(std::trunc(q + 0.5f));
            } else {
                float r = 1 / q;
                settled = DoubleUntilWhole(r, a);
                b = static_cast<long long>(std::trunc(r + 0.5f));
            }
            if (!settled || a <= 0 || b <= 0) {
                _log.push_back(error);
                continue;
            }
            open = true;
            sum = length;
            opener = k;
            continue;
        }
        sum += length;
        if (!note.hasTuplet) {
            _log.push_back(error);
            continue;
        }
        if (!note.TupletLast())
            continue;
        if (note.tupletTotal == 2 * a) {
            a *= 2;
            b *= 2;
        }
        const int v = ValueOfTicks(sum / a);
        std::string& prefix = marks[opener].prefix;
        if (a == 3 && b == 2)
            prefix = v ? " t{3 " + N(v) + "} " : " t{3} ";
        else
            prefix = "t{" + N(a) + ":" + N(b) + (v ? " " + N(v) : "") + "}";
        open = false;
    }
}

// Hairpins: a crescendo starts at its note and ends at the note whose column
// lies nearest to the stored end point (searched forward while the distance
// shrinks); a diminuendo ends at its note and starts at the nearest note
// searched backward. Entering another bar moves the end point by that bar's
// offset.
void ZokOxelWriter::AnalyseHairpins(int v)
{
    _hairpins.clear();
    struct Entry { int bar; int note; int column; NoteRecord record; };
    std::vector<Entry> entries;
    try {
        for (int b = 0; b < _song.barCount; ++b) {
            const auto& notes = _song.NotesOf(v, b);
            for (size_t k = 0; k < notes.size(); ++k) {
                Entry entry{b, static_cast<int>(k) + 1, 0, {}};
                DecodeNoteData(notes[k], entry.record, _console);
                entry.column = entry.record.column;
                entries.push_back(std::move(entry));
            }
        }
    } catch (const DataError& e) {
        _log.push_back("Fehler Nr. " + N(e.Code()) + " bei der Crescendo-Analyse");
    } catch (const std::exception&) {
        _log.push_back("Unvorhergesehener Fehler bei der Crescendo-Analyse");
    }
    const long long base = _state.base;
    auto offsetOf = [this](int bar) { return _columns[bar].hasOffset ? _columns[bar].offset : 0; };
    for (size_t i = 0; i < entries.size(); ++i) {
        const NoteRecord& note = entries[i].record;
        if (!note.hasHairpin || (note.hairpinKind != kCrescendo && note.hairpinKind != kDiminuendo))
            continue;
        const int bar = entries[i].bar;
        const long long width = _columns[bar].width;
        const long long k1 = note.hairpin[0], k2 = note.hairpin[1], k3 = note.hairpin[2], k4 = note.hairpin[3];
        long long e = ColumnX(bar, entries[i].column) + k1 + k3 * width / 200;
        const long long d = k1 + k3 * width / 200;
        Hairpin hairpin;
        hairpin.kind = note.hairpinKind;
        hairpin.startBar = hairpin.endBar = bar;
        hairpin.startNote = hairpin.endNote = entries[i].note;
        // Walks from note i in `step` direction while the distance to the end
        // point shrinks; returns the nearest note and its distance, or i.
        auto nearest = [&](int step, long long& distance) {
            long long best = std::llabs(d);  // a distance: a diminuendo's end point lies to the left
            size_t found = i;
            for (size_t j = i;;) {
                if (step > 0 ? j + 1 >= entries.size() : j == 0)
                    break;
                const size_t next = step > 0 ? j + 1 : j - 1;
                for (int crossed = entries[j].bar + step; step > 0 ? crossed <= entries[next].bar
                                                                   : crossed >= entries[next].bar;
                     crossed += step)
                    e += step > 0 ? -offsetOf(crossed) : offsetOf(crossed);
                const long long m = std::llabs(e - ColumnX(entries[next].bar, entries[next].column) - 8);
                if (m >= best)
                    break;
                best = distance = m;
                found = j = next;
            }
            return found;
        };
        long long distance = 0;
        if (note.hairpinKind == kCrescendo) {
            hairpin.ya = base - k2 * 100 / 6;
            hairpin.ye = base - (k2 + k4) * 100 / 6;
            hairpin.dxa = k1 * 100 / 6;
            hairpin.dxe = d * 100 / 6;
            const size_t end = nearest(+1, distance);
            if (end != i) {
                hairpin.endBar = entries[end].bar;
                hairpin.endNote = entries[end].note;
                hairpin.dxe = distance * 100 / 6;
            }
        } else {
            hairpin.ya = base - (k2 + k4) * 100 / 6;
            hairpin.ye = base - k2 * 100 / 6;
            hairpin.dxe = k1 * 100 / 6;
            hairpin.dxa = d * 100 / 6;
            const size_t start = nearest(-1, distance);
            if (start != i) {
                hairpin.startBar = entries[start].bar;
                hairpin.startNote = entries[start].note;
                hairpin.dxa = distance * 100 / 6;
            }
        }
        _hairpins.push_back(hairpin);
    }
    _hairpinsAt.clear();
    for (size_t h = 0; h < _hairpins.size(); ++h) {
        const Hairpin& hairpin = _hairpins[h];
        _hairpinsAt.emplace(Key(hairpin.startBar, hairpin.startNote), h);
        if (hairpin.endBar != hairpin.startBar || hairpin.endNote != hairpin.startNote)
            _hairpinsAt.emplace(Key(hairpin.endBar, hairpin.endNote), h);
    }
}

// The lyrics passes see the notes the bar writer will write: a damaged note
// ends the voice there too (the bar writer reports it).
void ZokOxelWriter::ForEachWrittenNote(int v, const std::function<void(const NoteRecord&)>& use)
{
    for (int b = 0; b < _song.barCount; ++b) {
        for (const std::string& data : _song.NotesOf(v, b)) {
            NoteRecord note;
            try {
                DecodeNoteForOutput(data, note, _console);
            } catch (const DataError&) {
                return;   // damaged data; anything else goes on to the converter's boundary
            }
            use(note);
        }
    }
}

LyricsLayout ZokOxelWriter::AnalyseLyricsLayout(int v)
{
    LyricsLayout layout;
    int smallest = 0, largest = 0, lines = 0;
    bool any = false;
    ForEachWrittenNote(v, [&](const NoteRecord& note) {
        for (const NoteText& text : note.texts) {
            smallest = any ? std::min(smallest, text.y) : text.y;
            largest = any ? std::max(largest, text.y) : text.y;
            any = true;
        }
        lines = std::max(lines, static_cast<int>(note.texts.size()));
    });
    if (!any)
        return layout;
    const VoiceRecord& voice = _song.voices[v];
    const int c = voice.smallStaff || voice.sizeCode == 4 ? -10 : -14;
    Line("Set lyricsbase " + N((smallest + c) * 2540LL / 45));
    layout.smallest = smallest;
    layout.lines = std::min(lines, kMaxLyricLines);
    if (lines > 1) {
        layout.step = static_cast<int>(std::lround(static_cast<double>(largest - smallest) / (lines - 1)));
        Line("Set lyricsskip " + N((layout.step + c) * 2540LL / 45));
    }
    return layout;
}

// A syllable as the lyrics reader takes it: blanks and line breaks (a
// syllable holds no line break) become the syllable's own blank '~' before the
// escapes are put in (an escape's closing blank must stay a blank), a final '~'
// becomes the hyphen that links to the next syllable. In a lyrics block a
// leading '_' stays as it is: there it continues the extender of the syllable
// before.
std::string ZokOxelWriter::SyllableText(const NoteText& text, bool forBlock) const
{
    std::string decoded = DecodeSongText(text.text);
    std::string lead;
    if (!decoded.empty() && decoded[0] == '_') {
        if (forBlock)
            lead = "_";
        decoded.erase(0, 1);
    }
    bool hyphen = false;
    if (!decoded.empty() && decoded.back() == '~') {
        decoded.pop_back();
        hyphen = true;
    }
    std::string blanked;
    blanked.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const char c = decoded[i];
        if (c == '\r' && i + 1 < decoded.size() && decoded[i + 1] == '\n')
            continue;   // CR LF is one line break
        blanked += IsSpace(c) ? '~' : c;
    }
    std::string out = lead + EscapeMarkup(blanked, TextUse::Lyrics) + (hyphen ? "-" : "");
    const FontRecord* font = _song.Font(text.style);
    const bool italic = font && font->description.find("italic") != std::string::npos;
    const bool bold = font && font->description.find("bold") != std::string::npos;
    if (forBlock)
        return (italic ? "\\i " : bold ? "\\b " : "") + out;
    if (italic)
        return "{\\i " + out + "}";
    if (bold)
        return "{\\b " + out + "}";
    return out;
}

void ZokOxelWriter::WriteLyricsBlock(int v)
{
    std::vector<std::vector<std::string>> lines(kMaxLyricLines);
    ForEachWrittenNote(v, [&](const NoteRecord& note) {
        std::vector<NoteText> texts = note.texts;
        std::stable_sort(texts.begin(), texts.end(), [](const NoteText& a, const NoteText& b) { return a.y < b.y; });
        for (size_t t = 0; t < texts.size() && t < lines.size(); ++t)
            lines[t].push_back(SyllableText(texts[t], true));
    });
    if (lines[0].empty())
        return;
    Line("Lyrics");
    for (size_t l = 0; l < lines.size() && !lines[l].empty(); ++l) {
        if (l > 0)
            Line(" \\\\");
        for (size_t s = 0; s < lines[l].size(); ++s) {
            Out() += lines[l][s] + " ";
            if (s + 1 > 1 && (s + 1) % 10 == 1)
                Out() += "\r\n";
        }
    }
    Out() += "\r\n";
    Line("\\End");
}

void ZokOxelWriter::WriteMultiRest()
{
    if (_state.multiRestCount == 0)
        return;
    Out() += " P{" + N(_state.multiRestCount) + "}  " + BarLineToken(_state.multiRestBarLine) + " ";
    _state.multiRestCount = 0;
}

int ZokOxelWriter::HeadKind(const NoteRecord& note) const
{
    if (note.hasHeadSymbol)
        return note.headSymbol == 136 || note.headSymbol == 137 || note.headSymbol == 199 ? 1 : 4;
    if (!note.perHeadAttributes || note.heads.empty())
        return 0;
    const int shape = note.heads.front().shape;
    int kind = shape == 2 ? 2 : shape == 3 || shape == 4 ? 3 : shape > 4 ? 4 : 0;
    for (const NoteHead& head : note.heads)
        if (head.shape != shape)
            kind = 5;
    return kind;
}

void ZokOxelWriter::WriteNote(int v, int b, int k, const NoteRecord& note, const TupletMark& mark, int notesInBar)
{
    const auto [firstClef, lastClef] = _clefsAt.equal_range(Key(b + 1, k));
    for (auto it = firstClef; it != lastClef; ++it)
        if (const char* clef = ClefName(it->second))
            Out() += std::string(" $") + clef + " ";
    if (!(note.IsRest() && note.multiRest && note.multiRestCounter != 1))
        WriteMultiRest();
    if (mark.value == -1) {
        Out() += "t0 ";
        _state.durationSet = false;
    } else if (mark.value > 0) {
        Out() += "t{" + N(mark.count) + " " + N(mark.value) + "} ";
        _state.durationSet = false;
    } else if (!mark.prefix.empty()) {
        Out() += mark.prefix;
        _state.durationSet = false;
    }
    const auto [firstHairpin, lastHairpin] = _hairpinsAt.equal_range(Key(b, k));
    for (auto it = firstHairpin; it != lastHairpin; ++it) {
        const Hairpin& h = _hairpins[it->second];
        const bool starts = h.startBar == b && h.startNote == k;
        const bool ends = h.endBar == b && h.endNote == k;
        const std::string item = std::string(h.kind == kCrescendo ? "Cresc" : "Dim") + "{ya=" + N(h.ya) + " ye="
                                 + N(h.ye) + (h.dxa ? " dxa=" + N(h.dxa) : "") + (h.dxe ? " dxe=" + N(h.dxe) : "")
                                 + "} ";
        if (starts && ends) {
            Out() += item;
            continue;
        }
        if (ends)
            Out() += h.kind == kCrescendo ? "EndCresc " : "EndDim ";
        if (starts)
            Out() += item;
    }
    if (_state.slurOpen) {
        if (_state.slurHasEnd && _state.slurEndBar == b + 1 && _state.slurEndNote == k) {
            _state.closeSlurPending = true;
            _state.slurOpen = false;
        } else if (!_state.slurHasEnd) {
            _state.closeSlurPending = true;
            _state.slurOpen = false;
            _slurWarnings.push_back("(" + N(_systemOfVoice[v] + 1) + "," + N(b + 1) + "," + N(k) + ") ");
        }
    }
    WriteNoteSymbols(note, notesInBar);
}

void ZokOxelWriter::WriteDuration(int exponent, int dots, int tremoloHalf)
{
    if (_state.durationSet && _state.exponent == exponent && _state.dots == dots && _state.tremoloHalf == tremoloHalf)
        return;
    int value = 1 << exponent;
    if (tremoloHalf)
        value = std::max(1, value / 2);
    Out() += N(value) + std::string(dots, '.') + " ";
    _state.durationSet = true;
    _state.exponent = exponent;
    _state.dots = dots;
    _state.tremoloHalf = tremoloHalf;
}

void ZokOxelWriter::WriteNoteSymbols(const NoteRecord& note, int notesInBar)
{
    VoiceState& st = _state;
    const long long base = st.base;
    const int exponent = note.ValueExponent();
    const bool twoNote = TwoNoteTremolo(note);
    const bool secondOfPair = st.tremoloPair;

    // 1 to 3: head kind, size, hidden note and stem.
    if (note.durationCode <= 24) {
        const int kind = HeadKind(note);
        if (kind != _lastHeadKind) {
            static const char* const kWords[] = {"normal ", "slash ", "xdrum ", "diamond ", nullptr, "normal "};
            const char* word = kWords[kind];
            if (kind == 4)
                word = note.headSymbol == 21 ? " xdrum " : note.headSymbol == 143 ? " gregor " : "normal ";
            Out() += std::string("Head ") + word;
            _lastHeadKind = kind;
        }
    }
    if (note.small && !note.isGrace && !st.smallSize) {
        Out() += "Smallsize ";
        st.smallSize = true;
    } else if ((!note.small || note.isGrace) && st.smallSize) {
        Out() += "Normalsize ";
        st.smallSize = false;
    }
    if (!note.heads.empty() && note.heads.front().shape == 1)
        Out() += "Hide ";
    if (note.hideStem)
        Out() += "HideStem ";

    // 4 to 6: staff jump, ottava, grace group.
    if (note.staffJump != st.staffJump && note.staffJump >= -1 && note.staffJump <= 1) {
        Out() += note.staffJump == 0 ? "JumpBack " : note.staffJump == 1 ? "JumpDown " : "JumpUp ";
        st.staffJump = note.staffJump;
    }
    const int ottava = note.ottavaCode >= 1 && note.ottavaCode <= 7 ? note.ottavaCode : 0;
    if (st.ottava != 0 && st.ottava != ottava) {
        Out() += "EndOttava ";
        st.ottava = 0;
    }
    if (ottava != 0 && st.ottava != ottava) {
        Out() += "Ottava{" + N(kOttavas[ottava]) + "} ";
        st.ottava = ottava;
    }
    if (note.isGrace && !st.inGrace) {
        Out() += note.graceKind == 1 ? "G/{ " : "G{ ";
        st.inGrace = true;
    } else if (!note.isGrace && st.inGrace) {
        Out() += " } ";
        st.inGrace = false;
        st.durationSet = false;
    }

    // 7, 8: beams and stems.
    const bool beamEnd = note.beamEnd || secondOfPair;
    if (note.beamStart && !beamEnd) {
        if (exponent >= 3 || twoNote) {
            if (note.stemGiven)
                Out() += note.stemDown ? "Beam{loc=below}" : "Beam{loc=above}";
            else
                Out() += "[";
            st.durationSet = true;
            st.exponent = 3;
            st.dots = 0;
            st.tremoloHalf = 0;
        } else {
            st.beamSuppressed = true;
        }
        st.inBeam = true;
    }
    if (!st.inBeam && note.stemGiven)
        Out() += note.stemDown ? " H, " : " H^ ";

    // 9 to 12: syllables, chord symbol, grids, graphic shape.
    if (!_options.lyricsBlocks)
        WriteSyllables(note);
    if (note.hasChord) {
        std::string text;
        for (char c : note.chordText) {
            if (c == '"')
                text += "maj";
            else if (c == '!')
                text += "m";
            else if (c != '\\')  // a backslash could escape the closing quote
                text += c;
        }
        if (text.find_first_not_of(' ') != std::string::npos)
            Out() += "C{\"" + text + "\" dx=" + N(note.chordX * 50LL / 3) + " y="
                     + N(base - (note.chordY + 6LL) * 50 / 3) + "} ";
    }
    for (const NoteGrid& grid : note.grids) {
        // The name is a bare word: characters that would end it or open a group are left out.
        std::string name;
        for (char c : grid.name)
            if (c != '{' && c != '}' && c != '"' && c != '\\' && static_cast<unsigned char>(c) > 0x20)
                name += c;
        std::string text = (_options.grids ? " Grid{" : " F{") + name + " ";
        if (_options.grids) {
            text += "\"";
            for (int fret : grid.frets)
                text += fret == 10 ? "o" : fret == 11 ? "x" : N(fret);
            if (grid.barreFret > 0)
                text += " " + N(grid.barreFret) + " (" + N(grid.barreFret) + N(7 - grid.barreFrom)
                        + N(7 - grid.barreTo) + ")";
            text += "\"";
        }
        text += " dx=" + N(grid.x * 100LL / 6 - 200) + " y=" + N(base - grid.y * 200LL / 6 + 200) + " size="
                + N(grid.size - 2) + "}";
        Line(text);
    }
    WriteShapes(note);

    // 13, 14: slurs.
    if (st.closeSlurPending) {
        Out() += ")";
        st.closeSlurPending = false;
    }
    if (note.hasSlur) {
        Out() += note.dottedSlur ? "(:" : "(";
        st.slurOpen = true;
        st.slurHasEnd = note.slurValues[1] != 0;
        st.slurEndBar = note.slurValues[1];
        st.slurEndNote = note.slurValues[2];
    }

    // 15 to 18: symbols, arpeggio, tremolo, MIDI.
    WriteSymbols(note);
    if (note.hasArpeggio)
        Out() += "Arpeggio" + (note.arpeggioOffset ? "{dx=" + N(note.arpeggioOffset) + "}" : std::string()) + " ";
    bool skipDuration = false;
    if (secondOfPair) {
        Out() += " ATremolo " + N(4LL << st.tremoloStrokes) + " ";
        st.tremoloPair = false;
        st.durationSet = false;
        skipDuration = true;
    } else if (TremoloAllowed(note)) {
        if (twoNote) {
            st.tremoloPair = true;
            st.tremoloStrokes = note.tremoloStrokes;
        } else {
            Out() += " RTremolo " + N(4LL << note.tremoloStrokes) + " ";
        }
    }
    if (note.hasMidi) {
        if (note.tempo != 0)
            Out() += "Tempo " + N(note.tempo) + " ";
        else if (note.program != 0)
            Out() += "Midiprogram  " + N(note.program - 1) + " ";
        else if (note.volume != 0)
            Out() += "Midivolume " + N(note.volume) + " ";
        else if (note.transpose != 0)
            Out() += "Miditranspose " + N(note.transpose) + " ";
    }

    // 19, 20: duration and a tie from the note before.
    if (!skipDuration)
        WriteDuration(exponent, note.doubleDot ? 2 : note.Dotted() ? 1 : 0, twoNote ? 1 : 0);
    if (AnyHead(note, &NoteHead::tieBefore) && !st.tie)
        Out() += " ~ ";

    // 21, 22: the rest or the note.
    if (note.IsRest()) {
        if (note.multiRest) {
            st.multiRestCount = note.multiRestCounter == 1 ? 1 : note.multiRestCounter;
        } else {
            if (note.invisibleRest)
                Out() += "u";
            else if (note.BaseCode() == 2 && notesInBar == 1)
                Out() += "P";
            else
                Out() += "p";
            Out() += note.restPosition != 50 ? "y" + N(50 - note.restPosition) + " " : " ";
        }
    } else if (!note.heads.empty()) {
        if (st.drumStaff) {
            Out() += "<";
            for (size_t i = note.heads.size(); i-- > 0;) {
                const NoteHead& head = note.heads[i];
                int pitch = kSemitones[head.position % 7] + 12 * (head.position / 7);
                const int headClass = head.shape == 0 ? 0 : head.shape == 2 ? 1 : 2;
                for (const auto& entry : st.drumTable)
                    if (entry[0] == pitch && entry[1] == headClass) {
                        pitch = entry[2];
                        break;
                    }
                Out() += N(pitch) + (i ? " " : "");
            }
            Out() += "> ";
        } else {
            const int kind = HeadKind(note);
            const int p = note.heads.back().position;
            const int r = st.reference;
            if (p > r + 3)
                Out() += std::string((p - r - 4) / 7 + 1, '/');
            else if (p < r - 3)
                Out() += std::string((r - p - 4) / 7 + 1, '\\');
            st.reference = p;
            auto accidental = [&](const NoteHead& head) -> std::string {
                if (!note.extra1Present || head.extra1 < 0 || head.extra1 > 5)
                    return {};
                return kAccidentals[head.extra1];
            };
            if (note.heads.size() == 1) {
                Out() += accidental(note.heads[0]) + kPitchNames[p % 7] + " ";
            } else {
                Out() += "<";
                int previous = p;
                for (size_t i = note.heads.size(); i-- > 0;) {
                    const NoteHead& head = note.heads[i];
                    if (i + 1 < note.heads.size())
                        Out() += " ";
                    Out() += accidental(head);
                    if (kind == 5) {
                        static const char* const kMixed[] = {" *n ", "", " *x ", " *d ", " *d "};
                        if (head.shape >= 0 && head.shape <= 4)
                            Out() += kMixed[head.shape];
                    }
                    Out() += std::string(std::max(0, (previous - head.position - 1) / 7), '\\');
                    Out() += kPitchNames[head.position % 7];
                    previous = head.position;
                }
                Out() += "> ";
            }
        }
    }

    // 23, 24: a tie to the next note, the end of a beam.
    const bool tieAfter = AnyHead(note, &NoteHead::tieAfter);
    if (tieAfter)
        Out() += "~ ";
    st.tie = tieAfter;
    if (beamEnd && !note.beamStart) {
        // Only a beam that was opened is closed: a tremolo pair or a beam
        // end without its start gives no lone ']'.
        if (st.beamSuppressed)
            st.beamSuppressed = false;
        else if (st.inBeam && (exponent >= 3 || twoNote || secondOfPair))
            Out() += "] ";
        st.durationSet = false;
        st.inBeam = false;
    } else if (note.beamBreak && !beamEnd) {
        Out() += " [] ";
    }
}

void ZokOxelWriter::WriteSyllables(const NoteRecord& note)
{
    if (note.texts.empty())
        return;
    const int lineCount = std::clamp(std::max(_lyrics.lines, static_cast<int>(note.texts.size())), 1, kMaxLyricLines);
    std::vector<std::string> lines(lineCount);
    std::vector<bool> taken(lineCount, false);
    for (const NoteText& text : note.texts) {
        int line = 0;
        if (_lyrics.step > 0)
            line = static_cast<int>(std::lround(static_cast<double>(text.y - _lyrics.smallest) / _lyrics.step));
        line = std::clamp(line, 0, lineCount - 1);
        if (taken[line]) {
            int free = -1;
            for (int d = 1; d < lineCount && free < 0; ++d) {
                if (line + d < lineCount && !taken[line + d])
                    free = line + d;
                else if (line - d >= 0 && !taken[line - d])
                    free = line - d;
            }
            if (free < 0)
                continue;  // more texts than lines
            line = free;
        }
        taken[line] = true;
        lines[line] = SyllableText(text, false);
    }
    int last = lineCount - 1;
    while (last > 0 && !taken[last])
        --last;
    Out() += " L{";
    for (int l = 0; l <= last; ++l)
        Out() += (l ? "\\\\" : "") + lines[l];
    Out() += "} ";
}

void ZokOxelWriter::WriteSymbols(const NoteRecord& note)
{
    const long long base = _state.base;
    for (const NoteSymbol& symbol : note.symbols) {
        const int code = symbol.code;
        const long long x = symbol.x, y = symbol.y;
        const std::string yFive = " y=" + N(base - (y + 5) * 100 / 6) + "} ";
        if (code >= 71 && code <= 80) {
            Out() += "Finger{" + N(code - 71) + " x=" + N((x - 3) * 100 / 6) + " y=" + N(base - (y + 4) * 100 / 6)
                     + "} ";
        } else if (code >= 30 && code <= 39) {
            Out() += "BarDigit{" + N(code - 30) + " x=" + N((x - 4) * 100 / 6) + yFive;
        } else if (code >= 82 && code <= 94) {
            const std::string name = kDynamics[code - 82];
            Out() += "Dyn{" + name + " x=" + N((x - 4 * static_cast<long long>(name.size())) * 100 / 6) + yFive;
        } else if (code >= 108 && code <= 117) {
            Out() += std::string("i") + kArticulations[code - 108] + " ";
        } else if (code >= 95 && code <= 105) {
            Out() += std::string("i{") + kOrnaments[code - 95] + "} ";
        } else if (code == 106) {
            Out() += note.hasTrill && note.trillWavy ? "i{tr~} " : "i{tr} ";
        } else if (code == 120 || code == 121) {
            if (x == 0 && y == 0)
                Out() += std::string("S ") + kSigns[code - 118] + " ";
            else
                Out() += std::string("S{") + kSigns[code - 118] + " x=0" + yFive;
        } else if (code >= 118 && code <= 125) {
            Out() += std::string("S{") + kSigns[code - 118] + " x=" + N((x - 4) * 100 / 6) + yFive;
        } else if ((code >= 17 && code <= 21) || (code >= 58 && code <= 62)) {
            const bool small = code >= 58;
            Out() += std::string("Symbol{") + kAccidentalSymbols[code - (small ? 58 : 17)]
                     + (small ? " size=small" : "") + " x=" + N((x - 4) * 100 / 6) + yFive;
        }
    }
}

void ZokOxelWriter::WriteShapes(const NoteRecord& note)
{
    const int code = note.shapeCode;
    if (code < 1 || code > 12)
        return;
    static const char* const kShapes[] = {
        "shape=NORMALRECT shadow=0 filled=0 framed=1 linethickness=28 ",
        "shape=NORMALRECT shadow=0 filled=1 framed=1 ",
        "shape=NORMALRECT shadow=1 filled=1 framed=1 ",
        "shape=NORMALRECT shadow=0 filled=1 framed=0 linethickness=0 ",
        "shape=OVAL shadow=0 filled=0 framed=1 linethickness=28 ",
        "shape=OVAL shadow=0 filled=1 framed=1 ",
        "shape=OVAL shadow=1 filled=1 framed=1 ",
        "Shape=SIMPLELINE parm=0 linecolor=(0,0,0) linethickness=28",
        "Shape=SIMPLELINE parm=0 linecolor=(0,0,0) linethickness=45",
        "shape=BEAMLINE parm=1 linethickness=70",
        "shape=BEAMLINE parm=2 linethickness=70",
        "shape=BEAMLINE parm=2 linethickness=70",
    };
    const long long base = _state.base;
    const auto& c = note.shapeCorners;
    std::string text = code <= 7 ? "AddRect{" : "AddLine{";
    text += N(c[0] * 100LL / 6) + " " + N(base - c[1] * 100LL / 6) + " " + N(c[2] * 100LL / 6) + " "
            + N(-c[3] * 100LL / 6) + " ";
    text += kShapes[code - 1];
    if (code == 4)
        text += "xmode=FIXED fillcolor=(255,255,100) linecolor=(0,0,0) ";
    else if (code >= 8)
        text += "start=NORMALEND end=NORMALEND xmode=FIXED linecolor=(0,0,0)";
    else
        text += "xmode=FIXED fillcolor=(255,255,255) linecolor=(0,0,0) ";
    Out() += text + "}";
}

} // namespace QMB
