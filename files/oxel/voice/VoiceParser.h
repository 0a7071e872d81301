// VoiceParser.h: the voice level of the Oxel reader: notes, rests, chords, bars, clefs and the voice commands.
//
// The document reader meets `Voice` or `AddVoice`, creates the voices in the
// current piece and hands the shared input to one VoiceParser, which reads up
// to the voice's `End` (or the end of the input). Parse returns kReadToEnd,
// kStopped after an error (the current voice's events are deleted) or
// kCrashed when a handler threw (the events stay).
#pragma once

#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "files/oxel/Parser.h"
#include "files/oxel/VoiceDefaults.h"
#include "files/oxel/voice/NoteStatus.h"
#include "files/oxel/voice/VoiceReadState.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Beam;
class Event;
class EventSymbol;
class TextParams;
class TextStyleManager;
struct CPoint;
class MasterBar;
class PedalLine;
class MasterStaff;
class Piece;
class SpannedObject;
class Voice;

class VoiceParser : public Parser
{
public:
    enum : int { kReadToEnd = 0, kCrashed = 1, kStopped = 2 };

    // Everything given belongs to the caller; `definitions` is copied (definitions
    // made inside the voice end with it). `messages` may be null.
    VoiceParser(ParserInput* input, std::vector<ParserInput>* inputStack, std::vector<Voice*>* voices, Piece* piece,
                const OxelDefinitionMap& definitions, const std::vector<std::string>& chordMacros,
                const std::vector<std::string>& rhythmMacros, OxelProgress* progress,
                std::vector<std::string>* messages, VoiceDefaults* defaults);
    ~VoiceParser() override;

    // Reads the voice text; see the results above.
    int Parse();

    void ExecuteCommand(const std::string& word) override;
    void ReportError(const std::string& text) override;
    std::string GetContext() override;

    // -- value readers (also used by the tests)
    int AccidentalFromText(const std::string& text);
    int NoteHeadFromName(const std::string& name);
    int ReadDrumNote();
    void ReadTremoloValue();
    std::pair<int, int> ReadAccidentalParameter();
    int PitchFromLetter(char letter);
    int ReadClefName();
    int ReadScaledReal();
    int ReadDistance();
    int ReadDistanceUp();
    static int ClefOffset(int clef);
    // The step of a note name ("c1", "H", ...), with the name warnings.
    int StepFromNoteName(const std::string& name);

    // -- state (the names of the reading rules)
    NoteStatus status;
    int octaveMarks = 0;
    int jumpMode = 0;
    std::vector<std::unique_ptr<VoiceReadState>> voiceStates;
    VoiceReadState* state = nullptr;
    int clef = 0;
    bool clefChangePending = false;
    int16_t clefChangeValue = 0;
    bool musicStarted = false;
    Key key{0};
    Meter meter{1, 4, 4, 4, 4, 4, 4};
    bool signatureChangePending = false;
    Key newKey{0};
    bool autoBeamDefault = true;
    bool autoBeamBar = true;
    int bar = -1;
    VoltaState voltaState;
    int eventCount = 0;
    int repeatRunStart = -1;
    int8_t pendingBreak = 0;
    bool queuedTextPending = false;
    std::deque<int> groupStack;
    std::deque<NoteValue> valueStack;
    std::deque<TupletState> tupletStack;
    Piece* piece;
    std::vector<Voice*>* voices;
    Voice* voice = nullptr;
    int voiceIndex = 0;
    bool letterDrums = false;
    OxelDefinitionMap definitions;
    std::vector<std::string> chordMacros;
    std::vector<std::string> rhythmMacros;
    NoteValueCycle rhythm;
    std::string actionText;
    std::deque<std::string> queuedTexts;
    VoiceDefaults* defaults;
    std::vector<std::pair<Event*, int>> deferredLinks;
    bool inChord = false;
    int16_t chordHeadType = 0;

    using Handler = void (VoiceParser::*)();
    std::map<std::string, Handler> commands;
    std::map<char, Handler> activeChars;

private:
    void RegisterCommands();
    void RegisterLaterCommands();
    void InitCharClasses();
    void Reset();
    void RunLoop(bool queued);
    void EndOfVoiceChecks();
    void DeleteCurrentVoiceEvents();
    void SelectVoice(int index);
    // Lengths of the language are given for a staff 400 high: the staff's reference height / 400.
    double OxelFactor() const;

    // -- character classes and active characters
    void OnActiveChar(char c);
    void OnCommandLetter();
    void OnDuration();
    void OnComment();
    void OnNoteLetter(char letter);
    void OnRest();
    void OnAccidental();
    void OnBarline();
    void OnClef();
    void OnOctaveUp();
    void OnOctaveDown();
    void OnHiddenRest();
    void OnChordOpen();
    void OnBeamOpen();
    void OnBeamClose();
    void OnTie();
    void OnGroupClose();
    void OnOneGroupTuplet();
    void OnSlurOpen();
    void OnSlurClose();

    // -- events
    void PrepareEvent();
    void ApplyPendingToEvent(Event* e);
    void FinishEvent(Event* e);
    void AddEvent(std::unique_ptr<Event> e);
    void AddNoteEvent();
    void AddRest();
    void AddBarRest(int count);
    void ReadRestOffset();
    void RunQueuedText();
    void ReadChord(int templateIndex);
    void AddChordNote(int step, int chordAcc);
    void AddChordTieParams(int noteIndex);
    void OnEventSymbolInChord(int notesRead);
    int TabStringKey(int string) const;

    // -- bars and clefs
    void BeginMusic(int barlineType);
    void EndBar(int barlineType);
    void EnsureBar(int index, int barlineType);
    void FinishBar(Voice* v, int index);
    void SetClef(int code, int16_t changeValue);
    MasterStaff* GetFirstMasterStaff() const;
    MasterStaff* GetVoiceStaff() const;

    // -- beams, ties, tremolos, groups, wedges, ottava
    // The beam becomes the open-beam stack's; false (and the beam deleted) when two are open.
    bool PushBeam(Beam* beam, const NoteValue& saved);
    void CloseBeam();
    // Beams still open when the voice ends are given up, each with a warning.
    void CancelOpenBeams();
    void ReadTremolo();
    void PushGroup(int kind);
    void StartWedge(int kind);
    void ReadWedgeParameters(SpannedObject* wedge);

    // -- tuplets, grace groups, the end
    static int DefaultInTimeOf(int count);
    static int DefaultInTimeOfAny(int count);
    void StartTuplet(int count, int inTimeOf, bool repeat);
    void ReadTupletDefinition(bool repeat);
    void ReadTupletItem();
    void OpenGraceGroup(int kind);
    void ApplyMoveTime(Event* e, int value);
    void RegisterOttavas();

    // -- slurs and ties
    void AddSlurFromRequest(const SlurRequest& r);
    void ReadSlurParameters(SlurRequest& r);
    void ReadSlurPoints(SlurRequest& r);
    TieReading ReadTieParameters(int noteIndex);

    // -- command handlers
    void CmdNote();
    void CmdRest();
    void CmdBeam();
    void CmdRTremolo();
    void CmdATremolo();
    void CmdCrescendo();
    void CmdDiminuendo();
    void CmdDynStart();
    void CmdOttava();
    void CmdEmptyBar();
    void CmdBarnumber();
    void CmdRelative();
    void CmdTime();
    void CmdHead();
    void CmdColor();
    void CmdEndOttava();
    void CmdDynEnd();
    void CmdEndWedge();
    void CmdBrevis();
    void CmdLonga();
    void CmdSet();
    void CmdStop();
    void CmdZokImport();
    void CmdBeamdiv();
    void CmdIgnored();
    void CmdDef();
    void CmdEnd();
    void CmdX();
    void CmdGrace();
    void CmdPostgrace();
    void CmdFargrace();
    void CmdTuplet();
    void CmdEndTuplet();
    void CmdA();
    void CmdR();
    void CmdKey();
    void CmdClef();
    void CmdSlur();
    void CmdFreeSlur();
    void CmdCrossSlurs();
    void CmdTie();
    void CmdLeftTie();
    void CmdRightTie();

    // -- bar-level commands
    MasterBar* CurrentMasterBar();
    void CloseVolta(int toBar);
    void ReadRestDy();
    void ReadRepeatParameters(int& number, bool& hideNumber);
    void SetWholeBarValue();
    Event* AddBarRepeat(int kind, bool wholeBar);
    void CmdTempo();
    void CmdSwing();
    void CmdShowMeter();
    void CmdHideMeter();
    void CmdShowKey();
    void CmdHideKey();
    void CmdShowClef();
    void CmdShowBrace();
    void CmdStretch();
    void CmdJumpToBar();
    // The jump lists read by the voice, given to their bars once its bars are numbered.
    void ResolvePendingJumps();
    std::vector<std::pair<int, std::string>> pendingJumps;   // target bar, bar list
    void CmdHideStaff();
    void CmdShowStaff();
    void SetStaffShown(bool shown);
    void CmdVolta();
    void CmdEndVolta();
    void CmdVoltaY();
    void CmdWh();
    void CmdBarRest();
    void CmdMultibarRest();
    void CmdP();
    void CmdPy();
    void CmdRepeatbar();
    void CmdRepeatDoublebar();
    void CmdRepeatGroup();

    // -- event and voice settings
    void Jump(int direction);
    int ReadBracedInt();
    void CmdSmallsize();
    void CmdNormalsize();
    void CmdSavePitch();
    void CmdRestorePitch();
    void CmdDirUp();
    void CmdDirDown();
    void CmdBreak();
    void CmdNobreak();
    void CmdHide();
    void CmdHideStem();
    void CmdHideAccs();
    void CmdHideHeads();
    void CmdHideLedgerlines();
    void CmdOverlapHead();
    void CmdDontOverlapHead();
    void CmdCluster();
    void CmdHideFlags();
    void CmdHideDots();
    void CmdJumpDown();
    void CmdJumpUp();
    void CmdJumpBack();
    void CmdMoveEvent();
    void CmdMidiprogram();
    void CmdMidibank();
    void CmdMidivolume();
    void CmdMiditranspose();
    void CmdMove();
    void CmdMoveTime();
    void CmdStemCorr();
    void CmdAutoBeam();
    void CmdStemDirection();
    void CmdHeadfamily();
    void CmdHeadsymbol();
    void CmdAction();
    void CmdL();

    // -- symbols, texts, chord symbols and grids at events
    struct Placement;
    static int FindGlyphCode(const std::string& name);
    CPoint ScalePoint(int x, int y) const;
    void ReadPlacement(Placement& p, bool identifiers);
    void PlaceSymbol(std::unique_ptr<EventSymbol> symbol, const Placement& p, bool toLastEvent);
    void ReadDigitSymbol(int base);
    void ReadNamedSymbol(int id, bool toLastEvent);
    TextStyleManager* StyleManager() const;
    TextParams ParamsForStyleAt(int position) const;
    // `time`: a chord's "dt", its time after the event's start in ticks (chords only).
    void ReadChordParameters(int& dx, int& dy, bool& absolute, int& hideRoot, bool grid, int* time = nullptr);
    void OnEventSymbol();
    void CmdSymbol();
    void CmdS();
    void CmdDigit();
    void CmdBarDigit();
    void CmdFinger();
    void CmdStringNo();
    void CmdFermata();
    void CmdBreathmark();
    void CmdCaesura();
    void CmdText();
    void CmdArpeggio();
    void CmdChordSymbol();
    void CmdGridFromChord();
    void CmdGrid();
    void ReadBarText(bool system);
    void CmdSystemtext();
    void CmdRehearsalMark();
    void CmdStafftext();
    void CmdSymbolB();
    void CmdSymbolMB();
    void ReadBarSymbol(bool master);

    // -- lines and pedal marks between events
    static constexpr int kDashLineSlot = 0;
    void SetLastChangeOffset(PedalLine& line, int dx);
    void ReadPedalParameters(PedalLine& line, bool withLength, int& length,
                             std::vector<PendingPedalLine::Inner>& inner);
    void CmdStartDashLine();
    void CmdStopDashLine();

    // -- graphic shapes at bars and events, shapes between events (VoiceParserShapes.cpp)
    void RegisterShapeCommands();
    void CmdBarShape();
    void CmdEventShape();
    void CmdGlissando();
    // A glissando waiting for the next event takes its end height from it.
    void ResolvePendingGlissando(Event* e);
    void CmdStartSpanShape();
    void CmdStopSpanShape();
    // The word of the command being run (the shape commands share handlers).
    std::string currentCommand;
    void CmdPedalDown();
    void CmdPedalChange();
    void CmdPedalUp();
    void CmdPedalLine();

    VoiceDefaults _ownDefaults;
};
