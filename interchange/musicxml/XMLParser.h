// XMLParser.h: the MusicXML importer. It reads a partwise MusicXML text into
// one piece of a document in two passes: the first counts staves, voices and
// measures of every part, the second reads every measure into the voices.
//
// The class is defined over several files, one per group of elements:
// XMLParser.cpp (order of the import, part list, first pass, measures,
// messages), XMLParserPart.cpp (parts, measure frame, barlines) and the
// element readers of notes, notations, attributes, identification,
// directions and positions. Each group keeps its members in its own block.
#pragma once

#include "core/MusicTerms/Interval.h"
#include "core/MusicTerms/Key.h"
#include "core/MusicTerms/Meter.h"
#include "interchange/XMLDocument.h"
#include "interchange/musicxml/TextFormat.h"
#include "interchange/musicxml/NotationResult.h"
#include "interchange/musicxml/PendingSpans.h"
#include "interchange/musicxml/VoiceImportState.h"
#include "text/TextStyleRef.h"
#include "voices/EventData.h"
#include "voices/StaffGrouping.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Doc;
class Event;
class EventChord;
class ImportUi;
class MasterStaff;
class Piece;
class TrillWave;
class Voice;

class XMLParser
{
public:
    // A fatal error: the message is already in the progress window and in the
    // report context. Deliberately not a std::exception, so that the handlers
    // that keep an import going after a failure let it pass.
    struct ParserException
    {
    };
    // The user cancelled in the progress window.
    struct InterruptException
    {
    };

    // One record per score-part, in part-list order.
    struct PartInfo
    {
        std::string id;
        std::string name;
        std::string abbreviation;
        int midiChannel = 0;        // 0-based
        std::string midiName;
        int bank = 0;               // 0-based
        int program = 0;            // 0-based
        int staves = 1;
        int voices = 1;
        int firstStaff = -1;        // index in the piece of the part's first staff
        int measures = 0;
        int notes = 0;
        std::vector<int> voiceStaves;   // voice v (0-based) -> part staff (1-based)
        bool nameHidden = false;        // print-object="no"
        bool abbreviationHidden = false;
    };

    // The note pitch being read: diatonic step (C of octave -1 is 0, middle C 35) and alteration.
    struct StepPitch
    {
        int step = 35;
        int alteration = 0;
    };

    // Transposition from written to sounding pitch.
    struct Transposition
    {
        int keyShift = 0;
        Interval interval{0, 0, 1};
    };

    // text: the MusicXML text (not owned, may be null); progress: may be null
    // until the import starts; piece: the target piece, null to add one.
    XMLParser(const char* text, Doc* doc, ImportUi* progress = nullptr, Piece* piece = nullptr);
    // The parser takes the text's buffer for its XML document instead of
    // copying a text that stays with the caller.
    void TakeText(std::string&& text)
    {
        _ownedText = std::move(text);
        _ownsText = true;
    }
    ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // 0 done, 1 cancelled. A fatal error throws ParserException.
    int Import();

    // -- reporting, used by every reader
    void AddError(const std::string& message);
    // printf-style; file text goes in as an argument ("%s"), never as the format.
    void AddWarning(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AddToDo(const std::string& message);
    [[noreturn]] void FatalError(const std::string& message);
    void RequireElement(std::string_view name);
    void RequireChildElement(std::string_view name);
    double GetRequiredFloat(std::string_view name);
    int CheckRange(int value, int min, int max);

    // -- value readers on the XML cursor (atoi; 0 when absent)
    static int IntFromText(std::string_view text);
    int DataIntAt(uint32_t pos) const;
    // The data of the element at the cursor, where it stands in the text when it can; the
    // text it refers to lives until the next call.
    std::string_view DataAtCursor();
    // An attribute of the element at the cursor (of its chosen child), where it stands in the
    // text when it can; the text it refers to lives until the next call.
    std::string_view AttributeAtCursor(std::string_view name);
    std::string_view ChildAttributeAtCursor(std::string_view name);
    int GetDataInt();
    int GetChildDataInt();
    int GetAttribInt(std::string_view name);
    int GetChildAttribInt(std::string_view name);
    bool IsAttribYes(std::string_view name);
    bool IsChildAttribYes(std::string_view name);
    int GetPlacement();              // "above" 1, "below" 2, else 0
    static std::string ToOxelNewlines(std::string text);

    std::string FormatContext() const;
    std::string FormatFilePosition();

    // -- results, for the drivers and tests
    Piece* GetPiece() const { return _piece; }
    const std::vector<PartInfo>& GetParts() const { return _parts; }
    const std::vector<std::string>& GetErrors() const { return _errors; }
    const std::vector<std::string>& GetOverlaps() const { return _overlaps; }
    const std::vector<std::string>& GetToDo() const { return _toDo; }
    const std::vector<std::string>& GetWarnings() const { return _warnings; }
    void SetProgress(ImportUi* progress) { _progress = progress; }
    void SetTargetPiece(Piece* piece) { _piece = piece; }

    // Options set by the driver, and flags set while reading.
    bool _keepPageLayout = false;
    bool _hasIdentification = false;
    bool _keepSystemLayout = false;
    bool _intoTemplatePiece = false;
    bool _templateLoaded = false;
    // A cancel or a fatal error takes the target piece out of the document
    // (a template piece); a piece that a caller handed in stays.
    bool _discardTargetOnFailure = false;
    // The characters of the file that the texts cannot hold, as the decoder replaced
    // them; reported once among the warnings.
    std::string _replacedCharacters;

    // -- importer structure, part frame and barlines (M1)
    void ReadPartList();
    void HidePartNames();
    // The text of a part-name-display or part-abbreviation-display at the cursor, its
    // accidentals as music signs.
    std::string ReadNameDisplay();
    void MatchPartElements(uint32_t rootPos);
    void ScanPart();
    void CountStavesAndVoices(int part);
    void CreateStaves();
    void ShowSummary();
    void ReadMeasure();
    int FinishImport();
    void WriteInfoText();
    void WriteReportSection(const std::string& title, const std::vector<std::string>& list, bool atTop);
    // The report texts written by FinishImport, in their order (overlaps first).
    const std::vector<std::string>& GetReportTexts() const { return _reportTexts; }
    // The text of the fatal error that ended the import; empty when none did.
    const std::string& GetFatalMessage() const { return _fatalMessage; }
    void SetStatusLine(int line, const std::string& text);
    void ShowMessage(const std::string& text);
    void DiscardPiece();
    void ReadPrint();
    void AttachQueuedAdditions();
    void CloseBar(Voice* voice, int bar);
    void SetHeaderText(int slot, const std::string& markup);
    void ApplyBarlinesToStaves();
    bool MakeMultirest(int first, int count);

    void ReadPart(int part);
    void ResetPartState();
    void BeginMeasureContent();
    void ReadBarline();
    // The name of a part group the part starts, as the model holds one: in place of the names
    // of the group's parts when they have none of their own, centred on the group's staves.
    void ApplyGroupName(int partIndex);
    // The fermatas of the measure's barlines on the last note or rest before each barline.
    void PlaceBarlineFermatas();
    // After the first layout: each fermata over a barline is moved to stand with its middle
    // on the barline, wherever its note's stem put its room's end.
    void CentreBarlineFermatas();
    bool EndMeasure(int bar);

    XMLDocument _xml;
    const char* _text = nullptr;
    std::string _ownedText;
    std::string _builtData;   // DataAtCursor's text when it is not in the document as it is
    std::string _builtAttribute;   // the same for AttributeAtCursor
    bool _ownsText = false;
    Doc* _doc = nullptr;
    Piece* _piece = nullptr;
    ImportUi* _progress = nullptr;

    std::vector<PartInfo> _parts;
    std::map<std::string, int> _partIndex;
    std::vector<int> _partOfElement;   // per part element in file order: its part, -1 when left out
    size_t _partElement = 0;           // the part element being read
    StaffGrouping _bracketGroups;
    StaffGrouping _braceGroups;
    // The part groups the file names: their first and last part and the name and abbreviation.
    struct NamedGroup
    {
        int first = 0;
        int last = 0;
        std::string name, abbreviation;
    };
    std::vector<NamedGroup> _namedGroups;
    StaffGrouping _barlineGroups;

    int iPart = -1;
    int iMeasure = -1;
    int iNote = -1;
    int _measureTime = 0;           // divisions from the start of the measure
    int _zeroWidthRun = 0;
    std::vector<std::pair<int, int>> _multiRests;   // first bar, last bar

    std::vector<MasterStaff*> _partStaves;
    std::vector<Voice*> _partVoices;

    std::vector<std::string> _errors;
    std::vector<std::string> _overlaps;
    std::vector<std::string> _toDo;
    std::vector<std::string> _warnings;
    std::vector<std::string> _reportTexts;
    std::string _fatalMessage;
    std::unique_ptr<Piece> _ownedPiece;     // the new piece until it joins the document

    // Barlines of the part being read (model barline codes).
    int _barlineLeft = 0;
    int _barlineRight = 0;
    int _barlinePrevRight = 0;
    int _voltaResult = 0;
    // Fermatas over the barlines of the measure being read: the bar whose end they stand at
    // and whether they stand upright over the staff.
    struct BarlineFermata
    {
        int bar = 0;
        bool upright = true;
    };
    std::vector<BarlineFermata> _barlineFermatas;
    // The fermatas placed on the notes before barlines, of the whole import.
    struct MarkAtBarEnd
    {
        Event* owner = nullptr;
        EventAddition* mark = nullptr;
    };
    std::vector<MarkAtBarEnd> _fermataSpans;
    struct OpenVolta
    {
        int firstBar = -1;
        std::string text;
    } _openVolta;

    // Reading state of the part, shared by the readers; ResetPartState sets
    // it for every part.
    double _ticksPerDivision = 960.0;
    Key _key{0};
    Meter _meter{1, 4, 4, 4, 4, 4, 4};
    std::vector<int> _clefs;        // clef index per staff of the part
    bool _clefChangePending = false;
    int _clefChangeStaff = 0;
    // The clefs the staves start the measure with, and the clefs read in it since (staff, time
    // in divisions, clef index, in the order read): each voice's notes take the clef in force
    // at their time, also those read after a backup to before or past a change.
    std::vector<int> _measureStartClefs;
    struct MeasureClef
    {
        int staff = 0;
        int time = 0;
        int clef = 1;
    };
    std::vector<MeasureClef> _measureClefs;
    Transposition _transposition;
    StepPitch _pitch;
    int _voice = 0;                 // 0-based voice within the part
    int _staff = 0;                 // 0-based staff within the part
    bool _chord = false;
    bool _badOctave = false;
    bool _displayPosition = false;
    bool _partWritesTime = false;   // the part's attributes print a time signature
    // The event being read; its additions also queue the texts and symbols
    // of directions and harmony for the next note.
    EventData _noteStatus;

    // -- notes and notations (M2)
    // The values from which every head of a note is built.
    struct HeadTemplate
    {
        int accidental = 0;   // 0 none, 1 natural, 2 sharp, 3 double sharp, 4 flat, 5 double flat
        int line = 0;
        int step = 35;
        int head = 0;         // 0 normal, 1 slash, 2 diamond, 8 x
        int string = -1;
        int fret = -1;
        int midiKey = 60;
    };
    // A slur start or stop of the current note: number and placement (+1 above, -1 below, 0 none).
    struct SlurMark
    {
        int number = 1;
        int placement = 0;
    };
    // A slur end waiting for its partner.
    struct OpenSlur
    {
        Event* event = nullptr;
        int placement = 0;
    };
    // A glissando or slide start or stop of the current note; a start waits with its event
    // for the stop at the next note.
    struct GlissandoMark
    {
        int number = 1;
        bool start = false;
        bool wavy = false;
        std::string text;
        Event* event = nullptr;
    };

    void ReadNote();
    void ReadNoteStart();
    // The first and the last child of each name the note's readers look for among the children
    // of the note being read (0: the note has none of that name): a search from the cursor
    // before the first finds it at once, and one for a name the note holds no more of fails at
    // once, instead of walking the note's children.
    enum NoteChild : int {
        kChildDot,
        kChildType,
        kChildStem,
        kChildBeam,
        kChildVoice,
        kChildStaff,
        kChildLyric,
        kChildDuration,
        kChildNotehead,
        kChildNotations,
        kChildAccidental,
        kChildTimeModification,
        kNoteChildren
    };
    struct NoteChildIndex
    {
        uint32_t note = 0;   // 0: no note indexed
        uint32_t first[kNoteChildren] = {};
        uint32_t last[kNoteChildren] = {};
    };
    NoteChildIndex _noteChildren;
    void IndexNoteChildren(uint32_t note);
    // FindElement with the child's name, where the cursor stands among the note's children.
    bool FindNoteChild(NoteChild child);
    void ReadPitch();
    // The nominal of a MusicXML type name (0 "Undefined" .. 10, "256th" and "512th"
    // as 128th); false, and the nominal unchanged, for a name not in the table.
    static bool TypeToNominal(std::string_view name, int& nominal);
    NoteValue BarNoteValue(int ticks);
    void ApplyPendingClef(Event* e);
    void ReadNotations(NotationResult& result);
    void ResolveSlurs(Event* e);
    void ReadGlissandoMark(bool slide);
    // The glissandos and slides that end at `e` become the glissando line of the note before
    // it; those that start at it wait for their stop.
    void ResolveGlissandos(Event* e);
    // The wavy lines that start at `e` wait for their stop; those that stop at it are noted
    // with the event they run to.
    void ResolveWaves(Event* e);
    // After the first layout: every trill wave that the file stops reaches to the end of its
    // last note (short of the next note or barline, in whole waves), or to the end of its system.
    void FitWavesToTheirEnds();
    // The number attribute of the current wavy-line element (1 when it has none).
    int WaveNumber() const;
    void BindPendingSpans(Event* e);
    // Slur marks, waiting slurs and wedges are forgotten at the start of every part.
    void ResetNotationState();

    void ReadRest(VoiceImportState& state, Voice* voice);
    void ReadChordMember(VoiceImportState& state, Voice* voice);
    void ReadPlainNote(VoiceImportState& state, Voice* voice);
    void ReadLyrics();
    void ReadLyric(EventLyrics& lyrics);
    bool ReadTimeModification(NotationResult& result);
    int ReadAccidentalCode(VoiceImportState& state);
    void ReadBeamMark(VoiceImportState& state, const std::string& text, bool grace);
    void FinishBeams(VoiceImportState& state, Voice* voice, Event* e, bool hadBeam);
    void BindTuplet(VoiceImportState& state, Voice* voice, Event* e, const NotationResult& result);
    void FillVoiceGap(VoiceImportState& state, Voice* voice, int gap);
    void AddOverlapMessage();
    void ResetNoteStatus(size_t queuedBefore);
    Note HeadFromTemplate();
    int CurrentClef() const;
    int ClefAtTime(int staff, int time) const;
    int DivisionsOf(long long ticks) const;
    // The edit action of the note being read, in a buffer the parser keeps from note to note
    // (the event copies it); valid until the next call.
    const std::string& EditActionText();
    std::string _actionText;
    void ReadSlurMark();
    void ReadTupletMark(NotationResult& result);
    void ReadOrnaments();
    void ReadTremolo();
    void ReadTechnical();
    void ReadArticulations();
    void ReadDynamics();
    void QueueSymbol(int symbol);
    void QueuePlacedSymbol(EventAddition* symbol, int x, int y);
    void QueueSymbolOnItsSide(int symbol, bool above);
    // A technical mark's sign over or under its note as the file places it, else where the
    // note's other signs go.
    void QueueTechnicalSign(int symbol);
    void MakeSlur(Event* a, Event* b, int placement, bool& toDoFlag);

    std::vector<VoiceImportState> _voiceStates;   // one per voice of the part
    bool _rest = false;
    HeadTemplate _headTemplate;
    int _stemDirection = 2;         // 0 up, 1 down, 2 automatic
    int _strokes = 0;               // tremolo strokes
    std::vector<SlurMark> _slurStarts;
    std::vector<SlurMark> _slurStops;
    std::map<int, OpenSlur> _openSlurStarts;
    std::map<int, OpenSlur> _openSlurStops;
    std::vector<GlissandoMark> _glissandoMarks;
    std::map<int, GlissandoMark> _openGlissandos;
    // Wavy-line starts and stops of the note being read, by number, in the file's order.
    std::vector<std::pair<int, bool>> _waveMarks;
    struct WaveSpan
    {
        Event* start = nullptr;   // the event holding the wave
        TrillWave* wave = nullptr;
        Event* stop = nullptr;    // the note the file stops it at
    };
    std::map<int, WaveSpan> _openWaves;
    std::vector<WaveSpan> _waveSpans;   // of the whole import
    PendingSpans _wedges;           // filled by the direction reader
    PendingSpans _lines;            // brackets, filled by the direction reader
    bool _overlapReported = false;  // the first overlap message explains itself
    size_t _noteStart = 0;          // the note element in the text
    size_t _noteLength = 0;

    // -- unpitched percussion: the MIDI key each note's instrument names
    // An unpitched note sounds the key of its instrument's midi-unpitched, not the
    // pitch of its display position. On a one-line (or any other non-drum-map) staff
    // the head carries the key; a drum-map staff plays through its map, so the map
    // learns the file's key for each position and head used.
    struct UnpitchedHead
    {
        int staff = 0;      // 0-based staff of the part
        int line = 0;
        int head = 0;
        int key = 0;
    };
    void ReadMidiInstruments(const std::string& partId);
    void BeginPartPercussion(const std::string& partId);
    int UnpitchedNoteKey();
    void ApplyUnpitchedKey(Note& note);
    void FinishPartPercussion();

    std::map<std::string, int> _instrumentKeys;     // midi-instrument id -> key 0..127
    std::map<std::string, int> _partSoleKeys;       // part id -> the key of its only unpitched instrument
    int _partSoleKey = -1;
    bool _unpitched = false;                        // the note being read is unpitched
    int _unpitchedKey = -1;                         // its instrument's key; -1 none
    std::vector<UnpitchedHead> _unpitchedHeads;     // of the part being read

    // -- attributes, identification, directions, positions (M3)

    // The programs whose habits the readers work around, found in the
    // encoding record (the first name found sets its flag).
    struct ProducerFlags
    {
        bool sharpEye = false;
        bool capToMusic = false;
        bool finale = false;
        bool museScore = false;
        bool scorePerfect = false;
        bool tuxGuitar = false;
        bool cubase = false;
        bool neuratron = false;
        bool myriad = false;
        bool wikifonia = false;     // from `source`, beside the producer
    };
    // One `credit` element.
    struct CreditInfo
    {
        int page = 1;
        std::string type;           // the first `credit-type` ("title", "composer", "rights" ...), may be empty
        std::string text;           // markup: the credit-words texts joined by line breaks
        int x = 0;                  // tenths
        int y = -1;
        TextFormat format;
    };
    // One `degree` of a `harmony`.
    struct HarmonyDegree
    {
        int value = 0;
        int alter = 0;
        std::string type;
    };
    // The Roman numeral of a `harmony` (a `numeral` instead of a `root`), as the file spells it.
    struct HarmonyNumeral
    {
        int root = 0;                 // the scale degree, 1 to 7
        std::string rootText;         // the numeral-root's own spelling, when it gives one
        bool hasRootText = false;
        int alter = 0;                // semitones; shown unless the file hides it
        bool alterRight = false;      // the sign stands after the numeral
        std::string kind;             // the `kind` value
        std::string kindText;         // the kind's own spelling, when it gives one
        bool hasKindText = false;
        int inversion = 0;
        std::string inversionText;    // the inversion's own spelling, when it gives one
        bool hasInversionText = false;
    };
    // The text of a Roman numeral as the file's decoded texts hold it (music signs as their
    // marks, FileCharacters.h): the degree in capitals for major chords and in small letters
    // for minor and diminished ones, unless the file spells it; its alteration sign; the
    // kind's sign and the inversion's figures (a seventh chord's replace its 7).
    static std::string NumeralText(const HarmonyNumeral& numeral);
    // Messages that a program run shows once, whatever it imports.
    struct ReportedOnce
    {
        bool irregularKey = false;
        bool clef = false;
        bool staffSize = false;
        bool directive = false;
        bool measureStyle = false;
        bool function = false;
        int wedgeCollisions = 0;
        // notations
        bool glissando = false;
        bool bracketEnd = false;
        bool dashes = false;
        bool sostenuto = false;
        bool symbol = false;
        bool frame = false;
        bool nonArpeggiate = false;
        bool accidentalMark = false;
        bool otherNotation = false;
        bool otherOrnament = false;
        bool otherArticulation = false;
        bool otherTechnical = false;
        bool harmonic = false;
        bool openString = false;
        bool thumbPosition = false;
        bool hammerOn = false;
        bool pullOff = false;
        bool bend = false;
        bool tap = false;
        bool slurBetweenVoicesStop = false;
        bool slurBetweenVoicesStart = false;
        bool middleBarline = false;
        bool groupName = false;
    };

    // attributes
    void ReadAttributes(int notesRead);
    void ReadKey();
    void ReadTime();
    void ReadClef();
    void ReadStaffDetails();
    // The strings of a tablature staff: `lines` of them (0: as the staff has), tuned by the
    // details' "staff-tuning" elements, and its capo. At the details element.
    void ReadStaffTuning(MasterStaff& staff, int lines);
    void ReadTranspose();
    // The clef index of a sign, line and octave change; -1 leaves the staff's
    // clef. `unsupported` is set where the combination is reported.
    static int ClefIndexFor(const std::string& sign, int line, int octaveChange, bool& unsupported);
    void AddToDoOnce(bool& reported, const std::string& message);

    // identification, defaults, credits
    void ReadIdentification();
    void ReadScaling();
    void ReadDefaults();
    void ReadPageMargins();
    void ReadCredits();
    void ScanSystemBreaks(Piece* piece);
    void ApplyCredits();
    TextStyleRef GetImportTextStyle(const TextFormat& format, class TextStyleManager& manager);
    class TextStyleManager* StyleManager() const;
    int ScaledTenths(double tenths) const;        // 1/100 mm, rounded
    double ScaledTenthsRaw(double tenths) const;
    void AddPageCredit(const CreditInfo& credit, TextStyleManager& manager);
    // Where a credit of the first page goes: a header slot (title, subtitle,
    // composer, lyricist), kCreditFooter for the page's foot, kCreditSkipped.
    enum { kCreditFooter = -1, kCreditSkipped = -2 };
    // `named`: the credit says what it is (its type, the header text it repeats, a
    // centred title line), so it takes the slot's place rather than joining its text.
    int CreditPlace(const CreditInfo& credit, const bool slotTaken[], bool& named) const;
    bool IsFooterCredit(const CreditInfo& credit) const;
    // File text as text markup: the markup's own characters escaped, line
    // ends (unless `convertNewlines` is false) as the markup's line break.
    static std::string MarkupFromFileText(std::string_view text, bool convertNewlines = true);

    // directions and harmony
    void ReadDirection();
    // `tempo`: the direction gives a tempo, so its words are no title.
    void ReadWords(int placement, bool tempo = false, const std::string* text = nullptr);
    // The words and music symbols of the direction type at the cursor: each words a text, a
    // symbol and the words after it (when they give no position of their own) going on with
    // the text before them on its line.
    void ReadWordsAndSymbols(int placement, bool tempo);
    // The markup of a music symbol the file names by its glyph's name ("metNote8thUp",
    // "fClef"): the text's note sign or the symbol table's glyph; empty for one it has not.
    static std::string SymbolMarkup(std::string name);
    // Joins a run of texts and signs: a sign stands a blank apart from the words beside it.
    static std::string JoinRun(const std::string& before, const std::string& after, bool sign);
    class WedgeInfo* ReadWedge(int placement);
    // A `bracket` direction: a start opens the model's dash line, a stop ends it.
    void ReadBracket(int placement);
    void ReadMetronome();
    void ReadHarmony();
    // The `numeral` of the harmony being read (the cursor on the harmony's children) as a
    // text waiting for its time; false when it has no numeral-root.
    bool ReadNumeral();
    // The chord symbols of the measure wait with their time (divisions from the measure's
    // start) and staff until its notes are read: each then goes to the event that sounds at
    // its time, later than that event's start where a note is held.
    struct PendingHarmony
    {
        std::unique_ptr<EventChord> chord;
        std::unique_ptr<class EventGrid> grid;   // the fretboard diagram of a `frame`, or null
        // A Roman numeral instead of a chord: a text in the chord symbols' style (chord null).
        std::unique_ptr<class EventText> numeral;
        int time = 0;
        int staff = 0;
    };
    std::vector<PendingHarmony> _harmonies;
    void AttachHarmonies();
    // The `frame` of a `harmony` (the cursor on the harmony's children) as the model's grid of
    // the chord; null without a frame or for one the model's fretboard cannot hold (more than
    // six strings, a fret more than seven above the first).
    std::unique_ptr<class EventGrid> ReadFrame(const class ChordBase& chord);
    bool FindHarmonyEvent(int staff, int ticks, Event*& event, int& offset) const;
    // A `sound` tempo at the measure cursor: the piece's tempo in the first
    // measure, a tempo change (bar, ticks) later.
    void ApplySoundTempo(double tempo);
    int FirstVoiceStaffSize() const;
    class TextStyleManager* FirstVoiceStyleManager() const;
    // The chord names to look up for a kind and its degrees, the usual name
    // first; empty when the chord is not recognised. `renamed`: the kind was
    // "dominant-seventh".
    static std::vector<std::string> ChordNamesFor(const std::string& kind, const std::vector<HarmonyDegree>& degrees,
                                                  bool& renamed);
    static std::string MetronomeText(int nominal, int dots, const std::string& tempo);
    // A note value as a metronome mark shows it: the note sign with its dots, or the name of
    // a value longer than a whole note.
    static std::string BeatUnitText(int nominal, int dots);
    // Octave lines: an `octave-shift` of a staff shifts the heads of the notes
    // read on that staff until its stop, and becomes the model's octave line
    // from the first to the last of them.
    struct OctaveShift
    {
        int kind = 0;               // the model's octave kind: 1 8va, 2 15ma, -1 8vb, -2 15mb; 0 none
        Voice* voice = nullptr;     // the voice of its first note
        Event* first = nullptr;
        Event* last = nullptr;
    };
    void ReadOctaveShift();
    int OctaveShiftOf(int staff) const;
    void NoteUnderOctaveShift(Event* e, Voice* voice);
    void CloseOctaveShift(int staff);
    std::vector<OctaveShift> _octaveShifts;   // per staff of the part

    // The x (staff 400 high) at which a text read at (x, y) stands clear of the
    // dynamic queued for the same note; x itself when it does not meet it.
    int BesideQueuedDynamic(int x, int y, double factor);

    // positions, text formats, direction symbols
    int ReadPositionAt(uint32_t pos, int* x, int* y);
    int ReadChildX(int& x);
    int ReadChildY(int& y);
    void ReadChildPosition(int& x, int& y);
    void ReadPosition(int& x, int& y);
    void ReadTextFormatAt(uint32_t pos, TextFormat& format);
    void ReadTextFormat(TextFormat& format);
    void ReadChildTextFormat(TextFormat& format);
    int FindTextFormat(const TextFormat& format) const;
    int GetDirectionStaff();
    void ReadDynamicsDirection(int placement);
    // One child of a `dynamics` element: a mark of the symbol table, a mark without a
    // glyph (its letters) or words of its own.
    struct DynamicsPart
    {
        int symbol = -1;
        std::string text;
        bool letters = false;
    };
    // Queues the mark of `parts` (the first of the symbol table) as a dynamic at the child's
    // position and the parts before and after it as texts beside it.
    void QueueDynamicsParts(const std::vector<DynamicsPart>& parts, int placement, const TextFormat& format);
    // The words of the direction type at the cursor when one of them is a dynamic written in
    // the music font's signs; false, reading nothing, when none is.
    bool ReadWordsWithDynamics(int placement);
    static std::string DynamicsMarkup(const std::vector<DynamicsPart>& parts, size_t from, size_t to);
    // The symbol-table dynamic of a mark's name ("p", "sfz"), -1 for none: other signs of the
    // table share names with marks ("n" is the down-bow there, niente here).
    static int DynamicSymbol(const std::string& name);
    // Queues the words of a dynamic as a text at (x, y) (MusicXML's upward y, staff 400 high).
    void QueueDynamicsWords(const std::string& markup, const TextFormat& format, int x, int y);
    void ReadPedalDirection(int placement);
    void AddDirectionSymbol(int placement, int symbol);
    void ReadRehearsal();
    MasterStaff* FirstPartStaff() const;
    struct CPoint ScaleToFirstStaff(int x, int y) const;
    void QueueDirectionSymbol(int symbol, int placement, int yAbove, int yOtherwise);

    std::string _title, _subtitle, _composer, _lyricist;   // header texts as markup
    std::string _infoText;
    ProducerFlags _producer;
    float _scale = 17.5f;                   // 1/100 mm per tenth
    std::vector<CreditInfo> _credits;
    std::vector<TextFormat> _textFormats;
    std::vector<TextStyleRef> _importStyles;   // the style made for each entry of _textFormats
    // The last dynamic and the last words queued for the next note (they are
    // still queued only while no note has taken them).
    class EventSymbol* _queuedDynamic = nullptr;
    // The lone marks queued for the next note, by symbol and the direction's staff number
    // (0 when it names none), so that a mark given twice is queued once.
    struct QueuedMark
    {
        const void* mark;
        int symbol;
        int staff;
    };
    std::vector<QueuedMark> _queuedMarks;
    int _directionStaff = 0;   // the staff number of the direction being read
    class EventText* _queuedWords = nullptr;
    static ReportedOnce _reportedOnce;      // for the whole program run
};
