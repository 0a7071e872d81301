// PieceDumpSource.h: what the developer dumps read of a piece.
//
// The piece implements this interface; the dumps (PieceDump.h) lay its
// answers out in their fixed German texts. Parts of a dump that belong to a
// record of their own (the bar list, a staff definition, a span, a distance,
// a lyric) come back as that record's own dump text, ready to be written.
// Indexes are 0-based unless a member says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DumpHeaderText
{
    int slot = 0;     // 0 to 4
    int space = 0;
    int x = 0;
    int y = 0;
    std::string text;
};

struct DumpPiecePositionValues
{
    int posX = 0, posY = 0, preSpace = 0, leftIndent = 0, rightIndent = 0;
    int type = 0, origin = 0, w = 0, yStart = 0;
    int frameX = 0, frameY = 0;  // two position values of the first frame
};

struct DumpVolta
{
    int fromBar = 0;
    int toBar = 0;
};

struct DumpBarRange
{
    int from = 0;
    int to = -1;  // -1: to the last bar
};

struct DumpPlayEntry
{
    int bar = 0;
    int time = 0;
};

struct DumpVoice
{
    uintptr_t address = 0;  // identifies the voice in the dump
    int staff = 0;          // staff number
    int numberInStaff = 1;  // position among the staff's voices, from 1
    int barCount = 0;
    int eventCount = 0;
    int staffDefinition = 0;  // number of its staff definition
    int localNumber = 0;      // its number there
    int rangeFrom = 0;        // the staff definitions its notes cover
    int rangeTo = 0;
};

struct DumpStaff
{
    int barCount = 0;
    std::vector<int> ownVoices;        // voice indexes of the piece
    std::vector<int> voicesWithNotes;  // own and foreign voices with notes on this staff
    bool brace = false;
    bool bracket = false;
};

struct DumpBarEvent
{
    int time = 0;      // in ticks within the bar
    bool isNote = false;
    std::string noteValueText;  // for note events
    int duration = 0;  // in ticks, for other events
    int flags = 0;     // the event's flag bits
    std::string distance;  // the event's distance dump
};

struct DumpVoiceBar
{
    std::vector<DumpBarEvent> events;
    std::string distance;       // the bar's distance (an empty bar)
    std::string startDistance;  // the bar's start distance
};

struct DumpFrame
{
    int firstSystem = 0;
    int lastSystem = 0;
    int origY = 0;
    int h = 0;
};

struct DumpVerticalValues
{
    bool rollView = false;
    bool horizontalInvalid = false;  // update flag 32
    bool verticalInvalid = false;    // update flag 16
    int systemCount = 0;
    int frameCount = 0;
    int storedSystemCount = 0;
    int storedFrameCount = 0;
    int textAreaWidth = 0;
    int textAreaHeight = 0;
    std::string fixedFramesDump;
    std::vector<DumpFrame> frames;
    std::vector<DumpFrame> storedFrames;
    int detectSystemCollision = 0;
    int detectStaffCollision = 0;
    int stretchPieceFrames = 0;
    int stretchLastPieceFrame = 0;
    int yStart = 0;
    int preSpace = 0;
    int discardable = 0;
    std::string storedStaffPositionsDump;
    std::vector<int> systemY;              // y of every system
    std::vector<std::string> systemDumps;  // the dump of every system
};

class PieceDumpSource
{
public:
    virtual ~PieceDumpSource() = default;

    virtual std::vector<DumpHeaderText> HeaderTexts() const = 0;
    virtual std::string StepTimeCursorDump() const = 0;
    virtual std::string LayoutParametersText() const = 0;
    virtual DumpPiecePositionValues Position() const = 0;
    virtual std::vector<std::string> TempoChangeLines() const = 0;

    virtual std::vector<DumpVolta> Voltas() const = 0;
    // The bar range of the piece's first range record; false when it has none.
    virtual bool FirstRange(DumpBarRange& range) const = 0;
    virtual std::string BarListDump(int fromBar, int toBar) const = 0;
    virtual std::string BarListFullDump() const = 0;
    virtual std::vector<DumpPlayEntry> PlayList() const = 0;

    virtual int StaffCount() const = 0;
    virtual DumpStaff Staff(int staff) const = 0;
    // Staff key and bars, the "Masterstaff Nr. %d:" block, the transposition,
    // and the drum map's dump when the staff has one.
    virtual std::string StaffDefinitionDump(int staff) const = 0;
    virtual std::string StaffBarsDump(int staff, int fromBar, int toBar) const = 0;
    virtual std::string OttavaDump(int staff) const = 0;
    virtual std::string ClefChangeDump(int staff) const = 0;
    virtual std::string BracketGroupDump() const = 0;
    virtual std::string BraceGroupDump() const = 0;
    virtual std::string BarlineGroupsDump() const = 0;

    virtual int VoiceCount() const = 0;
    virtual DumpVoice Voice(int voice) const = 0;
    // The voices of the selection, or every voice when nothing is selected.
    virtual std::vector<int> ChosenVoices() const = 0;
    virtual std::string VoiceSpansDump(int voice, int fromBar, int toBar) const = 0;
    virtual std::vector<std::string> VoiceTieDumps(int voice) const = 0;
    virtual std::vector<std::string> VoiceBeamDirectionDumps(int voice) const = 0;
    // Per beam: its span, direction and parts dumps.
    virtual std::vector<std::string> VoiceBeamDumps(int voice) const = 0;
    virtual std::string SpanDumpHeader() const = 0;
    virtual int LyricLineCount(int voice) const = 0;
    virtual int EmptyLyricLineCount(int voice) const = 0;
    virtual std::vector<std::string> LyricEventDumps(int voice) const = 0;
    // One bar of a voice; may throw when the bar's data is broken.
    virtual DumpVoiceBar VoiceBar(int voice, int bar) const = 0;

    virtual DumpVerticalValues VerticalFormatting() const = 0;
};
