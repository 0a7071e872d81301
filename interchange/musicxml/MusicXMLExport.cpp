// MusicXMLExport.cpp: the piece writer (header, part list with groups, measures, barlines, voltas,
// transposition, tablature tuning), the clef and time writers, and the plain and compressed files.
#include "interchange/musicxml/MusicXMLExport.h"

#include "core/app/App.h"
#include "core/app/ProcessServices.h"
#include "core/files/FileUtils.h"
#include "core/text/DateTexts.h"
#include "core/text/Language.h"
#include "core/text/CodePage.h"
#include "core/text/StringUtils.h"
#include "core/diag/Trace.h"
#include "document/BarlineKind.h"
#include "document/Clef.h"
#include "document/Doc.h"
#include "document/DocFormats.h"
#include "document/MasterBar.h"
#include "document/MasterBarList.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/XMLElementScope.h"
#include "interchange/ZipWriter.h"
#include "interchange/musicxml/DirectionExport.h"
#include "interchange/musicxml/MusicXMLDocument.h"
#include "platform/FileOps.h"
#include "platform/IoError.h"
#include "text/TextObject.h"
#include "voices/Event.h"
#include "voices/EventRange.h"
#include "voices/StaffBar.h"
#include "voices/StaffGrouping.h"
#include "voices/Voice.h"
#include "voices/Volta.h"


#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// The maker's address, written as the third software entry.
constexpr const char* kMakerAddress = "https://tavrin.example.org";

void AddElementText(XMLDocument& doc, std::string_view name, std::string_view text)
{
    doc.AddElement(name, text);
}

void SetAttr(XMLDocument& doc, std::string_view name, std::string_view value)
{
    doc.SetAttribute(doc.GetCurrentPos(), name, value);
}

std::string HeaderText(const Piece& piece, int slot)
{
    const TextObject* text = piece._header.text[slot];
    return text ? text->GetPlainText() : std::string();
}

// One part: a run of staves written as one "part".
struct PartRange
{
    int first = 0;
    int last = 0;
};

// -- measures

class PieceWriter
{
public:
    PieceWriter(Piece& piece, MusicXMLDocument& doc) : _piece(piece), _doc(doc) {}

    void Write();

private:
    void WriteWork();
    void WriteIdentification();
    void WriteDefaults();
    void WriteCredits();
    std::vector<PartRange> FindParts() const;
    void WritePartList(const std::vector<PartRange>& parts);
    void WritePart(const PartRange& part, int number);
    void WriteMeasure(const PartRange& part, int m);
    void WriteAttributes(const PartRange& part, int m);
    void WriteStaffDetails(const MasterStaff& staff, int staffNumber);
    void WriteTranspose(const MasterStaff& staff);
    void WriteLeftBarline(int m);
    void WriteRightBarline(int m);
    void WriteVoices(const PartRange& part, int m);
    int ReferenceStaffSize() const;

    Piece& _piece;
    MusicXMLDocument& _doc;
    DirectionWriter _directions;   // of the part being written: its open wedges and octave lines
};

void PieceWriter::Write()
{
    WriteWork();
    WriteIdentification();
    WriteDefaults();
    WriteCredits();
    const std::vector<PartRange> parts = FindParts();
    WritePartList(parts);
    for (size_t n = 0; n < parts.size(); ++n)
        WritePart(parts[n], static_cast<int>(n) + 1);
}

void PieceWriter::WriteWork()
{
    const std::string title = HeaderText(_piece, PieceHeader::kTitle);
    if (title.empty())
        return;
    XMLElementScope work(_doc, "work", true);
    AddElementText(_doc, "work-title", title);
}

void PieceWriter::WriteIdentification()
{
    XMLElementScope identification(_doc, "identification", true);
    const std::string composer = HeaderText(_piece, PieceHeader::kComposer);
    if (!composer.empty()) {
        AddElementText(_doc, "creator", composer);
        SetAttr(_doc, "type", "composer");
    }
    XMLElementScope encoding(_doc, "encoding", true);
    AddElementText(_doc, "software", "Tavrin Music-Notation");
    AddElementText(_doc, "software", "Build " + std::to_string(static_cast<unsigned short>(App::GetBuildNumber())));
    AddElementText(_doc, "software", kMakerAddress);
    AddElementText(_doc, "encoding-date", GetDateString());
}

int PieceWriter::ReferenceStaffSize() const
{
    int size = 0;
    for (const MasterStaff* staff : _piece._staves)
        size = std::max(size, staff->_size);
    return size > 0 ? size : _piece._normalStaff > 0 ? _piece._normalStaff : 700;
}

void PieceWriter::WriteDefaults()
{
    XMLElementScope defaults(_doc, "defaults", true);
    const int s = ReferenceStaffSize();
    {
        XMLElementScope scaling(_doc, "scaling", true);
        AddElementText(_doc, "millimeters", FloatToString(static_cast<float>(s) / 100.0f));
        AddElementText(_doc, "tenths", "40");
    }
    const double unit = s / 400.0;
    const auto tenths = [&](int v) { return std::to_string(Round(v / unit) / 10); };
    const PageLayout& page = _piece._pDoc ? _piece._pDoc->_pageLayout : PageLayout{};
    XMLElementScope layout(_doc, "page-layout", true);
    AddElementText(_doc, "page-height", tenths(page.height));
    AddElementText(_doc, "page-width", tenths(page.width));
    XMLElementScope margins(_doc, "page-margins", true);
    AddElementText(_doc, "left-margin", tenths(page.leftMargin));
    AddElementText(_doc, "right-margin", tenths(page.rightMargin));
    AddElementText(_doc, "top-margin", tenths(page.topMargin));
    AddElementText(_doc, "bottom-margin", tenths(page.bottomMargin));
}

void PieceWriter::WriteCredits()
{
    static const struct { int slot; const char* type; } kCredits[] = {
        {PieceHeader::kTitle, "title"},       {PieceHeader::kComposer, "composer"},
        {PieceHeader::kSubtitle, "dedication"}, {PieceHeader::kLyricist, "lyricist"},
        {PieceHeader::kCopyright, "copyright"},
    };
    for (const auto& c : kCredits) {
        const std::string text = HeaderText(_piece, c.slot);
        if (text.empty())
            continue;
        XMLElementScope credit(_doc, "credit", true);
        AddElementText(_doc, "credit-type", c.type);
        AddElementText(_doc, "credit-words", text);
    }
}

// Every staff starts as its own part. A voice whose events reach other staves
// (cross-staff notes) joins them, and so does a staff's group count (the
// following staves of the same instrument, as a grand staff keeps them).
std::vector<PartRange> PieceWriter::FindParts() const
{
    const int staves = _piece.NumStaves();
    std::vector<int> end(static_cast<size_t>(staves));
    for (int i = 0; i < staves; ++i) {
        const int group = std::max(0, static_cast<int>(_piece._staves[static_cast<size_t>(i)]->_group));
        end[static_cast<size_t>(i)] = std::min(staves - 1, i + group);
    }
    for (const Voice* voice : _piece._voices) {
        int low = voice->GetStaffIndex(), high = low;
        for (const Event* e = voice->GetFirstEvent(); e; e = e->_next) {
            const int s = e->GetMasterStaffIndex();
            low = std::min(low, s);
            high = std::max(high, s);
        }
        if (low >= 0 && low < staves && high > end[static_cast<size_t>(low)])
            end[static_cast<size_t>(low)] = std::min(high, staves - 1);
    }
    std::vector<PartRange> parts;
    for (int i = 0; i < staves;) {
        const int last = std::max(i, end[static_cast<size_t>(i)]);
        parts.push_back({i, last});
        i = last + 1;
    }
    return parts;
}

int FindGroupByStaff(const StaffGrouping* grouping, int staff, int mode)
{
    if (!grouping)
        return -1;
    for (size_t i = 0; i < grouping->_groups.size(); ++i) {
        const StaffGroup& g = grouping->_groups[i];
        if ((mode == 1 ? g.first : g.last) == staff)
            return static_cast<int>(i);
    }
    return -1;
}

void PieceWriter::WritePartList(const std::vector<PartRange>& parts)
{
    XMLElementScope partList(_doc, "part-list", true);
    const StaffGrouping* lines = _piece._vBarlineGroups.empty() ? nullptr : _piece._vBarlineGroups.front().get();
    const auto groups = [&](int staff, int mode, const char* type) {
        if (int i = FindGroupByStaff(_piece._bracketGroup.get(), staff, mode); i >= 0)
            AddPartGroup(_doc, type, "bracket", 100 + i);
        if (int i = FindGroupByStaff(_piece._braceGroup.get(), staff, mode); i >= 0)
            AddPartGroup(_doc, type, "brace", 200 + i);
        if (int i = FindGroupByStaff(lines, staff, mode); i >= 0)
            AddPartGroup(_doc, type, "line", 1 + i);
    };
    for (size_t n = 0; n < parts.size(); ++n) {
        const PartRange& part = parts[n];
        const std::string id = "P" + std::to_string(n + 1);
        groups(part.first, 1, "start");
        {
            const MasterStaff& staff = *_piece.GetStaff(part.first);
            _doc.AddElement("score-part");
            SetAttr(_doc, "id", id);
            _doc.EnterElement();
            std::string name = staff._name.empty() ? staff._nameGroup : staff._name;
            if (name.empty())
                name = "part-" + std::to_string(n + 1);
            AddElementText(_doc, "part-name", name);
            const std::string& abbrev = staff._abbrev.empty() ? staff._abbrevGroup : staff._abbrev;
            if (!abbrev.empty())
                AddElementText(_doc, "part-abbreviation", abbrev);
            _doc.AddElement("midi-instrument");
            SetAttr(_doc, "id", id);
            _doc.EnterElement();
            _doc.AddElementNum("midi-channel", static_cast<signed char>(staff._midi.channel) + 1);
            _doc.AddElementNum("midi-bank", static_cast<signed char>(staff._midi.bank) + 1);
            _doc.AddElementNum("midi-program", static_cast<signed char>(staff._midi.sound) + 1);
            _doc.LeaveElement();
            _doc.LeaveElement();
        }
        groups(part.last, 2, "stop");
    }
}

void PieceWriter::WritePart(const PartRange& part, int number)
{
    _doc.AddElement("part");
    SetAttr(_doc, "id", "P" + std::to_string(number));
    _doc.EnterElement();
    _directions = DirectionWriter();
    _directions.SetPart(part.last > part.first ? part.first : -1);
    const int limit = _doc.GetMeasureLimit();
    for (int m = 0; m < _piece.NumBars() && (limit == 0 || m < limit); ++m)
        WriteMeasure(part, m);
    _doc.LeaveElement();
}

void PieceWriter::WriteMeasure(const PartRange& part, int m)
{
    const std::string rule(15, '=');
    _doc.AddNode(XMLDocument::NodeComment, rule + " " + std::to_string(m + 1) + " " + rule);
    bool marked = false;
    if (!_piece._selectedBlocks.empty()) {
        const SelectedBlock& block = _piece._selectedBlocks.front();
        marked = block.firstBar == m && block.firstStaff >= part.first && block.firstStaff <= part.last;
    }
    if (marked)
        _doc.AddNode(XMLDocument::NodeComment, "START-MARK");
    const MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(m));
    _doc.AddElement("measure");
    SetAttr(_doc, "number", bar->GetNumberText());
    _doc.EnterElement();
    if (m == 0) {
        if (_piece._playSettings.tempo > 0) {
            _doc.AddElement("sound");
            const double bpm = 60000000.0 / _piece._playSettings.tempo;
            SetAttr(_doc, "tempo", std::to_string(static_cast<int>(bpm + 0.5)));
        }
    } else if (!_piece._rollView) {
        _doc.AddElement("print");
        const bool newSystem = bar->_firstLineBar != 0 || bar->_lineBreakWish > 0;
        SetAttr(_doc, "new-system", newSystem ? "yes" : "no");
    }
    WriteAttributes(part, m);
    WriteLeftBarline(m);
    WriteVoices(part, m);
    WriteRightBarline(m);
    _doc.LeaveElement();
    if (marked)
        _doc.AddNode(XMLDocument::NodeComment, "STOP-MARK");
}

void PieceWriter::WriteAttributes(const PartRange& part, int m)
{
    const MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(m));
    const bool several = part.last > part.first;
    XMLElementScope attributes(_doc, "attributes", true);
    _doc.AddElementNum("divisions", 960);
    if (m == 0 || bar->_keyChange) {
        // One key for the part unless its staves are written in different keys.
        std::vector<int> keys;
        for (int s = part.first; s <= part.last; ++s) {
            const StaffBar* staffBar = _piece.GetStaff(s)->GetStaffBar(m);
            keys.push_back(staffBar ? staffBar->GetKey().Value() : bar->_key.Value());
        }
        const bool same = std::all_of(keys.begin(), keys.end(), [&](int k) { return k == keys.front(); });
        for (size_t i = 0; i < (same ? 1 : keys.size()); ++i) {
            _doc.AddElement("key");
            if (!same)
                _doc.SetIntAttribute(_doc.GetCurrentPos(), "number", static_cast<int>(i) + 1);
            _doc.EnterElement();
            _doc.AddElementNum("fifths", keys[i]);
            _doc.LeaveElement();
        }
    }
    if (m == 0 || bar->_meterChange)
        WriteMusicXMLTime(_doc, bar->_meter);
    if (m == 0 && several)
        _doc.AddElementNum("staves", part.last - part.first + 1);
    for (int s = part.first; s <= part.last; ++s) {
        const MasterStaff& staff = *_piece.GetStaff(s);
        const BarTime start{m, 0};
        if (m == 0 || staff.HasClefChangeAt(start))
            WriteMusicXMLClef(_doc, staff.GetClefAt(start).Kind(), several ? s - part.first + 1 : 0);
    }
    if (m != 0)
        return;
    for (int s = part.first; s <= part.last; ++s)
        WriteStaffDetails(*_piece.GetStaff(s), several ? s - part.first + 1 : 0);
    for (int s = part.first; s <= part.last; ++s) {
        if (_piece.GetStaff(s)->_transposition.GetChromaticStep() != 0) {
            WriteTranspose(*_piece.GetStaff(s));
            break;
        }
    }
}

void PieceWriter::WriteTranspose(const MasterStaff& staff)
{
    const Interval& interval = staff._transposition;
    int diatonic = interval.Steps() * (interval.Direction() < 0 ? -1 : 1);
    int chromatic = interval.GetChromaticStep();
    int octaves = 0;
    if (chromatic >= 12 || chromatic <= -12) {
        diatonic %= 7;
        octaves = chromatic / 12;
        chromatic %= 12;
    }
    XMLElementScope transpose(_doc, "transpose", true);
    _doc.AddElementNum("diatonic", diatonic);
    _doc.AddElementNum("chromatic", chromatic);
    if (octaves != 0)
        _doc.AddElementNum("octave-change", octaves);
}

void PieceWriter::WriteStaffDetails(const MasterStaff& staff, int staffNumber)
{
    if (staff._type != 3 && staff._type != 1)
        return;
    _doc.AddElement("staff-details");
    if (staffNumber > 0)
        _doc.SetIntAttribute(_doc.GetCurrentPos(), "number", staffNumber);
    _doc.EnterElement();
    if (staff._type == 1) {
        // A percussion staff has no tuning: its own line count is what it shows.
        _doc.AddElementNum("staff-lines", staff._lines);
        _doc.LeaveElement();
        return;
    }
    static const int kSteps[12] = {0, 0, 1, 2, 2, 3, 3, 4, 4, 5, 6, 6};
    static const int kAlters[12] = {0, 1, 0, -1, 0, 0, 1, 0, 1, 0, -1, 0};
    static const char kLetters[] = "CDEFGAB";
    _doc.AddElementNum("staff-lines", static_cast<int>(staff._tuning.size()));
    for (size_t i = 0; i < staff._tuning.size(); ++i) {
        const int k = std::max(0, static_cast<int>(staff._tuning[i]));
        const int step = k / 12 * 7 + kSteps[k % 12];
        const int alter = kAlters[k % 12];
        _doc.AddElement("staff-tuning");
        _doc.SetIntAttribute(_doc.GetCurrentPos(), "line", static_cast<int>(i) + 1);
        _doc.EnterElement();
        AddElementText(_doc, "tuning-step", std::string(1, kLetters[step % 7]));
        if (alter != 0)
            _doc.AddElementNum("tuning-alter", alter);
        _doc.AddElementNum("tuning-octave", step / 7 - 1);
        _doc.LeaveElement();
    }
    if (staff._capo != 0)
        _doc.AddElementNum("capo", staff._capo);
    _doc.LeaveElement();
}

void PieceWriter::WriteLeftBarline(int m)
{
    const MasterBar* bar = _piece.GetBarList().GetBar(static_cast<unsigned>(m));
    const int type = bar->_barlineType;
    const int v = _piece.FindVoltaAtBar(m);
    const Volta* volta = v >= 0 ? _piece._voltas[static_cast<size_t>(v)].get() : nullptr;
    const bool voltaStarts = volta && volta->_fromBar == m;
    if (type == 0 && !voltaStarts)
        return;
    _doc.AddElement("barline");
    SetAttr(_doc, "location", "left");
    _doc.EnterElement();
    AddElementText(_doc, "bar-style", BarlineKind::MusicXMLStyle(type));
    if (voltaStarts) {
        AddElementText(_doc, "ending", volta->_text);
        SetAttr(_doc, "number", FormatPassList(volta->_text));
        SetAttr(_doc, "type", "start");
    }
    if (type == 5 || type == 7 || type == 8) {
        _doc.AddElement("repeat");
        SetAttr(_doc, "direction", "forward");
    }
    _doc.LeaveElement();
}

void PieceWriter::WriteRightBarline(int m)
{
    // The barline between this bar and the next belongs to the next bar; the
    // last bar's closing barline is the list's end bar.
    const MasterBar* next = _piece.GetBarList().GetBar(static_cast<unsigned>(m + 1));
    const int type = next->_barlineType;
    const int v = _piece.FindVoltaAtBar(m);
    const Volta* volta = v >= 0 ? _piece._voltas[static_cast<size_t>(v)].get() : nullptr;
    const bool voltaEnds = volta && volta->_toBar == m;
    if (type == 0 && !voltaEnds)
        return;
    _doc.AddElement("barline");
    SetAttr(_doc, "location", "right");
    _doc.EnterElement();
    AddElementText(_doc, "bar-style", BarlineKind::MusicXMLStyle(type));
    if (voltaEnds) {
        _doc.AddElement("ending");
        SetAttr(_doc, "number", FormatPassList(volta->_text));
        SetAttr(_doc, "type", volta->_openEnd ? "discontinue" : "stop");
    }
    if (type == 6 || type == 7 || type == 8) {
        _doc.AddElement("repeat");
        SetAttr(_doc, "direction", "backward");
    }
    _doc.LeaveElement();
}

// Every voice of every staff of the part, one after the other; a "backup"
// returns to the bar's start before each further voice. Voices are numbered
// through the part, so the voices of the second staff follow those of the first.
void PieceWriter::WriteVoices(const PartRange& part, int m)
{
    MusicXmlContext& context = _doc.Context();
    const bool several = part.last > part.first;
    context.position = 0;
    context.voiceCount = 0;
    for (int s = part.first; s <= part.last; ++s)
        context.voiceCount += _piece.GetStaff(s)->NumVoices();
    context.partFirstStaff = several ? part.first : -1;
    // Selected events are marked for the text export that keeps only them.
    const std::vector<EventRange>& selected = _piece._selectedRanges;
    if (selected.empty())
        context.isMarked = nullptr;
    else
        context.isMarked = [&selected](const Event& e) {
            return std::any_of(selected.begin(), selected.end(), [&e](const EventRange& r) { return r.Contains(&e); });
        };
    context.writeBeforeEvent = [this](XMLDocument& doc, const Event& e) { _directions.WriteBefore(doc, e); };
    context.writeAfterEvent = [this](XMLDocument& doc, const Event& e) { _directions.WriteAfter(doc, e); };
    context.writeMasterBar = [this](XMLDocument& doc, int bar) {
        if (bar >= 0 && bar < _piece.NumBars())
            _piece.GetBarList().GetBar(static_cast<unsigned>(bar))->WriteMusicXML(doc);
    };
    int number = 0;
    for (int s = part.first; s <= part.last; ++s) {
        const MasterStaff& staff = *_piece.GetStaff(s);
        const int staffNumber = several ? s - part.first + 1 : 0;
        context.writeClef = [staffNumber](XMLDocument& doc, const Clef& clef) {
            WriteMusicXMLClef(doc, clef.Kind(), staffNumber);
        };
        for (Voice* voice : staff._voices) {
            ++number;
            if (m >= voice->GetBarCount())
                continue;
            const BarRecord& record = voice->GetBarRecord(m);
            // An empty bar of a staff's first voice still writes the bar's and the staff bar's
            // own elements.
            if ((!record._first || record._count <= 0) && voice->_voiceIndex != 0)
                continue;
            if (context.position > 0) {
                XMLElementScope backup(_doc, "backup", true);
                _doc.AddElementNum("duration", context.position);
                context.position = 0;
            }
            context.voice = number;
            voice->WriteMusicXMLBar(_doc, m, context);
        }
    }
    context.writeClef = nullptr;
    context.isMarked = nullptr;
    context.writeBeforeEvent = nullptr;
    context.writeAfterEvent = nullptr;
}

}  // namespace

// -- writers used by the measures and by the voices

bool AddPartGroup(XMLDocument& document, std::string_view type, std::string_view symbol, int number)
{
    if (!document.AddElement("part-group"))
        return false;
    document.SetIntAttribute(document.GetCurrentPos(), "number", number);
    document.SetAttribute(document.GetCurrentPos(), "type", type);
    document.EnterElement();
    const bool added = document.AddElement("group-symbol", symbol);
    document.LeaveElement();
    return added;
}

void WriteMusicXMLClef(XMLDocument& document, int clef, int staffNumber)
{
    // The clef table holds sign, line and octave; the line is left out where it
    // is the sign's usual one.
    const ClefInfo& info = Clef(clef).Info();
    document.AddElement("clef");
    if (staffNumber > 0)
        document.SetIntAttribute(document.GetCurrentPos(), "number", staffNumber);
    document.EnterElement();
    document.AddElement("sign", info.sign);
    if (!info.usualLine)
        document.AddElementNum("line", info.line);
    if (info.octave != 0)
        document.AddElementNum("clef-octave-change", info.octave);
    document.LeaveElement();
}

void WriteMusicXMLTime(XMLDocument& document, const Meter& meter)
{
    document.AddElement("time");
    const auto pair = [&](const std::string& beats, int type) {
        document.AddElement("beats", beats);
        document.AddElementNum("beat-type", type);
    };
    const auto n = [&](int i) { return static_cast<int>(meter._num[i]); };
    const auto d = [&](int i) { return static_cast<int>(meter._den[i]); };
    switch (meter._kind) {
    case 1:
        document.EnterElement();
        pair(std::to_string(n(0)), d(0));
        break;
    case 2:
        document.SetAttribute(document.GetCurrentPos(), "symbol", "common");
        document.EnterElement();
        pair("4", 4);
        break;
    case 3:
        document.SetAttribute(document.GetCurrentPos(), "symbol", "cut");
        document.EnterElement();
        pair("2", 2);
        break;
    case 5:
        document.EnterElement();
        pair(std::to_string(n(0)) + "+" + std::to_string(n(1)), d(0));
        break;
    case 6:
        document.EnterElement();
        pair(std::to_string(n(0)) + "+" + std::to_string(n(1)) + "+" + std::to_string(n(2)), d(0));
        break;
    case 7:
        document.EnterElement();
        pair(std::to_string(n(0)), d(0));
        pair(std::to_string(n(1)), d(1));
        break;
    case 8:
        document.EnterElement();
        pair(std::to_string(n(0)), d(0));
        pair(std::to_string(n(1)), d(1));
        pair(std::to_string(n(2)), d(2));
        break;
    default:
        return;   // a free meter: the time element stays empty
    }
    document.LeaveElement();
}

void WritePieceMusicXML(Piece& piece, MusicXMLDocument& document)
{
    PieceWriter(piece, document).Write();
}

// -- drivers

namespace {

// Builds the whole score of a piece, entered and left, not yet indented.
void BuildScore(Piece& piece, MusicXMLDocument& document)
{
    document.AddElement("score-partwise");
    if (document.GetVersionSelector() == 1)
        document.SetAttribute(document.GetCurrentPos(), "version", "2.0");
    document.EnterElement();
    WritePieceMusicXML(piece, document);
    document.LeaveElement();
}

// The container's text: the declaration and the one root file, unindented.
std::string ContainerText()
{
    DeclaredXMLDocument container(kMusicXMLDeclaration);
    container.AddElement("container");
    container.EnterElement();
    container.AddElement("rootfiles");
    container.EnterElement();
    container.AddElement("rootfile");
    container.SetAttribute(container.GetCurrentPos(), "full-path", "Piece.xml");
    container.LeaveElement();
    container.LeaveElement();
    return container.GetDocText();
}

// The bytes a saved document holds: the 8-bit text converted as its declaration says.
std::string FileBytes(const XMLDocument& document)
{
    const std::string encoding = XMLDocument::GetDeclaredEncoding(document.GetDocText());
    std::string upper = encoding.substr(0, 5);
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (encoding.empty() || upper == "UTF-8")
        return XMLDocument::ANSIToUTF8(document.GetDocText());
    return document.GetDocText();
}

// The system's words for an error number, in the model's code page, first line only.
std::string SystemText(int code)
{
    const std::string text = FromUtf8(SystemErrorText(code));
    return text.substr(0, text.find_first_of("\r\n"));
}

std::string WriteFailedText(std::string_view path, const std::string& reason)
{
    std::string text = _7_("The MusicXML file %s could not be written", "Die MusicXML-Datei %s konnte nicht geschrieben werden",
                           nullptr, nullptr, nullptr, nullptr, nullptr);
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, "\"" + PathForMessage(path) + "\"");
    if (!reason.empty())
        text += ": " + reason;
    return text;
}

}  // namespace

std::string MakeMusicXMLContainer(std::string_view score)
{
    const std::string container = ContainerText();
    std::string archive;
    WriteZipInMemory({{"META-INF/", {}, false}, {"META-INF/container.xml", container, true}, {"Piece.xml", score, true}},
                     LocalTimeNow(), archive);
    return archive;
}

bool IsCompressedMusicXMLPath(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension == "MXL";
}

MusicXMLExportResult ExportMusicXML(Doc& doc, std::string_view path, bool compress)
{
    MusicXMLExportResult result;
    Piece* piece = doc.GetActivePiece();
    if (!piece) {
        result.ok = false;
        result.message = _7_("There is no piece to export", "Es gibt kein St\xFC" "ck zum Exportieren", nullptr,
                             nullptr, nullptr, nullptr, nullptr);
        return result;
    }
    MusicXMLDocument document(compress ? 1 : 0);
    BuildScore(*piece, document);
    document.Indent(2, ' ');
    if (path.empty())
        return result;
    if (!compress) {
        if (!document.Save(path)) {
            result.ok = false;
            result.message = WriteFailedText(path, document.GetResultText());
        }
        return result;
    }
    // As with the plain file, a read-only file is refused rather than replaced.
    const std::filesystem::path file = ToDiskPath(path);
    std::error_code ec;
    IoError error;
    if (std::filesystem::is_regular_file(file, ec) && IsReadOnly(file)) {
        result.ok = false;
        result.message = WriteFailedText(path, SystemText(EACCES));
        return result;
    }
    const std::string archive = MakeMusicXMLContainer(FileBytes(document));
    if (archive.empty()) {
        result.ok = false;
        result.message = WriteFailedText(path, _7_("the archive could not be made",
                                                   "das Archiv konnte nicht erstellt werden", nullptr, nullptr,
                                                   nullptr, nullptr, nullptr));
    } else if (!WriteFileAtomically(file, archive, &error)) {
        result.ok = false;
        result.message = WriteFailedText(path, SystemText(error.code));
    }
    return result;
}

std::string MakeMusicXMLText(Doc& doc, int count, char character)
{
    Piece* piece = doc.GetActivePiece();
    if (!piece)
        return {};
    MusicXMLDocument document(1);
    BuildScore(*piece, document);
    if (count != 0)
        document.Indent(count, character);
    return document.GetDocText();
}

void InstallMusicXMLServices()
{
    SetMusicXMLWriter(&MakeMusicXMLText);
}
