// XMLParserDirections.cpp: MusicXML directions (words, wedges, dynamics,
// pedal, rehearsal marks, segno, coda, metronome marks), chord symbols from
// `harmony`, and tempo changes from `sound`.
//
// Most results wait in the additions of the event being read and go to the
// next note or rest; what is left at the end of a measure goes to the last
// event of the voice. Wedges wait in the pending spans until their notes are
// read; metronome marks are texts of the staff bar.
#include "interchange/musicxml/XMLParser.h"

#include "core/MusicTerms/Pitch.h"
#include "core/app/ProcessServices.h"
#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "interchange/musicxml/FileCharacters.h"
#include "interchange/musicxml/PendingSpans.h"
#include "notation/ChordBase.h"
#include "notation/ChordTable.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/Fretboard.h"
#include "notation/GridTable.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/MarkupReader.h"
#include "text/MusicSymbolTable.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "notation/EventSymbol.h"
#include "notation/Ottava.h"
#include "voices/Event.h"
#include "voices/StaffBar.h"
#include "voices/StaffObject.h"
#include "voices/TempoText.h"
#include "voices/Voice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

// The model's nominals by MusicXML note-type name (1 longa .. 10 128th).
constexpr const char* kBeatUnitNames[] = {"Undefined", "long", "breve", "whole", "half", "quarter",
                                          "eighth", "16th", "32nd", "64th", "128th"};

// Chord names by MusicXML kind. The first name is the usual one; the second
// is how the program's chord table spells the same chord where it has no
// entry of the first name.
struct KindName
{
    const char* kind;
    const char* name;
    const char* tableName;
};

constexpr KindName kKindNames[] = {
    {"major", "", nullptr},
    {"power", "5", nullptr},
    {"minor", "m", nullptr},
    {"diminished", "dim", nullptr},
    {"augmented", "aug", nullptr},
    {"suspended-fourth", "sus4", nullptr},
    {"suspended-second", "sus2", nullptr},
    {"dominant", "7", nullptr},
    {"major-seventh", "maj", "maj7"},
    {"major-sixth", "6", nullptr},
    {"minor-seventh", "m7", nullptr},
    {"major-minor", "mj", "mmaj7"},
    {"minor-sixth", "m6", nullptr},
    {"diminished-seventh", "dim7", nullptr},
    {"half-diminished", "m7b5", nullptr},
    {"augmented-seventh", "5+/7", "7#5"},
    {"dominant-ninth", "9", nullptr},
    {"major-ninth", "j7/9", "maj9"},
    {"minor-ninth", "m7/9", "m9"},
    {"minor-11th", "m11", nullptr},
    {"dominant-11th", "11", nullptr},
    {"major-11th", "j11", "maj11"},
    {"dominant-13th", "13", nullptr},
    {"major-13th", "j13", nullptr},
    {"minor-13th", "m13", nullptr},
};

// Chords of one kind with one degree.
struct DegreeName
{
    const char* kind;
    int value;
    int alter;
    const char* type;
    const char* name;
    const char* tableName;
};

constexpr DegreeName kDegreeNames[] = {
    {"major", 4, 1, "add", "add#4", nullptr},
    {"dominant", 9, -1, "add", "7/b9", "7b9"},
    {"dominant", 9, 1, "add", "7/#9", "7#9"},
    {"dominant", 5, 1, "alter", "5+/7", "7#5"},
    {"minor-seventh", 9, -1, "add", "m7/b9", "m7b9"},
    {"minor-seventh", 5, -1, "alter", "m7b5", nullptr},
    {"major-seventh", 9, -1, "add", "j7b9", nullptr},
    {"suspended-fourth", 7, -1, "add", "7/4", "7sus4"},
};

// The tones of each kind above its root, in the chord table's notation (degrees of the major
// scale, "-" a semitone lower, "+" higher), as the table spells the same chords.
struct KindTones
{
    const char* kind;
    const char* tones;
};

constexpr KindTones kKindTones[] = {
    {"major", "3 5"},
    {"minor", "3- 5"},
    {"augmented", "3 5+"},
    {"diminished", "3- 5-"},
    {"dominant", "3 5 7-"},
    {"dominant-seventh", "3 5 7-"},
    {"major-seventh", "3 5 7"},
    {"minor-seventh", "3- 5 7-"},
    {"diminished-seventh", "3- 5- 7--"},
    {"augmented-seventh", "3 5+ 7-"},
    {"half-diminished", "3- 5- 7-"},
    {"major-minor", "3- 5 7"},
    {"major-sixth", "3 5 6"},
    {"minor-sixth", "3- 5 6"},
    {"dominant-ninth", "3 5 7- 9"},
    {"major-ninth", "3 5 7 9"},
    {"minor-ninth", "3- 5 7- 9"},
    {"dominant-11th", "3 5 7- 9 11"},
    {"major-11th", "3 5 7 9 11"},
    {"minor-11th", "3- 5 7- 9 11"},
    {"dominant-13th", "3 5 7- 9 13"},
    {"major-13th", "3 5 7 9 13"},
    {"minor-13th", "3- 5 7- 9 11 13"},
    {"suspended-second", "2 5"},
    {"suspended-fourth", "4 5"},
    {"power", "5"},
    // The functional sixths above their bass, the file's root; the Tristan chord; a pedal
    // point sounds its root alone. A chord of the kind "other" is made of its degrees.
    {"Neapolitan", "3- 6-"},
    {"Italian", "3 6+"},
    {"French", "3 4+ 6+"},
    {"German", "3 5 6+"},
    {"Tristan", "4+ 6+ 9+"},
    {"pedal", "8"},
    {"other", ""},
};

// The chord table's entry that holds the tones of the kind with its degrees added, altered
// and taken away; -1 when the kind is not known or the table has no such chord. A chord
// whose name the table lacks keeps its tones this way instead of printing as a bare root.
int ChordTypeByTones(const std::string& kind, const std::vector<XMLParser::HarmonyDegree>& degrees)
{
    const KindTones* base = nullptr;
    for (const KindTones& k : kKindTones)
        if (kind == k.kind)
            base = &k;
    if (!base)
        return -1;
    // Degree (1..13) and alteration of each tone.
    std::vector<std::pair<int, int>> tones;
    for (const char* t = base->tones; *t;) {
        while (*t == ' ')
            ++t;
        if (!*t)
            break;
        int degree = 0, alter = 0;
        for (; *t >= '0' && *t <= '9'; ++t)
            degree = degree * 10 + (*t - '0');
        for (; *t == '-' || *t == '+'; ++t)
            alter += *t == '+' ? 1 : -1;
        tones.emplace_back(degree, alter);
    }
    for (const XMLParser::HarmonyDegree& d : degrees) {
        if (d.value < 1 || d.value > 13 || d.alter < -2 || d.alter > 2)
            return -1;
        auto same = std::find_if(tones.begin(), tones.end(), [&](const auto& t) { return t.first == d.value; });
        if (d.type == "subtract") {
            if (same != tones.end())
                tones.erase(same);
        } else if (d.type == "alter" && same != tones.end()) {
            same->second = d.alter;
        } else if (d.type == "add" || d.type == "alter") {
            if (same != tones.end())
                same->second = d.alter;
            else
                tones.emplace_back(d.value, d.alter);
        } else {
            return -1;
        }
    }
    if (tones.empty() || tones.size() > static_cast<size_t>(ChordType::kMaxIntervals))
        return -1;
    std::sort(tones.begin(), tones.end());
    std::string line;
    for (const auto& [degree, alter] : tones)
        line += std::to_string(degree) + std::string(static_cast<size_t>(std::abs(alter)), alter < 0 ? '-' : '+') + " ";
    ChordType type;
    if (!ChordTable::ParseLine(line + ", x, x", type))
        return -1;
    const auto [entry, rotation] = TheChordTable().FindByIntervals(ChordTable::IntervalKey(type, 0), 0);
    return rotation == 0 ? entry : -1;
}

// The height a wedge of the file is moved by, in the model's offset unit (ten per tenth): its
// `relative-y` only. The wedge stands where the layout puts it (beyond the notes it spans,
// clear of the music); a `default-y`, measured from the staff's top line, is a place of its
// own and added to that place it would count the wedge's distance from the staff twice.
bool WedgeShiftY(const std::string& relative, int& shift)
{
    if (relative.empty())
        return false;
    const long v = std::strtol(relative.c_str(), nullptr, 10);
    shift = static_cast<int>(v < -400 ? -400 : v > 400 ? 400 : v) * 10;
    return true;
}

} // namespace

// -- chord names and metronome texts

std::vector<std::string> XMLParser::ChordNamesFor(const std::string& kind, const std::vector<HarmonyDegree>& degrees,
                                                  bool& renamed)
{
    renamed = false;
    std::vector<std::string> names;
    auto add = [&](const char* name, const char* tableName) {
        names.emplace_back(name);
        if (tableName)
            names.emplace_back(tableName);
    };
    if (degrees.empty()) {
        for (const KindName& k : kKindNames)
            if (kind == k.kind) {
                add(k.name, k.tableName);
                return names;
            }
        if (kind == "dominant-seventh") {
            renamed = true;
            names.emplace_back("7");
        }
        return names;
    }
    if (degrees.size() != 1)
        return names;
    const HarmonyDegree& d = degrees.front();
    for (const DegreeName& n : kDegreeNames)
        if (kind == n.kind && d.value == n.value && d.alter == n.alter && d.type == n.type) {
            add(n.name, n.tableName);
            break;
        }
    return names;
}

std::string XMLParser::BeatUnitText(int nominal, int dots)
{
    // A text's note sign is a half, quarter, eighth or sixteenth note with at most one dot
    // (2, 4, 8, 16); any other value is named, as it would otherwise print as nothing.
    if (nominal >= 4 && nominal <= 7 && dots <= 1)
        return "\\note{" + std::to_string(1 << (nominal - 3)) + (dots ? "." : "") + "}";
    const int index = nominal >= 1 && nominal < static_cast<int>(std::size(kBeatUnitNames)) ? nominal : 5;
    return std::string(kBeatUnitNames[index]) + std::string(static_cast<size_t>(dots), '.');
}

std::string XMLParser::MetronomeText(int nominal, int dots, const std::string& tempo)
{
    return BeatUnitText(nominal, dots) + " = " + tempo;
}

// -- directions

void XMLParser::ReadDirection()
{
    const int placement = GetPlacement();
    // Words of a direction that gives a tempo (a metronome mark, a sound's tempo) are its
    // tempo words, "Moderato" over the music, however large: never the piece's title.
    bool tempo = false;
    _directionStaff = 0;
    const uint32_t direction = _xml.GetCurrentPos();
    for (uint32_t c = _xml.GetElementPos(direction).firstChild; c; c = _xml.GetElementPos(c).next) {
        const std::string name = _xml.GetTagNameAt(c);
        if (name == "sound" && !_xml.GetAttributeAt(c, "tempo").empty())
            tempo = true;
        else if (name == "staff")
            _directionStaff = std::max(0, std::atoi(_xml.GetDataAt(c).c_str()));
        else if (name == "direction-type")
            for (uint32_t t = _xml.GetElementPos(c).firstChild; t; t = _xml.GetElementPos(t).next)
                tempo = tempo || _xml.GetTagNameAt(t) == "metronome";
        if (_xml.GetElementPos(c).next == c)
            break;
    }
    if (!_xml.EnterElement())
        return;
    // The `offset` and `staff` elements stand after every `direction-type`;
    // looking for them must not take the cursor past direction types not yet read.
    while (_xml.FindElement("direction-type")) {
        const uint32_t parent = _xml.GetParentPos();
        const uint32_t type = _xml.GetCurrentPos();
        auto restart = [&]() { _xml.SetPosition(parent, type, 0); };

        if (!ReadWordsWithDynamics(placement)) {
            restart();
            ReadWordsAndSymbols(placement, tempo);
        }
        restart();
        if (_xml.FindChildElement("wedge")) {
            WedgeInfo* w = ReadWedge(placement);
            if (w) {
                _xml.SavePosition("direction-type");
                if (_xml.FindElement("offset")) {
                    const double quarters = _ticksPerDivision / 960.0 * GetDataInt();
                    w->startX = static_cast<int>(std::trunc(std::fmax(-1.0e6, std::fmin(1.0e6, quarters * 1000.0 / 3.0))));
                }
                _xml.RestorePosition("direction-type");
            }
        }
        restart();
        if (_xml.FindChildElement("bracket"))
            ReadBracket(placement);
        restart();
        // The dashes that continue a word ("cresc. - - -") would need to start after the word
        // and stand at its height; the model's dash line runs from note to note.
        if (_xml.FindChildElement("dashes"))
            AddToDoOnce(_reportedOnce.dashes, "dashes");
        restart();
        bool dynamic = false;
        while (_xml.FindChildElement("dynamics")) {
            ReadDynamicsDirection(placement);
            dynamic = true;
        }
        restart();
        if (dynamic) {
            // Where a wedge the file forgets to stop leads to.
            _wedges.DynamicRead(GetDirectionStaff());
            restart();
        }
        while (_xml.FindChildElement("pedal"))
            ReadPedalDirection(placement);
        restart();
        while (_xml.FindChildElement("rehearsal"))
            ReadRehearsal();
        restart();
        while (_xml.FindChildElement("segno"))
            AddDirectionSymbol(placement, 63);
        restart();
        while (_xml.FindChildElement("coda"))
            AddDirectionSymbol(placement, 62);
        restart();
        if (_xml.FindChildElement("metronome"))
            ReadMetronome();
        restart();
        if (_xml.FindChildElement("octave-shift"))
            ReadOctaveShift();
        restart();
        if (_xml.FindChildElement("other-direction") && _xml.GetChildData() == "Closed / rim shot")
            QueueDirectionSymbol(13, placement, 500, -300);
        restart();
    }
    _xml.LeaveElement();
}

std::string XMLParser::SymbolMarkup(std::string name)
{
    Trim(name);
    static const struct
    {
        const char* name;
        int nominal;
    } kNotes[] = {{"metNoteHalfUp", 4}, {"metNoteQuarterUp", 5}, {"metNote8thUp", 6}, {"metNote16thUp", 7}};
    for (const auto& n : kNotes)
        if (name == n.name)
            return BeatUnitText(n.nominal, 0);
    for (int k = 1; k < kSymbolCount; ++k) {
        const SymbolGlyph& glyph = GetSymbolGlyph(k);
        if (glyph.kind == SymbolGlyph::Kind::Music && name == glyph.description)
            return "\\symbol{" + std::to_string(k) + "}";
    }
    return {};
}

std::string XMLParser::JoinRun(const std::string& before, const std::string& after, bool sign)
{
    if (before.empty() || after.empty())
        return before + after;
    const char last = before.back();
    const char first = after.front();
    const bool blank = sign && last != ' ' && last != '(' && first != ' ' && first != ')' && first != ',' && first != '.';
    return before + (blank ? " " : "") + after;
}

void XMLParser::ReadWordsAndSymbols(int placement, bool tempo)
{
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t type = _xml.GetCurrentPos();
    const auto positioned = [&](uint32_t c) {
        for (const char* a : {"default-x", "default-y", "relative-x", "relative-y"})
            if (!_xml.GetAttributeAt(c, a).empty())
                return true;
        return false;
    };
    uint32_t first = 0;   // the words the run's text takes its format and place from
    std::string text;
    bool lastWasSign = false;
    const auto flush = [&]() {
        if (first != 0 && !text.empty()) {
            _xml.SetPosition(parent, type, first);
            ReadWords(placement, tempo, &text);
        }
        first = 0;
        text.clear();
    };
    for (uint32_t c = _xml.GetElementPos(type).firstChild; c; c = _xml.GetElementPos(c).next) {
        const std::string name = _xml.GetTagNameAt(c);
        if (name == "words") {
            // Words after words are a text of their own, as they always were; after a sign
            // they go on with the text the sign stands in.
            if (first == 0 || !lastWasSign || positioned(c)) {
                flush();
                first = c;
            }
            text = JoinRun(text, MarkupFromFileText(_xml.GetDataAt(c)), lastWasSign);
            lastWasSign = false;
        } else if (name == "symbol") {
            const std::string sign = SymbolMarkup(_xml.GetDataAt(c));
            if (sign.empty()) {
                AddToDoOnce(_reportedOnce.symbol, "symbol");
                continue;
            }
            if (first == 0 || positioned(c)) {
                flush();
                first = c;
            }
            text = JoinRun(text, sign, true);
            lastWasSign = true;
        }
        if (_xml.GetElementPos(c).next == c)
            break;
    }
    flush();
    _xml.SetPosition(parent, type, 0);
}

void XMLParser::ReadWords(int placement, bool tempo, const std::string* given)
{
    TextFormat format;
    ReadChildTextFormat(format);
    if (format.font.face == "Helv")
        format.font.face = "Arial";
    else if (format.font.face == "unknown font")
        format.font.face = "Times New Roman";

    int x = 0;
    int y = placement == 2 ? -200 : 500;
    ReadChildPosition(x, y);
    const std::string text = given ? *given : MarkupFromFileText(_xml.GetChildData());
    if (text.empty())
        return;

    // A large text before any title is the title, unless it names the direction's tempo.
    const int points = Round(format.font.height * 72.27 / 2540.0);
    if (points >= 14 && _title.empty() && !tempo) {
        _title = text;
        return;
    }
    TextStyleManager* manager = FirstVoiceStyleManager();
    if (!manager)
        return;
    TextParams params = TextParams::TextParamsForStyle(manager, GetImportTextStyle(format, *manager));
    ReadMarkup(text, params);
    auto eventText = std::make_unique<EventText>(manager, params);
    // The offsets count a staff 400 high, as those of the marks beside the text.
    const double factor = StaffObject::OxelFactorOf(FirstPartStaff());
    x = BesideQueuedDynamic(x, -y, factor);
    eventText->SetPosition(x, -y, factor);
    _queuedWords = eventText.get();
    _noteStatus.additions.push_back(eventText.release());
}

int XMLParser::BesideQueuedDynamic(int x, int y, double factor)
{
    // A text read for the same note as a dynamic, at the dynamic's height (a
    // "cresc." after its "p"), would be drawn over it: it starts after it.
    if (!_queuedDynamic || factor <= 0)
        return x;
    const auto& queued = _noteStatus.additions;
    if (std::find(queued.begin(), queued.end(), _queuedDynamic) == queued.end())
        return x;
    _queuedDynamic->UpdateBounds();
    const CRect box = _queuedDynamic->GetBounds();
    const CPoint at = _queuedDynamic->GetSymbol() ? _queuedDynamic->GetSymbol()->GetPos() : CPoint();
    const int space = 100;   // a staff space of a staff 400 high
    const int right = static_cast<int>(std::lround((at.x + std::max(0, box.right)) / factor));
    const int left = static_cast<int>(std::lround((at.x + std::min(0, box.left)) / factor));
    const int dy = static_cast<int>(std::lround(y - at.y / factor));
    if (std::abs(dy) >= 2 * space || x >= right || x < left - 3 * space)
        return x;
    return right + space / 2;
}

void XMLParser::ReadOctaveShift()
{
    const std::string type = _xml.GetChildAttribute("type");
    const int size = GetChildAttribInt("size");
    _xml.SavePosition("octave-shift");
    const int staff = GetDirectionStaff();
    _xml.RestorePosition("octave-shift");
    if (staff < 0 || staff >= static_cast<int>(_partStaves.size()))
        return;
    if (_octaveShifts.size() < _partStaves.size())
        _octaveShifts.resize(_partStaves.size());
    if (type == "stop") {
        CloseOctaveShift(staff);
        return;
    }
    if (type != "down" && type != "up")
        return;   // "continue" goes on as it is
    // The written notes stand lower than they sound for a shift "down" (an 8va line).
    // Sizes other than two and three octaves' worth are read as one octave.
    CloseOctaveShift(staff);
    const int octaves = size == 15 || size == 22 ? 2 : 1;
    _octaveShifts[static_cast<size_t>(staff)].kind = type == "down" ? octaves : -octaves;
}

int XMLParser::OctaveShiftOf(int staff) const
{
    return staff >= 0 && staff < static_cast<int>(_octaveShifts.size()) ? _octaveShifts[static_cast<size_t>(staff)].kind
                                                                        : 0;
}

void XMLParser::NoteUnderOctaveShift(Event* e, Voice* voice)
{
    if (_staff < 0 || _staff >= static_cast<int>(_octaveShifts.size()))
        return;
    OctaveShift& shift = _octaveShifts[static_cast<size_t>(_staff)];
    if (shift.kind == 0 || !e)
        return;
    e->SetOttava(shift.kind);
    if (!shift.first) {
        shift.first = e;
        shift.voice = voice;
    }
    if (voice == shift.voice)
        shift.last = e;
}

void XMLParser::CloseOctaveShift(int staff)
{
    if (staff < 0 || staff >= static_cast<int>(_octaveShifts.size()))
        return;
    OctaveShift& shift = _octaveShifts[static_cast<size_t>(staff)];
    if (shift.kind != 0 && shift.voice && shift.first && shift.last)
        shift.voice->AddOttava(new Ottava(shift.voice, shift.first, shift.last, shift.kind));
    shift = OctaveShift{};
}

int XMLParser::FirstVoiceStaffSize() const
{
    const MasterStaff* staff = _partVoices.empty() || !_partVoices.front() ? nullptr : _partVoices.front()->GetMasterStaff();
    return staff ? staff->_size : 400;
}

TextStyleManager* XMLParser::FirstVoiceStyleManager() const
{
    const MasterStaff* staff = _partVoices.empty() || !_partVoices.front() ? nullptr : _partVoices.front()->GetMasterStaff();
    if (staff && staff->_pStyles)
        return staff->_pStyles;
    return StyleManager();
}

WedgeInfo* XMLParser::ReadWedge(int placement)
{
    const std::string numberText = _xml.GetChildAttribute("number");
    const int number = numberText.empty() ? 1 : GetChildAttribInt("number");
    const std::string type = _xml.GetChildAttribute("type");
    const int64_t size = FirstVoiceStaffSize();
    auto scaled = [size](int v) { return static_cast<int>(size * v / 400); };

    if (type == "stop") {
        auto* w = dynamic_cast<WedgeInfo*>(_wedges.MarkEnded(number));
        if (!w)
            return nullptr;
        if (!w->startPending && w->startEvent && w->startEvent->GetVoice())
            w->endAtBarEnd = w->startEvent->GetVoice()->GetLastEvent();
        int x = 0;
        int y = w->startY;
        if (_producer.neuratron) {
            y = 0;
            ReadChildPosition(x, y);
            w->endY = scaled(y + 400);
        } else {
            ReadChildX(x);
            int shift = 0;
            w->endY = WedgeShiftY(_xml.GetChildAttribute("relative-y"), shift) ? scaled(shift) : y;
        }
        w->endX = x;
        return w;
    }
    // A continued wedge goes on as it is; only a start opens one.
    if (type == "continue")
        return nullptr;

    const int kind = type == "crescendo" ? 0 : 1;
    // A start while the wedge of its number is still open: the file never stopped that one.
    // It ends where it leads (its dynamic, else its bar's end) rather than taking this
    // wedge's stop and running on over every bar between.
    if (_wedges.EndUnstopped(number)) {
        const int collisions = ++_reportedOnce.wedgeCollisions;
        if (collisions < 20)
            AddWarning("Wedge id %d already in use", number);
        else if (collisions == 20)
            AddWarning("Wedge id %d already in use. Further warnings will be suppressed.", number);
    }
    WedgeInfo* w = _wedges.WedgeAt(_wedges.OpenWedge(kind, number));
    if (!w)
        return nullptr;
    w->above = placement == 1;
    int x = 0;
    int y = 0;
    ReadChildPosition(x, y);
    if (_producer.neuratron) {
        y += 400;
    } else {
        y = 0;
        WedgeShiftY(_xml.GetChildAttribute("relative-y"), y);
    }
    w->startX = x;
    w->startY = w->endY = scaled(y);
    _xml.SavePosition("wedge");
    w->staff = GetDirectionStaff();
    _xml.RestorePosition("wedge");
    return w;
}

void XMLParser::ReadBracket(int placement)
{
    const std::string numberText = _xml.GetChildAttribute("number");
    const int number = numberText.empty() ? 1 : GetChildAttribInt("number");
    const std::string type = _xml.GetChildAttribute("type");
    const std::string end = _xml.GetChildAttribute("line-end");
    if (!end.empty() && end != "none")
        AddToDoOnce(_reportedOnce.bracketEnd, "bracket line-end");
    if (type == "stop") {
        SpanInfo* line = _lines.MarkEnded(number);
        if (line && !line->startPending && line->startEvent && line->startEvent->GetVoice())
            line->endAtBarEnd = line->startEvent->GetVoice()->GetLastEvent();
        return;
    }
    // A continued line goes on as it is; only a start opens one.
    if (type != "start")
        return;
    LineInfo* line = _lines.LineAt(_lines.OpenLine(number));
    if (!line)
        return;
    // The dash styles: 0 solid, 5 dashes as long as their gaps, 12 dots.
    const std::string lineType = _xml.GetChildAttribute("line-type");
    line->style = lineType == "dashed" ? 5 : lineType == "dotted" ? 12 : 0;
    line->above = placement != 2;
    _xml.SavePosition("line");
    line->staff = GetDirectionStaff();
    _xml.RestorePosition("line");
}

void XMLParser::ReadMetronome()
{
    // A mark gives a beat unit with its dots and then either the beats per minute or a
    // second beat unit (a change of beat, "dotted quarter = dotted half"); a unit tied to
    // the one before it stands beside it. A mark of note values instead (metronome-note,
    // "eighth eighth = quarter") gives the values of each side of its relation.
    struct Unit
    {
        int nominal = 5;
        int dots = 0;
    };
    std::vector<std::vector<Unit>> sides;   // the units before and after the "="
    std::string tempo;
    const auto nominalOf = [](std::string name) {
        Trim(name);
        for (int i = 1; i < static_cast<int>(std::size(kBeatUnitNames)); ++i)
            if (name == kBeatUnitNames[i])
                return i;
        return 5;
    };
    const auto countDots = [&](uint32_t parent, const char* name) {
        int dots = 0;
        for (uint32_t c = _xml.GetElementPos(parent).firstChild; c; c = _xml.GetElementPos(c).next)
            if (_xml.GetTagNameAt(c) == name && dots < 3)
                ++dots;
        return dots;
    };

    const uint32_t metronome = _xml.GetChildPos();
    _xml.SavePosition("metronome");
    _xml.SetPosition(metronome, 0, 0);
    bool relation = false;
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        if (tag == "beat-unit") {
            if (sides.size() == 2)
                break;
            sides.push_back({Unit{nominalOf(_xml.GetData()), 0}});
        } else if (tag == "beat-unit-dot") {
            if (!sides.empty() && sides.back().back().dots < 3)
                ++sides.back().back().dots;
        } else if (tag == "beat-unit-tied" && !sides.empty()) {
            const uint32_t tied = _xml.GetCurrentPos();
            for (uint32_t c = _xml.GetElementPos(tied).firstChild; c; c = _xml.GetElementPos(c).next)
                if (_xml.GetTagNameAt(c) == "beat-unit")
                    sides.back().push_back(Unit{nominalOf(_xml.GetDataAt(c)), countDots(tied, "beat-unit-dot")});
        } else if (tag == "metronome-note") {
            const uint32_t note = _xml.GetCurrentPos();
            std::string type;
            for (uint32_t c = _xml.GetElementPos(note).firstChild; c; c = _xml.GetElementPos(c).next)
                if (_xml.GetTagNameAt(c) == "metronome-type")
                    type = _xml.GetDataAt(c);
            if (sides.size() < (relation ? 2u : 1u))
                sides.emplace_back();
            if (sides.back().size() < 16)
                sides.back().push_back(Unit{nominalOf(type), countDots(note, "metronome-dot")});
        } else if (tag == "metronome-relation") {
            relation = !sides.empty();
        } else if (tag == "per-minute") {
            tempo = MarkupFromFileText(_xml.GetData());
            break;
        }
    }
    _xml.RestorePosition("metronome");
    if (sides.empty())
        sides.push_back({Unit{}});
    const auto sideText = [&](const std::vector<Unit>& units) {
        std::string text;
        for (const Unit& u : units)
            text += (text.empty() ? "" : " ") + BeatUnitText(u.nominal, u.dots);
        return text;
    };
    std::string mark;
    if (sides.size() == 2 && tempo.empty())
        mark = sideText(sides[0]) + " = " + sideText(sides[1]);
    else if (sides[0].size() > 1)
        mark = sideText(sides[0]) + " = " + (tempo.empty() ? "120" : tempo);
    else
        mark = MetronomeText(sides[0][0].nominal, sides[0][0].dots, tempo.empty() ? "120" : tempo);
    if (_xml.GetChildAttribute("parentheses") == "yes")
        mark = "(" + mark + ")";

    // Tempo words read for the same note (an "Allegro" beside its mark) take the
    // mark after them: two texts at one place would be drawn over each other.
    if (_queuedWords) {
        const auto& queued = _noteStatus.additions;
        if (std::find(queued.begin(), queued.end(), _queuedWords) != queued.end() &&
            _queuedWords->GetPos().y < 0) {
            _queuedWords->SetText(_queuedWords->GetMarkupText() + " \\n " + mark);
            return;
        }
    }

    TextStyleManager* manager = FirstVoiceStyleManager();
    if (!manager)
        return;
    TextStyleRef style = manager->FindStyleRef("METRONOME");
    if (style.IsNone())
        style = manager->GetStyleRefAt(kStylePlainText);
    TextParams params = TextParams::TextParamsForStyle(manager, style);
    ReadMarkup(mark, params);

    // A mark within the bar belongs to the music at its time: like words it goes to the
    // next note read, over the staff, and the layout keeps it clear of the music there.
    if (_measureTime > 0) {
        auto eventText = std::make_unique<EventText>(manager, params);
        // Two spaces over the top line of a staff 400 high, where the layout starts from.
        eventText->SetPosition(0, -600, StaffObject::OxelFactorOf(FirstPartStaff()));
        _noteStatus.additions.push_back(eventText.release());
        return;
    }

    if (_partVoices.empty() || !_partVoices.front())
        return;
    MasterStaff* staff = _partVoices.front()->GetMasterStaff();
    if (!staff || iMeasure < 0 || iMeasure >= staff->NumBars())
        return;
    StaffBar* bar = staff->GetStaffBar(iMeasure);
    if (!bar)
        return;
    auto text = std::make_unique<BarText>(bar, manager, params);
    // The position counts a staff 700 high from its bottom line: the baseline stands two
    // spaces above the top line, the mark clear of the staff and of the notes in it.
    text->SetPosition(0, -1050);
    // A bar text that names a tempo sets it at the bar's start; in a score the played
    // tempo comes from the sound element at its own time, so that change is taken back.
    const BarTime start{iMeasure, 0};
    const auto atStart = [&](const TempoChange& t) { return t.position == start; };
    const bool hadTempo =
        !_piece || std::any_of(_piece->_tempoChanges.begin(), _piece->_tempoChanges.end(), atStart);
    BarText* added = text.release();
    bar->AddAddition(added);
    if (!hadTempo)
        RemoveTempoText(_piece, *added, start);
}

void XMLParser::ApplySoundTempo(double tempo)
{
    if (!_piece || !std::isfinite(tempo))
        return;
    // A tempo must be positive; the largest is a quarter of a thousand seconds.
    const double rounded = std::round(std::fmin(1.0e9, tempo));
    if (rounded < 1)
        return;
    Tempo t;
    t.Set(rounded);
    if (iMeasure <= 0) {
        _piece->_playSettings.tempo = t.microsPerQuarter;
        return;
    }
    // The piece keys tempo changes by ticks within the bar; the cursor counts divisions.
    const int ticks = static_cast<int>(std::floor(std::fmax(0, _measureTime) * _ticksPerDivision + 0.5));
    _piece->SetTempoChange(t.microsPerQuarter, BarTime{iMeasure, ticks});
}

// -- harmony

void XMLParser::ReadHarmony()
{
    if (!_xml.EnterElement())
        return;
    struct Leave
    {
        XMLDocument& xml;
        ~Leave() { xml.LeaveElement(); }
    } leave{_xml};

    if (_xml.FindElement("function")) {
        AddToDoOnce(_reportedOnce.function, "function");
        return;
    }

    // The harmony's time: the cursor's, moved by its offset (in divisions). Its staff: the
    // part's staff it names, else the first.
    const auto timeAndStaff = [this](PendingHarmony& pending) {
        pending.time = _measureTime;
        _xml.SetPosition(_xml.GetParentPos(), 0, 0);
        if (_xml.FindElement("offset"))
            pending.time = static_cast<int>(std::clamp<long long>(static_cast<long long>(_measureTime) + GetDataInt(),
                                                                  0, 1000000000LL));
        _xml.SetPosition(_xml.GetParentPos(), 0, 0);
        if (_xml.FindElement("staff"))
            pending.staff = std::max(0, GetDataInt() - 1);
    };
    if (ReadNumeral()) {
        timeAndStaff(_harmonies.back());
        return;
    }
    _xml.SetPosition(_xml.GetParentPos(), 0, 0);

    int rootStep = -1, rootAlter = 0;
    if (_xml.FindElement("root")) {
        if (_xml.FindChildElement("root-step"))
            rootStep = StepFromLetter(_xml.GetChildData().c_str()[0]);
        if (_xml.FindChildElement("root-alter"))
            rootAlter = GetChildDataInt();
    }
    std::string kind, kindText;
    if (_xml.FindElement("kind")) {
        kind = _xml.GetData();
        Trim(kind);
        kindText = _xml.GetAttribute("text");
        Trim(kindText);
    }
    bool hasBass = false;
    int bassStep = -1, bassAlter = 0;
    if (_xml.FindElement("bass")) {
        if (_xml.FindChildElement("bass-step"))
            bassStep = StepFromLetter(_xml.GetChildData().c_str()[0]);
        if (_xml.FindChildElement("bass-alter"))
            bassAlter = GetChildDataInt();
        hasBass = bassStep >= 0;
    }
    std::vector<HarmonyDegree> degrees;
    while (_xml.FindElement("degree")) {
        HarmonyDegree d;
        if (_xml.FindChildElement("degree-value"))
            d.value = GetChildDataInt();
        if (_xml.FindChildElement("degree-alter"))
            d.alter = GetChildDataInt();
        if (_xml.FindChildElement("degree-type"))
            d.type = _xml.GetChildData();
        degrees.push_back(std::move(d));
    }

    // A chord symbol needs its root; without one nothing can be shown.
    if (rootStep < 0) {
        AddWarning("Akkordtyp nicht erkannt: %s", kind.c_str());
        return;
    }
    bool renamed = false;
    // The table's chord of the kind with its degrees; a chord with degrees the table has no
    // chord for keeps its kind (an "A7" for an A7 without its third, not an "A").
    const auto typeOf = [&](const std::vector<HarmonyDegree>& with) {
        int found = -1;
        for (const std::string& name : ChordNamesFor(kind, with, renamed)) {
            found = TheChordTable().GetIndexByName(name);
            if (found >= 0)
                break;
        }
        return found >= 0 ? found : ChordTypeByTones(kind, with);
    };
    int type = kind == "none" ? TheChordTable().GetIndexByName("nc") : typeOf(degrees);
    // A kind without a chord of its own (or one this reader does not know) shows as the file
    // spells it, when the table knows that spelling.
    if (type < 0 && degrees.empty() && !kindText.empty())
        type = TheChordTable().GetIndexByName(kindText);
    if (renamed)
        AddWarning("Wrong chord-name %s, changed to 'dominant'", kind.c_str());
    if (type < 0 && !degrees.empty()) {
        type = typeOf({});
        if (type >= 0)
            AddWarning("Akkordtyp nicht erkannt: %s", kind.c_str());
    }
    if (type < 0) {
        AddWarning("Akkordtyp nicht erkannt: %s", kind.c_str());
        type = TheChordTable().GetIndexByName("");
        if (type < 0)
            return;
    }
    auto clampAlter = [](int a) { return a < -2 ? -2 : a > 2 ? 2 : a; };
    const Pitch root(rootStep, clampAlter(rootAlter));
    ChordBase chord = hasBass ? ChordBase(type, root, Pitch(bassStep, clampAlter(bassAlter))) : ChordBase(type, root);
    // "No chord" names no root.
    if (kind == "none")
        chord._chordFlags |= ChordBase::kHideRoot;
    auto symbol = std::make_unique<EventChord>(chord);
    symbol->_placeFlags |= EventAddition::kAnchorPending;
    std::unique_ptr<EventGrid> grid = ReadFrame(chord);

    PendingHarmony pending;
    timeAndStaff(pending);
    pending.chord = std::move(symbol);
    pending.grid = std::move(grid);
    _harmonies.push_back(std::move(pending));
}

namespace {

bool MinorNumeral(const std::string& kind)
{
    return kind.rfind("minor", 0) == 0 || kind.rfind("diminished", 0) == 0 || kind == "half-diminished";
}

bool SeventhNumeral(const std::string& kind)
{
    static const char* const sevenths[] = {"dominant", "major-seventh", "minor-seventh", "diminished-seventh",
                                           "augmented-seventh", "half-diminished", "major-minor"};
    return std::find(std::begin(sevenths), std::end(sevenths), kind) != std::end(sevenths);
}

// Whether the element at `pos` has the attribute, empty or not ("text" may be empty on
// purpose: the kind of a major numeral shows nothing).
bool HasAttributeAt(XMLDocument& xml, uint32_t pos, std::string_view name)
{
    const uint32_t parent = xml.GetParentPos(), current = xml.GetCurrentPos(), child = xml.GetChildPos();
    xml.SetPosition(parent, pos, 0);
    bool found = false;
    for (int i = 0; !found; ++i) {
        const std::string a = xml.GetAttributeName(i);
        if (a.empty())
            break;
        found = a == name;
    }
    xml.SetPosition(parent, current, child);
    return found;
}

}  // namespace

std::string XMLParser::NumeralText(const HarmonyNumeral& n)
{
    static const char* const degrees[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    std::string root = n.rootText;
    if (!n.hasRootText) {
        root = n.root >= 1 && n.root <= 7 ? degrees[n.root - 1] : std::to_string(n.root);
        if (MinorNumeral(n.kind))
            for (char& c : root)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    static const char* const alterations[] = {"flat-flat", "flat", "", "sharp", "double-sharp"};
    const std::string sign = AccidentalTextSign(alterations[std::clamp(n.alter, -2, 2) + 2]);
    std::string text = n.alterRight ? root + sign : sign + root;
    // The quality's sign, then the figures: a seventh chord's inversions replace its 7.
    std::string quality = n.kindText;
    if (!n.hasKindText) {
        if (n.kind == "diminished" || n.kind == "diminished-seventh")
            quality = "\xB0";   // degree sign
        else if (n.kind == "half-diminished")
            quality = "\xF8";   // o with stroke
        else if (n.kind == "augmented" || n.kind == "augmented-seventh")
            quality = "+";
    }
    std::string figures = n.inversionText;
    if (!n.hasInversionText) {
        static const char* const triad[] = {"", "6", "64"};
        static const char* const seventh[] = {"7", "65", "43", "42"};
        // A kind the file spells spells its root position's 7 itself.
        if (SeventhNumeral(n.kind))
            figures = n.inversion >= (n.hasKindText ? 1 : 0) && n.inversion <= 3 ? seventh[n.inversion] : "";
        else
            figures = n.inversion >= 0 && n.inversion <= 2 ? triad[n.inversion] : "";
    }
    return text + quality + figures;
}

bool XMLParser::ReadNumeral()
{
    const uint32_t harmony = _xml.GetParentPos();
    _xml.SetPosition(harmony, 0, 0);
    if (!_xml.FindElement("numeral"))
        return false;
    const uint32_t numeralPos = _xml.GetCurrentPos();
    HarmonyNumeral n;
    _xml.SetPosition(harmony, numeralPos, 0);
    if (!_xml.FindChildElement("numeral-root"))
        return false;   // the harmony's root, if any, is read as a chord's
    n.root = GetChildDataInt();
    const uint32_t rootPos = _xml.GetChildPos();
    n.hasRootText = HasAttributeAt(_xml, rootPos, "text");
    n.rootText = _xml.GetAttributeAt(rootPos, "text");
    _xml.SetPosition(harmony, numeralPos, 0);
    if (_xml.FindChildElement("numeral-alter") && _xml.GetChildAttribute("print-object") != "no") {
        n.alter = std::clamp(GetChildDataInt(), -2, 2);
        n.alterRight = _xml.GetChildAttribute("location") == "right";
    }
    _xml.SetPosition(harmony, 0, 0);
    if (_xml.FindElement("kind")) {
        n.kind = _xml.GetData();
        Trim(n.kind);
        n.hasKindText = HasAttributeAt(_xml, _xml.GetCurrentPos(), "text");
        n.kindText = _xml.GetAttribute("text");
    }
    _xml.SetPosition(harmony, 0, 0);
    if (_xml.FindElement("inversion")) {
        n.inversion = GetDataInt();
        n.hasInversionText = HasAttributeAt(_xml, _xml.GetCurrentPos(), "text");
        n.inversionText = _xml.GetAttribute("text");
    }
    _xml.SetPosition(harmony, 0, 0);

    TextStyleManager* manager = FirstVoiceStyleManager();
    const std::string text = MarkupFromFileText(NumeralText(n));
    if (!manager || text.empty())
        return false;
    TextParams params = TextParams::TextParamsForStyle(manager, manager->FindStyleRef("CHORD"));
    ReadMarkup(text, params);
    PendingHarmony pending;
    pending.numeral = std::make_unique<EventText>(manager, params);
    _harmonies.push_back(std::move(pending));
    return true;
}

std::unique_ptr<EventGrid> XMLParser::ReadFrame(const ChordBase& chord)
{
    const uint32_t harmony = _xml.GetParentPos();
    _xml.SetPosition(harmony, 0, 0);
    if (!_xml.FindElement("frame"))
        return nullptr;
    const uint32_t frame = _xml.GetCurrentPos();
    struct Leave
    {
        XMLDocument& xml;
        uint32_t harmony;
        ~Leave() { xml.SetPosition(harmony, 0, 0); }
    } leave{_xml, harmony};
    _xml.SetPosition(frame, 0, 0);
    int strings = Fretboard::kMaxStrings;
    if (_xml.FindElement("frame-strings"))
        strings = GetDataInt();
    _xml.SetPosition(frame, 0, 0);
    int firstFret = 1;
    if (_xml.FindElement("first-fret"))
        firstFret = std::max(1, GetDataInt());
    if (strings < 1 || strings > Fretboard::kMaxStrings) {
        AddToDoOnce(_reportedOnce.frame, "frame");
        return nullptr;
    }
    // The file's strings count from the highest (1); the grip's frets from the lowest, its
    // barres from the highest. A string the frame names no note on is not played.
    Fretboard grip;
    grip._stringCount = static_cast<uint8_t>(strings);
    for (int i = 0; i < strings; ++i)
        grip._frets[i] = Fretboard::kMuted;
    struct Open
    {
        int fret;
        int string;
    };
    std::vector<Open> barreStarts;
    bool fingered = false;
    bool fits = true;
    _xml.SetPosition(frame, 0, 0);
    while (_xml.FindElement("frame-note")) {
        const uint32_t note = _xml.GetCurrentPos();
        _xml.SetPosition(note, 0, 0);
        const int string = _xml.FindElement("string") ? GetDataInt() : 0;
        _xml.SetPosition(note, 0, 0);
        const int fret = _xml.FindElement("fret") ? GetDataInt() : -1;
        _xml.SetPosition(note, 0, 0);
        const int finger = _xml.FindElement("fingering") ? GetDataInt() : 0;
        _xml.SetPosition(note, 0, 0);
        const std::string barre = _xml.FindElement("barre") ? _xml.GetAttribute("type") : std::string();
        _xml.SetPosition(frame, note, 0);
        if (string < 1 || string > strings || fret < 0)
            continue;
        const int relative = fret == 0 ? 0 : fret - firstFret + 1;
        if (fret != 0 && (relative < 1 || relative > 7)) {
            fits = false;
            continue;
        }
        const int index = strings - string;
        grip._frets[index] = fret == 0 ? Fretboard::kOpen : static_cast<int8_t>(relative);
        if (finger >= 1 && finger <= 5) {
            grip._fingers[index] = static_cast<int8_t>(finger);
            fingered = true;
        }
        if (barre == "start") {
            barreStarts.push_back(Open{relative, string - 1});
        } else if (barre == "stop") {
            for (auto it = barreStarts.begin(); it != barreStarts.end(); ++it) {
                if (it->fret != relative)
                    continue;
                const Fretboard::Barre b{static_cast<uint8_t>(relative),
                                         static_cast<uint8_t>(std::min(it->string, string - 1)),
                                         static_cast<uint8_t>(std::max(it->string, string - 1))};
                if (grip._barreCount < Fretboard::kMaxBarres && grip.IsValidBarre(b))
                    grip._barres[grip._barreCount++] = b;
                barreStarts.erase(it);
                break;
            }
        }
    }
    if (!fits) {
        AddToDoOnce(_reportedOnce.frame, "frame");
        return nullptr;
    }
    grip._baseFret = static_cast<uint8_t>(std::min(firstFret, 35));
    if (fingered)
        grip._displayFlags |= 1;
    // The table keeps one entry per grid; an equal one already there is taken.
    const int id = TheGridTable().Insert(GridChord(grip, chord));
    if (id < 0)
        return nullptr;
    auto grid = std::make_unique<EventGrid>(id);
    grid->_placeFlags |= EventAddition::kAnchorPending;
    return grid;
}

// The event that sounds at `ticks` in the bar being read, on `staff` of the part: an event
// that begins there (a shown one before a hidden gap rest, the first voice first), else the
// one held over that time (offset: ticks after its start), else the last event of the
// staff's first voice. False when the staff's voices have no event in the bar.
bool XMLParser::FindHarmonyEvent(int staff, int ticks, Event*& event, int& offset) const
{
    enum Rank { kNone, kLast, kHeldHidden, kHeld, kBeginsHidden, kBegins };
    Rank best = kNone;
    event = nullptr;
    offset = 0;
    auto consider = [&](Rank rank, Event* e, int off) {
        if (rank > best) {
            best = rank;
            event = e;
            offset = off;
        }
    };
    for (int pass = 0; pass < 2 && best == kNone; ++pass) {
        for (size_t v = 0; v < _partVoices.size() && v < _voiceStates.size(); ++v) {
            Voice* voice = _partVoices[v];
            // The second pass takes any voice of the part: the named staff has none.
            if (!voice || (pass == 0 && _voiceStates[v].homeStaff != staff) || iMeasure >= voice->GetBarCount())
                continue;
            Event* last = nullptr;
            for (Event* e = voice->GetBarRecord(iMeasure)._first; e && e->_ibar == iMeasure; e = e->_next) {
                if (e->IsGrace())
                    continue;
                last = e;
                const bool shown = !e->IsInvisible();
                if (e->_time == ticks)
                    consider(shown ? kBegins : kBeginsHidden, e, 0);
                else if (e->_time < ticks && ticks < e->_time + e->GetDuration())
                    consider(shown ? kHeld : kHeldHidden, e, ticks - e->_time);
            }
            if (last && best == kNone)
                consider(kLast, last, std::max(0, ticks - last->_time));
        }
    }
    return event != nullptr;
}

void XMLParser::AttachHarmonies()
{
    if (_harmonies.empty())
        return;
    for (Voice* voice : _partVoices)
        if (voice && iMeasure < voice->GetBarCount())
            voice->CalcEventtimesForBar(iMeasure);
    for (PendingHarmony& h : _harmonies) {
        const int ticks = static_cast<int>(std::floor(h.time * _ticksPerDivision + 0.5));
        Event* event = nullptr;
        int offset = 0;
        if (h.numeral) {
            // A numeral stands on its staff's chord line, over the event sounding at its time.
            EventText* numeral = h.numeral.release();
            const MasterStaff* staff = h.staff < static_cast<int>(_partStaves.size()) ? _partStaves[h.staff]
                                                                                       : FirstPartStaff();
            numeral->SetPosition(0, staff ? staff->_yChord : -600, StaffObject::OxelFactorOf(staff));
            if (FindHarmonyEvent(h.staff, ticks, event, offset))
                event->AddAddition(numeral);
            else
                _noteStatus.additions.push_back(numeral);
            continue;
        }
        if (FindHarmonyEvent(h.staff, ticks, event, offset)) {
            h.chord->SetTimeOffset(offset);
            event->AddAddition(h.chord.release());
            if (h.grid)
                event->AddAddition(h.grid.release());
        } else {
            // A measure without events: the chord waits for the next note, as directions do.
            _noteStatus.additions.push_back(h.chord.release());
            if (h.grid)
                _noteStatus.additions.push_back(h.grid.release());
        }
    }
    _harmonies.clear();
}
