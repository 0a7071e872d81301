// StaffEditRecords.cpp: the staff dialog's working copy and its OK step.
#include "dialogs/StaffEditRecords.h"

#include "core/text/Language.h"
#include "document/Drummap.h"
#include "document/InstrumentTable.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <stdexcept>

namespace {

const ClefChoice kClefChoiceRows[kClefChoiceCount] = {
    {1, 0, 1},   {2, 0, 2},   {3, 0, 3},   {9, 0, 9},   {8, 0, 8},   {17, 0, 17},
    {4, 0, 4},   {5, 0, 5},   {6, 0, 6},   {7, 0, 7},   {10, 0, 10}, {11, 0, 11},
    {14, 2, 14}, {13, 2, 13}, {15, 3, 15}, {14, 1, 114}, {13, 1, 113},
};

// What each entry of the palette reads as text: the pictures of the clefs are
// not part of the program, so the cells name the clef.
const char* ClefChoiceWord(int index)
{
    switch (index) {
    case 0: return _7_("Treble", "Violin", "", "", "", "", "");
    case 1: return _7_("Bass", "Bass", "", "", "", "", "");
    case 2: return _7_("Alto", "Alt", "", "", "", "", "");
    case 3: return _7_("Tenor", "Tenor", "", "", "", "", "");
    case 4: return _7_("Treble 8vb", "Violin 8vb", "", "", "", "", "");
    case 5: return _7_("Treble 8va", "Violin 8va", "", "", "", "", "");
    case 6: return _7_("Soprano", "Sopran", "", "", "", "", "");
    case 7: return _7_("Mezzo", "Mezzo", "", "", "", "", "");
    case 8: return _7_("Baritone", "Bariton", "", "", "", "", "");
    case 9: return _7_("French violin", "Franz. Violin", "", "", "", "", "");
    case 10: return _7_("Bass 8vb", "Bass 8vb", "", "", "", "", "");
    case 11: return _7_("Sub-bass", "Subbass", "", "", "", "", "");
    case 12: return _7_("Drum map 1", "Drummap 1", "", "", "", "", "");
    case 13: return _7_("Drum map 2", "Drummap 2", "", "", "", "", "");
    case 14: return _7_("Tablature", "Tabulatur", "", "", "", "", "");
    case 15: return _7_("One line 1", "Einlinig 1", "", "", "", "", "");
    case 16: return _7_("One line 2", "Einlinig 2", "", "", "", "", "");
    default: return "?";
    }
}

const std::string& LanguageText(const std::string (&texts)[7])
{
    const int language = GetLanguage();
    if (language >= 0 && language < 7 && !texts[language].empty())
        return texts[language];
    return texts[0];
}

} // namespace

VoiceEditRecord VoiceEditRecord::FromVoice(const Voice& voice)
{
    VoiceEditRecord r;
    r.stemMode = voice._stemOptions.mode;
    r.stemDirection = voice._stemOptions.direction;
    r.hideFromOthers = voice._stemOptions.interaction;
    return r;
}

void VoiceEditRecord::ApplyTo(Voice& voice) const
{
    voice._stemOptions.mode = stemMode;
    voice._stemOptions.direction = stemDirection;
    voice._stemOptions.interaction = hideFromOthers;
}

std::string StaffListLabel(const std::string& name, int index)
{
    if (!name.empty())
        return std::to_string(index + 1) + " " + name;
    return _7_("Staff ", "System ", "", "", "", "", "") + std::to_string(index + 1);
}

// The name without the group name in braces that the table may add to it.
std::string InstrumentName(const InstrumentDef& instrument)
{
    std::string name = LanguageText(instrument.names);
    const size_t brace = name.find('{');
    if (brace != std::string::npos) {
        name.erase(brace);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    return name;
}

std::string InstrumentAbbreviation(const InstrumentDef& instrument)
{
    return LanguageText(instrument.abbreviations);
}

StaffEditRecord StaffEditRecord::FromStaff(const MasterStaff& staff, int index)
{
    StaffEditRecord r;
    r.centred = staff._group > 0;
    r.name = r.centred ? staff._nameGroup : staff._name;
    r.abbreviation = r.centred ? staff._abbrevGroup : staff._abbrev;
    r.staffType = staff._type;
    r.sizeMode = staff._sizeKind;
    r.hidden = staff._hide;
    r.hideStems = staff._hideStems;
    r.hideClef = staff._hideClef;
    r.hideMeter = staff._hideMeter;
    r.lowestPitch = staff._minPitch;
    r.highestPitch = staff._maxPitch;
    r.midi = staff._midi;
    r.clef = staff._startClef.Kind();
    r.transposition = staff._transposition;
    r.voltaBelow = staff._voltaLayout._below;
    r.showBarNumbers = staff._showBarNumbers;
    r.dontSuppress = staff._dontSuppress;
    r.beaming = staff._beaming;
    r.lineColour = staff._lineColor;
    if (staff._type == 2 && staff._pDrummap)
        r.drummapName = staff._pDrummap->name;
    r.strings = staff._type == 3 ? staff.GetStringCount() : 0;
    r.label = StaffListLabel(r.name, index);
    r.voiceCount = staff.NumVoices();
    for (int v = 0; v < r.voiceCount; ++v) {
        r.voiceLabels.push_back(_7_("Voice ", "Stimme ", "", "", "", "", "") + std::to_string(v + 1));
        r.voices.push_back(VoiceEditRecord::FromVoice(*staff._voices[static_cast<size_t>(v)]));
    }
    return r;
}

StaffEditRecord StaffEditRecord::FromInstrument(const InstrumentDef& instrument)
{
    StaffEditRecord r;
    r.name = InstrumentName(instrument);
    r.abbreviation = InstrumentAbbreviation(instrument);
    r.lowestPitch = static_cast<unsigned char>(instrument.minPitch);
    r.highestPitch = static_cast<unsigned char>(instrument.maxPitch);
    r.midi.sound = static_cast<unsigned char>(instrument.program < 0 ? 0 : instrument.program);
    r.clef = instrument.clef;
    r.staffType = instrument.staffType;
    if (r.staffType == 2 || instrument.program < 0)
        r.midi.channel = 9;
    if (r.staffType == 3)
        r.strings = instrument.lines;
    r.transposition = instrument.transposition;
    r.voiceCount = 1;
    r.voiceLabels.push_back(_7_("Voice ", "Stimme ", "", "", "", "", "") + std::string("1"));
    r.voices.push_back(VoiceEditRecord());
    r.currentVoice = 0;
    return r;
}

void StaffEditRecord::ApplyTo(int index, Piece& piece) const
{
    MasterStaff& s = *piece.GetStaff(index);
    const bool last = index == piece.NumStaves() - 1;
    const bool group = centred && !last;
    s._group = group ? 1 : 0;
    if (group) {
        s._nameGroup = name;
        s._abbrevGroup = abbreviation;
        s._name.clear();
        s._abbrev.clear();
    } else {
        s._name = name;
        s._abbrev = abbreviation;
        s._nameGroup.clear();
        s._abbrevGroup.clear();
    }
    s._midi = midi;
    s._minPitch = static_cast<unsigned char>(lowestPitch);
    s._maxPitch = static_cast<unsigned char>(highestPitch);
    if (sizeMode != s._sizeKind) {
        // An own height (neither normal nor small) is kept as it is.
        if (sizeMode == 1)
            s.Resize(piece._smallStaff, 1, false);
        else if (sizeMode == 0)
            s.Resize(piece._normalStaff, 0, false);
    }
    s._hide = hidden;
    s._hideStems = hideStems;
    if (clef != s._startClef.Kind() && staffType == s._type)
        s.SetStartClef(Clef(clef));
    s.SetTransposition(transposition);
    s.CreateNameTexts();
    if (staffType != s._type) {
        // A bass tablature stays one: four strings ask for the bass tuning.
        s.ChangeStaffType(staffType, staffType == 3 && strings == 4);
        s.SetStartClef(Clef(clef));
    }
    if (staffType == 2) {
        const std::string current = s._pDrummap ? s._pDrummap->name : std::string();
        if (!drummapName.empty() && drummapName != current)
            s.SetDrummapByName(drummapName);
    }
    s.SetBeaming(beaming);
    s._lineColor = lineColour;
    if (voltaBelow != s._voltaLayout._below) {
        for (int b = 0; b <= s.NumBars(); ++b)
            s.GetStaffBar(b)->_voltaY = 0;
        s._voltaLayout._below = voltaBelow;
    }
    for (const StaffEditOp& move : voiceMoves) {
        if (move.kind == 1)
            s.SwapVoices(move.index, move.index - 1);
        else if (move.kind == 2)
            s.SwapVoices(move.index, move.index + 1);
    }
    for (int v = 0; v < voiceCount && v < s.NumVoices() && v < static_cast<int>(voices.size()); ++v)
        voices[static_cast<size_t>(v)].ApplyTo(*s._voices[static_cast<size_t>(v)]);
    s._showBarNumbers = showBarNumbers;
    s._dontSuppress = dontSuppress;
    s._hideClef = hideClef;
    s._hideMeter = hideMeter;
}

const ClefChoice& GetClefChoice(int index)
{
    if (index < 0 || index >= kClefChoiceCount)
        throw std::out_of_range("no clef choice " + std::to_string(index));
    return kClefChoiceRows[index];
}

int FindClefChoice(int clef, int staffType)
{
    for (int i = 0; i < kClefChoiceCount; ++i)
        if (kClefChoiceRows[i].clef == clef && kClefChoiceRows[i].staffType == staffType)
            return i;
    return -1;
}

std::string ClefChoiceText(int index)
{
    return ClefChoiceWord(index);
}

void ReplayStaffOps(Piece& piece, const std::vector<StaffEditOp>& ops)
{
    if (ops.empty())
        return;
    const int before = piece.NumStaves();
    for (const StaffEditOp& op : ops) {
        switch (op.kind) {
        case 0: piece.DeleteStaff(op.index); break;
        case 1: piece.SwapStaves(op.index, op.index - 1); break;
        case 2: piece.SwapStaves(op.index, op.index + 1); break;
        case 3: piece.AppendStaffWithVoice(1); break;
        default: break;
        }
    }
    if (piece.NumStaves() != before)
        piece._fixedPageFrames.Clear();
    piece.SetUpdateFlags(Piece::kAllFormatting);
}
