// XMLParserAttributes.cpp: the `attributes` element of a MusicXML measure:
// divisions, key, time, staves, clefs, staff details and transposition.
//
// The children are searched forward in schema order: each search starts after
// the element the previous one found, so an element standing in front of one
// already found is not seen (TuxGuitar files, which order them freely, start
// the later searches again at the first child).
#include "interchange/musicxml/XMLParser.h"

#include "core/text/StringUtils.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// Leaves the entered element on every way out, a thrown fatal error included.
class EnteredElement
{
public:
    explicit EnteredElement(XMLDocument& xml) : _xml(xml), _entered(xml.EnterElement()) {}
    ~EnteredElement()
    {
        if (_entered)
            _xml.LeaveElement();
    }
    EnteredElement(const EnteredElement&) = delete;
    EnteredElement& operator=(const EnteredElement&) = delete;

private:
    XMLDocument& _xml;
    bool _entered;
};

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// The beats of a `time`: "3" one part, "3+2" or "2+2+3" the parts of a
// combined meter; false for anything else.
bool ParseBeats(const std::string& text, int parts[3], int& count)
{
    count = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    while (true) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9' || count == 3)
            return false;
        int value = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
            if (value > 1000)
                return false;
            ++i;
        }
        parts[count++] = value;
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            return true;
        if (text[i] != '+')
            return false;
        ++i;
        while (i < text.size() && text[i] == ' ')
            ++i;
    }
}

} // namespace

XMLParser::ReportedOnce XMLParser::_reportedOnce;

int XMLParser::ClefIndexFor(const std::string& sign, int line, int octaveChange, bool& unsupported)
{
    unsupported = false;
    if (sign == "G") {
        // A G clef on another line (the French violin clef on the first) has no clef of its
        // own here: the staff takes the treble clef of its octave, whose notes read as the
        // same pitches, instead of keeping the clef before and printing them on ledger lines
        // far from where the file places them.
        unsupported = line != 2;
        switch (octaveChange) {
        case 0: return 1;
        case 1: return 8;
        case -1: return 9;
        case -2: return 17;
        default: return -1;
        }
    }
    if (sign == "F") {
        // The baritone F clef puts the notes where the C clef on the top line does: the
        // staff takes that one.
        if (line == 3 && octaveChange == 0)
            return 7;
        // The sub-bass clef takes the bass clef, as a G clef on another line takes the treble.
        unsupported = line != 4;
        switch (octaveChange) {
        case 0: return 2;
        case 1: return 10;
        case -1: return 11;
        default: return -1;
        }
    }
    if (sign == "C") {
        switch (line) {
        case 1: return 5;
        case 2: return 6;
        case 3: return 3;
        case 4: return 4;
        case 5: return 7;
        default: return -1;
        }
    }
    if (sign == "percussion")
        return 14;
    if (sign == "TAB")
        return 15;
    unsupported = true;
    return -1;
}

void XMLParser::AddToDoOnce(bool& reported, const std::string& message)
{
    if (reported)
        return;
    reported = true;
    AddToDo(message);
}

void XMLParser::ReadAttributes(int notesRead)
{
    EnteredElement entered(_xml);

    // 1. divisions
    if (_xml.FindElement("divisions")) {
        if (notesRead > 0) {
            AddError("<divisions> not allowed after first note");
        } else {
            const int v = GetDataInt();
            // Durations stay in the last good unit: a value below 1 has no length.
            if (v < 1)
                AddError("wrong division-element");
            else
                _ticksPerDivision = 960.0 / v;
        }
    }

    // 2. key
    if (_xml.FindElement("key")) {
        if (_measureTime != 0)
            AddError("<key> not allowed after first note");
        else
            ReadKey();
    }

    // 3. time
    if (_xml.FindElement("time")) {
        if (_xml.GetAttribute("print-object") != "no")
            _partWritesTime = true;
        if (_measureTime != 0)
            AddError("<time> not allowed after first note");
        else
            ReadTime();
    }

    // 4. staves: the first pass counted them; a change inside a measure is refused.
    if (_xml.FindElement("staves") && notesRead > 0 && iPart >= 0 && iPart < static_cast<int>(_parts.size()) &&
        GetDataInt() != _parts[static_cast<size_t>(iPart)].staves)
        AddError("<staves> not allowed after first note");

    if (_producer.tuxGuitar)
        _xml.SetPosition(_xml.GetParentPos(), 0, 0);

    // 5. clefs
    while (_xml.FindElement("clef"))
        ReadClef();

    // 6. staff details
    while (_xml.FindElement("staff-details"))
        ReadStaffDetails();

    // 7. transposition
    if (_xml.FindElement("transpose"))
        ReadTranspose();

    // 8, 9. not imported
    while (_xml.FindElement("directive"))
        AddToDoOnce(_reportedOnce.directive, "directive");
    while (_xml.FindElement("measure-style"))
        AddToDoOnce(_reportedOnce.measureStyle, "measure-style");
}

void XMLParser::ReadKey()
{
    if (_xml.FindChildElement("fifths")) {
        const int v = GetChildDataInt();
        if (v < -7) {
            AddError("Key with more than 7 flats not allowed");
            _key = Key(-7);
        } else if (v > 7) {
            AddError("Key with more than 7 sharps not allowed");
            _key = Key(7);
        } else {
            _key = Key(v);
        }
        return;
    }

    // A key given by its altered steps: only plain sharps or plain flats make a key, and only
    // on the steps a key signature of that many has (F# and G# are no key: two sharps would
    // read as F# and C#).
    int sharps = 0, flats = 0;
    bool irregular = false;
    std::string sharpSteps, flatSteps;
    while (_xml.FindChildElement("key-step")) {
        const std::string step = _xml.GetChildData();
        RequireChildElement("key-alter");
        const int alter = GetChildDataInt();
        if (alter == 1) {
            ++sharps;
            sharpSteps += step;
        } else if (alter == -1) {
            ++flats;
            flatSteps += step;
        } else {
            irregular = true;
        }
    }
    const auto ofKey = [](std::string steps, std::string order) {
        if (steps.size() > order.size())
            return false;
        order.resize(steps.size());
        std::sort(steps.begin(), steps.end());
        std::sort(order.begin(), order.end());
        return steps == order;
    };
    if (!ofKey(sharpSteps, "FCGDAEB") || !ofKey(flatSteps, "BEADGCF"))
        irregular = true;
    if (irregular || (sharps > 0 && flats > 0)) {
        AddToDoOnce(_reportedOnce.irregularKey, "\"key mit nichtnormalen Vorzeichen\"");
        _key = Key(0);
    } else if (sharps > 0) {
        _key = Key(sharps > 7 ? 7 : sharps);
    } else if (flats > 0) {
        _key = Key(flats > 7 ? -7 : -flats);
    }
}

void XMLParser::ReadTime()
{
    const std::string symbol = _xml.GetAttribute("symbol");
    if (symbol == "common") {
        _meter = Meter(2, 4, 4, 4, 4, 4, 4);
        return;
    }
    if (symbol == "cut") {
        _meter = Meter(3, 4, 4, 4, 4, 4, 4);
        return;
    }
    if (_xml.FindChildElement("beats")) {
        const std::string beats = _xml.GetChildData();
        RequireChildElement("beat-type");
        const int t = GetChildDataInt();
        int parts[3] = {0, 0, 0};
        int count = 0;
        bool valid = ParseBeats(beats, parts, count) && t >= 1 && t <= 64 && IsPowerOfTwo(t);
        int sum = 0;
        for (int i = 0; i < count; ++i) {
            valid = valid && parts[i] >= 1 && parts[i] <= 100;
            sum += parts[i];
        }
        valid = valid && sum <= 100;
        if (!valid) {
            AddWarning("%s", "Fehler in den Taktart-Daten. Nehme 4/4-Takt.");
            _meter.SetSimple(4, 4);
        } else if (count == 1) {
            _meter.SetSimple(parts[0], t);
        } else if (count == 2) {
            // "3+2" over one beat type: the combined meter a+b/d.
            _meter = Meter(5, parts[0], t, parts[1], t);
        } else {
            _meter = Meter(6, parts[0], t, parts[1], t, parts[2], t);
        }
        return;
    }
    RequireChildElement("senza-misura");
    if (_piece)
        _piece->_meterIndication = 0;
    _meter = Meter(1, 4, 4);
    AddWarning("%s", "Hinweis: senza-misura ist noch nicht darstellbar. Schalte daher auf 4/4-Takt und stelle die "
                     "Anzeige ab.");
}

void XMLParser::ReadClef()
{
    const int staffCount = static_cast<int>(_clefs.size());
    const std::string number = _xml.GetAttribute("number");
    const int n = number.empty() ? 1 : Val(number);
    const int staff = n < 1 ? -1 : n - 1;
    // A staff outside the part, below 1 as well as above its count, has no clef to change.
    if (staff < 0 || staff >= staffCount) {
        AddError("Wrong staffnumber in clef-tag.");
        return;
    }
    _clefChangePending = true;
    _clefChangeStaff = staff;

    const uint32_t parent = _xml.GetParentPos();
    const uint32_t clef = _xml.GetCurrentPos();
    std::string sign;
    if (_xml.FindChildElement("sign"))
        sign = _xml.GetChildData();
    _xml.SetPosition(parent, clef, 0);
    int line = sign == "G" ? 2 : sign == "F" ? 4 : 3;
    if (_xml.FindChildElement("line"))
        line = GetChildDataInt();
    _xml.SetPosition(parent, clef, 0);
    int octaveChange = 0;
    if (_xml.FindChildElement("clef-octave-change"))
        octaveChange = GetChildDataInt();
    _xml.SetPosition(parent, clef, 0);

    bool unsupported = false;
    const int index = ClefIndexFor(sign, line, octaveChange, unsupported);
    if (unsupported)
        AddToDoOnce(_reportedOnce.clef, "clef");
    if (index < 0)
        return;
    _clefs[static_cast<size_t>(staff)] = index;
    _measureClefs.push_back(MeasureClef{staff, _measureTime, index});
    if (index == 15 && staff < static_cast<int>(_partStaves.size())) {
        MasterStaff* ms = _partStaves[static_cast<size_t>(staff)];
        // The tablature's lines stand wider apart: its height follows, or the layout would
        // reserve a staff of five normal lines for it.
        if (ms && ms->_type != 3)
            ms->SetStaffTypeAndHeight(3);
    }
}

void XMLParser::ReadStaffDetails()
{
    // The staff the details name; without a number the part's last staff.
    MasterStaff* staff = nullptr;
    if (!_partStaves.empty()) {
        const std::string number = _xml.GetAttribute("number");
        const int n = number.empty() ? static_cast<int>(_partStaves.size()) : Val(number);
        if (n >= 1 && n <= static_cast<int>(_partStaves.size()))
            staff = _partStaves[static_cast<size_t>(n - 1)];
    }
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t details = _xml.GetCurrentPos();
    _xml.FindChildElement("staff-type");
    int lines = 0;
    if (_xml.FindChildElement("staff-lines"))
        lines = GetChildDataInt();
    if (lines == 1 && staff && staff->_type != 1)
        staff->SetStaffType(1);
    _xml.SetPosition(parent, details, 0);
    // A tablature staff has a line per string, each tuned as the file says.
    if (staff && staff->_type == 3)
        ReadStaffTuning(*staff, lines);
    _xml.SetPosition(parent, details, 0);
    // The size belongs to the piece, not to the staff: a percentage of the standard size.
    if (_xml.FindChildElement("staff-size")) {
        const int64_t percent = std::clamp<int64_t>(GetChildDataInt(), 0, 1000);
        _piece->_staffSize = static_cast<int32_t>(static_cast<int64_t>(_piece->_normalStaff) * percent / 100);
        AddToDoOnce(_reportedOnce.staffSize, "staff-size");
    }
    _xml.SetPosition(parent, details, 0);
}

void XMLParser::ReadStaffTuning(MasterStaff& staff, int lines)
{
    // Strings beyond what any instrument has come from a damaged file; the staff keeps its own.
    constexpr int kMaxStrings = 12;
    std::vector<signed char> tuning = staff._tuning;
    if (lines >= 1 && lines <= kMaxStrings && static_cast<size_t>(lines) != tuning.size()) {
        // A string the file does not tune stands a fourth above the one below it.
        const size_t known = tuning.size();
        tuning.resize(static_cast<size_t>(lines));
        for (size_t i = known; i < tuning.size(); ++i)
            tuning[i] = static_cast<signed char>(i == 0 ? 40 : std::min(127, tuning[i - 1] + 5));
    }
    const uint32_t details = _xml.GetCurrentPos();
    _xml.EnterElement();
    // "line" 1 is the staff's lowest line: the lowest string, the model's first.
    while (_xml.FindElement("staff-tuning")) {
        const int line = GetAttribInt("line");
        const uint32_t string = _xml.GetCurrentPos();
        int step = -1;
        if (_xml.FindChildElement("tuning-step")) {
            static const std::string kLetters = "CDEFGAB";
            const std::string letter = _xml.GetChildData();
            const size_t at = letter.size() == 1 ? kLetters.find(letter[0]) : std::string::npos;
            step = at == std::string::npos ? -1 : static_cast<int>(at);
        }
        _xml.SetPosition(details, string, 0);
        int alter = 0;
        if (_xml.FindChildElement("tuning-alter"))
            alter = std::clamp(GetChildDataInt(), -2, 2);
        _xml.SetPosition(details, string, 0);
        int octave = -1;
        if (_xml.FindChildElement("tuning-octave"))
            octave = GetChildDataInt();
        _xml.SetPosition(details, string, 0);
        if (step < 0 || octave < 0 || octave > 9 || line < 1 || line > static_cast<int>(tuning.size()))
            continue;
        static constexpr int kSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
        const int key = (octave + 1) * 12 + kSemitones[step] + alter;
        if (key >= 0 && key <= 127)
            tuning[static_cast<size_t>(line - 1)] = static_cast<signed char>(key);
    }
    _xml.LeaveElement();
    if (tuning != staff._tuning)
        staff.SetTuning(tuning);
    _xml.SetPosition(_xml.GetParentPos(), details, 0);
    if (_xml.FindChildElement("capo"))
        staff._capo = std::clamp(GetChildDataInt(), 0, 24);
}

void XMLParser::ReadTranspose()
{
    Interval interval(0, 0, 1);
    const uint32_t parent = _xml.GetParentPos();
    const uint32_t transpose = _xml.GetCurrentPos();
    if (_xml.FindChildElement("diatonic")) {
        const int d = CheckRange(GetChildDataInt(), -49, 49);
        interval = Interval(d < 0 ? -d : d, 0, d >= 0 ? 1 : -1);
        // Without `chromatic` the natural interval of the steps stands.
        const int c = _xml.FindChildElement("chromatic") ? CheckRange(GetChildDataInt(), -84, 84)
                                                         : interval.GetNaturalSemitones();
        interval.SetChromatic(c);
    } else {
        int c = 0;
        if (_xml.FindChildElement("chromatic"))
            c = CheckRange(GetChildDataInt(), -84, 84);
        interval = Interval::GetNaturalFromChromaticStep(c);
    }
    _xml.SetPosition(parent, transpose, 0);
    if (_xml.FindChildElement("octave-change")) {
        const int n = CheckRange(GetChildDataInt(), -4, 4);
        if (n != 0)
            interval += Interval(7 * (n < 0 ? -n : n), 0, n > 0 ? 1 : -1);
    }
    _xml.SetPosition(parent, transpose, 0);
    _transposition.interval = interval;
    _transposition.keyShift = interval.GetFifths() % 12;
}
