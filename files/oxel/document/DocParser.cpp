// DocParser.cpp: the document-level token loop, its modes and errors, and the document commands.
#include "files/oxel/document/DocParser.h"

#include "core/stream/FileDamage.h"
#include "core/app/App.h"
#include "core/app/Output.h"
#include "core/files/FileUtils.h"
#include "core/files/PathUtils.h"
#include "core/lua/ParTab.h"
#include "core/text/StringUtils.h"
#include "document/Doc.h"
#include "document/Piece.h"
#include "files/native/DocScriptSettings.h"
#include "document/OxelCommandRunner.h"
#include "files/oxel/OxelProgress.h"
#include "files/oxel/ZokImport.h"
#include "notation/LyricsList.h"
#include "files/oxel/markup/TextParameterReader.h"
#include "layout/shapes/ShapeBase.h"
#include "platform/FileOps.h"
#include "text/TextParams.h"
#include "text/TextStyleManager.h"

#include <algorithm>
#include <stdexcept>

DocParser::DocParser(ParserInput* in, std::vector<ParserInput>* stack, Doc* doc, OxelProgress* progressWindow)
    : Parser(in, stack, progressWindow, nullptr), document(doc)
{
    RegisterCommands();
    InitCharClasses();
    Reset();
    if (doc && !doc->IsUnnamed() && !GetPathOnly(doc->_path).empty())
        AllowFolder(ToDiskPath(GetPathOnly(doc->_path)));
}

DocParser::~DocParser() = default;

void DocParser::RegisterCommands()
{
    commands = {
        {"End", &DocParser::OnEnd},
        {"Def", &DocParser::CmdDef},
        {"ADef", &DocParser::CmdADef},
        {"RDef", &DocParser::CmdRDef},
        {"BDef", &DocParser::CmdBDef},
        {"Staffmetrics", &DocParser::CmdIgnoreValue},
        {"Musicmetrics", &DocParser::CmdIgnoreValue},
        {"Setreg", &DocParser::CmdSetreg},
        {"Creator", &DocParser::CmdCreator},
        {"Created", &DocParser::CmdCreatedModified},
        {"Modified", &DocParser::CmdCreatedModified},
        {"Repeat", &Parser::CmdRepeat},
        {"For", &Parser::CmdFor},
        {"ForEach", &Parser::CmdForEach},
        {"IsInputBy", &Parser::CmdIsInputBy},
        {"EndInput", &Parser::CmdEndInput},
        {"Stop", &DocParser::CmdStop},
        {"Debug", &Parser::CmdDebug},
        {"Traceon", &Parser::CmdTraceon},
        {"Traceoff", &Parser::CmdTraceoff},
        {"Error", &Parser::CmdError},
        {"Message", &Parser::CmdMessage},
        {"LogTests", &DocParser::CmdLogTests},
        {"KillPiece", &DocParser::CmdKillPiece},
        {"KillPieces", &DocParser::CmdKillPieces},
        {"KillThePieces", &DocParser::CmdKillThePieces},
        {"IfOk", &DocParser::CmdIfOk},
        {"IfNotOk", &DocParser::CmdIfNotOk},
        {"Execute", &DocParser::CmdExecute},
        {"ExecuteLater", &DocParser::CmdExecuteLater},
        {"RequiresBuild", &DocParser::CmdRequiresBuild},
        {"Label", &DocParser::CmdIgnoreValue},
        {"SendKeys", &DocParser::CmdIgnoreValue},
        {"Goto", &DocParser::CmdGoto},
        {"Input", &DocParser::CmdInput},
        {"Music", &DocParser::BeginMusic},
        {"AddMusic", &DocParser::CmdAddMusic},
        {"FreePiece", &DocParser::CmdFreePiece},
        {"Staff", &DocParser::CmdStaff},
        {"DrumStaff", &DocParser::CmdDrumStaff},
        {"Voice", &DocParser::CmdVoice},
        {"AddVoice", &DocParser::CmdAddVoice},
        {"TitleLayout", &DocParser::CmdTitleLayout},
        {"Lyrics", &DocParser::CmdLyrics},
        {"KeepOnly", &DocParser::CmdKeepOnly},
        {"Set", &DocParser::CmdSet},
        {"RehearsalMarks", &DocParser::CmdRehearsalMarks},
        {"Layout", &DocParser::CmdLayout},
        {"HTMLExport", &DocParser::CmdHTMLExport},
        {"PageGrid", &DocParser::CmdPageGrid},
        {"StaffGrid", &DocParser::CmdStaffGrid},
        {"DistanceTable", &DocParser::CmdDistanceTable},
        {"PartExtraction", &DocParser::CmdPartExtraction},
        {"Font", &DocParser::CmdFont},
        {"Midi", &DocParser::CmdMidi},
        {"MusicXML", &DocParser::CmdMusicXML},
        {"EndMusicXML", &DocParser::CmdEndMusicXML},
        {"CreateMidifile", &DocParser::CmdCreateMidifile},
        {"DeleteMidifile", &DocParser::CmdDeleteMidifile},
        {"VSep", &DocParser::CmdVSep},
        {"VSkip", &DocParser::CmdVSkip},
        {"NewPage", &DocParser::CmdNewPage},
        {"AutoNewPage", &DocParser::CmdAutoNewPage},
        {"Text", &DocParser::CmdText},
        {"AddText", &DocParser::CmdAddText},
        {"PageText", &DocParser::CmdPageText},
        {"Verbtext", &DocParser::CmdVerbtext},
        {"NoFormfeed", &DocParser::CmdNoFormfeed},
        {"Invisible", &DocParser::CmdInvisible},
        {"Unclickable", &DocParser::CmdUnclickable},
        {"Savetext", &DocParser::CmdSavetext},
        {"Scantext", &DocParser::CmdScantext},
        {"NewStyle", &DocParser::CmdNewStyle},
        {"SetStyle", &DocParser::CmdSetStyle},
        {"GridTable", &DocParser::CmdGridTable},
        {"LoadMenu", &DocParser::CmdLoadMenu},
        {"SlurConstructionScript", &DocParser::CmdSlurConstructionScript},
        {"CompareNumBars", &DocParser::CmdCompareNumBars},
        {"CheckPlayBars", &DocParser::CmdCheckPlayBars},
        {"ComparePieces", &DocParser::CmdComparePieces},
        {"ComparePiecesStrict", &DocParser::CmdComparePiecesStrict},
        {"CompareThePieces", &DocParser::CmdCompareThePieces},
        {"CompareThePiecesStrict", &DocParser::CmdCompareThePiecesStrict},
        {"SelectEvents", &DocParser::CmdSelectEvents},
        {"SelectBars", &DocParser::CmdSelectBars},
        {"Unselect", &DocParser::CmdUnselect},
        {"AppendPieces", &DocParser::CmdAppendPieces},
        {"Transpose", &DocParser::CmdTranspose},
        {"SplitVoice", &DocParser::CmdSplitVoice},
        {"JoinVoices", &DocParser::CmdJoinVoices},
        {"CopySelection", &DocParser::CmdCopySelection},
        {"SimpleCopySelection", &DocParser::CmdSimpleCopySelection},
        {"CopyBlock", &DocParser::CmdCopyBlock},
        {"Compare", &DocParser::CmdCompare},
        {"CompareNumSystems", &DocParser::CmdCompareNumSystems},
        {"CompareLinebreaks", &DocParser::CmdCompareLinebreaks},
    };
}

void DocParser::InitCharClasses()
{
    charClass.assign(256, 0);
    for (int c = 'A'; c <= 'Z'; ++c)
        charClass[c] = 1;
    for (int c = '0'; c <= '9'; ++c)
        charClass[c] = 2;
    for (int c : {' ', '\t', '\n', '\r'})
        charClass[c] = 3;
    charClass['%'] = 5;
}

void DocParser::Reset()
{
    for (const char* name : {"EveryBar", "EveryMusic", "EveryMidi", "EveryMusicXML"})
        definitions[name] = OxelDefinition{};
    chordMacros.assign(10, std::string());
    rhythmMacros.assign(10, std::string());
    voiceDefaults = VoiceDefaults{};
    nextPreSpace = 0;
    nextNoFormfeed = nextUnclickable = nextInvisible = false;
    leftSkip = rightSkip = 0;
    failedCount = testCount = 0;
    TheFontNames().clear();
    // A text read into a document that already holds music keeps the user's table.
    if (document && document->NumPieces() == 0) {
        document->_distances.ResetToDefaults();
        document->_distances.Recalculate();
    }
}

std::string DocParser::GetModeName() const
{
    switch (mode) {
    case kOuter: return "'Outer'";
    case kMusic: return "'Music'";
    case kVoice: return "'Voice'";
    case kText: return "'Text'";
    default: return {};
    }
}

std::string DocParser::GetContext()
{
    return "\nParsing in mode " + GetModeName();
}

void DocParser::ReportError(const std::string& text)
{
    const std::string full = "Fehler: " + text + GetContext() + GetFilePosition();
    if (progress) {
        progress->AddMessage(full);
        progress->Halt();
    } else {
        ErrorBox(full.c_str());
    }
    finished = 2;
}

int DocParser::Parse(bool keepLayout)
{
    rebuildAtEnd = !keepLayout && document;
    // The boundary of the reader: whatever a command throws ends reading with
    // a report, and the document keeps what was read so far.
    try {
        char c;
        while (finished == 0 && GetChar(c)) {
            switch (charClass[static_cast<unsigned char>(c)]) {
            case 0:
                Warning("Fehlerhaftes Zeichen in der Eingabe: '%c' (ascii %d)!", c,
                        static_cast<int>(static_cast<signed char>(c)));
                break;
            case 1:
                Unget();
                ReadAndExecuteCommand();
                break;
            case 5:
                ReadLine();
                break;
            default:
                break;
            }
        }
    } catch (const char* text) {
        Error("%s", text ? text : "");
        ArrangePendingHeaders();
        return kCrashed;
    } catch (const std::exception& e) {
        PassOnOwnBug();
        Error("%s", e.what());
        ArrangePendingHeaders();
        return kCrashed;
    } catch (...) {
        Error("Allgemeiner Absturz");
        ArrangePendingHeaders();
        return kCrashed;
    }
    if (finished == 2) {
        ArrangePendingHeaders();
        if (!keepLayout && document)
            document->ReformatDocumentVertical();
        return kStopped;
    }
    if (mode != kOuter) {
        ArrangePendingHeaders();
        Error("Dateiende erreicht vor Abschluss des %s-Blocks", GetModeName().c_str());
        return kStopped;
    }
    if (document) {
        const CommentedInt script = ReadScriptSettings(*document);
        if (script.code != 0)
            Warning("%s", script.comment.c_str());
        ResolveImagePaths(*document);
        if (document->_pTextStyles) {
            document->_pTextStyles->ReplaceMissingFonts();
            if (purgeFontList)
                document->_pTextStyles->PurgeUnusedSlots();
            document->_pTextStyles->UpdateSlotFonts();
        }
        AddWarningReport();
        headersPending.clear();
        if (!keepLayout)
            document->RebuildAllPieces();
    }
    return kReadToEnd;
}

// The warnings of a complete read, as a text at the end of the page flow.
void DocParser::AddWarningReport()
{
    if (!messages || messages->empty() || !document->_pTextStyles)
        return;
    std::string text = "\\b" + std::to_string(messages->size()) + " Warnings:\\n\\\\";
    for (size_t i = 0; i < messages->size(); ++i) {
        if (i > 0)
            text += "\\\\";
        for (const char c : (*messages)[i]) {
            switch (c) {
            case '\\': text += '/'; break;
            case '\n': text += "\\\\"; break;
            case '{': text += "\\{"; break;
            case '}': text += "\\}"; break;
            default: text += c; break;
            }
        }
    }
    TextStyleManager& styles = *document->_pTextStyles;
    TextParams params = TextParams::TextParamsForStyle(&styles, styles.GetErrorReportStyle());
    params._text = text;
    document->AddVText(params, false);
}

void DocParser::ExecuteCommand(const std::string& word)
{
    if (const auto def = definitions.find(word); def != definitions.end()) {
        ExpandDefinition(def->second);
        return;
    }
    if (const auto command = commands.find(word); command != commands.end()) {
        (this->*(command->second))();
        return;
    }
    if (ReadShapeCommand(word))
        return;
    if (ReadSymbolCommand(word))
        return;
    Error("Unbekanntes Kommando '%s'", word.c_str());
}

void DocParser::OnEnd()
{
    switch (mode) {
    case kOuter:
        finished = 1;
        break;
    case kMusic:
        EndMusic();
        break;
    case kMidi:
    case kMusicXML:
        EndImport();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- macros

void DocParser::CmdDef()
{
    ReadDefinition(definitions);
}

void DocParser::CmdADef()
{
    SkipWhitespace();
    const int n = ReadInt();
    if (n < 1 || n > 9) {
        Error("Falsche Zahl f\xFCr Akkordmakro!");
        return;
    }
    SkipWhitespace();
    Expect('<');
    const std::string text = ReadFileName();
    if (text.empty() || text.back() != '>') {
        Error("Akkorddefinition muss mit > enden");
        return;
    }
    chordMacros[static_cast<size_t>(n)] = text;
}

void DocParser::CmdRDef()
{
    SkipWhitespace();
    const int n = ReadInt();
    if (n < 1 || n > 9) {
        Error("Falsche Zahl f\xFCr Rhythmusmakro!");
        return;
    }
    SkipWhitespace();
    rhythmMacros[static_cast<size_t>(n)] = ReadParameterValue();
}

void DocParser::CmdBDef()
{
    const std::string which = ReadParameterValue();
    SkipWhitespace();
    NoteValue value;
    ReadNoteValue(value);
    if (which == "[")
        voiceDefaults.beamValue = value;
    else if (which == "[[")
        voiceDefaults.beamValue2 = value;
    else
        Error("BDef must only be followed by [ or [[\nAuf BDef darf nur [ oder [[folgen");
}

// ---------------------------------------------------------------- control and records

void DocParser::CmdStop()
{
    Error("STOP");
}

void DocParser::CmdIgnoreValue()
{
    SkipWhitespace();
    ReadParameterValue();
}

void DocParser::CmdSetreg()
{
    SkipWhitespace();
    ReadInt();
    SkipWhitespace();
    ReadInt();
    SkipWhitespace();
}

void DocParser::CmdCreator()
{
    auto tab = creator.MakeParTab();
    SkipWhitespace();
    Expect('{');
    SkipWhitespace();
    ReadParameters(*tab);
}

void DocParser::CmdCreatedModified()
{
    SkipWhitespace();
    Expect('{');
    ReadParameterBlock([&](const std::string& name) {
        if (name != "DATE" && name != "VERSION")
            return false;
        ReadParameterValue();
        return true;
    });
}

void DocParser::CmdRequiresBuild()
{
    SkipWhitespace();
    const int build = Val(ReadParameterValue());
    if (static_cast<int16_t>(App::GetBuildNumber()) < build)
        Error("Es wird eine neuere Version von Tavrin\nben\xF6tigt (Build %d oder neuer)", build);
}

// ---------------------------------------------------------------- pieces and tests

int DocParser::PieceIndex(int number) const
{
    const int count = document ? document->NumPieces() : 0;
    const int index = number >= 1 ? number - 1 : count + number;
    return index >= 0 && index < count ? index : -1;
}

void DocParser::CmdKillPiece()
{
    if (document && document->NumPieces() > 0)
        document->RemovePieceAt(document->NumPieces() - 1);
}

void DocParser::CmdKillPieces()
{
    SkipWhitespace();
    const int n = ReadInt();
    for (int i = 0; i < n && document && document->NumPieces() > 0; ++i)
        document->RemovePieceAt(document->NumPieces() - 1);
}

void DocParser::CmdKillThePieces()
{
    SkipWhitespace();
    std::vector<int> numbers;
    SplitInts(ReadParameterValue(), ',', numbers);
    if (numbers.empty()) {
        Warning("Falscher Parameter bei KillThePieces.");
        return;
    }
    std::vector<int> indexes;
    for (int number : numbers) {
        const int index = PieceIndex(number);
        if (index < 0) {
            Warning("Falscher Index bei KillThePieces.");
            return;
        }
        indexes.push_back(index);
    }
    // Highest first, so the indexes still to come stay valid; a repeated
    // index deletes the piece that moved into its place.
    std::sort(indexes.rbegin(), indexes.rend());
    for (int index : indexes)
        if (index < document->NumPieces())
            document->RemovePieceAt(index);
}

void DocParser::CmdExecute()
{
    if (document && document->NumPieces() > 0)
        document->SetActivePiece(document->NumPieces() - 1);
    SkipWhitespace();
    const std::string name = ReadParameterValue();
    // A document may run only harmless commands: never ones that leave the
    // program, run scripts, edit settings or reach outside programs.
    if (!document || !Doc::IsAllowedDeferredCommand(name) || !TheOxelCommandRunner().IsKnown(name) ||
        !TheOxelCommandRunner().Run(*document, name))
        WarningText("Ignore command '" + name + "'");
}

void DocParser::CmdExecuteLater()
{
    SkipWhitespace();
    const std::string name = ReadParameterValue();
    if (!document || !Doc::IsAllowedDeferredCommand(name) || !TheOxelCommandRunner().IsKnown(name) ||
        !document->AddDeferredCommand(name))
        WarningText("Ignore command '" + name + "'");
}

void DocParser::CmdIfOk()
{
    SkipWhitespace();
    const std::string text = ReadParameterValue();
    if (lastTestOk)
        PushText(text);
}

void DocParser::CmdIfNotOk()
{
    SkipWhitespace();
    const std::string text = ReadParameterValue();
    if (!lastTestOk)
        PushText(text);
}

void DocParser::CmdGoto()
{
    SkipWhitespace();
    const std::string name = ReadParameterValue() + ":";
    std::string line;
    while (ReadNextLine(line)) {
        Trim(line);
        if (line.compare(0, 5, "Label") != 0)
            continue;
        std::string rest = line.substr(5);
        Trim(rest);
        if (rest.compare(0, name.size(), name) == 0)
            return;
    }
    Error("'Label %s' not found.", name.c_str());
}

void DocParser::CmdLogTests()
{
    // The log lies beside the outermost file of the run.
    const ParserInput& outermost = inputStack->empty() ? *input : inputStack->front();
    if (!outermost.isFile || outermost.name.empty()) {
        Warning("LogTests: no file to name the log after");
        return;
    }
    const std::string path = ChangeExtension(outermost.name, "log");
    const std::string text = "Build: " + std::to_string(App::GetBuildNumber()) + "\nTests: " +
                             std::to_string(testCount) + "\nFailed: " + std::to_string(failedCount) + "\n";
    std::string error;
    if (!WriteFileAtomically(ToDiskPath(path), text, &error))
        Warning("LogTests: %s", error.c_str());
}

void DocParser::CmdInput()
{
    std::string name = ReadFileName();
    std::string extension = Upper(GetExtensionFromPath(name));
    if (!extension.empty())
        extension.erase(0, 1);
    if (extension == "ZOK" || extension == "CAP") {
        importFile = name;
        std::string converted;
        // The source must be one the document may read; capella files have no
        // reader here yet and fail like a failed conversion.
        bool ok = false;
        if (extension == "ZOK" && MayRead(name)) {
            std::string source;
            ok = FromDiskName(ResolvePath(name), source) && ImportZokFile(source, converted, true);
        }
        if (!ok) {
            Error("Error converting file %s", importFile.c_str());
        } else {
            AllowFolder(ToDiskPath(PrivateImportFolder()));
            name = converted;
        }
    } else if (extension.empty()) {
        name += ".oxel";
    }
    if (finished != 0)
        return;
    if (!PushFile(name))
        Error("Error opening file %s", name.c_str());
}
