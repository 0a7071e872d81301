// XMLParserNotations.cpp: the notations of a MusicXML note: articulations, ornaments, technical
// marks, dynamics and fermatas as music symbols; ties, tuplets, tremolo and arpeggio; the pairing
// of slur starts and stops; and the wedges that wait for their notes.
#include "interchange/musicxml/XMLParser.h"

#include "core/app/ProcessServices.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/GlissandoLine.h"
#include "notation/EventSymbol.h"
#include "notation/MusicSymbol.h"
#include "notation/MusicSymbolInfo.h"
#include "notation/Slur.h"
#include "notation/TrillWave.h"
#include "notation/Tuplet.h"
#include "voices/Event.h"
#include "voices/NoteEvent.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Music-symbol numbers of the notation library, by MusicXML element.
struct SymbolName
{
    const char* name;
    int symbol;
};

constexpr SymbolName kArticulations[] = {
    {"accent", 2},   {"strong-accent", 3}, {"staccato", 0}, {"staccatissimo", 6}, {"spiccato", 5},
    {"tenuto", 1},   {"scoop", 17},        {"plop", 18},    {"doit", 19},         {"falloff", 20},
    {"fallof", 20},  {"breath-mark", 132}, {"caesura", 135},
};

constexpr SymbolName kTechnical[] = {
    {"up-bow", 10}, {"down-bow", 9}, {"heel", 67}, {"toe", 66},
};
// The signs of the technical marks that stand over or under their note as the file places
// them: the stopped note's "+", the circle of an open note or string, the cello's thumb
// position and the snap pizzicato.
constexpr SymbolName kTechnicalSigns[] = {
    {"stopped", 13}, {"open", 12}, {"open-string", 12}, {"thumb-position", 14}, {"snap-pizzicato", 15},
};
constexpr int kNaturalHarmonic = 11;
constexpr int kHoleOpen = 32;    // 33 half closed, 34 closed

constexpr SymbolName kOrnaments[] = {
    {"mordent", 36},       {"inverted-mordent", 35},       {"turn", 37},
    {"inverted-turn", 39}, {"inverted-vertical-turn", 40}, {"shake", 46},
    {"delayed-turn", 37},  {"delayed-inverted-turn", 39},
};
constexpr int kTurnWithSlash = 38;
constexpr int kStaccato = 0;
constexpr int kTenuto = 1;
constexpr int kWave = 45;

constexpr int kFingering = 90;    // 90 .. 99: fingers 0 to 9
constexpr int kTrill = 41;
constexpr int kTrillWithWave = 43;
constexpr int kFermata = 53;
constexpr int kFermataInverted = 54;
constexpr int kDynamicsCategory = 3;

int FindSymbol(const SymbolName* table, size_t n, const std::string& name)
{
    for (size_t i = 0; i < n; ++i)
        if (name == table[i].name)
            return table[i].symbol;
    return -1;
}

int PluckSymbol(const std::string& text)
{
    static const char kLetters[] = "PIMAEDZRK";
    if (text.size() != 1)
        return -1;
    for (int i = 0; kLetters[i]; ++i)
        if (text[0] == kLetters[i])
            return 139 + i;
    return -1;
}

// Once per program run for each kind of element that is not imported.
bool* TechnicalToDoFlag(const std::string& name)
{
    XMLParser::ReportedOnce& f = XMLParser::_reportedOnce;
    if (name == "harmonic")
        return &f.harmonic;
    if (name == "open-string")
        return &f.openString;
    if (name == "thumb-position")
        return &f.thumbPosition;
    if (name == "hammer-on")
        return &f.hammerOn;
    if (name == "pull-off")
        return &f.pullOff;
    if (name == "bend")
        return &f.bend;
    if (name == "tap")
        return &f.tap;
    return &f.otherTechnical;
}

// True when `a` comes before or is `b` in the chain of its voice.
bool ComesBefore(const Event* a, const Event* b)
{
    for (const Event* e = a; e; e = e->_next)
        if (e == b)
            return true;
    return false;
}

}  // namespace

void XMLParser::QueueSymbol(int symbol)
{
    if (symbol < 0 || symbol >= kMusicSymbolCount)
        return;
    auto* added = new EventSymbol(symbol, 0);
    added->_placeFlags |= EventAddition::kAnchorPending;
    _noteStatus.additions.push_back(added);
}

// A symbol at an offset from its default place: the element's position
// attributes move it, the staff's size scales it.
void XMLParser::QueuePlacedSymbol(EventAddition* symbol, int x, int y)
{
    ReadPosition(x, y);
    const MasterStaff* staff = _staff >= 0 && _staff < static_cast<int>(_partStaves.size())
                                   ? _partStaves[static_cast<size_t>(_staff)]
                                   : nullptr;
    symbol->SetPos(staff ? staff->ScalePoint(x, -y) : CPoint(x, -y));
    symbol->_placeFlags |= EventAddition::kAbsoluteY | EventAddition::kAnchorPending;
    _noteStatus.additions.push_back(symbol);
}

// A mark that the file puts over or under its note (a fingering, a pluck letter, a heel or toe
// mark over it): it starts just beyond the staff's line on that side, or where the file's
// position puts it, and the layout keeps it on that side, clear of the notes.
void XMLParser::QueueSymbolOnItsSide(int symbol, bool above)
{
    QueuePlacedSymbol(new EventSymbol(symbol, 0), 0, above ? 500 : -100);
}

void XMLParser::QueueTechnicalSign(int symbol)
{
    const int placement = GetPlacement();
    if (placement == 0)
        QueueSymbol(symbol);
    else
        QueueSymbolOnItsSide(symbol, placement == 1);
}

// ---------------------------------------------------------------- notations

void XMLParser::ReadNotations(NotationResult& result)
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t notations = _xml.GetCurrentPos();
    struct Leave
    {
        XMLDocument& xml;
        uint32_t parent;
        uint32_t current;
        ~Leave() { xml.SetPosition(parent, current, 0); }
    } leave{_xml, parent, notations};

    _xml.SetPosition(notations, 0, 0);
    ReportedOnce& todo = _reportedOnce;
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        if (tag == "tied") {
            if (_xml.GetAttribute("type") == "stop")
                result.tieStop = true;
        } else if (tag == "slur") {
            ReadSlurMark();
        } else if (tag == "tuplet") {
            ReadTupletMark(result);
        } else if (tag == "glissando" || tag == "slide") {
            ReadGlissandoMark(tag == "slide");
        } else if (tag == "ornaments") {
            ReadOrnaments();
        } else if (tag == "technical") {
            ReadTechnical();
        } else if (tag == "articulations") {
            ReadArticulations();
        } else if (tag == "dynamics") {
            ReadDynamics();
        } else if (tag == "fermata") {
            const std::string type = _xml.GetAttribute("type");
            const bool upright = type.empty() || type == "upright";
            QueuePlacedSymbol(new EventSymbol(upright ? kFermata : kFermataInverted, 0), 0, upright ? 500 : -100);
        } else if (tag == "arpeggiate") {
            _noteStatus.arpeggio.arpflag |= 1;
        } else if (tag == "non-arpeggiate") {
            AddToDoOnce(todo.nonArpeggiate, tag);
        } else if (tag == "accidental-mark") {
            AddToDoOnce(todo.accidentalMark, tag);
        } else if (tag == "other-notation") {
            AddToDoOnce(todo.otherNotation, tag);
        }
    }
}

void XMLParser::ReadSlurMark()
{
    // A slur's tag is read once for the three: it often carries its curve's points as well.
    static constexpr std::string_view kNames[] = {"type", "number", "placement"};
    std::string values[std::size(kNames)];
    _xml.GetAttributesAt(_xml.GetCurrentPos(), kNames, std::size(kNames), values);
    const std::string& type = values[0];
    if (type != "start" && type != "stop")
        return;
    const std::string& number = values[1];
    const std::string& placement = values[2];
    SlurMark mark;
    mark.number = number.empty() ? 1 : std::atoi(number.c_str());
    mark.placement = placement == "above" ? 1 : placement == "below" ? -1 : 0;
    (type == "start" ? _slurStarts : _slurStops).push_back(mark);
}

void XMLParser::ReadTupletMark(NotationResult& result)
{
    int bracket = -1;
    const std::string bracketText = _xml.GetAttribute("bracket");
    if (bracketText == "yes")
        bracket = 2;
    else if (bracketText == "no")
        bracket = 0;
    const std::string placementText = _xml.GetAttribute("placement");
    const int placement = placementText == "above" ? 2 : placementText == "below" ? -2 : 0;
    // What the number shows: "3" (actual), "3:2" (both) or nothing (none), as the tuplet's
    // figure 1, 2 or 0; a file that says nothing keeps the plain number.
    const std::string showNumber = _xml.GetAttribute("show-number");
    const int figure = showNumber == "actual" ? 1 : showNumber == "both" ? 2 : showNumber == "none" ? 0 : -1;

    if (_voice < 0 || _voice >= static_cast<int>(_voiceStates.size()))
        return;
    VoiceImportState& state = _voiceStates[static_cast<size_t>(_voice)];
    if (_xml.GetAttribute("type") == "start") {
        // A start needs the ratio of the note's time modification.
        if (result.tupletStart || state.tuplet.IsPending() || result.actualNotes < 1 || result.normalNotes < 1) {
            AddError("Tuplet wrong. Found inavlid start-tag.");
        } else {
            Voice* voice = _voice < static_cast<int>(_partVoices.size()) ? _partVoices[static_cast<size_t>(_voice)]
                                                                          : nullptr;
            state.tuplet.Start(result.normalNotes, result.actualNotes, result.normalType, voice);
            result.tupletStart = true;
        }
    } else {
        result.tupletStop = true;
    }
    if (Tuplet* t = state.tuplet.Get()) {
        if (placement != 0) {
            t->_location = placement > 0 ? Tuplet::ABOVE : Tuplet::BELOW;
            t->_locSetting = Tuplet::USER;
        }
        if (bracket >= 0)
            t->_bracket = static_cast<uint8_t>(bracket);
        if (figure >= 0 && result.tupletStart)
            t->_figure = static_cast<uint8_t>(figure);
    }
}

void XMLParser::ReadOrnaments()
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    _xml.SetPosition(current, 0, 0);
    // Every ornament of the element is read: a turn and the trill after it, or a mordent and
    // its wavy line, are all printed.
    bool trillRead = false;
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        int symbol = FindSymbol(kOrnaments, std::size(kOrnaments), tag);
        if (tag == "turn" && _xml.GetAttribute("slash") == "yes")
            symbol = kTurnWithSlash;
        if (symbol >= 0) {
            QueueSymbol(symbol);
            if (tag.rfind("delayed-", 0) == 0) {
                // A delayed turn stands between its note and the next: halfway along the
                // note's space.
                EventAddition* turn = _noteStatus.additions.back();
                turn->xmode = SpannedPosition::SCALED;
                turn->x = 500;
            }
        } else if (tag == "trill-mark") {
            trillRead = true;
            const uint32_t trill = _xml.GetCurrentPos();
            if (_xml.FindElement() && _xml.GetTagName() == "wavy-line" && _xml.GetAttribute("type") != "stop") {
                auto* wave = new TrillWave(kTrillWithWave);
                wave->_placeFlags |= EventAddition::kAnchorPending;
                _noteStatus.additions.push_back(wave);
                if (_xml.GetAttribute("type") == "start")
                    _waveMarks.emplace_back(WaveNumber(), true);
            } else {
                _xml.SetPosition(current, trill, 0);
                QueueSymbol(kTrill);
            }
        } else if (tag == "wavy-line") {
            const std::string type = _xml.GetAttribute("type");
            // A wavy line of its own, with no trill sign before it, is the wave alone.
            if (type == "start" && !trillRead) {
                auto* wave = new TrillWave(kWave);
                wave->_placeFlags |= EventAddition::kAnchorPending;
                _noteStatus.additions.push_back(wave);
                _waveMarks.emplace_back(WaveNumber(), true);
            } else if (type == "stop") {
                _waveMarks.emplace_back(WaveNumber(), false);
            }
        } else if (tag == "tremolo") {
            ReadTremolo();
        } else {
            AddToDoOnce(_reportedOnce.otherOrnament, tag);
        }
    }
    _xml.SetPosition(parent, current, 0);
}

void XMLParser::ReadTremolo()
{
    const std::string type = _xml.GetAttribute("type");
    _strokes = std::clamp(GetDataInt(), 0, 8);
    if (type.empty() || type == "single") {
        _noteStatus.repeatedTremolo = 1;
        return;
    }
    if (type == "start" || type == "stop")
        _noteStatus.alternatingTremolo = 1;
    // The two notes of a two-note tremolo carry a time modification that the model does not use.
    _noteStatus.noteValue._tupletNum = 1;
    _noteStatus.noteValue._tupletDen = 1;
}

void XMLParser::ReadTechnical()
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    _xml.SetPosition(current, 0, 0);
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        const int symbol = FindSymbol(kTechnical, std::size(kTechnical), tag);
        if (symbol >= 0) {
            // A heel or toe mark goes under its note unless the file puts it over.
            if (GetPlacement() == 1)
                QueueSymbolOnItsSide(symbol, true);
            else
                QueueSymbol(symbol);
        } else if (const int sign = FindSymbol(kTechnicalSigns, std::size(kTechnicalSigns), tag); sign >= 0) {
            QueueTechnicalSign(sign);
        } else if (tag == "harmonic") {
            // A natural harmonic's circle; an artificial one is told by its heads, which the
            // model draws as the file's noteheads say.
            const uint32_t harmonic = _xml.GetCurrentPos();
            _xml.SetPosition(harmonic, 0, 0);
            const bool artificial = _xml.FindElement("artificial");
            _xml.SetPosition(current, harmonic, 0);
            if (artificial)
                AddToDoOnce(*TechnicalToDoFlag(tag), tag);
            else if (_xml.GetAttribute("print-object") != "no")
                QueueTechnicalSign(kNaturalHarmonic);
        } else if (tag == "hole") {
            // A wind instrument's hole: open, half closed or closed (the default).
            const uint32_t hole = _xml.GetCurrentPos();
            _xml.SetPosition(hole, 0, 0);
            std::string closed = "yes";
            if (_xml.FindElement("hole-closed")) {
                closed = _xml.GetData();
                Trim(closed);
            }
            _xml.SetPosition(current, hole, 0);
            QueueTechnicalSign(kHoleOpen + (closed == "no" ? 0 : closed == "half" ? 1 : 2));
        } else if (tag == "fingering") {
            // The font has the fingers 0 to 9; other numbers, and words, have no symbol.
            std::string finger = _xml.GetData();
            Trim(finger);
            if (finger.size() == 1 && finger[0] >= '0' && finger[0] <= '9')
                QueueSymbolOnItsSide(kFingering + (finger[0] - '0'), GetPlacement() != 2);
        } else if (tag == "string") {
            // Strings count from the highest in MusicXML, from the lowest in the model.
            long long strings = 6;
            if (_staff >= 0 && _staff < static_cast<int>(_partStaves.size()) && _partStaves[static_cast<size_t>(_staff)] &&
                !_partStaves[static_cast<size_t>(_staff)]->_tuning.empty())
                strings = static_cast<long long>(_partStaves[static_cast<size_t>(_staff)]->_tuning.size());
            _headTemplate.string = static_cast<int>(std::clamp(strings - GetDataInt(), -1LL, 127LL));
        } else if (tag == "fret") {
            _headTemplate.fret = std::clamp(GetDataInt(), -1, 127);
        } else if (tag == "pluck") {
            const int pluck = PluckSymbol(Upper(_xml.GetData()));
            if (pluck >= 0)
                QueueSymbolOnItsSide(pluck, GetPlacement() != 2);
        } else {
            AddToDoOnce(*TechnicalToDoFlag(tag), tag);
        }
    }
    _xml.SetPosition(parent, current, 0);
}

void XMLParser::ReadArticulations()
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    _xml.SetPosition(current, 0, 0);
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        const int symbol = FindSymbol(kArticulations, std::size(kArticulations), tag);
        if (symbol >= 0) {
            QueueSymbol(symbol);
        } else if (tag == "detached-legato") {
            // No sign of its own: the tenuto line and the staccato dot it is made of.
            QueueSymbol(kTenuto);
            QueueSymbol(kStaccato);
        } else
            AddToDoOnce(_reportedOnce.otherArticulation, tag);
    }
    _xml.SetPosition(parent, current, 0);
}

int XMLParser::DynamicSymbol(const std::string& name)
{
    const int symbol = MusicSymbol::FindByName(name);
    if (symbol < 0 || symbol >= kMusicSymbolCount || GetMusicSymbolInfo(symbol).category != kDynamicsCategory)
        return -1;
    return symbol;
}

void XMLParser::ReadDynamics()
{
    const int placement = GetPlacement();
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t current = _xml.GetCurrentPos();
    _xml.SetPosition(current, 0, 0);
    std::string text;
    if (_xml.FindElement())
        text = _xml.GetTagName();
    _xml.SetPosition(parent, current, 0);
    if (text.empty())
        return;
    const int symbol = DynamicSymbol(text);
    if (symbol < 0) {
        // An unknown dynamic is left out; the other notations of the note are still read.
        AddWarning("Unknown symbol '%s'", text.c_str());
        return;
    }
    QueuePlacedSymbol(new EventSymbol(symbol, 0), 0, placement == 1 ? 600 : -200);
}

// ---------------------------------------------------------------- slurs

void XMLParser::MakeSlur(Event* a, Event* b, int placement, bool& toDoFlag)
{
    if (!a || !b)
        return;
    Voice* voice = a->GetVoice();
    if (!voice || voice != b->GetVoice()) {
        AddToDoOnce(toDoFlag, "Ignore slur between voices");
        return;
    }
    if (!ComesBefore(a, b)) {
        std::swap(a, b);
        AddError("slur backwards!!");
    }
    // A placement read from the file is kept through formatting.
    const int dir = placement > 0 ? 2 : placement < 0 ? -2 : 0;
    voice->AddSpan(new Slur(voice, a, b, dir, Slur::SOLID));
}

void XMLParser::ResolveSlurs(Event* e)
{
    ReportedOnce& todo = _reportedOnce;
    for (auto it = _slurStops.rbegin(); it != _slurStops.rend(); ++it) {
        auto start = _openSlurStarts.find(it->number);
        if (start == _openSlurStarts.end()) {
            _openSlurStops.emplace(it->number, OpenSlur{e, it->placement});
            continue;
        }
        const OpenSlur s = start->second;
        _openSlurStarts.erase(start);
        MakeSlur(s.event, e, s.placement != 0 ? s.placement : it->placement, todo.slurBetweenVoicesStop);
    }
    for (auto it = _slurStarts.rbegin(); it != _slurStarts.rend(); ++it) {
        auto stop = _openSlurStops.find(it->number);
        if (stop == _openSlurStops.end()) {
            _openSlurStarts.emplace(it->number, OpenSlur{e, it->placement});
            continue;
        }
        const OpenSlur s = stop->second;
        _openSlurStops.erase(stop);
        MakeSlur(e, s.event, s.placement != 0 ? s.placement : it->placement, todo.slurBetweenVoicesStart);
    }
    _slurStarts.clear();
    _slurStops.clear();
}

// ---------------------------------------------------------------- glissandos

void XMLParser::ReadGlissandoMark(bool slide)
{
    const std::string type = _xml.GetAttribute("type");
    if (type != "start" && type != "stop")
        return;
    GlissandoMark mark;
    const std::string number = _xml.GetAttribute("number");
    mark.number = number.empty() ? 1 : std::atoi(number.c_str());
    mark.start = type == "start";
    // A glissando is wavy unless the file says otherwise, a slide straight.
    const std::string line = _xml.GetAttribute("line-type");
    mark.wavy = line.empty() ? !slide : line == "wavy";
    mark.text = _xml.GetData();
    _glissandoMarks.push_back(mark);
}

void XMLParser::ResolveGlissandos(Event* e)
{
    for (const GlissandoMark& stop : _glissandoMarks) {
        if (stop.start)
            continue;
        const auto open = _openGlissandos.find(stop.number);
        if (open == _openGlissandos.end())
            continue;
        const GlissandoMark start = open->second;
        _openGlissandos.erase(open);
        // The model's glissando runs from a note to the next event of its voice.
        auto* from = dynamic_cast<NoteEvent*>(start.event);
        if (!from || from == e || from->_next != e) {
            AddToDoOnce(_reportedOnce.glissando, "glissando");
            continue;
        }
        from->AddGlissando();
        auto* holder = from->_additions.empty() ? nullptr : dynamic_cast<EventShape*>(from->_additions.back());
        auto* line = holder ? dynamic_cast<GlissandoLine*>(holder->GetShape()) : nullptr;
        if (!line)
            continue;
        if (!start.wavy)
            line->SetStraight();
        const std::string text = start.text.empty() ? stop.text : start.text;
        if (text == "gl.")
            line->_glissText = GlissandoLine::GL;
        else if (text == "gliss.")
            line->_glissText = GlissandoLine::GLISS;
        else if (text == "glissando")
            line->_glissText = GlissandoLine::GLISSANDO;
        else
            line->_glissText = text.empty() && start.wavy ? GlissandoLine::AUTOTEXT : GlissandoLine::NOTEXT;
    }
    for (const GlissandoMark& start : _glissandoMarks) {
        if (!start.start || _openGlissandos.count(start.number))
            continue;
        GlissandoMark open = start;
        open.event = e;
        _openGlissandos.emplace(start.number, open);
    }
    _glissandoMarks.clear();
}

// ---------------------------------------------------------------- wavy lines

int XMLParser::WaveNumber() const
{
    const std::string number = _xml.GetAttribute("number");
    return number.empty() ? 1 : std::atoi(number.c_str());
}

void XMLParser::ResolveWaves(Event* e)
{
    std::vector<std::pair<int, bool>> marks;
    marks.swap(_waveMarks);
    if (!e)
        return;
    for (const auto& [number, start] : marks) {
        if (!start) {
            const auto open = _openWaves.find(number);
            if (open == _openWaves.end())
                continue;
            WaveSpan span = open->second;
            _openWaves.erase(open);
            span.stop = e;
            _waveSpans.push_back(span);
            continue;
        }
        // The wave this note holds: the last one queued for it.
        TrillWave* wave = nullptr;
        for (EventAddition* a : e->_additions)
            if (auto* w = dynamic_cast<TrillWave*>(a))
                wave = w;
        if (wave)
            _openWaves[number] = WaveSpan{e, wave, nullptr};
    }
}

void XMLParser::ResetNotationState()
{
    _waveMarks.clear();
    _openWaves.clear();
    _glissandoMarks.clear();
    _openGlissandos.clear();
    _slurStarts.clear();
    _slurStops.clear();
    _openSlurStarts.clear();
    _openSlurStops.clear();
    _wedges.Clear();
    _lines.Clear();
    _octaveShifts.clear();
}

// ---------------------------------------------------------------- wedges

void XMLParser::BindPendingSpans(Event* e)
{
    for (PendingSpans* spans : {&_wedges, &_lines}) {
        if (spans->Empty())
            continue;
        spans->BindStarts(_staff, e);
        spans->CreateEnded(_staff, e);
    }
}
