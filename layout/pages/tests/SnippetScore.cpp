// SnippetScore.cpp: a whole score round one element of the MusicXML reference's examples.
//
// The snippet is read with the program's own XML reader, and its root element decides where
// it goes:
//   score-partwise          as it is, with a part list and a part when it has none;
//   score header elements   (work, movement, identification, defaults and their children,
//                           credits) in the header, over one plain bar;
//   part list elements      (part-list, score-part, part-group, name displays, MIDI
//                           instruments) in the part list, each part it names with a bar;
//   part, measure           as they are;
//   a measure's children    (note, direction, harmony, figured-bass, attributes, print,
//                           barline) in a bar built for them; their own children (a
//                           direction type, a dynamic, notations, a lyric, a clef, a key,
//                           a time, a frame ...) first wrapped up to one of those.
// What stands in a built bar follows the element: after a note the notes that end what it
// starts (its tuplet, beam, slur, tie, or the main note of a grace); before a direction,
// chord symbol or figured bass four quarters, a line's stop before the last; with an
// attributes element the notes its time, staves and clefs ask for.
//
// Every part then gets, in front of its first bar, the attributes its music needs and the
// snippet leaves out: the divisions its notes' values and durations give, a key, the time
// of its longest bar, the staves its staff numbers name, and a clef per staff that its
// pitches read in (bass below middle C, percussion for unpitched notes, tablature for notes
// given by string and fret).
#include "layout/pages/tests/SnippetScore.h"

#include "interchange/XMLDocument.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <set>
#include <string_view>
#include <vector>

// Named, not anonymous: the test program's files are compiled together, and their own
// helpers have names like these.
namespace snippetscore {

// ---------------------------------------------------------------- reading the markup

std::string Trimmed(std::string_view s)
{
    const size_t from = s.find_first_not_of(" \t\r\n");
    if (from == std::string_view::npos)
        return {};
    const size_t to = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(from, to + 1 - from));
}

// The elements of a markup text, by their positions in the reader's table.
class Markup
{
public:
    explicit Markup(std::string text) : _xml(std::move(text))
    {
        // The reader gives attributes while its cursor stands on an element.
        _xml.FindElement();
    }

    uint32_t Root() const { return _xml.GetElementPos(0).firstChild; }
    std::string Name(uint32_t e) const { return _xml.GetTagNameAt(e); }
    std::string Attribute(uint32_t e, std::string_view name) const { return _xml.GetAttributeAt(e, name); }
    std::string Data(uint32_t e) const { return Trimmed(_xml.GetDataAt(e)); }
    // The element's markup as the text has it.
    std::string Outer(uint32_t e) const
    {
        const XMLDocument::ElementPos& p = _xml.GetElementPos(e);
        return _xml.GetDocText().substr(p.start, p.length);
    }
    // Where the element's content begins in the text.
    size_t ContentStart(uint32_t e) const
    {
        const XMLDocument::ElementPos& p = _xml.GetElementPos(e);
        return p.start + p.startTagLength;
    }
    size_t End(uint32_t e) const
    {
        const XMLDocument::ElementPos& p = _xml.GetElementPos(e);
        return p.start + p.length;
    }
    std::vector<uint32_t> Children(uint32_t e, std::string_view name = {}) const
    {
        std::vector<uint32_t> found;
        for (uint32_t c = _xml.GetElementPos(e).firstChild; c; c = _xml.GetElementPos(c).next)
            if (name.empty() || Name(c) == name)
                found.push_back(c);
        return found;
    }
    uint32_t Child(uint32_t e, std::string_view name) const
    {
        const std::vector<uint32_t> c = Children(e, name);
        return c.empty() ? 0 : c.front();
    }
    std::string ChildData(uint32_t e, std::string_view name) const
    {
        const uint32_t c = Child(e, name);
        return c ? Data(c) : std::string();
    }
    // The elements inside `e` (not `e` itself) named `name`, in the order of the text.
    std::vector<uint32_t> Inside(uint32_t e, std::string_view name) const
    {
        std::vector<uint32_t> found;
        const size_t end = End(e);
        for (uint32_t p = _xml.NextInDocument(e); p && _xml.GetElementPos(p).start < end; p = _xml.NextInDocument(p))
            if (Name(p) == name)
                found.push_back(p);
        return found;
    }
    bool Has(uint32_t e, std::string_view name) const { return !Inside(e, name).empty(); }
    const std::string& Text() const { return _xml.GetDocText(); }

private:
    XMLDocument _xml;
};

int IntOr(const std::string& s, int otherwise)
{
    if (s.empty())
        return otherwise;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    return end == s.c_str() ? otherwise : static_cast<int>(v);
}

// ---------------------------------------------------------------- times

// A length in quarters, kept exact (tuplets of ten in the time of six and the like).
struct Ratio
{
    long long num = 0;
    long long den = 1;
    Ratio(long long n = 0, long long d = 1) : num(n), den(d)
    {
        const long long g = std::gcd(num, den);
        if (g > 1) {
            num /= g;
            den /= g;
        }
    }
};
Ratio operator*(Ratio a, Ratio b) { return Ratio(a.num * b.num, a.den * b.den); }
bool operator<(Ratio a, Ratio b) { return a.num * b.den < b.num * a.den; }

// A note type's length in quarters; 0 for a name that is none.
Ratio TypeQuarters(const std::string& type)
{
    static const std::map<std::string, Ratio> kTypes = {
        {"maxima", 32},      {"long", 16},        {"breve", 8},          {"whole", 4},         {"half", 2},
        {"quarter", 1},      {"eighth", {1, 2}},  {"16th", {1, 4}},      {"32nd", {1, 8}},     {"64th", {1, 16}},
        {"128th", {1, 32}},  {"256th", {1, 64}},  {"512th", {1, 128}},   {"1024th", {1, 256}},
    };
    const auto it = kTypes.find(type);
    return it == kTypes.end() ? Ratio(0) : it->second;
}

// The length of a note's value in quarters: its type with its dots, times its time
// modification's normal over actual notes (as the import reads a tuplet); 0 without a type.
Ratio ValueQuarters(const Markup& m, uint32_t note)
{
    Ratio q = TypeQuarters(m.ChildData(note, "type"));
    const size_t dots = m.Children(note, "dot").size();
    q = q * Ratio((1LL << (dots + 1)) - 1, 1LL << dots);
    if (const uint32_t mod = m.Child(note, "time-modification")) {
        const int actual = IntOr(m.ChildData(mod, "actual-notes"), 1);
        const int normal = IntOr(m.ChildData(mod, "normal-notes"), 1);
        if (actual > 0 && normal > 0)
            q = q * Ratio(normal, actual);
    }
    return q;
}

// ---------------------------------------------------------------- notes

// The divisions of every bar the wrapper writes: a quarter is 4, so eighths and sixteenths
// can be written too, and a direction's offset of a few divisions stays inside its bar.
constexpr int kDivisions = 4;

struct Pitch
{
    int step = 4;   // 0 C ... 6 B
    int octave = 4;
    int alter = 0;
    int Diatonic() const { return octave * 7 + step; }
};

Pitch FromDiatonic(int d)
{
    Pitch p;
    p.octave = d >= 0 ? d / 7 : -((-d + 6) / 7);
    p.step = d - p.octave * 7;
    return p;
}

// A pitch by its MIDI number, black keys spelt as sharps.
Pitch FromMidi(int key)
{
    static const int kStep[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    static const int kAlter[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    const int octave = key / 12 - 1;
    return Pitch{kStep[key % 12], octave, kAlter[key % 12]};
}

int Midi(const Pitch& p)
{
    static const int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    return (p.octave + 1) * 12 + kSemitones[p.step] + p.alter;
}

std::string PitchMarkup(const Pitch& p)
{
    std::string s = "<pitch><step>";
    s += "CDEFGAB"[p.step];
    s += "</step>";
    if (p.alter)
        s += "<alter>" + std::to_string(p.alter) + "</alter>";
    return s + "<octave>" + std::to_string(p.octave) + "</octave></pitch>";
}

// What a note is made of beside its pitch.
struct NoteParts
{
    int duration = kDivisions;
    std::string type = "quarter";
    std::string afterType;   // dots, time modification, stem
    int staff = 0;           // 0: no staff element
    int voice = 1;
    std::string afterStaff;  // beams, notations, lyrics
};

std::string NoteMarkup(const std::string& head, const NoteParts& n)
{
    std::string s = "<note>" + head + "<duration>" + std::to_string(n.duration) + "</duration><voice>" +
                    std::to_string(n.voice) + "</voice><type>" + n.type + "</type>" + n.afterType;
    if (n.staff > 0)
        s += "<staff>" + std::to_string(n.staff) + "</staff>";
    return s + n.afterStaff + "</note>\n";
}

std::string Note(const Pitch& p, const NoteParts& n) { return NoteMarkup(PitchMarkup(p), n); }

Pitch P(int step, int octave) { return Pitch{step, octave, 0}; }

// The pitches of a plain bar of quarters: a small figure round the treble staff's middle.
const std::vector<Pitch> kTreble = {P(4, 4), P(5, 4), P(6, 4), P(0, 5)};
// Under figured bass the notes are a bass line.
const std::vector<Pitch> kBass = {P(0, 3), P(4, 2), P(5, 2), P(2, 3)};

// A bar of four quarters with markup before some notes (index 4: after the last) and inside
// some (after the type).
struct QuarterBar
{
    std::vector<Pitch> pitches = kTreble;
    std::map<size_t, std::string> before;
    std::map<size_t, std::string> inside;
    std::string Text(int number = 1) const
    {
        std::string s = "<measure number=\"" + std::to_string(number) + "\">\n";
        for (size_t i = 0; i <= pitches.size(); ++i) {
            if (const auto b = before.find(i); b != before.end())
                s += b->second + "\n";
            if (i == pitches.size())
                break;
            NoteParts n;
            if (const auto in = inside.find(i); in != inside.end())
                n.afterStaff = in->second;
            s += Note(pitches[i], n);
        }
        return s + "</measure>\n";
    }
};

// ---------------------------------------------------------------- the part's attributes

struct Clef
{
    std::string sign = "G";
    int line = 2;
    int octaveChange = 0;
};

std::string ClefMarkup(const Clef& c, int number)
{
    std::string s = "<clef";
    if (number > 0)
        s += " number=\"" + std::to_string(number) + "\"";
    s += "><sign>" + c.sign + "</sign>";
    if (c.sign != "percussion")
        s += "<line>" + std::to_string(c.line) + "</line>";
    if (c.octaveChange)
        s += "<clef-octave-change>" + std::to_string(c.octaveChange) + "</clef-octave-change>";
    return s + "</clef>";
}

// The strings of a guitar from the lowest line up.
const std::vector<Pitch> kGuitar = {P(2, 2), P(5, 2), P(1, 3), P(4, 3), P(6, 3), P(2, 4)};

std::string TuningMarkup(const std::vector<Pitch>& strings, int number)
{
    std::string s = "<staff-details";
    if (number > 0)
        s += " number=\"" + std::to_string(number) + "\"";
    s += "><staff-lines>" + std::to_string(strings.size()) + "</staff-lines>";
    for (size_t i = 0; i < strings.size(); ++i) {
        const Pitch& p = strings[i];
        s += "<staff-tuning line=\"" + std::to_string(i + 1) + "\"><tuning-step>";
        s += "CDEFGAB"[p.step];
        s += "</tuning-step><tuning-octave>" + std::to_string(p.octave) + "</tuning-octave></staff-tuning>";
    }
    return s + "</staff-details>";
}

// What the notes of a part and its attributes before them say.
struct PartMusic
{
    std::set<std::string> givenAtStart;   // attributes children before the first note
    bool stavesGiven = false;
    bool clefGiven = false;
    long long divisions = 0;              // from the first note with a value and a duration
    Ratio longest;                        // the longest bar, in divisions
    int staves = 1;
    std::map<int, std::vector<int>> pitches;   // diatonic steps by staff
    std::set<int> unpitched, tablature, tuned; // staves of unpitched notes, fret numbers, tunings
};

int StaffOf(const Markup& m, uint32_t e)
{
    return std::max(1, IntOr(m.ChildData(e, "staff"), 1));
}

PartMusic ReadPartMusic(const Markup& m, uint32_t part)
{
    PartMusic music;
    bool noteSeen = false;
    for (uint32_t measure : m.Children(part, "measure")) {
        long long time = 0, start = 0, end = 0;
        for (uint32_t e : m.Children(measure)) {
            const std::string name = m.Name(e);
            if (name == "attributes") {
                for (uint32_t c : m.Children(e)) {
                    if (!noteSeen)
                        music.givenAtStart.insert(m.Name(c));
                    const int number = IntOr(m.Attribute(c, "number"), 1);
                    music.staves = std::max(music.staves, number);
                    if (m.Name(c) == "staves") {
                        music.stavesGiven = true;
                        music.staves = std::max(music.staves, IntOr(m.Data(c), 1));
                    } else if (m.Name(c) == "clef") {
                        music.clefGiven = true;
                    } else if (m.Name(c) == "staff-details" && m.Child(c, "staff-tuning")) {
                        music.tuned.insert(number);
                    }
                }
                continue;
            }
            if (name == "direction" || name == "harmony" || name == "figured-bass")
                music.staves = std::max(music.staves, StaffOf(m, e));
            const long long duration = IntOr(m.ChildData(e, "duration"), 0);
            if (name == "backup") {
                time = std::max(0LL, time - duration);
            } else if (name == "forward") {
                time += duration;
                end = std::max(end, time);
            } else if (name == "note") {
                noteSeen = true;
                const int staff = StaffOf(m, e);
                music.staves = std::max(music.staves, staff);
                if (const uint32_t pitch = m.Child(e, "pitch")) {
                    const std::string step = m.ChildData(pitch, "step");
                    const size_t s = std::string_view("CDEFGAB").find(step.empty() ? '?' : step[0]);
                    if (s != std::string_view::npos)
                        music.pitches[staff].push_back(IntOr(m.ChildData(pitch, "octave"), 4) * 7 + static_cast<int>(s));
                    if (m.Has(e, "fret") && m.Has(e, "string"))
                        music.tablature.insert(staff);
                } else if (m.Child(e, "unpitched")) {
                    music.unpitched.insert(staff);
                }
                if (m.Child(e, "grace"))
                    continue;
                const Ratio value = ValueQuarters(m, e);
                if (!music.divisions && value.num > 0 && duration > 0) {
                    const Ratio d = Ratio(duration) * Ratio(value.den, value.num);
                    if (d.den == 1)
                        music.divisions = d.num;
                }
                if (!m.Child(e, "chord")) {
                    start = time;
                    time += duration;
                }
                end = std::max(end, start + duration);
            }
        }
        if (music.longest < Ratio(end))
            music.longest = Ratio(end);
    }
    return music;
}

// The clef a staff's pitches read in best.
Clef ClefFor(const PartMusic& music, int staff)
{
    if (music.tablature.count(staff) || music.tuned.count(staff))
        return Clef{"TAB", 5, 0};
    const auto p = music.pitches.find(staff);
    if (p == music.pitches.end() || p->second.empty()) {
        if (music.unpitched.count(staff))
            return Clef{"percussion", 0, 0};
        return staff > 1 ? Clef{"F", 4, 0} : Clef{};
    }
    const double mean = std::accumulate(p->second.begin(), p->second.end(), 0.0) / p->second.size();
    return mean < 28 ? Clef{"F", 4, 0} : Clef{};   // 28: middle C
}

// A time signature of that many quarters: quarters, eighths or sixteenths as beats.
std::string TimeMarkup(Ratio quarters)
{
    for (long long beatType : {4, 8, 16, 32}) {
        const Ratio beats = quarters * Ratio(beatType, 4);
        if (beats.den == 1 && beats.num > 0)
            return "<time><beats>" + std::to_string(beats.num) + "</beats><beat-type>" + std::to_string(beatType) +
                   "</beat-type></time>";
    }
    return {};
}

// The part with the attributes its music needs and does not give in front of its first bar.
std::string CompletePart(const std::string& id, const std::string& measures)
{
    std::string part = "<part id=\"" + id + "\">\n" + measures + "</part>\n";
    const Markup m(part);
    const uint32_t root = m.Root();
    const std::vector<uint32_t> bars = m.Children(root, "measure");
    if (bars.empty())
        return part;
    const PartMusic music = ReadPartMusic(m, root);
    const long long divisions = music.divisions ? music.divisions : kDivisions;
    const auto given = [&](const char* name) { return music.givenAtStart.count(name) > 0; };
    std::string attributes;
    if (!given("divisions"))
        attributes += "<divisions>" + std::to_string(divisions) + "</divisions>";
    if (!given("key"))
        attributes += "<key><fifths>0</fifths></key>";
    if (!given("time") && music.longest.num > 0)
        attributes += TimeMarkup(music.longest * Ratio(1, divisions));
    if (!music.stavesGiven && music.staves > 1)
        attributes += "<staves>" + std::to_string(music.staves) + "</staves>";
    if (!music.clefGiven)
        for (int staff = 1; staff <= music.staves; ++staff)
            attributes += ClefMarkup(ClefFor(music, staff), music.staves > 1 ? staff : 0);
    for (int staff : music.tablature)
        if (!music.tuned.count(staff))
            attributes += TuningMarkup(kGuitar, music.staves > 1 ? staff : 0);
    if (attributes.empty())
        return part;
    // After a print that opens the bar, which belongs before everything else.
    size_t at = m.ContentStart(bars.front());
    const std::vector<uint32_t> first = m.Children(bars.front());
    if (!first.empty() && m.Name(first.front()) == "print")
        at = m.End(first.front());
    part.insert(at, "\n<attributes>" + attributes + "</attributes>");
    return part;
}

// ---------------------------------------------------------------- documents

struct Part
{
    std::string id;
    std::string measures;
};

std::string ScorePart(const std::string& id)
{
    return "<score-part id=\"" + id + "\"><part-name>Music</part-name></score-part>\n";
}

std::string PartList(const std::vector<Part>& parts)
{
    std::string s = "<part-list>\n";
    for (const Part& p : parts)
        s += ScorePart(p.id);
    return s + "</part-list>\n";
}

std::string Document(const std::string& header, const std::string& partList, const std::vector<Part>& parts)
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score-partwise version=\"4.0\">\n" + header +
                    (partList.empty() ? PartList(parts) : partList);
    for (const Part& p : parts)
        s += CompletePart(p.id, p.measures);
    return s + "</score-partwise>\n";
}

std::string PlainBar() { return QuarterBar().Text(); }

std::string OnePart(const std::string& measures) { return Document({}, {}, {{"P1", measures}}); }

// ---------------------------------------------------------------- notes and what they start

// Spanners a note's notations start and do not stop, by element and number.
std::vector<std::pair<std::string, std::string>> OpenSpanners(const Markup& m, uint32_t note)
{
    std::vector<std::pair<std::string, std::string>> open;
    for (const char* kind : {"slur", "tied", "tuplet", "glissando", "slide", "wavy-line"}) {
        std::map<std::string, int> count;
        for (uint32_t e : m.Inside(note, kind)) {
            const std::string type = m.Attribute(e, "type");
            const std::string number = m.Attribute(e, "number").empty() ? "1" : m.Attribute(e, "number");
            count[number] += type == "start" ? 1 : type == "stop" ? -1 : 0;
        }
        for (const auto& [number, n] : count)
            if (n > 0)
                open.emplace_back(kind, number);
    }
    return open;
}

// The notes after a note that end what it begins: the main note after a grace, the rest of
// a tuplet it starts, the note a beam, slur, tie or glissando it starts goes to.
std::string Followers(const std::string& noteMarkup)
{
    const Markup m(noteMarkup);
    const uint32_t note = m.Root();
    const auto open = OpenSpanners(m, note);
    std::vector<std::string> beams;
    for (uint32_t b : m.Children(note, "beam"))
        if (m.Data(b) == "begin")
            beams.push_back(m.Attribute(b, "number").empty() ? "1" : m.Attribute(b, "number"));
    Pitch pitch;
    if (const uint32_t p = m.Child(note, "pitch")) {
        const std::string step = m.ChildData(p, "step");
        pitch.step = static_cast<int>(std::string_view("CDEFGAB").find(step.empty() ? 'B' : step[0]));
        if (pitch.step > 6)
            pitch.step = 6;
        pitch.octave = IntOr(m.ChildData(p, "octave"), 4);
        pitch.alter = IntOr(m.ChildData(p, "alter"), 0);
    }
    const bool grace = m.Child(note, "grace") != 0;
    if (!grace && open.empty() && beams.empty())
        return {};
    NoteParts n;
    n.voice = IntOr(m.ChildData(note, "voice"), 1);
    n.staff = IntOr(m.ChildData(note, "staff"), 0);
    int count = 1;
    if (grace) {
        n.duration = kDivisions;
        n.type = "quarter";
    } else {
        n.duration = IntOr(m.ChildData(note, "duration"), kDivisions);
        n.type = m.ChildData(note, "type").empty() ? "quarter" : m.ChildData(note, "type");
        for (size_t d = 0; d < m.Children(note, "dot").size(); ++d)
            n.afterType += "<dot/>";
        if (const uint32_t mod = m.Child(note, "time-modification")) {
            n.afterType += m.Outer(mod);
            for (const auto& [kind, number] : open)
                if (kind == "tuplet")
                    count = std::max(1, IntOr(m.ChildData(mod, "actual-notes"), 2) - 1);
        }
    }
    const bool tied = std::find_if(open.begin(), open.end(), [](const auto& o) { return o.first == "tied"; }) != open.end();
    std::string out;
    for (int i = 1; i <= count; ++i) {
        const bool last = i == count;
        NoteParts f = n;
        for (const std::string& number : beams)
            f.afterStaff += "<beam number=\"" + number + "\">" + (last ? "end" : "continue") + "</beam>";
        std::string stops;
        for (const auto& [kind, number] : open)
            if (last)
                stops += "<" + kind + " type=\"stop\" number=\"" + number + "\"/>";
        if (!stops.empty())
            f.afterStaff += "<notations>" + stops + "</notations>";
        // A tie joins the same pitch; anything else walks down by step.
        Pitch p = pitch;
        if (!tied) {
            p = FromDiatonic(pitch.Diatonic() - i);
            p.alter = 0;
        }
        std::string head = PitchMarkup(p);
        std::string note = NoteMarkup(head, f);
        if (tied && last)
            note.insert(note.find("</duration>") + 11, "<tie type=\"stop\"/>");
        out += note;
    }
    return out;
}

// A note of a guitar's string, by its string (1 the highest) and fret, as a tablature
// staff shows it; `technical` stands before its string and fret.
std::string TabNote(const std::vector<Pitch>& strings, int string, int fret, NoteParts n, const std::string& technical = {})
{
    const int s = std::clamp(string, 1, static_cast<int>(strings.size()));
    n.afterType += "<stem>none</stem>";
    n.afterStaff += "<notations><technical>" + technical + "<string>" + std::to_string(s) + "</string><fret>" +
                    std::to_string(fret) + "</fret></technical></notations>";
    return Note(FromMidi(Midi(strings[strings.size() - static_cast<size_t>(s)]) + fret), n);
}

// The bar round the markup of a note's children (notations, a lyric, a pitch, a play ...):
// the quarter that carries it on the treble staff's second line, or at the pitch the markup
// gives, then what ends what it starts and quarters to four beats. A fret and string in the
// markup make the notes a guitar's, the quarters after it fret numbers on the same string.
std::string BarAroundNoteChildren(const Markup& m, uint32_t root)
{
    const std::string name = m.Name(root);
    const std::string markup = m.Outer(root);
    const std::vector<uint32_t> frets = m.Inside(root, "fret"), strings = m.Inside(root, "string");
    const bool tablature = !frets.empty() && !strings.empty();
    const int string = tablature ? std::clamp(IntOr(m.Data(strings.front()), 1), 1, 6) : 0;
    NoteParts n;
    std::string note;
    if (name == "pitch") {
        note = NoteMarkup(markup, n);
    } else {
        if (name == "technical" || name == "articulations" || name == "ornaments")
            n.afterStaff = "<notations>" + markup + "</notations>";
        else if (name == "notehead-text")
            n.afterType = markup;
        else
            n.afterStaff = markup;   // notations, lyric, play
        Pitch pitch = P(4, 4);
        if (tablature) {
            pitch = FromMidi(Midi(kGuitar[kGuitar.size() - static_cast<size_t>(string)]) + IntOr(m.Data(frets.front()), 0));
            n.afterType = "<stem>none</stem>" + n.afterType;
        }
        note = Note(pitch, n);
    }
    std::string bar = "<measure number=\"1\">\n" + note + Followers(note);
    for (size_t i = 1; i < kTreble.size(); ++i)
        bar += tablature ? TabNote(kGuitar, string, static_cast<int>(2 * i - 2), NoteParts{}) : Note(kTreble[i], NoteParts{});
    return bar + "</measure>\n";
}

// ---------------------------------------------------------------- directions

// The direction's stop of a line it starts (a hairpin, dashes, a bracket, an octave line, a
// pedal line), with what it needs to show that line's end; empty when it starts none.
std::string LineStops(const Markup& m, uint32_t direction)
{
    std::string stops;
    for (uint32_t type : m.Children(direction, "direction-type")) {
        for (uint32_t e : m.Children(type)) {
            const std::string name = m.Name(e);
            const std::string kind = m.Attribute(e, "type");
            const std::string number = m.Attribute(e, "number").empty() ? "" : " number=\"" + m.Attribute(e, "number") + "\"";
            std::string stop;
            if (name == "wedge" && (kind == "crescendo" || kind == "diminuendo"))
                stop = "<wedge type=\"stop\"" + number + "/>";
            else if ((name == "dashes" || name == "bracket") && kind == "start")
                stop = "<" + name + " type=\"stop\"" + number + (name == "bracket" ? " line-end=\"none\"" : "") + "/>";
            else if (name == "octave-shift" && (kind == "up" || kind == "down"))
                stop = "<octave-shift type=\"stop\"" + number + " size=\"" +
                       (m.Attribute(e, "size").empty() ? "8" : m.Attribute(e, "size")) + "\"/>";
            else if (name == "pedal" && kind == "start")
                stop = "<pedal type=\"stop\"" + (m.Attribute(e, "line").empty() ? "" : " line=\"" + m.Attribute(e, "line") + "\"") + "/>";
            if (!stop.empty())
                stops += "<direction-type>" + stop + "</direction-type>";
        }
    }
    return stops.empty() ? stops : "<direction>" + stops + "</direction>";
}

// A bar of quarters with the direction before its first note, or before a later one when
// the direction's offset reaches back; the stop of a line it starts before the last note.
// Under an octave line the notes are written where the line moves them onto the staff.
std::string DirectionBar(const std::string& direction)
{
    const Markup m(direction);
    const uint32_t d = m.Root();
    QuarterBar bar;
    const int offset = IntOr(m.ChildData(d, "offset"), 0);
    const size_t at = offset < 0 ? std::min<size_t>(3, static_cast<size_t>((-offset + kDivisions - 1) / kDivisions)) : 0;
    bar.before[at] = direction;
    if (const std::string stops = LineStops(m, d); !stops.empty())
        bar.before[3] += stops;
    for (uint32_t shift : m.Inside(d, "octave-shift")) {
        const int steps = (IntOr(m.Attribute(shift, "size"), 8) - 1);
        const int sign = m.Attribute(shift, "type") == "down" ? 1 : m.Attribute(shift, "type") == "up" ? -1 : 0;
        for (Pitch& p : bar.pitches)
            p = FromDiatonic(p.Diatonic() + sign * steps);
    }
    return bar.Text();
}

// ---------------------------------------------------------------- attributes

struct StaffPlan
{
    Clef clef;
    std::vector<Pitch> strings;   // tablature: the tuning from the lowest line up
};

// The pitch on the staff's middle line in that clef.
Pitch MiddleLine(const Clef& c)
{
    if (c.sign == "percussion")
        return P(6, 4);
    Pitch on;   // the clef's own line's pitch
    if (c.sign == "F")
        on = P(3, 3);
    else if (c.sign == "C")
        on = P(0, 4);
    else
        on = P(4, 4);
    return FromDiatonic(on.Diatonic() + (3 - c.line) * 2 + 7 * c.octaveChange);
}

// A bar that fits an attributes element: its time's beats in its beat type (four quarters
// without a time), on each staff notes that its clef reads (unpitched ones on a percussion
// staff, fret numbers on a tablature staff). `divisions` is what the attributes give.
std::string AttributesBar(const Markup& m, uint32_t attributes, int number, const std::string& opening)
{
    const int divisions = std::max(1, IntOr(m.ChildData(attributes, "divisions"), kDivisions));
    int staves = IntOr(m.ChildData(attributes, "staves"), 1);
    for (uint32_t c : m.Children(attributes))
        staves = std::max(staves, IntOr(m.Attribute(c, "number"), 1));
    std::map<int, StaffPlan> plan;
    for (uint32_t c : m.Children(attributes, "clef")) {
        Clef clef;
        clef.sign = m.ChildData(c, "sign");
        clef.line = IntOr(m.ChildData(c, "line"), clef.sign == "F" ? 4 : clef.sign == "C" ? 3 : 2);
        clef.octaveChange = IntOr(m.ChildData(c, "clef-octave-change"), 0);
        plan[IntOr(m.Attribute(c, "number"), 1)].clef = clef;
    }
    for (uint32_t c : m.Children(attributes, "staff-details")) {
        std::vector<Pitch> strings;
        for (uint32_t t : m.Children(c, "staff-tuning")) {
            const std::string step = m.ChildData(t, "tuning-step");
            Pitch p;
            p.step = static_cast<int>(std::string_view("CDEFGAB").find(step.empty() ? 'E' : step[0]));
            p.octave = IntOr(m.ChildData(t, "tuning-octave"), 3);
            p.alter = IntOr(m.ChildData(t, "tuning-alter"), 0);
            strings.push_back(p);
        }
        if (!strings.empty())
            plan[IntOr(m.Attribute(c, "number"), 1)].strings = strings;
    }
    for (int s = 1; s <= staves; ++s) {
        StaffPlan& p = plan[s];
        if (p.clef.sign == "TAB" && p.strings.empty())
            p.strings = kGuitar;
        if (!p.strings.empty())
            p.clef.sign = "TAB";
        else if (s > 1 && !m.Child(attributes, "clef"))
            p.clef = Clef{"F", 4, 0};
    }
    int beats = 4, beatType = 4;
    if (const uint32_t time = m.Child(attributes, "time"); time && !m.Child(time, "senza-misura")) {
        beats = 0;
        std::string text = m.ChildData(time, "beats");
        for (size_t from = 0; from < text.size();) {
            const size_t plus = text.find('+', from);
            beats += IntOr(Trimmed(text.substr(from, plus == std::string::npos ? std::string::npos : plus - from)), 0);
            from = plus == std::string::npos ? text.size() : plus + 1;
        }
        beatType = IntOr(m.ChildData(time, "beat-type"), 4);
        if (beats < 1)
            beats = 4;
    }
    const int duration = std::max(1, divisions * 4 / beatType);
    const std::string type = beatType == 1 ? "whole" : beatType == 2 ? "half" : beatType == 8 ? "eighth" : beatType == 16 ? "16th" : "quarter";
    std::string s = "<measure number=\"" + std::to_string(number) + "\">\n" + opening;
    for (int staff = 1; staff <= staves; ++staff) {
        if (staff > 1)
            s += "<backup><duration>" + std::to_string(beats * duration) + "</duration></backup>\n";
        const StaffPlan& p = plan[staff];
        for (int i = 0; i < beats; ++i) {
            NoteParts n;
            n.duration = duration;
            n.type = type;
            n.staff = staves > 1 ? staff : 0;
            n.voice = staff;
            static const int kFigure[] = {0, 1, -1, 2};
            const int step = kFigure[i % 4];
            if (!p.strings.empty()) {
                // A fret or two on the middle strings.
                s += TabNote(p.strings, 3 - (i % 2), i % 4 == 3 ? 0 : i % 4, n);
            } else if (p.clef.sign == "percussion") {
                const Pitch at = FromDiatonic(MiddleLine(p.clef).Diatonic() + step);
                std::string head = "<unpitched><display-step>";
                head += "CDEFGAB"[at.step];
                head += "</display-step><display-octave>" + std::to_string(at.octave) + "</display-octave></unpitched>";
                s += NoteMarkup(head, n);
            } else {
                s += Note(FromDiatonic(MiddleLine(p.clef).Diatonic() + step), n);
            }
        }
    }
    return s + "</measure>\n";
}

// The bars round an attributes element: a key it cancels stands in a bar before it; a
// multiple rest gets its bars of rests.
std::string AttributesBars(const std::string& attributes)
{
    const Markup m(attributes);
    const uint32_t a = m.Root();
    std::string bars;
    int number = 1;
    if (const uint32_t key = m.Child(a, "key"); key && m.Child(key, "cancel")) {
        // The bar before is in the key the snippet's bar cancels.
        bars += AttributesBar(m, a, number++, "<attributes><key><fifths>" + m.ChildData(key, "cancel") + "</fifths></key></attributes>\n");
    }
    int rests = 0;
    for (uint32_t style : m.Children(a, "measure-style"))
        rests = std::max(rests, IntOr(m.ChildData(style, "multiple-rest"), 0));
    if (rests > 0) {
        for (int i = 0; i < rests; ++i)
            bars += "<measure number=\"" + std::to_string(number + i) + "\">\n" + (i == 0 ? attributes + "\n" : "") +
                    "<note><rest measure=\"yes\"/><duration>" + std::to_string(4 * kDivisions) +
                    "</duration><voice>1</voice></note>\n</measure>\n";
        return bars;
    }
    return bars + AttributesBar(m, a, number, attributes + "\n");
}

// ---------------------------------------------------------------- by root

// The A4 page of the header's credits, in tenths (6.15 mm a staff), so that the positions
// of the reference's credits (a title 1725 tenths up, centred at 683) lie on it.
constexpr const char* kCreditPage =
    "<defaults><scaling><millimeters>6.1472</millimeters><tenths>40</tenths></scaling>"
    "<page-layout><page-height>1932</page-height><page-width>1366</page-width>"
    "<page-margins type=\"both\"><left-margin>100</left-margin><right-margin>100</right-margin>"
    "<top-margin>100</top-margin><bottom-margin>100</bottom-margin></page-margins></page-layout></defaults>\n";

const std::set<std::string> kHeader = {"work", "movement-number", "movement-title", "identification", "defaults", "credit"};
const std::set<std::string> kDefaults = {"scaling", "concert-score", "page-layout", "system-layout", "staff-layout",
                                         "appearance", "music-font", "word-font", "lyric-font", "lyric-language"};
const std::set<std::string> kAttributes = {"divisions", "key", "time", "staves", "part-symbol", "instruments", "clef",
                                           "staff-details", "transpose", "for-part", "directive", "measure-style"};
const std::set<std::string> kDirectionTypes = {
    "rehearsal", "segno", "coda", "words", "symbol", "wedge", "dynamics", "dashes", "bracket", "pedal", "metronome",
    "octave-shift", "harp-pedals", "damp", "damp-all", "eyeglasses", "string-mute", "scordatura", "image",
    "principal-voice", "percussion", "accordion-registration", "staff-divide", "other-direction"};
const std::set<std::string> kNoteChildren = {"notations", "technical", "articulations", "ornaments", "lyric", "pitch",
                                             "notehead-text", "play"};
const std::set<std::string> kHarmonyChildren = {"root", "numeral", "function", "kind", "inversion", "bass", "degree", "frame"};

SnippetScore Made(std::string document) { return SnippetScore{std::move(document), {}}; }

SnippetScore WholeScore(const Markup& m, const std::string& snippet)
{
    const uint32_t root = m.Root();
    const std::vector<uint32_t> parts = m.Children(root, "part");
    const uint32_t list = m.Child(root, "part-list");
    if (list && !parts.empty())
        return Made(snippet);
    // A header alone: a part list and a part come after it.
    std::vector<Part> own;
    std::string partList;
    if (list) {
        for (uint32_t sp : m.Inside(list, "score-part"))
            own.push_back({m.Attribute(sp, "id"), PlainBar()});
        partList = m.Outer(list);
    } else {
        own.push_back({"P1", PlainBar()});
    }
    std::string header;
    for (uint32_t c : m.Children(root))
        if (c != list)
            header += m.Outer(c) + "\n";
    return Made(Document(header, partList, own));
}

SnippetScore Wrap(const std::string& text)
{
    std::string snippet = text;
    // Without a declaration or document type of its own.
    while (true) {
        const size_t start = snippet.find_first_not_of(" \t\r\n");
        if (start == std::string::npos || (snippet.compare(start, 2, "<?") != 0 && snippet.compare(start, 2, "<!") != 0))
            break;
        snippet.erase(0, snippet.find('>', start) + 1);
    }
    snippet = Trimmed(snippet);
    const Markup m(snippet);
    const uint32_t root = m.Root();
    if (!root)
        return SnippetScore{{}, "it holds no element"};
    const std::string name = m.Name(root);

    if (name == "score-partwise")
        return WholeScore(m, snippet);
    if (name == "score-timewise")
        return SnippetScore{{}, "a timewise score, which the import does not read (it says so)"};
    if (kHeader.count(name))
        return Made(Document((name == "credit" ? kCreditPage : "") + snippet + "\n", {}, {{"P1", PlainBar()}}));
    if (kDefaults.count(name))
        return Made(Document("<defaults>" + snippet + "</defaults>\n", {}, {{"P1", PlainBar()}}));

    // The part list and what stands in it.
    if (name == "part-list" || name == "score-part") {
        std::vector<Part> parts;
        for (uint32_t sp : name == "score-part" ? std::vector<uint32_t>{root} : m.Inside(root, "score-part"))
            parts.push_back({m.Attribute(sp, "id"), PlainBar()});
        const std::string list = name == "part-list" ? snippet : "<part-list>\n" + snippet + "\n</part-list>";
        return Made(Document({}, list + "\n", parts));
    }
    if (name == "part-group") {
        // Two parts in the group the snippet opens.
        const std::string number = m.Attribute(root, "number").empty() ? "1" : m.Attribute(root, "number");
        const std::vector<Part> parts = {{"P1", PlainBar()}, {"P2", PlainBar()}};
        const std::string list = "<part-list>\n" + snippet + "\n" + ScorePart("P1") + ScorePart("P2") +
                                 "<part-group type=\"stop\" number=\"" + number + "\"/>\n</part-list>\n";
        return Made(Document({}, list, parts));
    }
    if (name == "part-name-display" || name == "part-abbreviation-display" || name == "midi-instrument") {
        std::string part = "<score-part id=\"P1\"><part-name>Music</part-name>";
        if (name == "part-name-display")
            part += snippet;
        else if (name == "part-abbreviation-display")
            part += "<part-abbreviation>Mus.</part-abbreviation>" + snippet;
        else
            part += "<score-instrument id=\"" + m.Attribute(root, "id") + "\"><instrument-name>Music</instrument-name></score-instrument>" + snippet;
        return Made(Document({}, "<part-list>\n" + part + "</score-part>\n</part-list>\n", {{"P1", PlainBar()}}));
    }

    // A part and its bars.
    if (name == "part") {
        const std::string id = m.Attribute(root, "id").empty() ? "P1" : m.Attribute(root, "id");
        std::string measures;
        for (uint32_t bar : m.Children(root, "measure"))
            measures += m.Outer(bar) + "\n";
        return Made(Document({}, {}, {{id, measures}}));
    }
    if (name == "measure")
        return Made(OnePart(snippet + "\n"));

    // What stands in a bar.
    if (name == "note")
        return Made(OnePart("<measure number=\"1\">\n" + snippet + "\n" + Followers(snippet) + "</measure>\n"));
    if (kNoteChildren.count(name))
        return Made(OnePart(BarAroundNoteChildren(m, root)));
    if (name == "direction")
        return Made(OnePart(DirectionBar(snippet)));
    if (name == "direction-type")
        return Made(OnePart(DirectionBar("<direction>" + snippet + "</direction>")));
    if (kDirectionTypes.count(name))
        return Made(OnePart(DirectionBar("<direction><direction-type>" + snippet + "</direction-type></direction>")));
    if (name == "harmony" || kHarmonyChildren.count(name)) {
        std::string harmony = snippet;
        // The snippet's part of a chord symbol in a C major chord's place.
        if (name == "root" || name == "numeral" || name == "function")
            harmony = "<harmony>" + snippet + "<kind>major</kind></harmony>";
        else if (name == "kind")
            harmony = "<harmony><root><root-step>C</root-step></root>" + snippet + "</harmony>";
        else if (name != "harmony")
            harmony = "<harmony><root><root-step>C</root-step></root><kind>major</kind>" + snippet + "</harmony>";
        QuarterBar bar;
        bar.before[0] = harmony;
        return Made(OnePart(bar.Text()));
    }
    if (name == "figured-bass" || name == "figure") {
        QuarterBar bar;
        bar.pitches = kBass;
        bar.before[0] = name == "figure" ? "<figured-bass>" + snippet + "</figured-bass>" : snippet;
        return Made(OnePart(bar.Text()));
    }
    if (name == "attributes")
        return Made(OnePart(AttributesBars(snippet)));
    if (kAttributes.count(name))
        return Made(OnePart(AttributesBars("<attributes>" + snippet + "</attributes>")));
    if (name == "print" || name == "barline") {
        QuarterBar bar;
        const bool left = name == "print" || m.Attribute(root, "location") == "left";
        bar.before[left ? 0 : 4] = snippet;
        return Made(OnePart(bar.Text()));
    }
    return SnippetScore{{}, "a <" + name + "> element, whose place in a score the wrapper does not know"};
}

}  // namespace snippetscore

SnippetScore WrapSnippet(const std::string& snippet)
{
    return snippetscore::Wrap(snippet);
}
