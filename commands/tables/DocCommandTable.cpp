// DocCommandTable.cpp: binding the document table's rows to their handlers and states.
#include "commands/tables/DocCommandTable.h"

#include "commands/pool/ArgumentPrompts.h"
#include "commands/pool/DeveloperCommands.h"
#include "commands/pool/DocFlexCommmander.h"
#include "commands/pool/PromptingCommands.h"
#include "commands/selection/EventCommands.h"
#include "commands/selection/SelectionDialogs.h"
#include "commands/tables/CommandTableRows.h"
#include "commands/undo/EditCommands.h"
#include "commands/undo/UndoManager.h"
#include "core/diag/LogSink.h"
#include "core/diag/PieceDump.h"
#include "core/diag/Trace.h"
#include "core/text/Language.h"
#include "document/Doc.h"
#include "document/DocVisitors.h"
#include "document/Piece.h"
#include "document/PieceDumpAdapter.h"
#include "text/TextVisitor.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Handlers given from above this library (commands that ask through a dialog).
std::vector<std::pair<std::string, void (*)(Doc&)>>& ProvidedDocCommands()
{
    static std::vector<std::pair<std::string, void (*)(Doc&)>> provided;
    return provided;
}

struct Binding
{
    std::string_view name;
    void (*handler)(Doc&);
};

void DumpUndoStack(Doc&)
{
    OpenLogWin();
    TheUndoManager().Dump();
}

// The active piece when it has a selected block, else null: the block rows then do nothing.
Piece* PieceWithBlock(Doc& doc)
{
    Piece* piece = doc.GetActivePiece();
    return piece && !piece->_selectedBlocks.empty() ? piece : nullptr;
}

void CopyBlockToClipboard(Doc& doc)
{
    if (Piece* piece = PieceWithBlock(doc))
        piece->CopyBlockAsOxel();
}

// The block goes to the clipboard; then either the whole block goes (its bars too) or only
// its notes, the bars staying. One undo step either way: the deletion of the selected notes, or
// the block's deletion, whose steps keep only what those change and lay out only its bars.
void CutBlock(Doc& doc, bool notesOnly)
{
    Piece* piece = PieceWithBlock(doc);
    if (!piece)
        return;
    ScopedUndoAction action(_7_("Cut selection", "Block ausschneiden", nullptr, nullptr, nullptr, nullptr, nullptr));
    piece->CopyBlockAsOxel();
    DocFlexCommmander::Get().ExecuteByName(notesOnly ? "SLDeleteNotes" : "RemoveBlock", &doc);
}

void CutBlockToClipboard(Doc& doc) { CutBlock(doc, false); }
void XCutBlockToClipboard(Doc& doc) { CutBlock(doc, true); }

void DumpDocument(Doc& doc)
{
    OpenLogWin();
    TraceWhole(doc.DumpDocumentText());
    if (const Piece* piece = doc.GetActivePiece())
        piece->Dump();
}

// A checked access out of range: the exception passes to the command dispatcher.
void TestCrash2(Doc&)
{
    const std::vector<int> empty;
    Trace("%d", empty.at(0));
}

// Asks for a text and marks every text object of the document that contains it.
void CallFindText(Doc& doc)
{
    std::string text;
    if (!ThePrompts().PromptString(_7_("Find text", "Text suchen", "Tekst zoeken", "Find tekst", "Finn text", "", ""),
                                   _7_("Search:", "Suchen:", "Zoeken:", "", "", "", ""), text))
        return;
    // An empty search would be found in every text and mark them all.
    if (text.empty())
        return;
    TextFinder finder(text);
    DocWalks::VisitTextObjects(doc, finder);
}

void DumpJumpList(Doc& doc)
{
    if (const Piece* piece = doc.GetActivePiece()) {
        OpenLogWin();
        piece->DumpJumpLists();
    }
}

// The line-breaking traces of the active piece: the total fit step by step ("DumpLinebreak"),
// and its lines for every target stretch ("Test_TotalFit").
void DumpLinebreak(Doc& doc)
{
    if (const Piece* piece = doc.GetActivePiece()) {
        OpenLogWin();
        piece->TraceTotalFit();
    }
}

void TestTotalFit(Doc& doc)
{
    if (const Piece* piece = doc.GetActivePiece()) {
        OpenLogWin();
        piece->TestTotalFit();
    }
}

// The active piece's developer dumps of the same name; nothing without an active piece.
bool IsPieceDump(std::string_view name)
{
    for (const std::string& dump : PieceDumpCommands())
        if (dump == name)
            return true;
    return false;
}

const Binding kBindings[] = {
    {"CallSLTremoloSetDY", CallSLTremoloSetDY},
    {"CallSLSetStemLen", CallSLSetStemLen},
    {"CallSLSetNotehead", CallSLSetNotehead},
    {"CallSLLyricsSetHalfsteps", CallSLLyricsSetHalfsteps},
    {"CallSLLyricsRemoveLine", CallSLLyricsRemoveLine},
    {"CallSLMoveChord", CallSLMoveChord},
    {"CallSLLyricsAddDY", CallSLLyricsAddDY},
    {"CallSLSetYRests", CallSLSetYRests},
    {"CallSLShiftRests", CallSLShiftRests},
    {"CallSLCrescendoChangeW", CallSLCrescendoChangeW},
    {"CallSLAddMusicSymbol", CallSLAddMusicSymbol},
    {"CallSLAddChord", CallSLAddChord},
    {"CallSLSetColor", CallSLSetColor},
    {"CallSLSplitSelection", CallSLSplitSelection},
    {"CallCreateImage", CallCreateImage},
    {"DiscardSelection", DiscardSelection},
    {"DumpUndoStack", DumpUndoStack},
    {"DumpJumpList", DumpJumpList},
    {"DumpLinebreak", DumpLinebreak},
    {"Test_TotalFit", TestTotalFit},
    {"CallFindText", CallFindText},
    {"RefreshTotal", [](Doc& doc) { doc.RebuildAllPieces(); }},
    {"CopyBlockToClipboard", CopyBlockToClipboard},
    {"CutBlockToClipboard", CutBlockToClipboard},
    {"XCutBlockToClipboard", XCutBlockToClipboard},
    {"DumpDocument", DumpDocument},
    {"DumpSizes", DumpObjectSizes},
    {"Translate", [](Doc& doc) { DocWalks::TranslateTexts(doc); }},
    {"FindZombies", [](Doc& doc) { DocWalks::FindZombies(doc); }},
    {"TestCrash2", TestCrash2},
    {"SLCallDlgMidiEdit", SLCallDlgMidiEdit},
};

int BlockSelectedState(Doc& doc)
{
    return PieceWithBlock(doc) ? 1 : 0;
}

std::vector<CommandItem<Doc>> Build()
{
    std::vector<CommandItem<Doc>> items;
    for (const CommandRow& row : DocRows()) {
        CommandItem<Doc> item;
        item._name = row.name;
        item._textId = row.textId;
        item._imageId = row.imageId;
        for (const Binding& b : kBindings)
            if (b.name == row.name)
                item._exec = b.handler;
        if (!item._exec && IsPieceDump(row.name)) {
            const std::string name = row.name;
            item._exec = [name](Doc& doc) { RunActivePieceDump(doc, name); };
        }
        if (!item._exec) {
            const std::string name = row.name;
            item._exec = [name](Doc& doc) {
                for (const auto& [provided, handler] : ProvidedDocCommands())
                    if (provided == name) {
                        handler(doc);
                        return;
                    }
                throw std::runtime_error("The command \"" + name + "\" is not available in this version.");
            };
        }
        const std::string_view name = row.name;
        if (name == "CopyBlockToClipboard" || name == "CutBlockToClipboard" || name == "XCutBlockToClipboard")
            item._state = BlockSelectedState;
        items.push_back(std::move(item));
    }
    items.emplace_back();   // the end of the table
    return items;
}

} // namespace

const CommandItem<Doc>* DocCommandItems()
{
    static const std::vector<CommandItem<Doc>> items = Build();
    return items.data();
}

void ProvideDocCommand(const char* name, void (*handler)(Doc&))
{
    for (auto& entry : ProvidedDocCommands())
        if (entry.first == name) {
            entry.second = handler;
            return;
        }
    ProvidedDocCommands().emplace_back(name, handler);
}
