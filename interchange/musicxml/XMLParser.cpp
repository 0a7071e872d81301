// XMLParser.cpp: order of the MusicXML import, the part list and its groups,
// the counting pass, the staves, the measure reader and the messages.
#include "interchange/musicxml/XMLParser.h"

#include "interchange/musicxml/FileCharacters.h"

#include "core/app/App.h"
#include "core/app/AppSettings.h"
#include "core/app/ProcessServices.h"
#include "core/diag/Trace.h"
#include "core/stream/FileDamage.h"
#include "core/text/BoundedFormat.h"
#include "core/text/Language.h"
#include "core/text/StringUtils.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "document/SmallRecords.h"
#include "interchange/musicxml/ImportUi.h"
#include "notation/EventChord.h"
#include "notation/TrillWave.h"
#include "text/MarkupReader.h"
#include "text/TextObject.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"
#include "voices/Event.h"
#include "voices/Voice.h"

#include <climits>
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

// "grouping" goes on the to-do list once per program run.
bool s_groupingReported = false;

// Sizes a file may ask for before the model refuses it; larger values are
// clamped with an error instead of allocating count tables for them.
constexpr int kMaxStavesPerPart = Piece::kMaxStaves;
constexpr int kMaxVoicesPerPart = Piece::kMaxVoices;

int ToInt(const std::string& text)
{
    return XMLParser::IntFromText(text);
}

// The measure cursor of a damaged file (huge or many backups and forwards)
// stays within a range where its arithmetic cannot overflow.
constexpr long long kMaxMeasureTime = 1 << 28;

// A layout length in tenths as hundredths of a millimetre, kept in a range
// the rounding can take.
int ScaledLength(double tenths, double scale)
{
    const double length = tenths * scale;
    return std::isfinite(length) ? Round(std::clamp(length, -1e8, 1e8)) : 0;
}

int MovedTime(int time, long long by)
{
    return static_cast<int>(std::clamp(static_cast<long long>(time) + by, -kMaxMeasureTime, kMaxMeasureTime));
}

}  // namespace

XMLParser::XMLParser(const char* text, Doc* doc, ImportUi* progress, Piece* piece)
    : _text(text), _doc(doc), _piece(piece), _progress(progress)
{
}

XMLParser::~XMLParser() = default;

// ---------------------------------------------------------------- progress window

void XMLParser::SetStatusLine(int line, const std::string& text)
{
    if (_progress)
        _progress->SetLineText(line, text);
}

void XMLParser::ShowMessage(const std::string& text)
{
    if (_progress)
        _progress->AddMessage(text);
}

// ---------------------------------------------------------------- the import

int XMLParser::Import()
{
    SetStatusLine(1, "Lese XML-Datei ein");
    // A large score's parts are parsed on helper threads beside the rest of the text.
    _xml.ParseChildrenApart("part");
    const bool parsed = _ownsText ? _xml.SetDocText(std::move(_ownedText))
                                  : _xml.SetDocText(std::string_view(_text ? _text : ""));
    if (!parsed) {
        FatalError(std::string(_7_("XML-error: not wellformed", "XML-Strukturfehler ('not wellformed')", "", "",
                                   "", "", "")) +
                   "\n" + _xml.GetResultText());
    }
    SetStatusLine(1, "Analyse");
    if (!_xml.FindElement())
        FatalError(_7_("Root not found, no XML-document",
                       "Wurzelelement nicht gefunden, kein g\xFCltiges XML-Dokument", "", "", "", "", ""));
    const std::string root = _xml.GetTagName();
    if (root != "score-partwise") {
        if (root == "score-timewise")
            FatalError(_7_("score-timewise not yet allowed, only score-partwise",
                           "Dokumentstruktur 'score-timewise' kann nicht gelesen werden.", "", "", "", "", ""));
        FatalError(_7_("no MusicXML-document", "kein MusicXML-Dokument", "", "", "", "", ""));
    }
    _xml.EnterElement();
    const uint32_t rootPos = _xml.GetParentPos();
    ReadIdentification();
    if (!_piece) {
        // The new piece joins the document only when the import ends well.
        _ownedPiece = std::make_unique<Piece>(_doc);
        _piece = _ownedPiece.get();
    }
    ReadScaling();
    if (!_intoTemplatePiece) {
        _piece->_normalStaff = ScaledLength(40.0, _scale);
        // A file's chord symbols print their sharps and flats as the signs, as the file means
        // them, not as the letters "#" and "b" of the text font.
        _piece->_chordMetric._chorduseonlyletters = false;
    }
    ReadDefaults();
    ReadCredits();
    RequireElement("part-list");
    ReadPartList();

    MatchPartElements(rootPos);

    try {
        for (_partElement = 0; _xml.FindElement("part"); ++_partElement)
            ScanPart();
        _xml.SetPosition(rootPos, 0, 0);
        CreateStaves();
        ShowSummary();
        ScanSystemBreaks(_piece);
        for (_partElement = 0; _xml.FindElement("part"); ++_partElement)
            if (const int part = _partOfElement[_partElement]; part >= 0)
                ReadPart(part);
        if (_doc && _doc->_pTextStyles)
            _doc->_pTextStyles->ReplaceMissingFonts();
    } catch (const InterruptException&) {
        DiscardPiece();
        return 1;
    } catch (const ParserException&) {
        DiscardPiece();
        throw;
    } catch (const std::exception& e) {
        PassOnOwnBug();
        // What was read so far is kept; the failure goes into the report
        // instead of vanishing.
        AddError(std::string("Exception: ") + e.what());
    }
    return FinishImport();
}

void XMLParser::DiscardPiece()
{
    if (_ownedPiece) {
        _ownedPiece.reset();
        _piece = nullptr;
    } else if (_piece && _doc && _discardTargetOnFailure) {
        const int index = _doc->GetPieceIndex(_piece);
        if (index >= 0)
            _doc->RemovePieceAt(index);
        _piece = nullptr;
    }
}

// ---------------------------------------------------------------- part-list

std::string XMLParser::ReadNameDisplay()
{
    std::string shown;
    _xml.EnterElement();
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        if (tag == "display-text")
            shown += _xml.GetData();
        else if (tag == "accidental-text")
            shown += AccidentalTextSign(_xml.GetData());
    }
    _xml.LeaveElement();
    return shown;
}

void XMLParser::ReadPartList()
{
    struct OpenGroup
    {
        int first = 0;
        int kind = 0;
        bool barline = false;
        std::string name, abbreviation;
    };
    std::map<int, OpenGroup> open;
    _xml.EnterElement();
    while (_xml.FindElement()) {
        const std::string tag = _xml.GetTagName();
        if (tag == "score-part") {
            PartInfo part;
            part.id = _xml.GetAttribute("id");
            if (part.id.empty())
                AddError("id missing");
            _xml.EnterElement();
            ReadMidiInstruments(part.id);
            if (_xml.FindElement("part-name")) {
                part.name = _xml.GetData();
                part.nameHidden = _xml.GetAttribute("print-object") == "no";
            } else {
                AddError("part-name missing");
            }
            if (part.name == "MusicXML Part" || part.name.starts_with("part-") || part.name.starts_with("Part_"))
                part.name.clear();
            // The name as printed, where the file spells it out with its signs.
            if (_xml.FindElement("part-name-display") && !part.name.empty())
                if (std::string shown = ReadNameDisplay(); !shown.empty())
                    part.name = shown;
            if (_xml.FindElement("part-abbreviation")) {
                part.abbreviation = _xml.GetData();
                part.abbreviationHidden = _xml.GetAttribute("print-object") == "no";
            }
            if (_xml.FindElement("part-abbreviation-display") && !part.abbreviation.empty())
                if (std::string shown = ReadNameDisplay(); !shown.empty())
                    part.abbreviation = shown;
            part.name = MusicSignsToMarkup(ToOxelNewlines(KeyLettersAsSigns(part.name)));
            part.abbreviation = MusicSignsToMarkup(ToOxelNewlines(KeyLettersAsSigns(part.abbreviation)));
            if (_xml.FindElement("midi-instrument")) {
                _xml.EnterElement();
                if (_xml.FindElement("midi-channel"))
                    part.midiChannel = CheckRange(GetDataInt(), 1, 16) - 1;
                if (_xml.FindElement("midi-name"))
                    part.midiName = _xml.GetData();
                if (_xml.FindElement("midi-bank"))
                    part.bank = CheckRange(GetDataInt(), 1, 128) - 1;
                if (_xml.FindElement("midi-program")) {
                    int value = GetDataInt();
                    int min = 1;
                    if (_producer.scorePerfect)
                        ++value;
                    else if (_producer.cubase)
                        min = -1;
                    part.program = CheckRange(value, min, 128) - 1;
                }
                _xml.LeaveElement();
            }
            _partIndex[part.id] = static_cast<int>(_parts.size());
            _parts.push_back(std::move(part));
            _xml.LeaveElement();
        } else if (tag == "part-group") {
            const std::string type = _xml.GetAttribute("type");
            const int number = GetAttribInt("number");
            const int partsRead = static_cast<int>(_parts.size());
            if (type == "start") {
                OpenGroup group;
                group.first = partsRead;
                // In the order the elements come: the names before the symbol.
                if (_xml.FindChildElement("group-name") && _xml.GetChildAttribute("print-object") != "no")
                    group.name = _xml.GetChildData();
                if (_xml.FindChildElement("group-abbreviation") && _xml.GetChildAttribute("print-object") != "no")
                    group.abbreviation = _xml.GetChildData();
                for (std::string* text : {&group.name, &group.abbreviation}) {
                    Trim(*text);
                    *text = MusicSignsToMarkup(ToOxelNewlines(KeyLettersAsSigns(*text)));
                }
                if (_xml.FindChildElement("group-symbol")) {
                    const std::string symbol = _xml.GetChildData();
                    if (symbol == "brace")
                        group.kind = 1;
                    else if (symbol == "line")
                        group.kind = 2;
                }
                group.barline = _xml.FindChildElement("group-barline");
                if (open.count(number))
                    AddError("group-id is defined more than once.");
                open[number] = group;
            } else if (type == "stop") {
                auto it = open.find(number);
                if (it == open.end()) {
                    AddError("wrong grouping: stop without start");
                } else {
                    const OpenGroup group = it->second;
                    int last = partsRead - 1;
                    if (last < group.first) {
                        AddError("Wrong part-group");
                        last = group.first;
                    }
                    StaffGrouping& target =
                        group.kind == 0 ? _bracketGroups : group.kind == 1 ? _braceGroups : _barlineGroups;
                    target.Add(group.first, last);
                    if (group.kind != 2 && group.barline)
                        _barlineGroups.Add(group.first, last);
                    if (!group.name.empty() || !group.abbreviation.empty())
                        _namedGroups.push_back(NamedGroup{group.first, last, group.name, group.abbreviation});
                    open.erase(it);
                }
            }
        }
    }
    const int count = static_cast<int>(_parts.size());
    HidePartNames();
    if (_barlineGroups.Size() > 0) {
        for (int i = 0; i < count; ++i) {
            const bool covered = std::any_of(_barlineGroups._groups.begin(), _barlineGroups._groups.end(),
                                             [i](const StaffGroup& g) { return g.first <= i && i <= g.last; });
            if (!covered)
                _barlineGroups.Add(i, i);
        }
    } else {
        _barlineGroups.Add(0, count - 1);
    }
    _xml.LeaveElement();
}

// A part whose name is not to be printed leaves the names of the other parts alone: only
// its own name goes. When no part's name is printed, the piece prints no names at all, so
// the names are kept for the staves' own use (MIDI track names, dialogs).
void XMLParser::HidePartNames()
{
    if (_parts.empty())
        return;
    const auto all = [this](bool PartInfo::*hidden) {
        return std::all_of(_parts.begin(), _parts.end(), [hidden](const PartInfo& p) { return p.*hidden; });
    };
    const bool noNames = all(&PartInfo::nameHidden);
    const bool noAbbreviations = all(&PartInfo::abbreviationHidden);
    if (noNames)
        _piece->_firstName = 0;
    if (noAbbreviations)
        _piece->_restName = 0;
    for (PartInfo& part : _parts) {
        if (part.nameHidden && !noNames)
            part.name.clear();
        if (part.abbreviationHidden && !noAbbreviations)
            part.abbreviation.clear();
    }
}

// ---------------------------------------------------------------- first pass

// Which part of the part list each part element fills. A part element without an id takes
// the next part of the list that no element names (clear enough when the list has one part);
// one whose id the list does not hold has no staves to go to and is left out with a warning.
// Only when no element fits at all is the file rejected.
void XMLParser::MatchPartElements(uint32_t rootPos)
{
    _partOfElement.clear();
    std::vector<bool> named(_parts.size(), false);
    std::vector<std::string> ids;
    _xml.SetPosition(rootPos, 0, 0);
    while (_xml.FindElement("part")) {
        ids.push_back(_xml.GetAttribute("id"));
        const auto it = _partIndex.find(ids.back());
        _partOfElement.push_back(it == _partIndex.end() ? -1 : it->second);
        if (it != _partIndex.end())
            named[static_cast<size_t>(it->second)] = true;
    }
    size_t free = 0;
    bool any = false;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (_partOfElement[i] < 0 && ids[i].empty()) {
            while (free < named.size() && named[free])
                ++free;
            if (free < named.size()) {
                _partOfElement[i] = static_cast<int>(free);
                named[free] = true;
            }
        }
        if (_partOfElement[i] >= 0)
            any = true;
        else if (ids[i].empty())
            AddWarning("%s", "A part without id is left out: the part list holds no part for it");
        else
            AddWarning("Part \"%s\" is left out: the part list does not hold it", ids[i].c_str());
    }
    if (!ids.empty() && !any)
        FatalError("Fehler, falsche ID!!!");
    _xml.SetPosition(rootPos, 0, 0);
}

void XMLParser::ScanPart()
{
    if (const int part = _partOfElement[_partElement]; part >= 0)
        CountStavesAndVoices(part);
}

// One pass over the part's measures gives both counts: the staves (the
// largest "staves" of an attributes element or "staff" of a note) and, per
// voice, the staff it sits on most. A note's staff for the voice count is the
// first "staff" after its "voice" (the first one at all where it has no
// voice); the notes' values wait until the staff count is known.
void XMLParser::CountStavesAndVoices(int part)
{
    PartInfo& info = _parts[static_cast<size_t>(part)];
    struct NoteVoice
    {
        int voice = 1;
        bool hasStaff = false;
        int staff = 0;
    };
    std::vector<NoteVoice> notes;
    int staves = 1;
    bool clamped = false;
    auto take = [&](int value) {
        if (value > kMaxStavesPerPart) {
            clamped = true;
            value = kMaxStavesPerPart;
        }
        staves = std::max(staves, value);
    };
    _xml.SavePosition("");
    _xml.EnterElement();
    while (_xml.FindElement("measure")) {
        ++info.measures;
        // One walk over the measure's children: the staves of its attributes and its notes.
        const uint32_t measure = _xml.GetCurrentPos();
        for (uint32_t m = _xml.GetElementPos(measure).firstChild; m; m = _xml.GetElementPos(m).next) {
            const std::string_view element = _xml.GetTagNameViewAt(m);
            if (element == "attributes") {
                for (uint32_t c = _xml.GetElementPos(m).firstChild; c; c = _xml.GetElementPos(c).next)
                    if (_xml.GetTagNameViewAt(c) == "staves") {
                        take(DataIntAt(c));
                        break;
                    }
                continue;
            }
            if (element != "note")
                continue;
            ++info.notes;
            // One walk over the note's children finds its first staff, its voice and the
            // first staff after the voice.
            uint32_t firstStaff = 0, voice = 0, staffAfterVoice = 0;
            for (uint32_t c = _xml.GetElementPos(m).firstChild; c; c = _xml.GetElementPos(c).next) {
                const std::string_view name = _xml.GetTagNameViewAt(c);
                if (name == "staff") {
                    if (!firstStaff)
                        firstStaff = c;
                    if (voice && !staffAfterVoice)
                        staffAfterVoice = c;
                } else if (name == "voice" && !voice) {
                    voice = c;
                }
            }
            int firstStaffValue = 0;
            if (firstStaff) {
                firstStaffValue = DataIntAt(firstStaff);
                take(firstStaffValue);
            }
            NoteVoice note;
            if (voice) {
                note.voice = DataIntAt(voice);
                if (staffAfterVoice) {
                    note.hasStaff = true;
                    note.staff = staffAfterVoice == firstStaff ? firstStaffValue : DataIntAt(staffAfterVoice);
                }
            } else if (firstStaff) {
                note.hasStaff = true;
                note.staff = firstStaffValue;
            }
            notes.push_back(note);
        }
    }
    _xml.LeaveElement();
    _xml.RestorePosition("");
    if (clamped)
        AddError(FormatBounded(128, "too many staves in a part (at most %d)", kMaxStavesPerPart));
    info.staves = staves;

    const int m = info.staves;
    std::vector<std::vector<int>> counts(static_cast<size_t>(4 * m), std::vector<int>(static_cast<size_t>(m), 0));
    int maxVoice = 1;
    bool badVoice = false;
    bool tooManyVoices = false;
    for (const NoteVoice& note : notes) {
        int value = note.voice;
        if (value < 1) {
            // Voice numbers count from 1; a smaller one goes to the first voice.
            badVoice = true;
            value = 1;
        } else if (value > kMaxVoicesPerPart) {
            tooManyVoices = true;
            value = kMaxVoicesPerPart;
        }
        const int v = value - 1;
        maxVoice = std::max(maxVoice, value);
        if (m < 2)
            continue;
        int s = note.hasStaff ? note.staff - 1 : 0;
        if (s < 0) {
            AddWarning("wrong staff-no");
            s = 0;
        }
        s = std::min(s, m - 1);
        while (static_cast<int>(counts.size()) <= v)
            counts.emplace_back(static_cast<size_t>(m), 0);
        ++counts[static_cast<size_t>(v)][static_cast<size_t>(s)];
    }
    if (badVoice)
        AddWarning("wrong voice-no (below 1), read as voice 1");
    if (tooManyVoices)
        AddError(FormatBounded(128, "too many voices in a part (at most %d)", kMaxVoicesPerPart));
    if (info.measures == 0)
        FatalError(_7_("Invalid XML (no measures)", "Ung\xFCltige XML-Datei (keine Takte enthalten)", "", "", "",
                       "", ""));
    info.voiceStaves.clear();
    if (m >= 2) {
        std::vector<bool> hasVoice(static_cast<size_t>(m), false);
        for (int v = 0; v < maxVoice; ++v) {
            const std::vector<int>& c = counts[static_cast<size_t>(v)];
            const int best = static_cast<int>(std::max_element(c.begin(), c.end()) - c.begin());
            info.voiceStaves.push_back(best + 1);
            hasVoice[static_cast<size_t>(best)] = true;
        }
        for (int s = 0; s < m; ++s)
            if (!hasVoice[static_cast<size_t>(s)])
                info.voiceStaves.push_back(s + 1);
    } else {
        info.voiceStaves.assign(static_cast<size_t>(maxVoice), 1);
    }
    info.voices = static_cast<int>(info.voiceStaves.size());
    Trace("Part %d hat %d Stimmen\n", part, info.voices);
}

// ---------------------------------------------------------------- staves

void XMLParser::CreateStaves()
{
    bool multiStaff = false;
    for (PartInfo& part : _parts) {
        for (int u = 0; u < part.staves; ++u) {
            MasterStaff* staff = _piece->AppendStaff();
            staff->SetStartClef(Clef(1));
            if (u == 0)
                part.firstStaff = _piece->NumStaves() - 1;
        }
        multiStaff = multiStaff || part.staves > 1;
    }
    if (multiStaff) {
        const int count = static_cast<int>(_parts.size());
        auto toStaves = [&](StaffGrouping& grouping) {
            for (StaffGroup& g : grouping._groups) {
                if (count == 0)
                    continue;
                const PartInfo& first = _parts[static_cast<size_t>(std::clamp(g.first, 0, count - 1))];
                const PartInfo& last = _parts[static_cast<size_t>(std::clamp(g.last, 0, count - 1))];
                g.first = first.firstStaff;
                g.last = last.firstStaff + last.staves - 1;
                g.maxsize = g.first;
            }
        };
        toStaves(_bracketGroups);
        toStaves(_braceGroups);
        toStaves(_barlineGroups);
        if (_braceGroups.Size() == 0)
            for (const PartInfo& part : _parts)
                if (part.staves > 1)
                    _braceGroups.Add(part.firstStaff, part.firstStaff + part.staves - 1);
    }
    _piece->_bracketGroup = std::make_unique<StaffGrouping>(_bracketGroups);
    _piece->_braceGroup = std::make_unique<StaffGrouping>(_braceGroups);
    _piece->_vBarlineGroups.clear();
    _piece->_vBarlineGroups.push_back(std::make_unique<StaffGrouping>(_barlineGroups));
    for (const PartInfo& part : _parts)
        Trace("%d Staves, %d Voices\n", part.staves, part.voices);
}

void XMLParser::ShowSummary()
{
    int voices = 0, measures = 0, notes = 0;
    for (const PartInfo& part : _parts) {
        voices += part.voices;
        measures = std::max(measures, part.measures);
        notes += part.notes;
    }
    ShowMessage("Found:");
    ShowMessage(std::to_string(_parts.size()) + " Parts");
    ShowMessage(std::to_string(_piece->NumStaves()) + " Staves");
    ShowMessage(std::to_string(voices) + " Voices");
    ShowMessage(std::to_string(measures) + " Measure");
    ShowMessage(std::to_string(notes) + " Notes and Rests");
}

// ---------------------------------------------------------------- measures

void XMLParser::ReadMeasure()
{
    if (_progress)
        _progress->SetLineNumber(3, iMeasure);
    const std::string_view width = AttributeAtCursor("width");
    const bool zeroWidth = !width.empty() && IntFromText(width) == 0;
    iNote = 0;
    int n = 0;
    _xml.EnterElement();
    _measureTime = 0;
    _measureStartClefs = _clefs;
    _measureClefs.clear();
    _barlinePrevRight = _barlineRight;
    _barlineRight = 0;
    while (_xml.FindElement()) {
        const std::string_view tag = _xml.GetTagNameView();
        if (tag == "note") {
            if (n == 0)
                BeginMeasureContent();
            size_t start = 0, length = 0;
            _xml.GetOffsets(start, length);
            _noteStart = start;
            _noteLength = length;
            try {
                ReadNote();
            } catch (const std::exception& e) {
                PassOnOwnBug();
                AddWarning("Crash (%s)", e.what());
            }
            ++n;
            ++iNote;
        } else if (tag == "backup") {
            // Directions after a voice's last note belong to the time it ends at, not to the
            // note the cursor goes back to: the last note read carries them.
            AttachQueuedAdditions();
            RequireChildElement("duration");
            _measureTime = MovedTime(_measureTime, -static_cast<long long>(GetChildDataInt()));
        } else if (tag == "forward") {
            RequireChildElement("duration");
            _measureTime = MovedTime(_measureTime, GetChildDataInt());
        } else if (tag == "attributes") {
            ReadAttributes(n);
            if (_clefChangePending && _measureTime == 0 && iMeasure == 0) {
                _clefChangePending = false;
                if (n > 0 && _clefChangeStaff >= 0 && _clefChangeStaff < static_cast<int>(_partStaves.size()) &&
                    _clefChangeStaff < static_cast<int>(_clefs.size()))
                    _partStaves[static_cast<size_t>(_clefChangeStaff)]->SetStartClef(
                        Clef(_clefs[static_cast<size_t>(_clefChangeStaff)]));
            }
        } else if (tag == "barline") {
            ReadBarline();
        } else if (tag == "direction") {
            if (n == 0)
                BeginMeasureContent();
            ReadDirection();
        } else if (tag == "figured-bass") {
            AddToDo("figured-bass");
        } else if (tag == "print") {
            ReadPrint();
        } else if (tag == "sound") {
            const std::string tempo = _xml.GetAttribute("tempo");
            if (!tempo.empty())
                ApplySoundTempo(std::atof(tempo.c_str()));
        } else if (tag == "harmony") {
            ReadHarmony();
        } else if (tag == "grouping") {
            if (!s_groupingReported) {
                s_groupingReported = true;
                AddToDo("grouping");
            }
        }
    }
    if (n == 0)
        BeginMeasureContent();
    AttachHarmonies();
    AttachQueuedAdditions();
    PlaceBarlineFermatas();
    // A wedge stopped after the last note of its staff ends in this bar, not on the next bar's first note.
    _wedges.CreateEndedAtBarEnd();
    _lines.CreateEndedAtBarEnd();
    EndMeasure(iMeasure);
    for (Voice* voice : _partVoices)
        CloseBar(voice, iMeasure);
    _xml.LeaveElement();
    if (iPart == 0) {
        if (zeroWidth) {
            ++_zeroWidthRun;
        } else if (_zeroWidthRun > 0) {
            const int r = _zeroWidthRun;
            if (iMeasure > 1 && iMeasure - 1 >= r)
                _multiRests.emplace_back(iMeasure - r - 1, iMeasure - 1);
            _zeroWidthRun = 0;
        }
    }
    ++iMeasure;
}

void XMLParser::ReadPrint()
{
    _xml.EnterElement();
    if (_xml.FindElement("page-layout")) {
        if (!_keepPageLayout && _doc) {
            _xml.EnterElement();
            PageLayout& page = _doc->_pageLayout;
            page.height = ScaledLength(GetRequiredFloat("page-height"), _scale);
            page.width = ScaledLength(GetRequiredFloat("page-width"), _scale);
            if (_xml.FindElement("page-margins")) {
                _xml.EnterElement();
                page.leftMargin = ScaledLength(GetRequiredFloat("left-margin"), _scale);
                page.rightMargin = ScaledLength(GetRequiredFloat("right-margin"), _scale);
                page.topMargin = ScaledLength(GetRequiredFloat("top-margin"), _scale);
                page.bottomMargin = ScaledLength(GetRequiredFloat("bottom-margin"), _scale);
                _xml.LeaveElement();
            }
            _doc->CalcPrintableArea();
            _xml.LeaveElement();
        }
    }
    if (_xml.FindElement("system-layout")) {
        if (!_keepSystemLayout) {
            _xml.EnterElement();
            if (_xml.FindElement("system-margins")) {
                _xml.EnterElement();
                const int left = ScaledLength(GetRequiredFloat("left-margin"), _scale);
                GetRequiredFloat("right-margin");
                _piece->_autoIndent = false;
                if (iMeasure == 0)
                    _piece->_leftIndent.clear();
                _piece->_leftIndent.push_back(left);
                _xml.LeaveElement();
            }
            _xml.LeaveElement();
        }
    }
    _xml.LeaveElement();
}

void XMLParser::AttachQueuedAdditions()
{
    if (_noteStatus.additions.empty())
        return;
    Voice* voice = _voice >= 0 && _voice < static_cast<int>(_partVoices.size())
                       ? _partVoices[static_cast<size_t>(_voice)]
                       : nullptr;
    Event* last = voice ? voice->GetLastEvent() : nullptr;
    if (!last)
        return;
    for (EventAddition* addition : _noteStatus.additions)
        last->AddAddition(addition);
    _noteStatus.additions.clear();
    _queuedDynamic = nullptr;
    _queuedMarks.clear();
    _queuedWords = nullptr;
}

void XMLParser::CloseBar(Voice* voice, int bar)
{
    if (bar < 0 || bar >= voice->GetBarCount())
        return;
    voice->CalcEventtimesForBar(bar);
    voice->SetUpdateFlagsForBar(2, bar);
    // Clef changes carried by events become the staff's clef changes.
    MasterStaff* staff = voice->GetMasterStaff();
    if (!staff)
        return;
    for (Event* e = voice->GetBarRecord(bar)._first; e && e->_ibar == bar; e = e->_next) {
        if (!e->GetAuxFlag())
            continue;
        // A clef before grace notes belongs to the note they lead to: the graces' times lie
        // before that note's, and before the bar's start when they open the bar, where the
        // change would stand both at the barline and again over the note.
        int time = e->_time;
        if (e->IsGrace()) {
            const Event* main = e->_next;
            while (main && main->_ibar == bar && main->IsGrace())
                main = main->_next;
            if (main && main->_ibar == bar)
                time = main->_time;
        }
        staff->AddClefChange(Clef(e->GetClef()), BarTime{bar, std::max(0, time)}, e->_clefChangeDx);
    }
}

// ---------------------------------------------------------------- the end of the import

int XMLParser::FinishImport()
{
    WriteInfoText();
    SetHeaderText(PieceHeader::kTitle, _title);
    SetHeaderText(PieceHeader::kSubtitle, _subtitle);
    SetHeaderText(PieceHeader::kComposer, _composer);
    SetHeaderText(PieceHeader::kLyricist, _lyricist);
    ApplyCredits();
    // The texts are placed in their rows and the piece's pages leave room for them.
    _piece->ArrangeHeaderTexts();
    _piece->SetHeaderTextWidth();
    _piece->GetBarList().NumberBars();
    ApplyBarlinesToStaves();
    // From the last to the first, so that the bar numbers of the earlier runs stay valid.
    // A mark whose notes a run of empty bars takes up has nothing left to reach.
    const auto inMultirest = [this](const Event* e) {
        return std::any_of(_multiRests.begin(), _multiRests.end(),
                           [e](const auto& r) { return e->_ibar >= r.first && e->_ibar <= r.second; });
    };
    _fermataSpans.erase(std::remove_if(_fermataSpans.begin(), _fermataSpans.end(),
                                       [&](const MarkAtBarEnd& f) { return inMultirest(f.owner); }),
                        _fermataSpans.end());
    _waveSpans.erase(std::remove_if(_waveSpans.begin(), _waveSpans.end(),
                                    [&](const WaveSpan& w) { return inMultirest(w.start) || inMultirest(w.stop); }),
                     _waveSpans.end());
    for (auto it = _multiRests.rbegin(); it != _multiRests.rend(); ++it)
        MakeMultirest(it->first, it->second - it->first + 1);
    // A syllable's extender runs on under the notes after it that sing no syllable of their
    // own, up to the next syllable or rest: the notes it covers carry its placeholders, or the
    // line stops at the first of them.
    for (int v = 0; v < _piece->NumVoices(); ++v)
        if (Voice* voice = _piece->GetVoice(v))
            voice->FillLinkPlaceholders(false);
    _piece->UpdateStaffGroupings();
    _piece->AfterBarChange();
    if (_ownedPiece && _doc)
        _piece = _doc->AddPiece(std::move(_ownedPiece));
    if (_doc)
        _doc->SetActivePiece(std::max(0, _doc->GetPieceIndex(_piece)));
    if (!_replacedCharacters.empty())
        _warnings.insert(_warnings.begin(), _replacedCharacters);
    if (AppSettings::_musicxmlImportWithWarnings) {
        WriteReportSection(_7_("Errors", "Fehler", "", "", "", "", ""), _overlaps, true);
        WriteReportSection(_7_("Errors", "Fehler", "", "", "", "", ""), _errors, false);
        if (ovGetApp()->_extendedFunctions)
            WriteReportSection("To-Do", _toDo, false);
        WriteReportSection(_7_("Warnings", "Warnungen", "", "", "", "", ""), _warnings, false);
    }
    if (_doc) {
        // Ends as a document read from its file: the piece rebuilt over its first layout and
        // formatted again, so that the next edit's reformat lays it out as a format from scratch.
        // Where the staves had to get smaller to fit the page, each size tried was laid out
        // from the piece rebuilt that way already, the last of them the size it keeps.
        _piece->_rebuildForFit = true;
        _piece->_rebuiltForFit = 0;
        _doc->Reformat();
        _piece->_rebuildForFit = false;
        // Fermatas at barlines and trill lines take their places from that layout.
        int first = INT_MAX, last = -1;
        for (const MarkAtBarEnd& m : _fermataSpans)
            if (m.owner)
                first = std::min<int>(first, m.owner->_ibar), last = std::max<int>(last, m.owner->_ibar);
        for (const WaveSpan& w : _waveSpans)
            if (w.start && w.stop)
                first = std::min<int>(first, w.start->_ibar), last = std::max<int>(last, w.stop->_ibar);
        CentreBarlineFermatas();
        FitWavesToTheirEnds();
        if (_piece->_rebuiltForFit == 0) {
            _piece->Rebuild();
            _doc->Reformat();
        } else if (first <= last) {
            // The piece was rebuilt for its last layout already: only the systems of the
            // moved marks are laid out again, as after an edit of those bars.
            _piece->NoteEditedBars(std::max(first, 0), last);
            _doc->Reformat();
            _piece->_editedBarsKnown = false;
        }
    }
    return 0;
}

namespace {

// Where the layout draws an event's attachments from, in its system.
int DrawnX(const Event& e, const MasterBarList& bars)
{
    const MasterBar* bar = e._ibar >= 0 && e._ibar < bars.Count() ? bars.GetBar(static_cast<unsigned>(e._ibar)) : nullptr;
    return (bar ? bar->_xPos : 0) + e._xPos + e._xShift + e._dxUser;
}

}  // namespace

void XMLParser::CentreBarlineFermatas()
{
    std::vector<MarkAtBarEnd> marks;
    marks.swap(_fermataSpans);
    const MasterBarList& bars = _piece->GetBarList();
    for (const MarkAtBarEnd& m : marks) {
        const Event* owner = m.owner;
        if (!owner || owner->_ibar < 0 || owner->_ibar >= bars.Count()
            || std::find(owner->_additions.begin(), owner->_additions.end(), m.mark) == owner->_additions.end())
            continue;
        // The room it was placed in ends at the barline as seen from the note's stem; it is
        // drawn from the note's own place.
        const CRect box = m.mark->GetBounds();
        const int middle = DrawnX(*owner, bars) + m.mark->GetPos().x + (box.left + box.right) / 2;
        const int barline = bars.GetBar(static_cast<unsigned>(owner->_ibar))->_endX;
        const CPoint p = m.mark->GetPos();
        m.mark->SetPos(CPoint(p.x + barline - middle, p.y));
    }
}

void XMLParser::FitWavesToTheirEnds()
{
    std::vector<WaveSpan> spans;
    spans.swap(_waveSpans);
    const MasterBarList& bars = _piece->GetBarList();
    const int count = bars.Count();
    for (const WaveSpan& span : spans) {
        Event* start = span.start;
        const Event* stop = span.stop;
        // The wave must still be the start's, and its end after its start.
        if (!start || !stop || std::find(start->_additions.begin(), start->_additions.end(), span.wave)
                                   == start->_additions.end()
            || start->_ibar < 0 || stop->_ibar < start->_ibar || stop->_ibar >= count || Event::IsAfter(start, stop))
            continue;
        const MasterBar* first = bars.GetBar(static_cast<unsigned>(start->_ibar));
        const MasterBar* last = bars.GetBar(static_cast<unsigned>(stop->_ibar));
        int end = 0;
        if (last->_lineNumber == first->_lineNumber) {
            // Up to the note after the last one, or to the barline after it.
            const Event* next = stop->_next;
            end = next && next->_ibar == stop->_ibar ? DrawnX(*next, bars) : last->_endX;
        } else {
            // A wave the system breaks ends with the start's system.
            int b = start->_ibar;
            while (b + 1 < count && bars.GetBar(static_cast<unsigned>(b + 1))->_lineNumber == first->_lineNumber)
                ++b;
            end = bars.GetBar(static_cast<unsigned>(b))->_endX;
        }
        // A gap of half a space before what follows.
        const MasterStaff* staff = start->GetVoice() ? start->GetVoice()->GetMasterStaff() : nullptr;
        end -= staff ? staff->ScaleByUnit(1) : 50;
        TrillWave& wave = *span.wave;
        const int from = DrawnX(*start, bars) + wave.GetPos().x;
        // Whole waves, none beyond the end (the fewest the model draws are two).
        const int target = end - from;
        int length = wave.FitWave(target);
        for (int shorter = target - 10; length > target && shorter > 0; shorter -= 10)
            length = wave.FitWave(shorter);
        wave.SetX2(length);
        wave.StoreXPos();
    }
}

void XMLParser::WriteInfoText()
{
    if (_producer.sharpEye && !_keepPageLayout) {
        if (_doc)
            _doc->_pageLayout = PageLayout();
        _keepPageLayout = true;
    }
    // A file that says nothing of its encoding gets no bare "Encoding:" line.
    if (_infoText.empty())
        return;
    const std::string info = "Encoding: " + MusicSignsToMarkup(ToOxelNewlines(_infoText));
    // Rights that the file's own credits print on its pages are not printed once more at the
    // piece's end, over or beside them; the document's comment keeps them all.
    static const std::string kBreak = "\\\\", kRights = "Rights: ";
    std::string printed;
    for (size_t at = 0; at < _infoText.size();) {
        size_t end = _infoText.find(kBreak, at);
        end = end == std::string::npos ? _infoText.size() : end + kBreak.size();
        const std::string line = _infoText.substr(at, end - at);
        at = end;
        if (line.rfind(kRights, 0) == 0) {
            std::string rights = line.substr(kRights.size());
            if (rights.size() >= kBreak.size() && rights.compare(rights.size() - kBreak.size(), kBreak.size(), kBreak) == 0)
                rights.resize(rights.size() - kBreak.size());
            const std::string markup = MarkupFromFileText(rights);
            if (std::any_of(_credits.begin(), _credits.end(),
                            [&](const CreditInfo& c) { return c.type == "rights" && c.text == markup; }))
                continue;
        }
        printed += line;
    }
    if (!printed.empty())
        SetHeaderText(PieceHeader::kCopyright, "Encoding: " + MusicSignsToMarkup(ToOxelNewlines(printed)));
    std::string comment = info;
    ReplaceAll(comment, "\\\\", "\r\n");
    if (_doc)
        _doc->_docComment += comment;
}

void XMLParser::SetHeaderText(int slot, const std::string& markup)
{
    if (!markup.empty() && _piece->_pStyles)
        _piece->SetHeaderText(slot, markup);
}

void XMLParser::WriteReportSection(const std::string& title, const std::vector<std::string>& list, bool atTop)
{
    if (list.empty())
        return;
    std::string text = "\\b " + title + ":\\n " +
                       _7_("(numbers all zero-based indizes)", "(die angegebenen Nummern sind nullbasierte Indizes)",
                           "", "", "", "", "") +
                       "\\\\";
    const size_t shown = std::min<size_t>(list.size(), 200);
    for (size_t i = 0; i < shown; ++i)
        text += list[i] + "\\\\";
    if (list.size() > 200)
        text += "\\\\... (" + std::to_string(list.size() - 200) + " remaining messages omitted)\\\\";
    if (atTop)
        _reportTexts.insert(_reportTexts.begin(), text);
    else
        _reportTexts.push_back(text);
    // The document shows the section as a page text: overlaps before the piece, the rest after it.
    if (_doc && _doc->_pTextStyles) {
        TextStyleManager& styles = *_doc->_pTextStyles;
        TextParams params = TextParams::TextParamsForStyle(&styles, styles.GetErrorReportStyle());
        params._text = text;
        _doc->AddVText(params, atTop);
    }
}

// ---------------------------------------------------------------- messages

std::string XMLParser::FormatContext() const
{
    if (iPart == -1)
        return {};
    std::string text = " iPart " + std::to_string(iPart) + " (";
    if (iPart >= 0 && iPart < static_cast<int>(_parts.size()))
        text += _parts[static_cast<size_t>(iPart)].id;
    text += ")";
    if (iMeasure != -1)
        text += _7_(" iMeasure ", " Takt ", "", "", "", "", "") + std::to_string(iMeasure) + " iNote " +
                std::to_string(iNote);
    return text;
}

std::string XMLParser::FormatFilePosition()
{
    // The current element, else its parent; read from the position table so
    // that the cursor (and the positions saved by callers) stay untouched.
    uint32_t pos = _xml.GetCurrentPos();
    if (pos == 0)
        pos = _xml.GetParentPos();
    const long long offset = pos == 0 ? -1 : static_cast<long long>(_xml.GetElementPos(pos).start);
    return std::string(_7_(" file-position ", " Dateiposition ", "", "", "", "", "")) + std::to_string(offset) +
           "\\~~~" + (pos == 0 ? std::string() : _xml.GetElementPath(pos));
}

void XMLParser::AddError(const std::string& message)
{
    Trace("%s\n", message.c_str());
    std::string text = "~-~" + message;
    const std::string context = FormatContext();
    if (!context.empty())
        text += " at " + context;
    ShowMessage(text);
    text += " (" + FormatFilePosition() + ")";
    _errors.push_back(std::move(text));
}

void XMLParser::AddWarning(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = VFormatBounded(1024, format, args);
    va_end(args);
    ShowMessage(text);
    text += " at " + FormatContext();
    _warnings.push_back(std::move(text));
}

void XMLParser::AddToDo(const std::string& message)
{
    std::string text = "~~" + message;
    ShowMessage(text);
    const std::string context = FormatContext();
    if (!context.empty())
        text += " at" + context;
    _toDo.push_back(std::move(text));
}

void XMLParser::FatalError(const std::string& message)
{
    SetStatusLine(1, ">>> Fatal Error <<<");
    ShowMessage("in " + FormatContext());
    ShowMessage(message);
    _fatalMessage = message;
    if (_progress)
        _progress->SetState(_progress->IsBatch() ? ImportUi::StateBatch : ImportUi::StateWaitForUser);
    throw ParserException();
}

void XMLParser::RequireElement(std::string_view name)
{
    if (_xml.FindElement(name))
        return;
    FatalError("Error in part " + std::to_string(iPart) + ", measure " + std::to_string(iMeasure) + ", note " +
               std::to_string(iNote) + "\n" + _xml.GetCurrentPath() + "\nElement " + std::string(name) +
               " required!");
}

void XMLParser::RequireChildElement(std::string_view name)
{
    if (_xml.FindChildElement(name))
        return;
    FatalError("Error in part " + std::to_string(iPart) + ", measure " + std::to_string(iMeasure) + ", note " +
               std::to_string(iNote) + "\n" + _xml.GetCurrentPath() + "\nChild-Element " + std::string(name) +
               " required!");
}

double XMLParser::GetRequiredFloat(std::string_view name)
{
    RequireElement(name);
    const double value = std::atof(_xml.GetData().c_str());
    return std::isfinite(value) ? value : 0.0;
}

int XMLParser::CheckRange(int value, int min, int max)
{
    if (value < min) {
        AddError("Bereichsfehler");
        return min;
    }
    if (value > max) {
        AddError("Bereichsfehler");
        return max;
    }
    return value;
}

// ---------------------------------------------------------------- value readers

// What the C library's atoi makes of the text, read in place: blanks, a sign,
// the digits up to the first other character; a value beyond a long is
// clamped to it and then cut to an int, as strtol and the cast do.
int XMLParser::IntFromText(std::string_view text)
{
    const char* s = text.data();
    const char* const end = s + text.size();
    while (s < end && (*s == ' ' || (*s >= '\t' && *s <= '\r')))
        ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-')) {
        negative = *s == '-';
        ++s;
    }
    constexpr unsigned long long kLimit = static_cast<unsigned long long>(LONG_MAX) + 1;
    unsigned long long value = 0;
    bool overflow = false;
    for (; s < end && *s >= '0' && *s <= '9'; ++s) {
        const unsigned digit = static_cast<unsigned>(*s - '0');
        if (value > (kLimit - digit) / 10)
            overflow = true;
        else
            value = value * 10 + digit;
    }
    long result;
    if (negative)
        result = overflow || value == kLimit ? LONG_MIN : -static_cast<long>(value);
    else
        result = overflow || value == kLimit ? LONG_MAX : static_cast<long>(value);
    return static_cast<int>(result);
}

// Numbers are read where they stand in the text; only data with references
// or markup in it is built as a text first.
int XMLParser::DataIntAt(uint32_t pos) const
{
    std::string_view data;
    if (_xml.GetPlainDataAt(pos, data))
        return IntFromText(data);
    return ToInt(_xml.GetDataAt(pos));
}

std::string_view XMLParser::DataAtCursor()
{
    std::string_view data;
    if (_xml.GetPlainDataAt(_xml.GetCurrentPos(), data))
        return data;
    _builtData = _xml.GetData();
    return _builtData;
}

int XMLParser::GetDataInt()
{
    return DataIntAt(_xml.GetCurrentPos());
}

int XMLParser::GetChildDataInt()
{
    return DataIntAt(_xml.GetChildPos());
}

std::string_view XMLParser::AttributeAtCursor(std::string_view name)
{
    return _xml.GetAttributeViewAt(_xml.GetCurrentPos(), name, _builtAttribute);
}

std::string_view XMLParser::ChildAttributeAtCursor(std::string_view name)
{
    return _xml.GetAttributeViewAt(_xml.GetChildPos(), name, _builtAttribute);
}

int XMLParser::GetAttribInt(std::string_view name)
{
    return IntFromText(AttributeAtCursor(name));
}

int XMLParser::GetChildAttribInt(std::string_view name)
{
    return IntFromText(ChildAttributeAtCursor(name));
}

bool XMLParser::IsAttribYes(std::string_view name)
{
    return Upper(_xml.GetAttribute(name)) == "YES";
}

bool XMLParser::IsChildAttribYes(std::string_view name)
{
    return Upper(_xml.GetChildAttribute(name)) == "YES";
}

int XMLParser::GetPlacement()
{
    const std::string placement = _xml.GetAttribute("placement");
    return placement == "above" ? 1 : placement == "below" ? 2 : 0;
}

std::string XMLParser::ToOxelNewlines(std::string text)
{
    ReplaceAll(text, "\r\n", "\\\\");
    ReplaceAll(text, "\n", "\\\\");
    return text;
}
