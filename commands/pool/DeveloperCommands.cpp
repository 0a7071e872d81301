// DeveloperCommands.cpp: the developer's test commands: Lua, drum-script and XML checks, and piece-wide trials.
#include "commands/pool/DeveloperCommands.h"

#include "commands/pool/ActionCommand.h"
#include "commands/selection/LyricsCommands.h"
#include "commands/selection/StaffBlockCommands.h"
#include "commands/undo/PieceDataCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/app/App.h"
#include "core/diag/LogSink.h"
#include "core/diag/Trace.h"
#include "core/lua/CLua.h"
#include "core/text/TranslationTable.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/MasterStaff.h"
#include "document/Piece.h"
#include "interchange/XMLDocument.h"
#include "text/TextBase.h"
#include "text/TextVisitor.h"
#include "layout/shapes/AnchoredShapes.h"
#include "layout/shapes/LineBase.h"
#include "notation/Beam.h"
#include "notation/ChordBase.h"
#include "notation/ChordMetric.h"
#include "notation/ChordSymbol.h"
#include "notation/DashLine.h"
#include "notation/EventAddition.h"
#include "notation/EventChord.h"
#include "notation/EventGrid.h"
#include "notation/Fretboard.h"
#include "notation/GridMetric.h"
#include "notation/GridTable.h"
#include "notation/IMoveable.h"
#include "notation/IShapeBase.h"
#include "notation/Slur.h"
#include "notation/TieGroup.h"
#include "document/MasterBar.h"
#include "text/BarText.h"
#include "text/EventText.h"
#include "text/TextFont.h"
#include "text/TextFrame.h"
#include "text/TextParagraph.h"
#include "text/VText.h"
#include "voices/Note.h"
#include "voices/SONote.h"
#include "voices/SORest.h"
#include "voices/StaffBar.h"
#include "voices/Voice.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <memory>
#include <string>

namespace {

// The script needs the math and string libraries.
constexpr char kLuaTestScript[] =
    "a = 2 function f(x) return math.sqrt(x) end a = f(a) b = '~-~' b = string.gsub(b, '^~','*') gs = string.gsub ";

std::string ToText(lua_State* L, int index)
{
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    return text ? std::string(text, length) : std::string();
}

} // namespace

void LuaSelfTest(Doc&)
{
    LuaStatePtr state = CLua::CreateStateFromString(kLuaTestScript, CLua::kLevelConfig);
    if (!state)
        return;
    lua_State* L = state.get();
    lua_getglobal(L, "a");
    Trace("aval=%d\n", static_cast<int>(lua_tointeger(L, -1)));
    Trace("%s=%f\n", "rval", lua_tonumber(L, -1));
    lua_pop(L, 1);
    lua_getglobal(L, "b");
    Trace("%s=%s\n", "b", ToText(L, -1).c_str());
    lua_pop(L, 1);

    lua_getglobal(L, "f");
    lua_pushnumber(L, 3);
    lua_pcall(L, 1, 1, 0);
    Trace("%s=%f\n", "d", lua_tonumber(L, -1));
    lua_pop(L, 1);

    lua_getglobal(L, "gs");
    lua_pushstring(L, "hallo");
    lua_pushstring(L, "[aeiou]");
    lua_pushstring(L, "*");
    lua_pcall(L, 3, 1, 0);
    const std::string replaced = ToText(L, -1);
    lua_pop(L, 1);
    Trace("%s", replaced.c_str());

    for (double x : {5.0, 1000.0}) {
        double r = 0.0;
        const int top = lua_gettop(L);
        CLua::CallFunction(L, "f", "d>d", x, &r);
        Trace("%s=%f\n", "r", r);
        lua_settop(L, top);
    }
}

void AddDrumScriptSample(Doc& doc)
{
    const App* app = ovGetApp();
    if (!app)
        return;
    LuaStatePtr state = CLua::CreateStateFromFile(app->GetUserFilePath("DrumUtilities.lua"), CLua::kLevelConfig);
    if (!state)
        return;
    std::string text;
    CLua::CallFunction(state.get(), "CreateSample_HeadOrdered", ">S", &text);
    state.reset();
    doc.AddDefaultPiece(text);
}

void XmlSelfTest(Doc&)
{
    XMLDocument xml;
    xml.AddNode(XMLDocument::NodeDocumentType, "<?xml  123 ?>");
    xml.AddNode(XMLDocument::NodeProcessingInstruction, "xml 123");
    xml.AddElement("aaa", "oo");
    xml.AddNode(XMLDocument::NodeComment, " eine Bemerkung ");
    IndentXMLDocument(xml, 2, '_');
    Trace("%s\n", xml.GetDocText().c_str());
}

void CopySettingsToAllPieces(Doc& doc)
{
    if (doc.NumPieces() < 2)
        return;
    Piece* active = doc.GetActivePiece();
    if (!active)
        return;
    for (int i = 0; i < doc.NumPieces(); ++i)
        if (doc.GetPiece(i) != active)
            active->CopySettingsTo(*doc.GetPiece(i));
    doc.RebuildAllPieces();
}

void PieceDataUndoTest(Doc& doc)
{
    auto command = std::make_unique<PieceDataVecCommand>(&doc, "Piece-Data", true);
    // Every piece is laid out anew with its changed setting, as the command's undo does it.
    for (int i = 0; i < doc.NumPieces(); ++i) {
        doc.GetPiece(i)->_initBarline = 0;
        doc.GetPiece(i)->SetUpdateFlags(Piece::kAllFormatting);
    }
    doc.Reformat();
    command->TakeAfterSnapshot();
    // Inside a named command the change is already that command's undo step: a second
    // entry would make one action two steps.
    if (ActionCommand::IsRunning())
        return;
    TheUndoManager().Push(std::move(command));
}

void LyricsOfAllPiecesToClipboard(Doc& doc)
{
    TextClipboard& clipboard = TheTextClipboard();
    clipboard.Set("", "");
    for (int i = 0; i < doc.NumPieces(); ++i) {
        std::string text = clipboard.GetPlainText();
        text += "===========\n";
        text += GetLyricsText(*doc.GetPiece(i), 0);
        clipboard.Set(text, "");
    }
}

void JoinVoicesInAllPieces(Doc& doc)
{
    for (int i = 0; i < doc.NumPieces(); ++i)
        SLJoinVoices(*doc.GetPiece(i));
}

void CloseTranslationTable(Doc&) { TheTranslationTable.Close(); }

void UpdateTextScales(Doc& doc)
{
    // Location kinds of the text walk: event texts, bar texts, system texts.
    constexpr int kEventText = 2, kBarText = 4, kSystemText = 5;
    TextCollector collector;
    DocWalks::VisitTextObjects(doc, collector);
    for (auto& [text, where] : collector._texts) {
        if (!doc.IsValidPieceIndex(where._iPiece))
            continue;
        Piece& piece = *doc.GetPiece(where._iPiece);
        int staff = -1;
        if (where._type == kEventText || where._type == kBarText)
            staff = where._iStaff;
        else if (where._type == kSystemText)
            staff = std::max<int>(piece._activeStaff, 0);
        if (staff < 0 || staff >= piece.NumStaves())
            continue;
        // The staff's bars all give the size of their staff's texts.
        text->SetScale(piece.GetStaff(staff)->GetStaffBar(0)->GetStyleScaleIndex());
    }
}

namespace {

// Probe classes: what the compiler makes of empty classes, vectors and mixed fields.
namespace DSO {
struct Empty {};
struct Vec1 { std::vector<int> a; };
struct Vec2 { std::vector<int> a, b; };
struct Mix1 { char c; int i; };
struct Mix2 { char c; double d; char e; };
struct Mix3 { int i; char c; short s; std::vector<int> v; };
} // namespace DSO

// One line of the list; 0 stands for a class this program does not have.
void AddSizeLine(std::string& out, const char* name, size_t size)
{
    char line[64];
    if (size == 0)
        std::snprintf(line, sizeof line, "%20s =    - (none here)\n", name);
    else
        std::snprintf(line, sizeof line, "%20s = %4d Bytes\n", name, static_cast<int>(size));
    out += line;
}

} // namespace

std::string ObjectSizesText()
{
    std::string out = "\nGr\xF6\xDF" "e der Objekte:\n\nTestklassen:\n";
    const std::pair<const char*, size_t> probes[] = {
        {"DSO::Empty", sizeof(DSO::Empty)}, {"DSO::Vec1", sizeof(DSO::Vec1)}, {"DSO::Vec2", sizeof(DSO::Vec2)},
        {"DSO::Mix1", sizeof(DSO::Mix1)},   {"DSO::Mix2", sizeof(DSO::Mix2)}, {"DSO::Mix3", sizeof(DSO::Mix3)},
        {"IMoveable", sizeof(IMoveable)}};
    for (const auto& [name, size] : probes)
        AddSizeLine(out, name, size);
    out += "\nReale Klassen:\n";
    // "NoteHead" is the note record of a chord, the descriptors are the text
    // style's records; VoiceBar, StaffInitSpace, NoteHeadFamily and the staff,
    // lyrics and volta metrics have no class of their own here.
    const std::pair<const char*, size_t> real[] = {
        {"Doc", sizeof(Doc)}, {"Piece", sizeof(Piece)}, {"MasterStaff", sizeof(MasterStaff)},
        {"MasterBar", sizeof(MasterBar)}, {"Voice", sizeof(Voice)}, {"StaffBar", sizeof(StaffBar)},
        {"VoiceBar", 0}, {"StaffInitSpace", 0}, {nullptr, 0},
        {"Event", sizeof(Event)}, {"SONote", sizeof(SONote)}, {"NoteHead", sizeof(Note)}, {"NoteHeadFamily", 0},
        {"SORest", sizeof(SORest)}, {"Beam", sizeof(Beam)}, {"Slur", sizeof(Slur)}, {"DashLine", sizeof(DashLine)},
        {"Tie", sizeof(Tie)}, {"TieGroup", sizeof(TieGroup)}, {"TextBase", sizeof(TextBase)}, {"VText", sizeof(VText)},
        {"EventAddition", sizeof(EventAddition)}, {"IShapeBase", sizeof(IShapeBase)}, {"EventText", sizeof(EventText)},
        {"BarText", sizeof(BarText)}, {"VText", sizeof(VText)}, {"EventGrid", sizeof(EventGrid)},
        {"EventChord", sizeof(EventChord)}, {nullptr, 0},
        {"StaffMetric", 0}, {"LyricsMetric", 0}, {"VoltaMetric", 0}, {"ChordMetric", sizeof(ChordMetric)},
        {"GridMetric", sizeof(GridMetric)}, {nullptr, 0},
        {"ParDescriptor", sizeof(TextParagraph)}, {"BoxDescriptor", sizeof(TextFrame)},
        {"RefPosDescriptor", sizeof(TextRefPos)}, {"FontDescriptor", sizeof(TextFont)},
        {"ParDescriptor", sizeof(TextParagraph)}, {"LineBase", sizeof(LineBase)}, {"SpanShape", sizeof(SpanShape)}};
    for (const auto& [name, size] : real) {
        if (!name)
            out += "\n";
        else
            AddSizeLine(out, name, size);
    }
    out += "\nAkkordklassen:\n";
    const std::pair<const char*, size_t> chords[] = {{"MChord", sizeof(ChordSymbol)}, {"ChordBase", sizeof(ChordBase)},
                                                     {"Fretboard", sizeof(Fretboard)}, {"GridChord", sizeof(GridChord)},
                                                     {"EventGrid", sizeof(EventGrid)}};
    for (const auto& [name, size] : chords)
        AddSizeLine(out, name, size);
    return out;
}

void DumpObjectSizes(Doc&)
{
    OpenLogWin();
    TraceWhole(ObjectSizesText());
}

namespace {

DocumentListDialog& InstalledPictureList()
{
    static DocumentListDialog dialog;
    return dialog;
}

DocumentListDialog& InstalledSnapshotList()
{
    static DocumentListDialog dialog;
    return dialog;
}

} // namespace

void SetPictureListDialog(DocumentListDialog dialog)
{
    InstalledPictureList() = std::move(dialog);
}

void SetSnapshotListDialog(DocumentListDialog dialog)
{
    InstalledSnapshotList() = std::move(dialog);
}

void ShowPictureList(Doc& doc)
{
    if (InstalledPictureList())
        InstalledPictureList()(doc);
}

void ShowSnapshotList(Doc& doc)
{
    if (InstalledSnapshotList())
        InstalledSnapshotList()(doc);
}
