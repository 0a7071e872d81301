// StaffEditRecords.h: the working copy the staff dialog edits: one record per
// staff with the stem settings of its voices, the structural edits in the
// order they were made, the clef palette's entries, and the OK step that
// replays the edits on the piece and writes every record into its staff.
#pragma once

#include "core/MusicTerms/Interval.h"
#include "midi/StaffMidiSettings.h"

#include <cstdint>
#include <string>
#include <vector>

class MasterStaff;
class Piece;
class Voice;
struct InstrumentDef;

// {kind, index}: 0 delete the staff at index, 1 exchange it with the one
// above, 2 with the one below, 3 append a staff (index -1). Voice moves use
// kinds 1 and 2.
struct StaffEditOp
{
    int kind = 0;
    int index = -1;
    friend bool operator==(const StaffEditOp&, const StaffEditOp&) = default;
};

// The stem settings of one voice.
struct VoiceEditRecord
{
    bool hideFromOthers = false;   // the voice's stems take no part in the interaction
    int stemMode = 1;              // 0 free, 1 automatic, 2 automatic for all voices, 3 by the user
    int stemDirection = 0;         // mode 3: 1 up, 2 down, 0 by pitch

    static VoiceEditRecord FromVoice(const Voice& voice);
    void ApplyTo(Voice& voice) const;
};

struct StaffEditRecord
{
    std::string label;             // the staff list's entry
    std::string name, abbreviation;
    bool centred = false;          // a group name, set centred to the staff below
    int staffType = 0;             // 0 normal, 1 percussion, 2 drum map, 3 tablature
    int sizeMode = 0;              // 0 normal, 1 small, other: a height of its own
    bool hidden = false, hideStems = false, hideClef = false, hideMeter = false;
    int lowestPitch = 0, highestPitch = 127;
    StaffMidiSettings midi;
    int clef = 1;
    Interval transposition;        // from written to concert pitch
    bool voltaBelow = false;
    bool showBarNumbers = false;
    bool dontSuppress = false;
    int beaming = 0;               // -127 no beams, -1, 0, 1
    std::uint32_t lineColour = 0;
    std::string drummapName;
    int strings = 0;               // a tablature's strings (4: a bass tablature); 0 unknown
    std::vector<StaffEditOp> voiceMoves;
    int voiceCount = 0;
    int currentVoice = -1;
    std::vector<std::string> voiceLabels;
    std::vector<VoiceEditRecord> voices;

    // The record of staff `index` (counted from 0) of a piece.
    static StaffEditRecord FromStaff(const MasterStaff& staff, int index);
    // A new staff's record from an instrument, with one voice.
    static StaffEditRecord FromInstrument(const InstrumentDef& instrument);
    // Writes the record into staff `index` of the piece.
    void ApplyTo(int index, Piece& piece) const;
};

// "Staff 3", or "3 Oboe" for a named staff.
std::string StaffListLabel(const std::string& name, int index);
// An instrument's name and abbreviation in the program language.
std::string InstrumentName(const InstrumentDef& instrument);
std::string InstrumentAbbreviation(const InstrumentDef& instrument);

// An entry of the clef palette: the clef and the staff type it sets.
struct ClefChoice
{
    int clef;
    int staffType;
    int picture;   // "clefnr<picture>.bmp"
};
constexpr int kClefChoiceCount = 17;
const ClefChoice& GetClefChoice(int index);
// The first entry of that clef and staff type; -1 when none has both.
int FindClefChoice(int clef, int staffType);
// The short text the palette shows for an entry.
std::string ClefChoiceText(int index);

// Replays the structural edits on the piece in their order; the fixed page
// frames go when the number of staves changed.
void ReplayStaffOps(Piece& piece, const std::vector<StaffEditOp>& ops);
