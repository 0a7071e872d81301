// DocParser.h: the document level of the Oxel reader: token loop, modes, command table and the document commands.
#pragma once

#include "core/MusicTerms/Key.h"
#include "files/oxel/CreatorInfo.h"
#include "files/oxel/Parser.h"
#include "files/oxel/VoiceDefaults.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Doc;
class LyricsList;
class MasterStaff;
class Piece;
class ShapeBase;
class TitleLayout;
class VListElement;
class Voice;

// Replaces header text `slot` (0 title .. 4 copyright) of the piece by the markup; empty removes it.
void SetPieceHeaderText(Piece& piece, int slot, const std::string& markup);

class DocParser : public Parser
{
public:
    enum Mode : int { kOuter = 0, kMusic = 1, kMidi = 2, kMusicXML = 3, kVoice = 4, kText = 5 };
    // Results of Parse.
    enum : int { kReadToEnd = 0, kStopped = 1, kCrashed = 2 };

    DocParser(ParserInput* input, std::vector<ParserInput>* inputStack, Doc* document, OxelProgress* progress);
    ~DocParser() override;

    // Reads the whole input; keepLayout leaves the pieces unformatted at the end.
    int Parse(bool keepLayout);
    void ExecuteCommand(const std::string& word) override;
    void ReportError(const std::string& text) override;
    std::string GetContext() override;
    std::string GetModeName() const;
    void Reset();
    bool HasCommand(const std::string& word) const { return commands.count(word) != 0; }

    // -- the document commands built so far
    void OnEnd();
    void CmdDef();
    void CmdADef();
    void CmdRDef();
    void CmdBDef();
    void CmdStop();
    void CmdIgnoreValue();       // Staffmetrics, Musicmetrics, Label, SendKeys
    void CmdSetreg();
    void CmdCreator();
    void CmdCreatedModified();
    void CmdRequiresBuild();
    void CmdKillPiece();
    void CmdKillPieces();
    void CmdKillThePieces();
    void CmdExecute();
    void CmdExecuteLater();
    void CmdIfOk();
    void CmdIfNotOk();
    void CmdGoto();
    void CmdLogTests();
    void CmdInput();   // the document's Input: converts ZOK files first

    // -- pieces, staves and voices
    void BeginMusic();
    void CmdAddMusic();
    void CmdFreePiece();
    void ReadMusicParameters();
    void CmdStaff();
    void CmdDrumStaff();
    void ReadStaffParameters(MasterStaff& staff, int* polyOut);
    int ReadStaffDy(int dy);
    void CmdVoice();
    void CmdAddVoice();
    // Creates n voices on the current staff and hands the input to the voice reader.
    int ReadVoices(int n);
    void ReadVoiceParameters(Voice& voice);
    void ReadVoiceLyricSetting(Voice& voice, const std::string& key, int value);
    void CmdLyrics();
    // Gives the pending lyrics to the voice's note events, in order; what is left is reported.
    void PlaceLyrics(Voice& voice);
    void CmdTitleLayout();
    void ReadPieceTextList(TitleLayout& layout, int row);
    void CmdKeepOnly();
    void EndMusic();
    void AttachPieceNumber();
    // "Set xmlsave": the finished piece, made active, written as MusicXML to the file named by
    // "Set file", else to the document's name with "-Piece" and the piece count, extension "xml".
    void SaveMusicXMLCopy();
    void SaveMidiCopy();
    // The header texts of a finished piece arranged, sized and formatted; a read that rebuilds
    // every piece at its end leaves them to that rebuild, unless it stops early.
    static void ArrangeHeader(Piece& piece);
    void ArrangePendingHeaders();

    // -- settings blocks
    void CmdRehearsalMarks();
    void CmdLayout();
    void SetLayoutType(const std::string& type);
    void CmdHTMLExport();
    void CmdPageGrid();
    void AddWarningReport();
    void CmdStaffGrid();
    void CmdDistanceTable();
    void CmdPartExtraction();
    void CmdVSep();
    void CmdNoFormfeed();
    void CmdInvisible();
    void CmdUnclickable();
    // The pending pre-space and no-page-break mark, and the pending flags, go to the element.
    void ApplyPendingSpacing(VListElement& element);
    void ApplyPendingFlags(VListElement& element);
    // -- shapes of the page flow (DocShapes.cpp): false when the word names no shape command
    bool ReadShapeCommand(const std::string& word);
    void AddShapeElement(int type, unsigned char placement);
    // -- music symbols of the page flow (DocSymbols.cpp): false when the word names no symbol command
    bool ReadSymbolCommand(const std::string& word);
    void AddSymbolElement(unsigned char placement);
    // -- page texts, skips and page breaks (DocPageFlow.cpp)
    void CmdVSkip();
    void CmdNewPage();
    void CmdAutoNewPage();
    void CmdText();
    void CmdAddText();
    void CmdPageText();
    void ReadPlacedText(unsigned char placement);
    void CmdVerbtext();
    // The saved lines as one markup text, each line a markup line.
    static std::string VerbatimMarkup(const std::vector<std::string>& lines);
    void CmdSavetext();
    void CmdScantext();
    // -- Midi and MusicXML blocks, MIDI files
    void CmdMidi();
    void CmdMusicXML();
    void CmdEndMusicXML();
    bool CheckImportFile();
    void EndImport();
    void DropImportPiece();
    // The imported piece has ended: its title, the report and the piano-roll picture follow it.
    void FinishMidiImport();
    void CmdCreateMidifile();
    void CmdDeleteMidifile();
    void CmdFont();
    void CmdNewStyle();
    void CmdSetStyle();
    void ReadStyleCommand(bool setStyle);
    void CmdGridTable();
    void CmdLoadMenu();
    void CmdSlurConstructionScript();

    // -- comparisons and selections of test scripts
    void CountTest(bool ok);
    Piece* LastPiece() const;
    void CmdCompareNumBars();
    void CmdCheckPlayBars();
    void ComparePieceIndexes(int first, int second, bool strict);
    void CmdComparePieces();
    void CmdComparePiecesStrict();
    void CmdCompareThePieces();
    void CmdCompareThePiecesStrict();
    void CompareTwoNamedPieces(bool strict);
    void CmdSelectEvents();
    void CmdSelectBars();
    void CmdUnselect();

    // -- editing commands of test scripts (DocEditCommands.cpp)
    void CmdAppendPieces();
    void CmdTranspose();
    MasterStaff* ReadVoiceCommandStaff(const char* name, Piece*& target);
    void CmdSplitVoice();
    void CmdJoinVoices();
    // -- copying the selection or a block (DocCopyCommands.cpp)
    void CmdCopySelection();
    void CmdSimpleCopySelection();
    void ReadSelectionCopy(bool simple);
    void CmdCopyBlock();
    int LastPieceSystems() const;
    void CmdCompare();
    void CmdCompareNumSystems();
    void CmdCompareLinebreaks();

    // -- Set
    void CmdSet();
    bool SetDocumentVariable(const std::string& name);
    bool SetImportVariable(const std::string& name);
    bool SetPieceVariable(const std::string& name);
    // A word or a parameter value split at ',' into ints.
    std::vector<int> ReadIntList();

    // A piece number of these commands: 1 the first, 0 and below count from the end.
    // -1 when out of range.
    int PieceIndex(int number) const;

    Doc* document;
    Piece* piece = nullptr;
    int staffIndex = -1;
    int mode = kOuter;
    bool soundInput = false;
    bool purgeFontList = false;
    bool transposeKeySet = false;
    Key transposeKey;
    std::vector<int> breakCommands;
    OxelDefinitionMap definitions;
    std::map<std::string, void (DocParser::*)()> commands;
    std::vector<std::string> chordMacros;
    std::vector<std::string> rhythmMacros;
    std::vector<std::string> savedLines;
    VoiceDefaults voiceDefaults;
    std::unique_ptr<LyricsList> lyrics;
    std::vector<std::string> staffPositions;
    int nextPreSpace = 0;
    bool nextNoFormfeed = false, nextUnclickable = false, nextInvisible = false;
    int leftSkip = 0, rightSkip = 0;
    bool attachPieceNumbers = false;
    bool rebuildAtEnd = false;                 // the read ends with every piece rebuilt
    std::vector<Piece*> headersPending;        // pieces whose header waits for that rebuild
    std::string deferredPartExtraction;
    std::string importFile;
    std::string lastMidiFile;
    bool midiSave = false;
    bool xmlSave = false;
    std::string midiTracks;
    std::string everyMidiTxtStart, everyMidiTxtEnd;
    // Import options of an open Midi or MusicXML block, kept as the Set lines give them.
    std::map<std::string, int> midiOptions;
    // A Midi block whose imported piece is being read: what follows the piece.
    bool midiImportOpen = false;
    std::unique_ptr<ShapeBase> midiPianoRoll;   // the picture the import filled
    std::string midiQTreeFile;                  // "Set qtreefile", as written
    std::string midiQTreePicture;               // the tree picture this import asked for
    std::map<int, int> midiHistogram;           // the onset gaps the import gathered
    bool lastTestOk = false;
    int testCount = 0;
    int failedCount = 0;
    std::vector<int> keepOnly;
    int musicCount = -1;
    int shownPieceNumber = 0;
    int pieceCounter = 0;
    CreatorInfo creator;

private:
    void RegisterCommands();
    void InitCharClasses();
};
